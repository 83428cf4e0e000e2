/*
 * Reads a packed archive and either writes its members out under a folder or prints a listing of
 * them. Both entry points first call Load, which opens the file and reads its table of entries.
 * Each then hands WalkArchive a visitor for every entry and a damage callback, and both add to one
 * failure counter. Unpacking keeps a FolderStack of open directory descriptors in step with the
 * walk, so each member is created with openat relative to its parent folder rather than by a full
 * path. Both return 0 only when loading succeeded and no failure was counted.
 */
#include "unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "folder.h"
#include "kit/archive/format.h"
#include "kit/base/sjis.h"
#include "report.h"

namespace {

// Holds the archive's descriptor and size for one call; the destructor closes the descriptor, so
// every return after the open closes it.
struct OpenFile {
    int fd = -1;
    uint64_t size = 0;
    ~OpenFile() {
        if (fd >= 0)
            close(fd);
    }
};

// A negative descriptor or a table that does not load is reported once, with the reason the
// failing call left in problem. On failure file->fd may already be open; the OpenFile destructor
// closes it.
bool Load(const std::string& path, const char* keyString, OpenFile* file, ArchiveTable* table) {
    std::string problem;
    file->fd = OpenArchiveFile(path.c_str(), &file->size, &problem);
    if (file->fd < 0 || !LoadArchiveTable(file->fd, file->size, keyString, table, &problem)) {
        Complain(path + ": " + problem);
        return false;
    }
    return true;
}

// Reports what the walk could not visit; counts it in *failures.
ArchiveDamage CountDamage(const std::string& archivePath, int* failures) {
    // Captures the path by value and the counter by pointer, so the callback stays usable as long
    // as the counter lives.
    return [archivePath, failures](const std::vector<std::string>& folder,
                                   const std::string& problem) {
        Complain(archivePath + ": " + EntryPath(folder) + ": " + problem);
        ++*failures;
    };
}

std::string Entries(int count) {
    // For example, 1 gives "1 entry", and 3 or 0 give "3 entries" or "0 entries".
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// The name of an entry on disk (UTF-8); false for names no file can have or that would
// leave the folder.
bool DiskName(const std::string& name, std::string* utf8) {
    *utf8 = Cp932ToUtf8(name.c_str());
    // An empty converted name is refused. So are ".", ".." and any name with a '/', because
    // mkdirat and openat would then reach the folder itself, its parent or a subfolder instead of
    // a new name inside dirFd.
    return !utf8->empty() && *utf8 != "." && *utf8 != ".." && utf8->find('/') == std::string::npos;
}

bool WriteAll(int fd, const unsigned char* bytes, size_t count) {
    // Loops because write may take fewer bytes than asked. An interrupted call (EINTR) is retried;
    // a zero or other negative return gives false.
    for (size_t done = 0; done < count;) {
        const ssize_t n = write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes a file member as name inside the folder dirFd; false with the reason.
bool WriteMember(const OpenFile& file, const ArchiveTable& table, const ArchiveEntry& entry,
                 int dirFd, const std::string& name, std::string* problem) {
    // Rejects an entry whose data does not fit the file size before any memory is taken for it.
    if (!ArchiveEntryFits(table, entry, file.size, problem))
        return false;
    std::unique_ptr<unsigned char[]> bytes;
    if (IsCompressed(table, entry)) {
        if (!DecompressArchiveEntry(file.fd, table, entry, &bytes, problem))
            return false;
    } else {
        // Widened to size_t before the + 1, so the sum is taken in size_t rather than in the type
        // of entry.size.
        bytes.reset(new (std::nothrow) unsigned char[size_t{entry.size} + 1]);
        // The absolute offset is summed in 64 bits; for example, a data start of 0x100 and an
        // entry offset of 0x20 give 0x120.
        const uint64_t start = uint64_t{table.header.dataStart} + entry.dataOffset;
        if (!bytes) {
            *problem = "no memory for its " + std::to_string(entry.size) + " bytes";
            return false;
        }
        if (!ReadArchiveBytes(file.fd, start, bytes.get(), entry.size, table.key)) {
            *problem = "cannot read its data";
            return false;
        }
    }
    // Never through a link that was there before: the file lands inside the folder.
    const int out =
        openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    const bool written = out >= 0 && WriteAll(out, bytes.get(), entry.size);
    // close is checked as well as the writes, because a failed close can be where a write error
    // first shows. When close itself failed, the descriptor is not closed again.
    if (!written || close(out) != 0) {
        *problem = std::string("cannot write it: ") + std::strerror(errno);
        // Thanks to the short-circuit above, this is true exactly when the descriptor was opened
        // but the writes failed, so close was never attempted.
        if (out >= 0 && !written)
            close(out);
        return false;
    }
    return true;
}

// The folders being written, the output folder first, then the folders of the entry last
// visited. Each is held open, so that any depth can be written whatever the length of
// its path.
struct FolderStack {
    // One more descriptor than names: fds[0] is the output folder, and fds[k] is the folder named
    // names[k-1].
    std::vector<int> fds;
    std::vector<std::string> names; // the archive names of fds[1...]
    // Closes every folder still held, the output folder included.
    ~FolderStack() {
        for (int fd : fds)
            close(fd);
    }
    // The folder that holds an entry of these names, or -1 when it was not made.
    int Parent(const std::vector<std::string>& entryNames) {
        // Depth is how many folders lie above the entry; an empty list would make size() - 1 wrap.
        // For example, {"a","b","c.txt"} has depth 2, so at most the folders a and b stay on the
        // stack.
        const size_t depth = entryNames.size() - 1;
        // Pops folders deeper than the entry's parent. A folder is pushed only when its own entry
        // is visited, so the walk must bring each folder before its contents.
        while (names.size() > depth) {
            close(fds.back());
            fds.pop_back();
            names.pop_back();
        }
        // Fewer folders than depth means a folder on the way was not made, because its entry
        // failed or never came.
        if (names.size() != depth)
            return -1;
        // Matching depth is not enough: the held folders must be the ones named, or a sibling
        // folder's descriptor could be written into.
        for (size_t k = 0; k < depth; k++)
            if (names[k] != entryNames[k])
                return -1;
        // At depth 0 the names list is empty, and fds.back() is the output folder.
        return fds.back();
    }
};

} // namespace

int UnpackArchive(const std::string& archivePath, const std::string& outDir,
                  const char* keyString) {
    OpenFile file;
    ArchiveTable table;
    if (!Load(archivePath, keyString, &file, &table))
        return 1;
    FolderStack folders;
    // The output folder is made first and then opened once; everything below it is created
    // relative to that descriptor.
    const int top =
        MakeFolders(outDir) ? open(outDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (top < 0) {
        Complain("cannot make " + outDir);
        return 1;
    }
    // The output folder sits at the bottom of the stack with no name, keeping names one shorter
    // than fds.
    folders.fds.push_back(top);
    int failures = 0;
    const auto visit = [&](const std::vector<std::string>& names, const ArchiveEntry& entry) {
        std::string problem;
        std::string name;
        // Called first for every entry, so the stack is trimmed even when this entry fails later.
        const int parent = folders.Parent(names);
        if (parent < 0) {
            problem = "its folder could not be made";
        } else if (!DiskName(names.back(), &name)) {
            problem = "its name cannot be a file name";
        } else if (entry.attributes & kDirectoryBit) {
            // An existing folder is reused. O_NOFOLLOW refuses a link left at that name, so later
            // members are not written through it.
            const int fd =
                mkdirat(parent, name.c_str(), 0777) == 0 || errno == EEXIST
                    ? openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                    : -1;
            if (fd >= 0) {
                // Pushed so that entries inside this folder find it as their parent; a file entry
                // pushes nothing.
                folders.fds.push_back(fd);
                folders.names.push_back(names.back());
                return;
            }
            problem = std::string("cannot make the folder: ") + std::strerror(errno);
        } else if (WriteMember(file, table, entry, parent, name, &problem)) {
            return;
        }
        // Every failure of the visitor ends here with its reason. A folder that was not made is
        // not pushed, so each entry inside it fails with "its folder could not be made".
        Complain(archivePath + ": " + EntryPath(names) + ": " + problem);
        failures++;
    };
    // Damage the walk reports goes through CountDamage into the same failures counter.
    WalkArchive(table, visit, CountDamage(archivePath, &failures));
    if (failures > 0)
        Complain(archivePath + ": " + Entries(failures) + " not unpacked");
    return failures == 0 ? 0 : 1;
}

int ListArchive(const std::string& archivePath, const char* keyString) {
    OpenFile file;
    ArchiveTable table;
    if (!Load(archivePath, keyString, &file, &table))
        return 1;
    int failures = 0;
    std::printf("%10s %10s  %s\n", "size", "stored", "name");
    const auto visit = [&](const std::vector<std::string>& names, const ArchiveEntry& entry) {
        const std::string name = EntryPath(names);
        if (entry.attributes & kDirectoryBit) {
            // A folder gets blank size columns and a trailing backslash after its path.
            std::printf("%10s %10s  %s\\\n", "", "", name.c_str());
            return;
        }
        // 16 characters hold any %u value. The field stays "-" for an entry that is not
        // compressed.
        char stored[16] = "-";
        if (IsCompressed(table, entry))
            std::snprintf(stored, sizeof stored, "%u", entry.compressedSize);
        std::printf("%10u %10s  %s\n", entry.size, stored, name.c_str());
        std::string problem;
        // Only the data's place is checked, after the line is printed, so a damaged entry is still
        // listed and then reported.
        if (!ArchiveEntryFits(table, entry, file.size, &problem)) {
            Complain(archivePath + ": " + name + ": " + problem);
            failures++;
        }
    };
    WalkArchive(table, visit, CountDamage(archivePath, &failures));
    if (failures > 0)
        Complain(archivePath + ": " + Entries(failures) + " damaged");
    return failures == 0 ? 0 : 1;
}
