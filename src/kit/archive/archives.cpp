#include "kit/archive/archives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "kit/archive/archive.h"

ArchiveSettings archiveSettings;

namespace {

constexpr int kMaxArchives = 512;
std::array<OpenedArchive, kMaxArchives> archives;

int64_t ModifiedNs(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool SameFile(const OpenedArchive& a, const struct stat& st) {
    return a.device == st.st_dev && a.inode == st.st_ino &&
           a.fileSize == static_cast<uint64_t>(st.st_size) && a.modifiedNs == ModifiedNs(st);
}

void Close(OpenedArchive& a) {
    close(a.fd);
    a = OpenedArchive{};
}

// The files refused so far, as they were on disk, and those not yet taken. A lookup tries
// a refused file again at every open, so each is kept to be given once; past the cap, further
// files are no longer given.
struct RefusedFile {
    dev_t device;
    ino_t inode;
    uint64_t size;
    int64_t modifiedNs;
};
constexpr size_t kMaxRefusedFiles = 256;
std::vector<RefusedFile> refusedFiles;
std::vector<RefusedArchive> refusalsToGive;

void NoteRefusal(const std::string& realPath, const std::string& problem) {
    struct stat st;
    if (stat(realPath.c_str(), &st) != 0)
        return;
    const RefusedFile file = {st.st_dev, st.st_ino, static_cast<uint64_t>(st.st_size),
                              ModifiedNs(st)};
    for (const RefusedFile& known : refusedFiles)
        if (known.device == file.device && known.inode == file.inode && known.size == file.size &&
            known.modifiedNs == file.modifiedNs)
            return;
    if (refusedFiles.size() >= kMaxRefusedFiles)
        return;
    refusedFiles.push_back(file);
    refusalsToGive.push_back({realPath, problem});
}

// Opens and checks the file into a free slot; false when it is no usable archive.
bool Load(OpenedArchive& a, const std::string& canonicalPath, const std::string& realPath) {
    uint64_t fileSize = 0;
    std::string problem;
    const int fd = OpenArchiveFile(realPath.c_str(), &fileSize, &problem);
    if (fd < 0) {
        NoteRefusal(realPath, problem);
        return false;
    }
    struct stat st;
    ArchiveTable table;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return false;
    }
    if (!LoadArchiveTable(fd, fileSize, archiveSettings.key[0] ? archiveSettings.key : nullptr,
                          &table, &problem)) {
        close(fd);
        NoteRefusal(realPath, problem);
        return false;
    }
    a.open = 1;
    a.useCount = 1;
    a.canonicalPath = canonicalPath;
    a.realPath = realPath;
    a.fd = fd;
    a.fileSize = fileSize;
    a.device = st.st_dev;
    a.inode = st.st_ino;
    a.modifiedNs = ModifiedNs(st);
    a.table = std::move(table);
    return true;
}

int FreeSlot() {
    for (int i = 0; i < kMaxArchives; i++)
        if (!archives[i].open)
            return i;
    return -1;
}

} // namespace

OpenedArchive* FindOpenArchive(int archive) {
    if (archive < 0 || archive >= kMaxArchives || !archives[archive].open)
        return nullptr;
    return &archives[archive];
}

int OpenArchiveAt(const std::string& canonicalPath, const std::string& realPath) {
    for (int i = 0; i < kMaxArchives; i++) {
        OpenedArchive& a = archives[i];
        if (!a.open || a.canonicalPath != canonicalPath)
            continue;
        // An idle archive whose file was replaced is read afresh; one with open members
        // keeps serving them from the file it has open.
        struct stat st;
        if (a.useCount > 0 || (stat(realPath.c_str(), &st) == 0 && SameFile(a, st))) {
            a.useCount++;
            return i;
        }
        Close(a);
        break;
    }
    int slot = FreeSlot();
    if (slot < 0) {
        for (OpenedArchive& a : archives)
            if (a.useCount == 0)
                Close(a);
        slot = FreeSlot();
    }
    if (slot < 0 || !Load(archives[slot], canonicalPath, realPath))
        return -1;
    return slot;
}

void CloseArchive(int archive) {
    OpenedArchive* a = FindOpenArchive(archive);
    if (a && a->useCount > 0)
        a->useCount--;
}

void CloseAllOpenArchives() {
    for (OpenedArchive& a : archives)
        if (a.open)
            Close(a);
}

std::vector<RefusedArchive> TakeRefusedArchives() {
    std::vector<RefusedArchive> taken;
    taken.swap(refusalsToGive);
    return taken;
}
