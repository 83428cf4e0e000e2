/*
 * Test helpers that build archive contents in memory and read files back through the kit. Folder
 * and File make PackItem trees whose file bytes sit in source. PackBytes wraps the items in an
 * unnamed root folder and writes them with WriteArchive into a single buffer. ArchiveTest sets the
 * archive extension, key and lookup before each test, and releases all data files on both sides of
 * it.
 */
#include "archive_fixture.h"

#include "archive/archive.h"
#include "frame/platform/backend.h"
#include "frame/platform/kit.h"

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
    io.write = [&out](uint64_t offset, const unsigned char* bytes, size_t count) {
        // Writes may come at any offset, so the buffer first grows to cover offset + count. A jump
        // past the end leaves zero bytes in the gap: 4 bytes at offset 10 into an empty buffer
        // give size 14.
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
    // A failed write is recorded as a non-fatal test failure with its error text; whatever was
    // written is still returned.
    EXPECT_TRUE(WriteArchive(Folder("", items), options, io, &error)) << error;
    return out;
}

Bytes Scrambled(Bytes bytes, const ArchiveKey& key) {
    UnscrambleBytes(bytes.data(), bytes.size(), 0, key);
    return bytes;
}

bool ReadThroughKit(const char* path, Bytes* bytes) {
    const int file = OpenDataFile(path);
    // OpenDataFile gives 0 when the path cannot be opened, and bytes is then left untouched.
    if (file == 0)
        return false;
    bytes->clear();
    for (int c; (c = ReadDataChar(file)) != -1;)
        bytes->push_back(static_cast<unsigned char>(c));
    CloseDataFile(file);
    return true;
}

void ArchiveTest::SetUp() {
    ReleaseAllDataFiles();
    SetArchiveExtension("PKX");
    SetArchiveKey(kTestKey);
    SetArchiveLookup(1);
}

void ArchiveTest::TearDown() {
    ReleaseAllDataFiles();
    SetArchiveLookup(0);
}
