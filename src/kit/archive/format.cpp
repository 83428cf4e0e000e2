/*
 * Reads the archive format from an open file descriptor. OpenArchiveFile opens and vets the file,
 * and LoadArchiveTable reads the header and the whole table block into memory under whichever key
 * makes the signature match. The entry, folder and name readers then decode records from that
 * in-memory block by offset, each checking its range against the block's size rather than the
 * file's. A member's data is checked with ArchiveEntryFits before DecompressArchiveEntry allocates
 * room for it and expands it.
 */
#include "kit/archive/format.h"
#include "kit/base/little_endian.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

// Reads exactly count bytes at offset with pread, which leaves the descriptor's file position
// alone. Short reads are continued and EINTR is retried; end of file or an error gives false.
bool ReadArchiveBytes(int fd, uint64_t offset, unsigned char* out, size_t count,
                      const ArchiveKey& key) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    // The key byte depends on each byte's offset in the file, so the range is unscrambled with the
    // offset of its first byte.
    UnscrambleBytes(out, count, offset, key);
    return true;
}

// On failure, it writes the reason to *problem, which must point to a string, and returns -1; on
// success, it returns the descriptor and the file's size.
int OpenArchiveFile(const char* path, uint64_t* fileSize, std::string* problem) {
    // Opened without waiting, so that a pipe or a device is refused rather than waited on.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = std::string("cannot open it: ") + std::strerror(errno);
        return -1;
    }
    // O_NONBLOCK changes nothing for the regular file that passes.
    struct stat st;
    // A failed fstat is refused the same way as a folder, pipe or device.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *problem = "it is no regular file (a folder, a pipe or a device)";
        close(fd);
        return -1;
    }
    *fileSize = static_cast<uint64_t>(st.st_size);
    return fd;
}

namespace {

// The header is two 16-bit and five 32-bit little-endian values, 2 + 2 + 5 * 4 = 24 bytes. Only a
// matching signature shows that the key was right; a short read also gives false.
bool ReadHeader(int fd, const ArchiveKey& key, ArchiveHeader* header) {
    unsigned char bytes[kHeaderSize];
    if (!ReadArchiveBytes(fd, 0, bytes, sizeof bytes, key))
        return false;
    *header = ArchiveHeader{ReadLe16(bytes),     ReadLe16(bytes + 2),  ReadLe32(bytes + 4),
                            ReadLe32(bytes + 8), ReadLe32(bytes + 12), ReadLe32(bytes + 16),
                            ReadLe32(bytes + 20)};
    return header->signature == kSignature;
}

// Testing size against limit - offset, after checking offset, avoids overflowing offset + size.
// For example, offset 20, size 10 and limit 24 fail, because 10 > 4.
bool Inside(uint64_t offset, uint64_t size, uint64_t limit) {
    return offset <= limit && size <= limit - offset;
}

// Problem may be null; either way, the result is false.
bool Refuse(std::string* problem, const std::string& what) {
    if (problem)
        *problem = what;
    return false;
}

std::string Bytes(uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

} // namespace

// table->key keeps whichever key read the header, and every later read of the table and the
// members uses it.
bool LoadArchiveTable(int fd, uint64_t fileSize, const char* keyString, ArchiveTable* table,
                      std::string* problem) {
    if (fileSize < kHeaderSize)
        return Refuse(problem, "cut off: " + Bytes(fileSize) + ", less than the 24-byte header");
    table->key = DeriveArchiveKey(keyString);
    if (!ReadHeader(fd, table->key, &table->header)) {
        // Tried only after the derived key fails to give the signature.
        table->key = FallbackArchiveKey();
        if (!ReadHeader(fd, table->key, &table->header))
            return Refuse(problem, "no archive under this key (packed with another key, or "
                                   "no archive at all)");
    }
    const ArchiveHeader& h = table->header;
    if (h.version > kNewestVersion)
        return Refuse(problem, "unknown version " + std::to_string(h.version) +
                                   " (versions 0 to 3 are read)");
    // The table's range is checked against the file; later records are checked only against the
    // loaded block.
    if (!Inside(h.tableOffset, h.tableSize, fileSize))
        return Refuse(problem, "its table (" + Bytes(h.tableSize) + " at offset " +
                                   std::to_string(h.tableOffset) +
                                   ") passes the end of the file at " + Bytes(fileSize) +
                                   ": the file is cut off or its header damaged");
    // The root folder record's offset is relative to the table block, as are the offsets that
    // ReadArchiveDirectory adds to it.
    if (!Inside(h.directoryTableOffset, kDirectorySize, h.tableSize))
        return Refuse(problem, "its root folder record (at " +
                                   std::to_string(h.directoryTableOffset) +
                                   ") lies outside its table of " + Bytes(h.tableSize));
    // Versions 2 and later have the longer entries with an extra 32-bit field at byte 40.
    table->entrySize = h.version >= 2 ? kEntrySize : kOldEntrySize;
    table->blockSize = h.tableSize;
    // Allocated without throwing, so a huge table size from a damaged header becomes a refusal
    // rather than an exception.
    table->block.reset(new (std::nothrow) unsigned char[h.tableSize]);
    if (!table->block)
        return Refuse(problem, "no memory for its table of " + Bytes(h.tableSize));
    if (!ReadArchiveBytes(fd, h.tableOffset, table->block.get(), h.tableSize, table->key))
        return Refuse(problem, "cannot read its table");
    return true;
}

// entryOffset counts from the entry table inside the block. For the shorter entries of versions
// before 2, the last field is kNone.
bool ReadArchiveEntry(const ArchiveTable& table, uint64_t entryOffset, ArchiveEntry* entry) {
    const uint64_t at = table.header.entryTableOffset + entryOffset;
    if (!Inside(at, table.entrySize, table.blockSize))
        return false;
    const unsigned char* p = table.block.get() + at;
    *entry =
        ArchiveEntry{ReadLe32(p),      ReadLe32(p + 4),
                     ReadLe64(p + 8),  ReadLe64(p + 16),
                     ReadLe64(p + 24), ReadLe32(p + 32),
                     ReadLe32(p + 36), table.entrySize == kEntrySize ? ReadLe32(p + 40) : kNone};
    return true;
}

// Reads four 32-bit values at directoryOffset past the folder table inside the block; false when
// the record would pass the block's end.
bool ReadArchiveDirectory(const ArchiveTable& table, uint64_t directoryOffset,
                          ArchiveDirectory* directory) {
    const uint64_t at = table.header.directoryTableOffset + directoryOffset;
    if (!Inside(at, kDirectorySize, table.blockSize))
        return false;
    const unsigned char* p = table.block.get() + at;
    *directory = ArchiveDirectory{ReadLe32(p), ReadLe32(p + 4), ReadLe32(p + 8), ReadLe32(p + 12)};
    return true;
}

// A name record is a 16-bit word count, a 16-bit check sum, then 4 * words bytes of upper-case
// name and the same again of packed name. With 3 words, the record spans 4 + 24 = 28 bytes. The
// upper-case form keeps its padding; the packed name stops at its first zero byte. packedName may
// be null.
bool ReadArchiveName(const ArchiveTable& table, uint32_t nameOffset, ArchiveNameKey* key,
                     std::string* packedName) {
    if (!Inside(nameOffset, 4, table.blockSize))
        return false;
    const unsigned char* p = table.block.get() + nameOffset;
    const uint16_t words = ReadLe16(p);
    if (!Inside(static_cast<uint64_t>(nameOffset) + 4, 8 * static_cast<uint64_t>(words),
                table.blockSize))
        return false;
    const char* upper = reinterpret_cast<const char*>(p + 4);
    key->words = words;
    key->checkSum = ReadLe16(p + 2);
    key->upper.assign(upper, 4 * static_cast<size_t>(words));
    if (packedName) {
        const char* packed = upper + 4 * static_cast<size_t>(words);
        size_t length = 0;
        while (length < 4 * static_cast<size_t>(words) && packed[length] != 0)
            length++;
        packedName->assign(packed, length);
    }
    return true;
}

// An entry from a version before 2 is never compressed, whatever its last field holds.
bool IsCompressed(const ArchiveTable& table, const ArchiveEntry& entry) {
    return table.header.version >= 2 && entry.compressedSize != kNone;
}

// Rejects an entry before any memory is allocated for it. A code stream can give at most
// kMaxBlockExpansion bytes per byte, so a 13-byte block, with 4 code bytes, can claim at most 4 *
// 2049 = 8196 bytes.
bool ArchiveEntryFits(const ArchiveTable& table, const ArchiveEntry& entry, uint64_t fileSize,
                      std::string* problem) {
    if (entry.size > kMaxMemberSize)
        return Refuse(problem, "it expands to " + Bytes(entry.size) + ", more than the " +
                                   Bytes(kMaxMemberSize) + " one member may hold");
    const uint64_t start = static_cast<uint64_t>(table.header.dataStart) + entry.dataOffset;
    if (!IsCompressed(table, entry)) {
        if (!Inside(start, entry.size, fileSize))
            return Refuse(problem, "its data (" + Bytes(entry.size) + " at offset " +
                                       std::to_string(start) + ") passes the end of the file");
        return true;
    }
    if (entry.compressedSize < kBlockHeaderSize)
        return Refuse(problem, "its compressed block of " + Bytes(entry.compressedSize) +
                                   " is shorter than a block header");
    if (!Inside(start, entry.compressedSize, fileSize))
        return Refuse(problem, "its compressed block (" + Bytes(entry.compressedSize) +
                                   " at offset " + std::to_string(start) +
                                   ") passes the end of the file");
    if (entry.size > (entry.compressedSize - kBlockHeaderSize) * kMaxBlockExpansion)
        return Refuse(problem, "its size of " + Bytes(entry.size) +
                                   " is more than its compressed block of " +
                                   Bytes(entry.compressedSize) + " can give");
    return true;
}

// Expects an entry that ArchiveEntryFits accepted, whose block bounds and size it relies on.
bool DecompressArchiveEntry(int fd, const ArchiveTable& table, const ArchiveEntry& entry,
                            std::unique_ptr<unsigned char[]>* out, std::string* problem) {
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[entry.compressedSize]);
    // One byte more than the size, so that an empty member still gets a buffer.
    out->reset(new (std::nothrow) unsigned char[static_cast<size_t>(entry.size) + 1]);
    if (!block || !*out) {
        out->reset();
        return Refuse(problem, "no memory to expand it to " + Bytes(entry.size));
    }
    const uint64_t start = static_cast<uint64_t>(table.header.dataStart) + entry.dataOffset;
    if (!ReadArchiveBytes(fd, start, block.get(), entry.compressedSize, table.key))
        return Refuse(problem, "cannot read its compressed block");
    // DecompressBlock refuses only a header size above its capacity, so a smaller one is caught
    // here; otherwise, the output could fill less than entry.size.
    if (ReadLe32(block.get()) != entry.size)
        return Refuse(problem, "its compressed block expands to " + Bytes(ReadLe32(block.get())) +
                                   ", its entry says " + Bytes(entry.size));
    const char* why = nullptr;
    if (DecompressBlock(block.get(), entry.compressedSize, out->get(), entry.size, &why) < 0)
        return Refuse(problem, std::string("its compressed block is damaged: ") + why);
    return true;
}
