// The one drawing pass of a frame: the stage and, at fixed places in it, every control.
#pragma once

#include "script/stage.h"

// Draws the whole frame from the stage state; call it after the frame's input poll, since
// the controls drawn in it read the pointer and take the click.
void DrawMainScreen();

// Draws a text grid as 5 rows of 25 two-byte cells from (originX, originY), rows 18 pixels
// apart, each cell with a white shadow one pixel right and down, in its own font and colour.
void DrawTextGrid(const TextCell grid[TextRows][TextColumns], int originX, int originY);
