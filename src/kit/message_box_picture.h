// The game's own message box, drawn into the frame: the system's box on X11 draws with the
// X server's core fonts, which seldom hold Japanese, so its texts would come out garbled.
#pragma once

#include <cstdint>

struct MessageBoxButton {
    int left, top, right, bottom; // in frame pixels
};

// Draws into picture (640x480, 0x00RRGGBB) the frame given dimmed, with a box over its
// centre holding the caption, the text (UTF-8, its lines broken to fit the box) and an OK
// button, whose place it gives. False when there is no Japanese face to write with.
bool DrawMessageBoxPicture(const uint32_t* frame, const char* textUtf8, const char* captionUtf8,
                           uint32_t* picture, MessageBoxButton* button);
