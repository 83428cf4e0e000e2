// Inside the kit: reading content files by the game's paths.
#pragma once

#include <string>
#include <vector>

// The archive settings; the lookup of packed archives reads them.
struct ArchiveSettings {
    char extension[64];
    char key[13];
    int lookup;
};
extern ArchiveSettings archiveSettings;

// The file on disk that a game path names: '\' and '/' both separate folders (a '\' that
// is the second byte of a Shift-JIS character does not), and a name whose case differs
// from the disk is still found (exact match first, then a case-blind match per folder,
// for names stored in Shift-JIS or in UTF-8). Empty when nothing matches.
std::string ResolvePlainPath(const char* path);

// The whole content of a content file; false when it cannot be read.
bool ReadContentFile(const char* path, std::vector<unsigned char>* out);
