// The hover test behind every button: which rectangle the pointer entered last.
#pragma once

// The last rectangle that IsPointerOver reported as entered, and its tag. The host's idle
// motion carries the host's own rectangle (tag 1) along as the host moves.
extern int hoverTag, hoverLeft, hoverRight, hoverTop, hoverBottom;

// 1 when the game window is active and left <= mouseX < right, top <= mouseY < bottom.
// Entering a rectangle other than the remembered one plays the hover sound once.
int IsPointerOver(int left, int top, int right, int bottom, int tag);

// No rectangle remembered.
void InitHover();
