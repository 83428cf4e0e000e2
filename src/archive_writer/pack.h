// Writing archives: the block compressor and the archive writer that funyamo-pack drives.
// The game never writes archives; tests and the packer do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Compresses count bytes (at most 4 GB - 1) into a whole compressed block: a hash-chain
// search for the longest and cheapest back-reference within 16 MB, one step of lazy
// matching, and as escape byte the byte least frequent in the input.
void CompressBlock(const unsigned char* bytes, size_t count, std::vector<unsigned char>* block);

// One file or folder to pack; the root stands for the packed folder itself.
struct PackItem {
    std::string name; // Shift-JIS, in the case it is packed with
    bool directory;
    uint32_t attributes;   // the directory bit is set by the writer for folders
    uint64_t creationTime; // 100-ns units since 1601
    uint64_t accessTime;
    uint64_t writeTime;
    std::vector<PackItem> children;
    std::string source; // where the reader callback finds a file's bytes
};

struct PackOptions {
    int version = 3;    // 0 and 1 write 40-byte entries and store every member
    bool store = false; // store members even where compression would make them smaller
    std::string key;    // key string; empty for none
};

struct PackCallbacks {
    // The bytes of a file item.
    std::function<bool(const PackItem& item, std::vector<unsigned char>* bytes)> read;
    // Writes scrambled bytes at an offset of the archive file.
    std::function<bool(uint64_t offset, const unsigned char* bytes, size_t count)> write;
    // Told of each file once it is written; may be empty.
    std::function<void(const PackItem& item, uint64_t size, uint64_t storedSize)> packed;
};

// Writes the archive of a folder tree; false with a message in *error when an item cannot
// be read, two names of a folder differ only in letter case, a name is too long, a file
// is larger than one member may be, or the archive would pass 4 GB.
bool WriteArchive(const PackItem& root, const PackOptions& options, const PackCallbacks& io,
                  std::string* error);
