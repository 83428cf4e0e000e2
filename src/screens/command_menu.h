// The command panel of the command view: the 42 commands on their pages, two special
// tiles, the level locks and point costs, the labels and the hint line under the stage.
#pragma once

#include "frame/play_state.h" // selectedCommand

// The page shown of the free commands and of the point commands, 0 to 2.
extern int freeCommandPage;
extern int pointCommandPage;
// The scale of each tile while it pulses after a click; 1.0 at rest. Free tile
// 5 x column + row, point tile by row, special tile by row, and the two page buttons.
extern double freeTilePulse[10];
extern double pointTilePulse[4];
extern double specialTilePulse[2];
extern double freePagePulse;
extern double pointPagePulse;

// The cost of the last hovered point command, right-aligned in four characters, as the
// hint line shows it.
extern char costText[16];

// Which hint the side panel's hint line shows this frame; 16 is the description box.
extern int hintState;

// The panel as the game starts: first pages, tiles at rest, the hint line's first state.
void InitCommandMenu();

// 1 while the current level does not yet allow a free command, or a point command.
int FreeCommandLocked(int command);
int PointCommandLocked(int command);

// The panel, its highlights and pulses; takes the clicks on its tiles and page buttons.
// Drawn in the command view before the status panel.
void DrawCommandPanel();
// The labels of the current pages' unlocked commands and the two special tiles. Drawn
// after the status panel.
void DrawCommandLabels();
// The hint for this frame's hintState inside the side panel; for 16 the description box.
void DrawHintLine();
