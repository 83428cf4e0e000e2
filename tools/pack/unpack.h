// Reading archives back: the members of an archive written out as files, or listed.
#pragma once

#include <string>

// Writes every member of the archive below outDir (names in UTF-8); 0 on success, 1 when
// the archive cannot be read or a member is corrupt or cannot be written.
int UnpackArchive(const std::string& archivePath, const std::string& outDir, const char* keyString);

// Prints each entry: size, stored size ("-" when not compressed) and its path in packed
// case; 0 on success, 1 when the archive cannot be read.
int ListArchive(const std::string& archivePath, const char* keyString);
