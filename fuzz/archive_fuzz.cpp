// The input is an archive before scrambling. It is decompressed as a lone block, then
// scrambled with the game's key (or, for inputs of odd length, the fallback key), put on
// disk as PAMU.PKX and read the way the game reads: a content path through the lookup, and
// every member the walk finds opened, read in pieces, sought and closed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/archive/archive.h"
#include "kit/archive/format.h"
#include "kit/backend.h"
#include "kit/base/little_endian.h"
#include "kit/files.h"
#include "kit/kit.h"

namespace {

void ReadMember(int archive, const std::string& path) {
    const int member = OpenArchiveMember(archive, path.c_str());
    if (member < 0)
        return;
    unsigned char buffer[97];
    while (ReadArchiveMember(member, buffer, sizeof buffer) > 0) {
    }
    SeekArchiveMember(member, -5, 2);
    ReadArchiveMember(member, buffer, sizeof buffer);
    SeekArchiveMember(member, 3, 0);
    ReadArchiveMember(member, buffer, 1);
    ArchiveMemberAtEnd(member);
    CloseArchiveMember(member);
}

char folder[] = "/tmp/funyamo-fuzz-XXXXXX";

void RemoveFolder() {
    unlink("PAMU.PKX");
    rmdir(folder);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    std::atexit(RemoveFolder);
    SetArchiveExtension("PKX");
    SetArchiveKey(GameArchiveKey());
    SetArchiveLookup(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Room for what the block claims, within what any block of this size can give.
    const size_t claimed = size >= 4 ? ReadLe32(data) : 0;
    const size_t room = std::min<size_t>(claimed, size * kMaxBlockExpansion);
    std::unique_ptr<unsigned char[]> output(new unsigned char[room + 1]);
    DecompressBlock(data, size, output.get(), room);

    std::vector<unsigned char> bytes(data, data + size);
    const ArchiveKey key = size % 2 ? FallbackArchiveKey() : DeriveArchiveKey(GameArchiveKey());
    UnscrambleBytes(bytes.data(), bytes.size(), 0, key);
    FILE* f = std::fopen("PAMU.PKX", "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);

    std::vector<unsigned char> content;
    ReadContentFile("PAMU\\SE\\SE_3.WAV", &content, SoundFileCap);

    const int fd = open("PAMU.PKX", O_RDONLY);
    ArchiveTable table;
    const int archive = OpenArchive("PAMU.PKX");
    if (fd >= 0 && archive >= 0 && LoadArchiveTable(fd, size, GameArchiveKey(), &table)) {
        WalkArchive(
            table,
            [&](const std::vector<std::string>& names, const ArchiveEntry&) {
                std::string path;
                for (const std::string& name : names)
                    path += (path.empty() ? "" : "\\") + name;
                ReadMember(archive, path);
                ReadMember(archive, "..\\" + path);
            },
            [](const std::vector<std::string>&, const std::string&) {});
    }
    CloseArchive(archive);
    if (fd >= 0)
        close(fd);
    ReleaseAllDataFiles();
    return 0;
}
