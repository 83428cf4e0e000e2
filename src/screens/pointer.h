// The game's own pointer pictures and labels, over the hover test of every button.
#pragma once

// Draws the pointer picture and label for selectedCommand, switching the system pointer
// when the command changed since `previous`; returns the value to pass in the next frame.
int UpdatePointer(int previous);

// The chosen command's short name beside the pointer.
void DrawPointerLabel();
