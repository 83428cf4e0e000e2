// The decisions taken whenever no scene runs: level-up follow-ups, the end of a visit and
// the timed idle scenes.
#pragma once

// Tick count at which the next timed idle scene starts; 0 while none is timed. The
// interpreter clears it in every scene frame, so idle scenes count from a scene's end.
extern int idleDeadline;
