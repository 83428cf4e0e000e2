// The decisions taken in every play frame while no scene runs: the closing epilogues, the
// follow-up of a level change, the end of a visit, and the chooser that turns a click or an
// expired idle timer into a scene.
#pragma once

// 0 none; 1 continue epilogue wanted, 2 farewell epilogue wanted; 3 and 4 while each runs.
extern int epilogueState;
// 0 none; 2 to 5 the level just reached; 10 health ran out. Set with scene 982.
extern int levelUpKind;
// The stats block (level to alignment) before the parameter row that changed the level.
extern int statSnapshot[7];
// Tick count after which the next idle scene is due; 0 while none is timed. The
// interpreter clears it in every scene frame, so idle scenes count from a scene's end.
extern int idleDeadline;

// Start-up values.
void InitFollowUps();

// The four steps of the play frame after the main screen is drawn, in their order.
void RunFollowUps();
