// Inside the kit: text drawing shared by the fonts and the text-entry field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Draws length bytes of Shift-JIS text from the top-left of its first cell in a font
// handle, or in the default font when font is 0; -1 for a bad font.
int DrawTextIn(int x, int y, const char* text, int length, uint32_t rgb, int font);

// Line height of the default font in pixels.
int DefaultFontHeight();

// Looks for the Japanese Gothic face the fonts are made from, once after the font library
// opens; without one the player is told, on standard error and in a box.
void FindFontFace();
// Looks for the face, or opens the face of one font made but not used yet; false when
// neither is left to do.
bool OpenWaitingFace();

// Glyphs rasterised so far; drawing text again rasterises nothing new.
size_t CachedGlyphCount();

// The file of the Japanese Gothic face the fonts are made from (looked for first if it has
// not been); empty when none was found.
const std::string& GothicFacePath();

// Whether OpenFontLibrary has run and CloseFontLibrary has not since.
bool FontLibraryOpen();
