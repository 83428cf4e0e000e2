#include "unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>

#include "archive/format.h"
#include "folder.h"
#include "frame/platform/sjis.h"

namespace {

struct OpenFile {
    int fd = -1;
    uint64_t size = 0;
    ~OpenFile() {
        if (fd >= 0)
            close(fd);
    }
};

bool Load(const std::string& path, const char* keyString, OpenFile* file, ArchiveTable* table) {
    file->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (file->fd < 0 || fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "funyamo-pack: cannot open %s\n", path.c_str());
        return false;
    }
    file->size = static_cast<uint64_t>(st.st_size);
    if (!LoadArchiveTable(file->fd, file->size, keyString, table)) {
        std::fprintf(stderr, "funyamo-pack: %s is no archive (or another key packed it)\n",
                     path.c_str());
        return false;
    }
    return true;
}

// The path of an entry below outDir; false for names that would leave it.
bool DiskPath(const std::string& outDir, const std::vector<std::string>& names, std::string* path) {
    *path = outDir;
    for (const std::string& name : names) {
        const std::string utf8 = Cp932ToUtf8(name.c_str());
        if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8.find('/') != std::string::npos)
            return false;
        *path += "/" + utf8;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : "\\") + name;
    return Cp932ToUtf8(out.c_str());
}

bool WriteMember(const OpenFile& file, const ArchiveTable& table, const ArchiveEntry& entry,
                 const std::string& path) {
    if (!ArchiveEntryFits(table, entry, file.size))
        return false;
    std::unique_ptr<unsigned char[]> bytes;
    if (IsCompressed(table, entry)) {
        if (!DecompressArchiveEntry(file.fd, table, entry, &bytes))
            return false;
    } else {
        bytes.reset(new (std::nothrow) unsigned char[size_t{entry.size} + 1]);
        const uint64_t start = uint64_t{table.header.dataStart} + entry.dataOffset;
        if (!bytes || !ReadArchiveBytes(file.fd, start, bytes.get(), entry.size, table.key))
            return false;
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.get(), 1, entry.size, out) == entry.size;
    return std::fclose(out) == 0 && written;
}

} // namespace

int UnpackArchive(const std::string& archivePath, const std::string& outDir,
                  const char* keyString) {
    OpenFile file;
    ArchiveTable table;
    if (!Load(archivePath, keyString, &file, &table))
        return 1;
    if (!MakeFolders(outDir)) {
        std::fprintf(stderr, "funyamo-pack: cannot make %s\n", outDir.c_str());
        return 1;
    }
    int failures = 0;
    WalkArchive(table, [&](const std::vector<std::string>& names, const ArchiveEntry& entry) {
        std::string path;
        bool ok = DiskPath(outDir, names, &path);
        if (ok && (entry.attributes & kDirectoryBit))
            ok = MakeFolders(path);
        else if (ok)
            ok = WriteMember(file, table, entry, path);
        if (!ok) {
            std::fprintf(stderr, "funyamo-pack: cannot unpack %s\n", Joined(names).c_str());
            failures++;
        }
    });
    return failures == 0 ? 0 : 1;
}

int ListArchive(const std::string& archivePath, const char* keyString) {
    OpenFile file;
    ArchiveTable table;
    if (!Load(archivePath, keyString, &file, &table))
        return 1;
    std::printf("%10s %10s  %s\n", "size", "stored", "name");
    WalkArchive(table, [&](const std::vector<std::string>& names, const ArchiveEntry& entry) {
        const std::string name = Joined(names);
        if (entry.attributes & kDirectoryBit) {
            std::printf("%10s %10s  %s\\\n", "", "", name.c_str());
            return;
        }
        char stored[16] = "-";
        if (IsCompressed(table, entry))
            std::snprintf(stored, sizeof stored, "%u", entry.compressedSize);
        std::printf("%10u %10s  %s\n", entry.size, stored, name.c_str());
    });
    return 0;
}
