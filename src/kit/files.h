// Inside the kit: reading content files by the game's paths.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// How much of a file one read may take, by the kind of file. Media larger than their cap
// are refused whole (their loads fail as a missing file's do); text is read up to its cap,
// past which its readers have long stopped at their own bounds.
struct FileCap {
    size_t limit;
    bool prefixOnly;
};
constexpr FileCap PictureFileCap{size_t{64} << 20, false};
constexpr FileCap SoundFileCap{size_t{64} << 20, false};
constexpr FileCap TuneFileCap{size_t{64} << 20, false};
constexpr FileCap TextFileCap{size_t{16} << 20, true};

// The file on disk that a game path names: '\' and '/' both separate folders (a '\' that
// is the second byte of a Shift-JIS character does not), and a name whose case differs
// from the disk is still found (exact match first, then a case-blind match per folder,
// for names stored in Shift-JIS or in UTF-8). Empty when nothing matches.
std::string ResolvePlainPath(const char* path);

// The content of a file on disk, by its real path, within cap; false when it cannot be
// read (or is refused by its cap).
bool ReadDiskFile(const std::string& path, std::vector<unsigned char>* out, FileCap cap);

// Whether a content file exists, as ReadContentFile would find it, without reading it.
bool ContentFileExists(const char* path);
// The names of the files directly inside a content folder; with the archive lookup on, an
// archive covering the folder answers alone. False when there is no such folder.
bool ListContentFolder(const char* path, std::vector<std::string>* names);

// The content of a content file within cap; false when it cannot be read (or is refused
// by its cap). With the archive lookup on, an archive covering the path is read instead of
// the plain file.
bool ReadContentFile(const char* path, std::vector<unsigned char>* out, FileCap cap);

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
