// Paths as the game spells them: names separated by '\' or '/', in Shift-JIS.
#pragma once

#include <string>
#include <vector>

// The names of a path, cut at every '\' and '/' but never at the second byte of a
// double-byte character (which may be 0x5C). Separators at the start, at the end or side
// by side give empty names, so "\a\\b\" gives "", "a", "", "b", "": each caller decides
// what a leading or doubled separator means. An empty path gives one empty name.
std::vector<std::string> SplitGamePath(const char* path);
