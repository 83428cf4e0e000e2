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

// Points the chosen command will cost once its scene ends.
extern int pendingPointCost;

// Start-up values.
void InitFollowUps();

// The four steps of the play frame after the main screen is drawn, in their order.
void RunFollowUps();
