// The command panel of the command view.
#pragma once

// 0 none, 1 to 42 a command, 70 to 72 the pointer over a visiting creature.
extern int selectedCommand;
// Points the chosen command will cost once its scene ends.
extern int pendingPointCost;

// Which hint the side panel's hint line shows this frame; 16 is the description box.
extern int hintState;
