// The archive writer: member data first from offset 24, then the table block, and the
// header at offset 0 last, once the table's place and size are known.
#include <algorithm>
#include <deque>
#include <utility>

#include "archive_writer/pack.h"
#include "kit/archive/archive.h"
#include "kit/archive/format.h"
#include "kit/base/little_endian.h"

namespace {

// Archive offsets and sizes are stored in 32-bit fields, so the whole file must stay within this.
constexpr uint64_t kMaxArchiveSize = 0xFFFFFFFF;

// names, entries and directories are the three parts of the table block, built in memory and
// joined in that order at the end. dataSize counts the member bytes written after the header, and
// error receives the failure message.
struct Writer {
    const PackOptions& options;
    const PackCallbacks& io;
    ArchiveKey key;
    std::vector<unsigned char> names;
    std::vector<unsigned char> entries;
    std::vector<unsigned char> directories;
    uint64_t dataSize;
    std::string* error;
};

// The bytes are taken by value because scrambling changes them in place; they get the transform
// ReadArchiveBytes applies, with the same key at the same absolute offset.
bool WriteScrambled(Writer& w, uint64_t offset, std::vector<unsigned char> bytes) {
    UnscrambleBytes(bytes.data(), bytes.size(), offset, w.key);
    if (w.io.write(offset, bytes.data(), bytes.size()))
        return true;
    *w.error = "cannot write the archive";
    return false;
}

uint32_t AddName(Writer& w, const std::string& name) {
    const ArchiveNameKey key = MakeArchiveNameKey(name.data(), name.size());
    // The name area comes first in the table block, so this offset is also the block offset that
    // ReadArchiveName expects.
    const uint32_t offset = static_cast<uint32_t>(w.names.size());
    const size_t padded = 4 * static_cast<size_t>(key.words);
    // resize zero-fills, so the packed name ends in zero padding that the reader stops at.
    w.names.resize(w.names.size() + 4 + 2 * padded);
    unsigned char* p = w.names.data() + offset;
    PutLe16(p, key.words);
    PutLe16(p + 2, key.checkSum);
    std::copy(key.upper.begin(), key.upper.end(), p + 4);
    std::copy(name.begin(), name.end(), p + 4 + padded);
    return offset;
}

// Appends the directory record of a folder whose entries are not placed yet.
uint32_t AddDirectory(Writer& w, uint32_t ownEntry, uint32_t parent, size_t count) {
    const uint32_t offset = static_cast<uint32_t>(w.directories.size());
    w.directories.resize(w.directories.size() + kDirectorySize);
    unsigned char* p = w.directories.data() + offset;
    // The root has kNone as both its own entry and its parent, and the first-child field at +12
    // stays zero until WriteTree dequeues the folder.
    PutLe32(p, ownEntry);
    PutLe32(p + 4, parent);
    PutLe32(p + 8, static_cast<uint32_t>(count));
    return offset;
}

// Reads, compresses where that pays and writes a file's data; its entry's data fields.
bool WriteFileData(Writer& w, const PackItem& item, uint32_t* dataOffset, uint32_t* size,
                   uint32_t* compressedSize) {
    std::vector<unsigned char> bytes;
    if (!w.io.read(item, &bytes)) {
        *w.error = "cannot read " + item.source;
        return false;
    }
    if (bytes.size() > kMaxMemberSize) {
        *w.error = item.source + " holds " + std::to_string(bytes.size()) +
                   " bytes, more than the " + std::to_string(kMaxMemberSize) +
                   " the game reads from one member";
        return false;
    }
    std::vector<unsigned char> block;
    // Compression is tried only for format version 2 and up, when storing is not forced, and when
    // the file has bytes.
    if (w.options.version >= 2 && !w.options.store && !bytes.empty())
        CompressBlock(bytes.data(), bytes.size(), &block);
    // A block is kept only if it is strictly smaller; otherwise the raw bytes are stored and the
    // compressed size is kNone.
    const bool compressed = !block.empty() && block.size() < bytes.size();
    std::vector<unsigned char>& stored = compressed ? block : bytes;
    // The size check comes before any write, which also makes the 32-bit casts below lossless.
    if (kHeaderSize + w.dataSize + stored.size() > kMaxArchiveSize) {
        *w.error = "the archive would pass 4 GB at " + item.source;
        return false;
    }
    *dataOffset = static_cast<uint32_t>(w.dataSize);
    *size = static_cast<uint32_t>(bytes.size());
    *compressedSize = compressed ? static_cast<uint32_t>(block.size()) : kNone;
    const uint64_t storedSize = stored.size();
    // Data goes to kHeaderSize + dataOffset, which is what the reader computes from the header's
    // dataStart of kHeaderSize.
    if (!WriteScrambled(w, kHeaderSize + w.dataSize, std::move(stored)))
        return false;
    w.dataSize += storedSize;
    if (w.io.packed)
        w.io.packed(item, bytes.size(), storedSize);
    return true;
}

// Refuses a folder in which two names are the same in upper case: the game could reach
// only one of them.
bool CheckNames(Writer& w, const PackItem& folder) {
    // Sorting puts equal upper-case keys next to each other, so one pass over neighbours finds
    // every clash.
    std::vector<std::pair<std::string, const PackItem*>> upper;
    for (const PackItem& item : folder.children) {
        if (item.name.size() > 0xFFFF * 4 - 4) {
            *w.error = "name too long: " + item.source;
            return false;
        }
        upper.emplace_back(MakeArchiveNameKey(item.name.data(), item.name.size()).upper, &item);
    }
    std::sort(upper.begin(), upper.end());
    for (size_t i = 1; i < upper.size(); i++) {
        if (upper[i].first == upper[i - 1].first) {
            *w.error = "names differ only in letter case: " + upper[i - 1].second->source +
                       " and " + upper[i].second->source;
            return false;
        }
    }
    return true;
}

// Places the entries of each folder together, breadth first, writing file data on the way.
bool WriteTree(Writer& w, const PackItem& root) {
    struct Pending {
        const PackItem* folder;
        uint32_t record;
    };
    std::deque<Pending> pending;
    // The root's record is the first in the directory area, so directory offset 0 always names the
    // root.
    pending.push_back({&root, AddDirectory(w, kNone, kNone, root.children.size())});
    while (!pending.empty()) {
        const Pending here = pending.front();
        pending.pop_front();
        if (!CheckNames(w, *here.folder))
            return false;
        // Because folders are handled breadth first, all children of one folder get consecutive
        // entries, and this field records where they start.
        PutLe32(w.directories.data() + here.record + 12, static_cast<uint32_t>(w.entries.size()));
        for (const PackItem& item : here.folder->children) {
            const uint32_t entryOffset = static_cast<uint32_t>(w.entries.size());
            uint32_t dataOffset = 0, size = 0, compressedSize = kNone;
            if (item.directory) {
                // A folder's data-offset field holds the offset of its directory record instead of
                // file data.
                dataOffset = AddDirectory(w, entryOffset, here.record, item.children.size());
                pending.push_back({&item, dataOffset});
            } else if (!WriteFileData(w, item, &dataOffset, &size, &compressedSize)) {
                return false;
            }
            // Versions below 2 use the shorter entry, which has no compressed-size field.
            const size_t entrySize = w.options.version >= 2 ? kEntrySize : kOldEntrySize;
            w.entries.resize(w.entries.size() + entrySize);
            unsigned char* p = w.entries.data() + entryOffset;
            PutLe32(p, AddName(w, item.name));
            // The directory bit is forced on for folders and cleared for files, whatever the
            // item's attributes hold.
            PutLe32(p + 4, item.directory ? item.attributes | kDirectoryBit
                                          : item.attributes & ~kDirectoryBit);
            PutLe64(p + 8, item.creationTime);
            PutLe64(p + 16, item.accessTime);
            PutLe64(p + 24, item.writeTime);
            PutLe32(p + 32, dataOffset);
            PutLe32(p + 36, size);
            if (entrySize == kEntrySize)
                PutLe32(p + 40, compressedSize);
        }
    }
    return true;
}

} // namespace

bool WriteArchive(const PackItem& root, const PackOptions& options, const PackCallbacks& io,
                  std::string* error) {
    Writer w{options, io, DeriveArchiveKey(options.key.c_str()), {}, {}, {}, 0, error};
    if (!WriteTree(w, root))
        return false;
    // Entry and directory offsets count from the start of their own areas; the header's fields at
    // 16 and 20 place those areas inside the block.
    std::vector<unsigned char> table = w.names;
    table.insert(table.end(), w.entries.begin(), w.entries.end());
    table.insert(table.end(), w.directories.begin(), w.directories.end());
    // The table directly follows the last member's data.
    const uint64_t tableOffset = kHeaderSize + w.dataSize;
    if (tableOffset + table.size() > kMaxArchiveSize) {
        *error = "the archive would pass 4 GB";
        return false;
    }
    std::vector<unsigned char> header(kHeaderSize);
    // The field offsets match the ones ReadHeader decodes: signature, version, table size, data
    // start, table offset, entry-table offset and directory-table offset.
    PutLe16(header.data(), kSignature);
    PutLe16(header.data() + 2, static_cast<uint16_t>(options.version));
    PutLe32(header.data() + 4, static_cast<uint32_t>(table.size()));
    PutLe32(header.data() + 8, static_cast<uint32_t>(kHeaderSize));
    PutLe32(header.data() + 12, static_cast<uint32_t>(tableOffset));
    PutLe32(header.data() + 16, static_cast<uint32_t>(w.names.size()));
    PutLe32(header.data() + 20, static_cast<uint32_t>(w.names.size() + w.entries.size()));
    // The table and the header are each scrambled at their own file offset, the same offsets the
    // reader later unscrambles them at.
    return WriteScrambled(w, tableOffset, std::move(table)) &&
           WriteScrambled(w, 0, std::move(header));
}
