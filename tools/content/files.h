// File writing shared by the content generators.
#pragma once

#include <string>
#include <vector>

// Writes bytes to path, creating its folders, unless the file already holds exactly these bytes,
// so that a rebuild leaves unchanged content untouched. Returns 1 when the file was written,
// 0 when it was already up to date and -1 on failure (reported on stderr).
int WriteFileIfChanged(const std::string& path, const std::vector<unsigned char>& bytes);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes);
