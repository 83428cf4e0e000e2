// Inside the kit: reading content files by the game's paths.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The file on disk that a game path names: '\' and '/' both separate folders (a '\' that
// is the second byte of a Shift-JIS character does not), and a name whose case differs
// from the disk is still found (exact match first, then a case-blind match per folder,
// for names stored in Shift-JIS or in UTF-8). Empty when nothing matches.
std::string ResolvePlainPath(const char* path);

// The whole content of a file on disk, by its real path; false when it cannot be read.
bool ReadDiskFile(const std::string& path, std::vector<unsigned char>* out);

// Whether a content file exists, as ReadContentFile would find it, without reading it.
bool ContentFileExists(const char* path);
// The names of the files directly inside a content folder; with the archive lookup on, an
// archive covering the folder answers alone. False when there is no such folder.
bool ListContentFolder(const char* path, std::vector<std::string>* names);

// The whole content of a content file; false when it cannot be read. With the archive
// lookup on, an archive covering the path is read instead of the plain file.
bool ReadContentFile(const char* path, std::vector<unsigned char>* out);

// The system calls that replacing a file goes through; tests put failing ones in their place
// to play a full disk or a file system that cannot flush folders.
struct DiskCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*syncFile)(int fd);
    int (*syncFolder)(int fd);
};
extern DiskCalls diskCalls;

// Whether this game holds its game folder (LockGameFolder): only then does it write in it.
bool GameFolderHeld();
// Lets the game folder go; ShutdownPlatform calls it.
void ReleaseGameFolder();
