// The hover test behind every button, and the game's own pointer pictures and labels.
#pragma once

// The last rectangle that IsPointerOver reported as entered, and its tag.
extern int hoverTag, hoverLeft, hoverRight, hoverTop, hoverBottom;

// 1 when the game window is active and left <= mouseX < right, top <= mouseY < bottom.
// Entering a rectangle other than the remembered one plays the hover sound once.
int IsPointerOver(int left, int top, int right, int bottom, int tag);

// Draws the pointer picture and label for selectedCommand, switching the system pointer
// when the command changed since `previous`; returns the value to pass in the next frame.
int UpdatePointer(int previous);

// The chosen command's short name beside the pointer.
void DrawPointerLabel();
