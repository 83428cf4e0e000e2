/*
 * Builds archive bytes in memory for the archive tests. Folder and File make a tree of PackItem
 * whose file bytes ride in source, and PackBytes hands that tree, under a nameless root folder, to
 * WriteArchive with callbacks that read each item's source and write into a growing vector.
 * BombBlock and PutBlock craft a compressed block and graft it onto a file entry of an unscrambled
 * archive, while ReadThroughKit reads a file back byte by byte through the kit. RunPackTool runs
 * the pack tool from the folder above the test program's own, and ArchiveTest sets the kit's
 * archive extension, key and lookup before each test and resets them after.
 */
#include "archive_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "kit/archive/archive.h"
#include "kit/backend.h"
#include "kit/base/little_endian.h"
#include "kit/kit.h"

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

PackItem Folder(const std::string& name, std::vector<PackItem> children) {
    PackItem item{};
    item.name = name;
    item.directory = true;
    item.children = std::move(children);
    return item;
}

PackItem File(const std::string& name, const Bytes& bytes) {
    PackItem item{};
    item.name = name;
    item.attributes = 0x20;
    item.source.assign(bytes.begin(), bytes.end());
    return item;
}

PackItem File(const std::string& name, const std::string& text) {
    return File(name, ToBytes(text));
}

Bytes PackBytes(const std::vector<PackItem>& items, int version, bool store,
                const std::string& key) {
    Bytes out;
    PackCallbacks io;
    io.read = [](const PackItem& item, Bytes* bytes) {
        bytes->assign(item.source.begin(), item.source.end());
        return true;
    };
    // The vector grows to offset plus count before the copy, so a write may land anywhere, even
    // before or beyond earlier ones; any gap is zero-filled by resize.
    io.write = [&out](uint64_t offset, const unsigned char* bytes, size_t count) {
        if (out.size() < offset + count)
            out.resize(offset + count);
        std::copy(bytes, bytes + count, out.begin() + static_cast<ptrdiff_t>(offset));
        return true;
    };
    PackOptions options;
    options.version = version;
    options.store = store;
    options.key = key;
    std::string error;
    EXPECT_TRUE(WriteArchive(Folder("", items), options, io, &error)) << error;
    return out;
}

Bytes Scrambled(Bytes bytes, const ArchiveKey& key) {
    UnscrambleBytes(bytes.data(), bytes.size(), 0, key);
    return bytes;
}

bool ReadThroughKit(const char* path, Bytes* bytes) {
    const int file = OpenDataFile(path);
    // OpenDataFile gives 0 when the file cannot be opened; bytes is then left untouched.
    if (file == 0)
        return false;
    bytes->clear();
    // ReadDataChar gives -1 at the end and otherwise one byte value.
    for (int c; (c = ReadDataChar(file)) != -1;)
        bytes->push_back(static_cast<unsigned char>(c));
    CloseDataFile(file);
    return true;
}

Bytes BombBlock(uint32_t size) {
    constexpr unsigned char kEscape = 0xFF;
    constexpr uint32_t kLongest = 8195; // 4 + 31 + (255 << 5)
    // The header holds the decoded size at offset 0, the block length at 4 (filled in last) and
    // the escape byte at 8.
    Bytes block(kBlockHeaderSize);
    PutLe32(block.data(), size);
    block[8] = kEscape;
    // The single literal 'a' gives every distance-1 reference a byte to copy; size 0 gives a
    // header with no stream.
    if (size > 0)
        block.push_back('a');
    // For size 10000: 'a', then a reference of 8195 (code 252, extra byte 255) leaving 1804, then
    // one of 1804 (length minus 4 is 1800: low bits 8, extra 56, code 68), for 1 + 8195 + 1804
    // bytes.
    for (uint32_t left = size > 0 ? size - 1 : 0; left > 0;) {
        // A length is stored minus 4, so a remainder under 4 goes out as plain letters.
        if (left < 4) {
            block.push_back('a');
            left--;
            continue;
        }
        const uint32_t length = std::min(left, kLongest);
        const uint32_t extra = (length - 4) >> 5;
        // Length bits, the extra length byte flag, a one-byte distance field (0: distance 1).
        const unsigned code = ((length - 4) & 31) << 3 | (extra > 0 ? 4 : 0);
        block.push_back(kEscape);
        block.push_back(static_cast<unsigned char>(code));
        if (extra > 0)
            block.push_back(static_cast<unsigned char>(extra));
        block.push_back(0);
        left -= length;
    }
    PutLe32(block.data() + 4, static_cast<uint32_t>(block.size()));
    return block;
}

void PutBlock(Bytes* archive, int entry, const Bytes& block) {
    // The entry's position is the sum of the little-endian words at offsets 12 and 16, plus
    // kEntrySize for each earlier entry.
    const size_t at = ReadLe32(&(*archive)[12]) + ReadLe32(&(*archive)[16]) + kEntrySize * entry;
    // Writes the block's position counted from the word at offset 8, then the decoded size taken
    // from the block's first word, then the block's own length; the offset comes from the size
    // before the append.
    PutLe32(&(*archive)[at + 32],
            static_cast<uint32_t>(archive->size() - ReadLe32(&(*archive)[8])));
    PutLe32(&(*archive)[at + 36], ReadLe32(block.data()));
    PutLe32(&(*archive)[at + 40], static_cast<uint32_t>(block.size()));
    archive->insert(archive->end(), block.begin(), block.end());
}

int RunPackTool(const std::string& arguments, std::string* output) {
    char self[4096];
    // readlink writes no terminating zero, so the string is built from the returned length; the
    // two rfind cuts drop the program name and then its folder.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    dir = dir.substr(0, dir.rfind('/'));
    const std::string tool = dir.substr(0, dir.rfind('/')) + "/funyamo-pack";
    // 2>&1 sends standard error down the same pipe, so output gets both streams in the order the
    // tool wrote them.
    FILE* p = popen((tool + " " + arguments + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buffer[4096];
    size_t got;
    // The pipe is read to its end even when output is null, so pclose waits on a tool that has
    // finished writing.
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        if (output)
            output->append(buffer, got);
    const int status = pclose(p);
    // A failed popen and a tool ended by a signal both give -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ArchiveTest::SetUp() {
    // Files held open by an earlier test are released first; lookup is set to 1 for the test and
    // set back to 0 in TearDown.
    ReleaseAllDataFiles();
    SetArchiveExtension("PKX");
    SetArchiveKey(kTestKey);
    SetArchiveLookup(1);
}

void ArchiveTest::TearDown() {
    ReleaseAllDataFiles();
    SetArchiveLookup(0);
}
