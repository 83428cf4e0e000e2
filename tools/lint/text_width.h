// Text measured as the game draws it, in pixels with the game's own fonts: how wide a row of
// the balloon or of the description box is, and how wide it may be.
#pragma once

#include <string>

#include "screens/main_screen.h"

// Whether the game's fonts are open to measure with; they are opened at the first call.
// Without a Japanese Gothic face the game shows no text, and no text is measured.
bool TextFontsReady();

// How far DrawTextGrid moves right over one two-byte cell of a grid typed in font index
// fontIndex (the text style's "fsize"; any other value than 0 to 4 draws in font 1).
int CellWidth(const char* bytes, int fontIndex);

// How wide a row of the description box may be: from where its text starts to the click
// marker at its right.
constexpr int DescriptionRowLimit = ClickMarkX - DescriptionTextX;

// How wide a balloon row may be with the balloon picture at path: the picture's width less
// BalloonTextInset on each side; -1 when the game cannot load the picture (and draws none).
// pictureWidth receives the picture's width.
int BalloonRowLimit(const std::string& path, int* pictureWidth);
