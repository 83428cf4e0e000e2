// The text of the system's message box broken into lines: the box does not wrap, and a
// long line runs off the screen.
#pragma once

#include <cstddef>
#include <string>

// UTF-8 text with each line longer than width characters broken at the last space that
// keeps it within width (the space dropped). Lines already broken stay so; a word longer
// than width, and a line without spaces (as Japanese text is), stay whole.
std::string BreakMessageLines(const std::string& text, size_t width);
