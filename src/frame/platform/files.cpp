/*
 * Maps game paths to content, looking first in packed archives when lookup is on and otherwise on
 * disk, folder by folder, with case-blind and Shift-JIS-aware matching. ReadContentFile,
 * ContentFileExists and ListContentFolder each try ResolveArchivePath first and, when no archive
 * covers the path, fall back to ResolvePlainPath. Data files read a whole content file into memory
 * at open and then hand out its bytes one at a time through handles. archiveSettings is shared
 * state written by the SetArchive calls and read by the archive lookup.
 */
#include "frame/platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "archive/archive.h"
#include "frame/platform/backend.h"
#include "frame/platform/handles.h"
#include "frame/platform/sjis.h"

// Written only by SetArchiveExtension, SetArchiveKey and SetArchiveLookup. A nonzero lookup makes
// the read, exists and list calls consult archives first.
ArchiveSettings archiveSettings;

namespace {

// A whole file held in memory; position is the index of the next byte to read.
struct DataFile {
    std::vector<unsigned char> bytes;
    size_t position;
};
// When Add returns a negative handle, OpenDataFile reports failure as 0.
HandleTable<DataFile, 512> dataFiles;

// True for any entry, folder or file.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Letters folded to upper case, leaving the second byte of a Shift-JIS character alone
// when the name is Shift-JIS.
std::string FoldCase(const std::string& name, bool shiftJis) {
    std::string out = name;
    for (size_t i = 0; i < out.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // A lead byte takes its trail byte with it, so a trail byte that falls in 'a'..'z' is
        // never changed.
        if (shiftJis && IsCp932LeadByte(c)) {
            i++;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

} // namespace

// Tries four things in order: the name as given (Shift-JIS), its UTF-8 form, and then a scan of
// the folder comparing upper-cased names in both encodings. The first match in readdir order wins,
// and the entry's name is returned as stored on disk. An empty dir means the current folder.
std::string FindFolderEntry(const std::string& dir, const std::string& name) {
    const std::string utf8 = Cp932ToUtf8(name.c_str());
    const std::string prefix = dir.empty() ? "" : dir + "/";
    if (Exists(prefix + name))
        return name;
    if (utf8 != name && Exists(prefix + utf8))
        return utf8;
    const std::string foldedSjis = FoldCase(name, true);
    const std::string foldedUtf8 = FoldCase(utf8, false);
    // An unreadable folder yields an empty result, the same as no match.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return std::string();
    std::string found;
    while (dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (FoldCase(entry, true) == foldedSjis || FoldCase(entry, false) == foldedUtf8) {
            found = entry;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string ResolvePlainPath(const char* path) {
    std::string resolved;
    std::string component;
    const size_t length = std::strlen(path);
    // Running to i == length treats the end as a separator, so the last component is resolved too.
    for (size_t i = 0; i <= length; i++) {
        const unsigned char c = i < length ? static_cast<unsigned char>(path[i]) : 0;
        if (c != 0 && c != '\\' && c != '/') {
            component += static_cast<char>(c);
            // The trail byte is copied as it is, even when it is '\' or '/'. A lead byte at the
            // very end is kept alone.
            if (IsCp932LeadByte(c) && i + 1 < length)
                component += path[++i];
            continue;
        }
        // Empty components from doubled or trailing separators are skipped. Only a '/' at position
        // 0 makes the result absolute.
        if (component.empty()) {
            if (i == 0 && c == '/')
                resolved = "/";
            continue;
        }
        // "." and ".." are kept literally rather than matched against the folder. The final Exists
        // check still applies to them.
        std::string name = component == "." || component == ".."
                               ? component
                               : FindFolderEntry(resolved, component);
        if (name.empty())
            return std::string();
        // For example, "Data\bgm.ogg" with "data/BGM.OGG" on disk gives "data" and then
        // "data/BGM.OGG". After "/" or an empty start, no separator is added.
        resolved += (resolved.empty() || resolved == "/" ? "" : "/") + name;
        component.clear();
    }
    // An empty or separator-only path leaves resolved empty or "/". An empty one fails Exists and
    // so returns empty.
    return Exists(resolved) ? resolved : std::string();
}

namespace {

// The whole of a member that an archive covering the path holds.
bool ReadArchivedFile(int archive, const std::string& memberPath, std::vector<unsigned char>* out) {
    // The archive handle is closed as soon as the member is opened, whether or not the member was
    // found. The member is then read through its own handle.
    const int member = OpenArchiveMember(archive, memberPath.c_str());
    CloseArchive(archive);
    if (member < 0)
        return false;
    // The size is taken by seeking to the end and telling, then seeking back to the start for the
    // read.
    SeekArchiveMember(member, 0, 2);
    const int64_t size = TellArchiveMember(member);
    SeekArchiveMember(member, 0, 0);
    out->resize(static_cast<size_t>(size));
    // A short read returns false, with out already resized.
    const bool ok = ReadArchiveMember(member, out->data(), size) == size;
    CloseArchiveMember(member);
    return ok;
}

} // namespace

bool ReadContentFile(const char* path, std::vector<unsigned char>* out) {
    if (archiveSettings.lookup) {
        // A covering archive answers alone: a member it lacks is missing even when a plain
        // file of that path exists.
        std::string memberPath;
        const int archive = ResolveArchivePath(path, &memberPath);
        if (archive >= 0)
            return ReadArchivedFile(archive, memberPath, out);
    }
    // Reached when lookup is off or no archive covers the path.
    const std::string real = ResolvePlainPath(path);
    return !real.empty() && ReadDiskFile(real, out);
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
    // On disk only a regular file counts, so a folder of that name gives false.
    return !real.empty() && stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ListContentFolder(const char* path, std::vector<std::string>* names) {
    // names is emptied first, so a failure leaves it empty.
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
    if (!d)
        return false;
    while (dirent* e = readdir(d)) {
        struct stat st;
        // Only regular files are listed, so "." and ".." and subfolders are left out.
        if (stat((real + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names->push_back(e->d_name);
    }
    closedir(d);
    return true;
}

// out is left untouched if the open fails. After a read error it may hold partial data.
bool ReadDiskFile(const std::string& path, std::vector<unsigned char>* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out->clear();
    unsigned char buffer[65536];
    size_t n;
    // Reads 64 KiB chunks until fread returns 0. ferror then tells a read error from a normal end
    // of file.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out->insert(out->end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Returns 0 for a null path, an unreadable file or no free slot. The whole file is read at open,
// so later reads never touch the disk.
int OpenDataFile(const char* path) {
    std::vector<unsigned char> bytes;
    if (!path || !ReadContentFile(path, &bytes))
        return 0;
    DataFile* file;
    const int handle = dataFiles.Add(&file);
    if (handle < 0)
        return 0;
    file->bytes = std::move(bytes);
    return handle;
}

// Returns the next byte as 0..255, or -1 at the end or for an unknown handle.
int ReadDataChar(int file) {
    DataFile* f = dataFiles.Find(file);
    if (!f || f->position >= f->bytes.size())
        return -1;
    return f->bytes[f->position++];
}

// Returns -1 for a handle that is not open.
int CloseDataFile(int file) {
    if (!dataFiles.Find(file))
        return -1;
    dataFiles.Remove(file);
    return 0;
}

// Drops every data file and every archive together.
void ReleaseAllDataFiles() {
    dataFiles.Clear();
    ReleaseAllArchives();
}

int FindPlainPath(const char* path, char* out, int outSize) {
    const std::string found = path ? ResolvePlainPath(path) : std::string();
    // The path is copied only when it fits with its terminator. For example, a 10-byte path needs
    // outSize of at least 11. Otherwise 0 is returned and out is untouched.
    if (found.empty() || outSize <= 0 || found.size() >= static_cast<size_t>(outSize))
        return 0;
    std::memcpy(out, found.c_str(), found.size() + 1);
    return 1;
}

int SetArchiveExtension(const char* extension) {
    // A longer or empty extension means none, which the lookup reads as "ARC".
    const size_t length = extension ? std::strlen(extension) : 0;
    std::snprintf(archiveSettings.extension, sizeof archiveSettings.extension, "%s",
                  length < sizeof archiveSettings.extension ? extension : "");
    return 0;
}

int SetArchiveKey(const char* key) {
    // snprintf keeps at most sizeof key - 1 characters, and a null key stores an empty one.
    std::snprintf(archiveSettings.key, sizeof archiveSettings.key, "%s", key ? key : "");
    return 0;
}

int SetArchiveLookup(int flag) {
    archiveSettings.lookup = flag;
    return 0;
}
