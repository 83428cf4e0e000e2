// The day greeting that opens play, and the reminder of a note dated today.
#pragma once

// The day greeting's step function (steps 0 to 3); returns how many steps to move. The
// main loop runs the play frame after every step, so the scenes play on the play screen.
int DayGreetingStep(int step);
