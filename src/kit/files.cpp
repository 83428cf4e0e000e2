#include "kit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>

#include "kit/archive/archive.h"
#include "kit/backend.h"
#include "kit/base/folder_entries.h"
#include "kit/base/game_path.h"
#include "kit/base/handles.h"
#include "kit/base/sjis.h"
#include "kit/kit.h"
#include "kit/printable.h"

namespace {

struct DataFile {
    std::vector<unsigned char> bytes;
    size_t position;
};
HandleTable<DataFile, 512> dataFiles;

// Sizes out for count bytes; false when memory runs out.
bool Resize(std::vector<unsigned char>* out, size_t count) {
    try {
        out->resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        out->clear();
        out->shrink_to_fit();
        return false;
    }
}

} // namespace

std::string ResolvePlainPath(const char* path) {
    // Only '/' leads to the root; a leading '\' and doubled separators are passed over.
    std::string resolved = path[0] == '/' ? "/" : "";
    for (const std::string& component : SplitGamePath(path)) {
        if (component.empty())
            continue;
        const std::string name = component == "." || component == ".."
                                     ? component
                                     : FindFolderEntry(resolved, component);
        if (name.empty())
            return std::string();
        resolved += (resolved.empty() || resolved == "/" ? "" : "/") + name;
    }
    return PathExists(resolved) ? resolved : std::string();
}

namespace {

// The whole of a member that an archive covering the path holds. A member too large for
// the memory left fails this one read; the game goes on without it.
bool ReadArchivedFile(int archive, const std::string& memberPath, std::vector<unsigned char>* out,
                      FileCap cap) {
    const int member = OpenArchiveMember(archive, memberPath.c_str());
    CloseArchive(archive);
    if (member < 0)
        return false;
    SeekArchiveMember(member, 0, 2);
    int64_t size = TellArchiveMember(member);
    SeekArchiveMember(member, 0, 0);
    if (size > static_cast<int64_t>(cap.limit)) {
        if (!cap.prefixOnly) {
            CloseArchiveMember(member);
            return false;
        }
        size = static_cast<int64_t>(cap.limit);
    }
    const bool ok = Resize(out, static_cast<size_t>(size)) &&
                    ReadArchiveMember(member, out->data(), size) == size;
    CloseArchiveMember(member);
    return ok;
}

// Tells of the archives refused since the last call, once each, when a content file is
// found nowhere: with its archive refused and no plain folder beside it, the game would
// otherwise show nothing and say nothing. A plain folder that serves instead keeps it quiet.
void ReportRefusedArchives() {
    for (const RefusedArchive& refused : TakeRefusedArchives()) {
        const std::string text = "The content archive " + refused.path +
                                 " cannot be read: " + refused.problem +
                                 ". The game goes on without its files.";
        std::fprintf(stderr, "funyamo: %s\n", Printable(text).c_str());
        ShowMessageBox(0, Utf8ToCp932(Printable(text).c_str()).c_str(), "ERROR");
    }
}

} // namespace

bool ReadContentFile(const char* path, std::vector<unsigned char>* out, FileCap cap) {
    if (archiveSettings.lookup) {
        // A covering archive answers alone: a member it lacks is missing even when a plain
        // file of that path exists.
        std::string memberPath;
        const int archive = ResolveArchivePath(path, &memberPath);
        if (archive >= 0)
            return ReadArchivedFile(archive, memberPath, out, cap);
    }
    const std::string real = ResolvePlainPath(path);
    if (!real.empty() && ReadDiskFile(real, out, cap))
        return true;
    ReportRefusedArchives();
    return false;
}

bool ContentFileExists(const char* path) {
    if (archiveSettings.lookup) {
        std::string memberPath;
        const int archive = ResolveArchivePath(path, &memberPath);
        if (archive >= 0) {
            const bool exists = ArchiveMemberExists(archive, memberPath.c_str());
            CloseArchive(archive);
            return exists;
        }
    }
    struct stat st;
    const std::string real = ResolvePlainPath(path);
    if (!real.empty() && stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return true;
    ReportRefusedArchives();
    return false;
}

bool ListContentFolder(const char* path, std::vector<std::string>* names) {
    names->clear();
    if (archiveSettings.lookup) {
        std::string memberPath;
        const int archive = ResolveArchivePath(path, &memberPath);
        if (archive >= 0) {
            const bool listed = ListArchiveFolder(archive, memberPath.c_str(), names);
            CloseArchive(archive);
            return listed;
        }
    }
    const std::string real = ResolvePlainPath(path);
    DIR* d = real.empty() ? nullptr : opendir(real.c_str());
    if (!d) {
        ReportRefusedArchives();
        return false;
    }
    while (dirent* e = readdir(d)) {
        struct stat st;
        if (stat((real + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names->push_back(e->d_name);
    }
    closedir(d);
    return true;
}

bool ReadDiskFile(const std::string& path, std::vector<unsigned char>* out, FileCap cap) {
    // Opened without waiting, so that a pipe or a device in place of a file is refused
    // rather than waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              (cap.prefixOnly || static_cast<uint64_t>(st.st_size) <= cap.limit);
    ok = ok && Resize(out, std::min(static_cast<size_t>(st.st_size), cap.limit));
    size_t done = 0;
    while (ok && done < out->size()) {
        const ssize_t n = read(fd, out->data() + done, out->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    close(fd);
    return ok;
}

int OpenDataFile(const char* path) {
    std::vector<unsigned char> bytes;
    if (!path || !ReadContentFile(path, &bytes, TextFileCap))
        return 0;
    DataFile* file;
    const int handle = dataFiles.Add(&file);
    if (handle < 0)
        return 0;
    file->bytes = std::move(bytes);
    return handle;
}

int ReadDataChar(int file) {
    DataFile* f = dataFiles.Find(file);
    if (!f || f->position >= f->bytes.size())
        return -1;
    return f->bytes[f->position++];
}

int CloseDataFile(int file) {
    if (!dataFiles.Find(file))
        return -1;
    dataFiles.Remove(file);
    return 0;
}

void ReleaseAllDataFiles() {
    dataFiles.Clear();
    ForgetFolderListings();
    ReleaseAllArchives();
}

int FindPlainPath(const char* path, char* out, int outSize) {
    const std::string found = path ? ResolvePlainPath(path) : std::string();
    if (found.empty() || outSize <= 0 || found.size() >= static_cast<size_t>(outSize))
        return 0;
    std::memcpy(out, found.c_str(), found.size() + 1);
    return 1;
}

DiskCalls diskCalls = {write, fsync, fsync};

namespace {

// The lock on the game folder: its descriptor while the lock is held, -1 otherwise.
int gameFolderLock = -1;
bool gameFolderHeld = false;

// The path as the player would look for it: a relative one is completed with the working
// directory.
std::string FullPath(const std::string& path) {
    char cwd[4096];
    if (!path.empty() && path[0] == '/')
        return path;
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return path == "." ? std::string(cwd) : std::string(cwd) + "/" + path;
}

// Says on standard error why a file could not be replaced: what was being done, to which
// file, and the system's reason. The game's own report stays as it is; this is for whoever
// looks for the cause.
void TellWriteFailure(const char* path, const char* step, const std::string& onPath, int error) {
    std::fprintf(stderr, "funyamo: cannot save %s: %s %s failed: %s\n",
                 Printable(FullPath(path)).c_str(), step, Printable(FullPath(onPath)).c_str(),
                 std::strerror(error));
}

// Writes all of bytes to the open file, through short writes and interruptions.
bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = diskCalls.write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flushes the folder that holds path, which makes a rename in it last through a power cut.
// A file system that cannot flush folders at all (some shared and FUSE folders answer
// EINVAL or ENOTSUP) has already done all it can once the rename is made, as databases
// hold too; any other failure is one.
bool SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        TellWriteFailure(path.c_str(), "opening the folder", folder, errno);
        return false;
    }
    bool synced = diskCalls.syncFolder(fd) == 0;
    if (!synced && (errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP))
        synced = true;
    else if (!synced)
        TellWriteFailure(path.c_str(), "flushing the folder", folder, errno);
    close(fd);
    return synced;
}

constexpr char NameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TempTagLength = 6;

// Whether name is a temporary file of a replacement of `file`: "<file>.XXXXXX.tmp", or
// "<file>.tmp" as earlier versions named it.
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    if (name == file + ".tmp")
        return true;
    if (name.size() != file.size() + 1 + TempTagLength + 4 || name.compare(0, file.size(), file) ||
        name[file.size()] != '.' || name.compare(name.size() - 4, 4, ".tmp"))
        return false;
    for (int i = 0; i < TempTagLength; i++)
        if (!std::strchr(NameLetters, name[file.size() + 1 + i]) || !name[file.size() + 1 + i])
            return false;
    return true;
}

// Removes the temporary files that replacements of path left when the game was killed in
// the middle of one. Only while this game holds the folder: without the lock, such a file
// may be another game's write in progress. A link is removed itself, never followed.
void RemoveLeftoverTemporaries(const std::string& path) {
    if (gameFolderLock < 0)
        return;
    const std::string folder = FolderOf(path);
    const std::string file = NameOf(path);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        struct stat st;
        const std::string entry = folder + "/" + e->d_name;
        if (IsTemporaryOf(e->d_name, file) && lstat(entry.c_str(), &st) == 0 &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            unlink(entry.c_str());
    }
    closedir(d);
}

// Creates a temporary file beside path under a name no other file has: never an existing
// file, never through a link planted in its place. Its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, std::string* tempPath) {
    static unsigned counter = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ static_cast<uint64_t>(getpid()) << 32;
    for (int attempt = 0; attempt < 100; attempt++) {
        uint64_t tag = seed + 0x9E3779B97F4A7C15ull * ++counter;
        tag ^= tag >> 29;
        std::string name = path + ".";
        for (int i = 0; i < TempTagLength; i++, tag /= sizeof NameLetters - 1)
            name += NameLetters[tag % (sizeof NameLetters - 1)];
        name += ".tmp";
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            *tempPath = name;
            return fd;
        }
    }
    return -1;
}

} // namespace

int ReplacePlainFile(const char* path, const unsigned char* bytes, int size) {
    if (!path || size < 0 || (size > 0 && !bytes))
        return 0;
    RemoveLeftoverTemporaries(path);
    std::string tempPath = std::string(path) + ".tmp";
    const int fd = CreateTemporaryBeside(path, &tempPath);
    if (fd < 0) {
        TellWriteFailure(path, "creating", tempPath, errno);
        return -1;
    }
    const char* step = "writing";
    bool written = WriteAll(fd, bytes, static_cast<size_t>(size));
    if (written) {
        step = "flushing";
        written = diskCalls.syncFile(fd) == 0;
    }
    int error = errno;
    if (close(fd) != 0 && written) {
        step = "closing";
        error = errno;
        written = false;
    }
    if (written && std::rename(tempPath.c_str(), path) != 0) {
        TellWriteFailure(path, ("renaming " + Printable(FullPath(tempPath)) + " to").c_str(), path,
                         errno);
        std::remove(tempPath.c_str());
        return 0;
    }
    if (!written) {
        TellWriteFailure(path, step, tempPath, error);
        std::remove(tempPath.c_str());
        return 0;
    }
    return SyncFolderOf(path) ? 1 : 0;
}

int LockGameFolder() {
    ReleaseGameFolder();
    // A lock on the folder itself, not on a file in it: nothing is created, and the system
    // lets it go when the game ends in any way, a crash or a kill included, so a folder is
    // never left locked.
    const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        gameFolderLock = fd;
        gameFolderHeld = true;
        return 1;
    }
    const int error = errno;
    if (fd >= 0)
        close(fd);
    if (fd >= 0 && error == EWOULDBLOCK) {
        std::fprintf(stderr,
                     "funyamo: another game is running in the game folder %s; this one ends "
                     "without writing there\n",
                     Printable(FullPath(".")).c_str());
        return 0;
    }
    // Where the file system has no locks (some network folders), the game still runs.
    std::fprintf(stderr,
                 "funyamo: the game folder %s cannot be locked (%s); a second game started on it "
                 "would not be stopped\n",
                 Printable(FullPath(".")).c_str(), std::strerror(error));
    gameFolderHeld = true;
    return 1;
}

bool GameFolderHeld() {
    return gameFolderHeld;
}

void ReleaseGameFolder() {
    if (gameFolderLock >= 0)
        close(gameFolderLock);
    gameFolderLock = -1;
    gameFolderHeld = false;
}

int SetArchiveExtension(const char* extension) {
    // A longer or empty extension means none, which the lookup reads as "ARC".
    const size_t length = extension ? std::strlen(extension) : 0;
    std::snprintf(archiveSettings.extension, sizeof archiveSettings.extension, "%s",
                  length < sizeof archiveSettings.extension ? extension : "");
    return 0;
}

int SetArchiveKey(const char* key) {
    std::snprintf(archiveSettings.key, sizeof archiveSettings.key, "%s", key ? key : "");
    return 0;
}

int SetArchiveLookup(int flag) {
    archiveSettings.lookup = flag;
    return 0;
}
