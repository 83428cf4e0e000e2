/*
 * Reads the archive layout from a file descriptor. Every byte read is unscrambled with the table's
 * key at its absolute file offset. The header at offset 0 locates a table block, which
 * LoadArchiveTable loads whole into memory; the entry, directory and name readers then decode
 * records from that block and check bounds against its size. LoadArchiveTable must succeed before
 * any other reader gets the table. Member data is read later at dataStart plus the entry's data
 * offset, and is decompressed only when the entry carries a compressed size.
 */
#include "archive/format.h"

#include <unistd.h>

#include <cerrno>
#include <new>

uint16_t ReadLe16(const unsigned char* p) {
    // The bytes promote to int before shifting, so bytes 0x34 then 0x12 give 0x1234 with no sign
    // or overflow trouble.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t ReadLe64(const unsigned char* p) {
    // The lower four bytes come first, so the word at p + 4 supplies bits 32 to 63.
    return ReadLe32(p) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
}

void PutLe16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void PutLe32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutLe64(unsigned char* p, uint64_t v) {
    PutLe32(p, static_cast<uint32_t>(v));
    PutLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

bool ReadArchiveBytes(int fd, uint64_t offset, unsigned char* out, size_t count,
                      const ArchiveKey& key) {
    // pread may return fewer bytes than asked, so the loop keeps reading until count bytes are in.
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        // A read interrupted by a signal is retried; end of file (0) or any other error fails with
        // out only partly filled and still scrambled.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    // Unscrambling depends on the absolute offset, so callers must pass the true file position of
    // out[0].
    UnscrambleBytes(out, count, offset, key);
    return true;
}

namespace {

bool ReadHeader(int fd, const ArchiveKey& key, ArchiveHeader* header) {
    unsigned char bytes[kHeaderSize];
    if (!ReadArchiveBytes(fd, 0, bytes, sizeof bytes, key))
        return false;
    *header = ArchiveHeader{ReadLe16(bytes),     ReadLe16(bytes + 2),  ReadLe32(bytes + 4),
                            ReadLe32(bytes + 8), ReadLe32(bytes + 12), ReadLe32(bytes + 16),
                            ReadLe32(bytes + 20)};
    // Only the signature is checked here, and it also tells whether the key was the right one.
    return header->signature == kSignature;
}

bool Inside(uint64_t offset, uint64_t size, uint64_t limit) {
    // Compares size with limit - offset rather than offset + size, so nothing can wrap; offset 10,
    // size 5, limit 12 gives 5 <= 2, false.
    return offset <= limit && size <= limit - offset;
}

} // namespace

bool LoadArchiveTable(int fd, uint64_t fileSize, const char* keyString, ArchiveTable* table) {
    table->key = DeriveArchiveKey(keyString);
    if (!ReadHeader(fd, table->key, &table->header)) {
        // When the derived key fails to produce the signature, the fallback key is tried, and
        // table->key keeps whichever one worked for every later read.
        table->key = FallbackArchiveKey();
        if (!ReadHeader(fd, table->key, &table->header))
            return false;
    }
    const ArchiveHeader& h = table->header;
    // Only the first directory record is checked against the block here; each record read later is
    // checked again.
    if (h.version > kNewestVersion || !Inside(h.tableOffset, h.tableSize, fileSize) ||
        !Inside(h.directoryTableOffset, kDirectorySize, h.tableSize))
        return false;
    table->entrySize = h.version >= 2 ? kEntrySize : kOldEntrySize;
    table->blockSize = h.tableSize;
    // A corrupt, huge tableSize makes nothrow new return null, so the load fails instead of
    // throwing.
    table->block.reset(new (std::nothrow) unsigned char[h.tableSize]);
    return table->block &&
           ReadArchiveBytes(fd, h.tableOffset, table->block.get(), h.tableSize, table->key);
}

bool ReadArchiveEntry(const ArchiveTable& table, uint64_t entryOffset, ArchiveEntry* entry) {
    // entryOffset is relative to the entry table inside the block and comes from file data, so
    // every read is bounds-checked.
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

bool ReadArchiveDirectory(const ArchiveTable& table, uint64_t directoryOffset,
                          ArchiveDirectory* directory) {
    const uint64_t at = table.header.directoryTableOffset + directoryOffset;
    if (!Inside(at, kDirectorySize, table.blockSize))
        return false;
    const unsigned char* p = table.block.get() + at;
    *directory = ArchiveDirectory{ReadLe32(p), ReadLe32(p + 4), ReadLe32(p + 8), ReadLe32(p + 12)};
    return true;
}

// A name record holds a 16-bit word count and a 16-bit checksum, then 4 * words bytes of
// upper-case key, then 4 * words bytes of the packed name; with words = 2 it spans 4 + 16 bytes.
bool ReadArchiveName(const ArchiveTable& table, uint32_t nameOffset, ArchiveNameKey* key,
                     std::string* packedName) {
    // The first four bytes are checked on their own so the word count can be read before the full
    // length is known.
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
        // The packed name ends at its first zero byte, or at the end of its area if none is found.
        while (length < 4 * static_cast<size_t>(words) && packed[length] != 0)
            length++;
        packedName->assign(packed, length);
    }
    return true;
}

bool IsCompressed(const ArchiveTable& table, const ArchiveEntry& entry) {
    return table.header.version >= 2 && entry.compressedSize != kNone;
}

bool ArchiveEntryFits(const ArchiveTable& table, const ArchiveEntry& entry, uint64_t fileSize) {
    const uint64_t start = static_cast<uint64_t>(table.header.dataStart) + entry.dataOffset;
    if (!IsCompressed(table, entry))
        return Inside(start, entry.size, fileSize);
    // The last test caps the allocation DecompressArchiveEntry makes from entry.size: 100 payload
    // bytes past the block header allow at most 100 * kMaxBlockExpansion output bytes.
    return entry.compressedSize >= kBlockHeaderSize &&
           Inside(start, entry.compressedSize, fileSize) &&
           entry.size <= (entry.compressedSize - kBlockHeaderSize) * kMaxBlockExpansion;
}

bool DecompressArchiveEntry(int fd, const ArchiveTable& table, const ArchiveEntry& entry,
                            std::unique_ptr<unsigned char[]>* out) {
    // Both allocations are sized from entry fields, and ArchiveEntryFits is what bounds those
    // fields against the file.
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[entry.compressedSize]);
    // One byte more than the size, so that an empty member still gets a buffer.
    out->reset(new (std::nothrow) unsigned char[static_cast<size_t>(entry.size) + 1]);
    if (!block || !*out)
        return false;
    const uint64_t start = static_cast<uint64_t>(table.header.dataStart) + entry.dataOffset;
    // The block's first four bytes must repeat the entry's size, and the decompressor must produce
    // exactly that many bytes.
    return ReadArchiveBytes(fd, start, block.get(), entry.compressedSize, table.key) &&
           ReadLe32(block.get()) == entry.size &&
           DecompressBlock(block.get(), entry.compressedSize, out->get(), entry.size) ==
               static_cast<int64_t>(entry.size);
}
