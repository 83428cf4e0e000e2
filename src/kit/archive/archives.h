// Inside the archive layer: the table of open archives that lookup and members share.
#pragma once

#include <sys/types.h>

#include <string>

#include "kit/archive/format.h"

struct OpenedArchive {
    int open;
    int useCount;
    std::string canonicalPath; // upper case, '\' separated: how lookups name it
    std::string realPath;      // the file on disk
    int fd;
    uint64_t fileSize;
    dev_t device;
    ino_t inode;
    int64_t modifiedNs;
    ArchiveTable table;
};

// The open archive of an id, or null.
OpenedArchive* FindOpenArchive(int archive);

// Opens the archive file at realPath, known to lookups as canonicalPath, or reuses the one
// open under that name (reloading it first when nobody uses it and the file has changed).
int OpenArchiveAt(const std::string& canonicalPath, const std::string& realPath);

// Closes every archive; members must be gone.
void CloseAllOpenArchives();
// Closes every member.
void CloseAllArchiveMembers();
