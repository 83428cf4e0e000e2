// Reading archives back: the members of an archive written out as files, or listed.
#pragma once

#include <string>

// Writes every member of the archive below outDir (names in UTF-8); 0 on success, 1 when
// the archive cannot be read or any entry is damaged or cannot be written, each such
// entry reported on standard error with the reason.
int UnpackArchive(const std::string& archivePath, const std::string& outDir, const char* keyString);

// Prints each entry: size, stored size ("-" when not compressed) and its path in packed
// case; 0 on success, 1 when the archive cannot be read or any entry is damaged (each
// reported on standard error; member data is checked for its place, not decompressed).
int ListArchive(const std::string& archivePath, const char* keyString);
