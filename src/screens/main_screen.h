// The one drawing pass of a frame: the stage and, at fixed places in it, every control.
#pragma once

#include "script/stage.h"

// Where the description box's text starts; its rows end at the click marker, drawn at
// (ClickMarkX, ClickMarkY) to their right.
constexpr int DescriptionTextX = 175;
constexpr int DescriptionTextY = 375;
constexpr int ClickMarkX = 545;
constexpr int ClickMarkY = 435;
// A balloon's text starts this far right of its picture's left edge (and 15 below its top);
// a balloon picture leaves as much room at its right.
constexpr int BalloonTextInset = 10;

// Draws the whole frame from the stage state; call it after the frame's input poll, since
// the controls drawn in it read the pointer and take the click.
void DrawMainScreen();

// Draws a text grid as 5 rows of 25 two-byte cells from (originX, originY), rows 18 pixels
// apart, each cell with a white shadow one pixel right and down, in its own font and colour.
void DrawTextGrid(const TextCell grid[TextRows][TextColumns], int originX, int originY);
