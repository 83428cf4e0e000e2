// The title screen with its slot list, where every later run starts and play returns to.
#pragma once

// The title's pictures by layer; the scenes place, move and fade them.
extern const char* const TitlePictures[8];

// The title's step function (steps 0 to 24; 9 to 23 make a new creature); returns how many
// steps to move. Step 8 jumps past 26, which hands over to the day greeting.
int TitleStep(int step);
