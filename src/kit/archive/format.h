// The archive file layout, field by field, and bounds-checked access to a table block read
// into memory. Shared by the reader, funyamo-pack and the tests.
//
// Layout (all fields little-endian, every byte of the file scrambled by its offset):
//   header (24 bytes at offset 0): "DX", version 0-3, table size, data start, table
//     offset, entry table offset and directory table offset (both inside the table block)
//   table block: name records from offset 0, the entry table and the directory table
//   data area: member data at data start + the entry's data offset
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/archive/archive.h"

constexpr size_t kHeaderSize = 24;
constexpr uint16_t kSignature = 0x5844; // "DX"
constexpr int kNewestVersion = 3;
constexpr size_t kOldEntrySize = 40; // versions 0 and 1: no compressed size
constexpr size_t kEntrySize = 44;
constexpr size_t kDirectorySize = 16;
constexpr uint32_t kNone = 0xFFFFFFFF; // root's parent; compressed size of a stored member
constexpr uint32_t kDirectoryBit = 0x10;
// The most one member may hold. The game reads each content file whole into memory, and
// no picture, sound or tune it can use comes near this; without a cap, a small archive
// could claim gigabytes for one member.
constexpr uint32_t kMaxMemberSize = 256u << 20;

struct ArchiveHeader {
    uint16_t signature;
    uint16_t version;
    uint32_t tableSize;
    uint32_t dataStart;
    uint32_t tableOffset;
    uint32_t entryTableOffset;
    uint32_t directoryTableOffset;
};

struct ArchiveEntry {
    uint32_t nameOffset;
    uint32_t attributes;
    uint64_t creationTime; // 100-ns units since 1601
    uint64_t accessTime;
    uint64_t writeTime;
    uint32_t dataOffset; // files: from the data start; directories: their directory record
    uint32_t size;
    uint32_t compressedSize; // kNone when stored
};

struct ArchiveDirectory {
    uint32_t ownEntry;
    uint32_t parent; // kNone for the root
    uint32_t entryCount;
    uint32_t firstEntry; // offset in the entry table
};

// A name as looked up: upper-case bytes zero-padded to `words` 4-byte words, and the 16-bit
// sum of the upper-case bytes.
struct ArchiveNameKey {
    std::string upper;
    uint16_t words;
    uint16_t checkSum;
};
ArchiveNameKey MakeArchiveNameKey(const char* name, size_t length);

// An archive's header and unscrambled table block, with the key that read them.
struct ArchiveTable {
    ArchiveHeader header;
    ArchiveKey key;
    size_t entrySize;
    std::unique_ptr<unsigned char[]> block;
    uint32_t blockSize;
};

// Reads count bytes at a file offset and unscrambles them; false when the file is short.
bool ReadArchiveBytes(int fd, uint64_t offset, unsigned char* out, size_t count,
                      const ArchiveKey& key);

// Opens an archive file for reading; -1 with the reason in *problem when it cannot be
// opened or is no regular file (a pipe or a device would hang the reader).
int OpenArchiveFile(const char* path, uint64_t* fileSize, std::string* problem);

// Reads and checks the header (under the key of keyString, then the fallback key) and the
// table block of an open archive file of fileSize bytes. False, with the reason in
// *problem when given, when it is cut off, no archive under either key, of a version
// above 3, its table block lies outside the file, its root directory lies outside the
// table block, or memory runs out.
bool LoadArchiveTable(int fd, uint64_t fileSize, const char* keyString, ArchiveTable* table,
                      std::string* problem = nullptr);

// Records of the table block; false when a record does not lie wholly inside it.
bool ReadArchiveEntry(const ArchiveTable& table, uint64_t entryOffset, ArchiveEntry* entry);
bool ReadArchiveDirectory(const ArchiveTable& table, uint64_t directoryOffset,
                          ArchiveDirectory* directory);
// The name record at nameOffset: its key fields and the name in its packed case.
bool ReadArchiveName(const ArchiveTable& table, uint32_t nameOffset, ArchiveNameKey* key,
                     std::string* packedName);

// The file entry a member path names, from the root; false when none does.
bool FindArchiveMember(const ArchiveTable& table, const char* memberPath, ArchiveEntry* entry);

// Whether a file entry's size is within kMaxMemberSize, its stored bytes lie inside a file
// of fileSize bytes and, for a compressed one, its block can give its size; the reason in
// *problem when given.
bool ArchiveEntryFits(const ArchiveTable& table, const ArchiveEntry& entry, uint64_t fileSize,
                      std::string* problem = nullptr);
bool IsCompressed(const ArchiveTable& table, const ArchiveEntry& entry);

// Reads, unscrambles and decompresses a compressed member (one that ArchiveEntryFits) into
// a new buffer of its size; false, with the reason in *problem when given, when it is
// corrupt or memory runs out.
bool DecompressArchiveEntry(int fd, const ArchiveTable& table, const ArchiveEntry& entry,
                            std::unique_ptr<unsigned char[]>* out, std::string* problem = nullptr);

using ArchiveVisit =
    std::function<void(const std::vector<std::string>& names, const ArchiveEntry& entry)>;
// Told of what the walk cannot visit: the names of the folder whose record is damaged, or
// of the folder holding a damaged entry (the problem then says which entry).
using ArchiveDamage =
    std::function<void(const std::vector<std::string>& folder, const std::string& problem)>;

// Visits every entry reachable from the root once, directories before their contents,
// with the names of its path in packed case. What it cannot visit goes to damaged: an
// entry or name record outside the table, a folder record outside the table or used
// a second time (a loop), an entry reached a second time.
void WalkArchive(const ArchiveTable& table, const ArchiveVisit& visit,
                 const ArchiveDamage& damaged);
