/*
 * Reads a folder tree from disk into PackItems for the archive writer, and makes the folders a
 * path needs. ReadFolderTree checks that the root is a folder and calls ReadItem, which fills
 * times and attributes and, for a folder, walks its children sorted by name. Each child name is
 * turned into Shift-JIS and refused when it does not convert back or holds a backslash of its own.
 * The first failure stops the walk with its message in *error.
 */
#include "folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "kit/base/sjis.h"

namespace {

// Seconds from 1601 (file times) to 1970 (the system clock).
constexpr uint64_t kEpochGap = 11644473600;

// File times count 100-nanosecond steps from 1601: tv_sec 0 gives 11644473600 × 10^7 =
// 116444736000000000.
uint64_t FileTime(const timespec& t) {
    return (static_cast<uint64_t>(t.tv_sec) + kEpochGap) * 10000000 +
           static_cast<uint64_t>(t.tv_nsec) / 100;
}

bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start two-, three- and four-byte sequences;
        // any other byte above 127 ends the check.
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; k++)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// Whether a Shift-JIS name holds a '\' of its own, not the second byte of a character: the
// game reads that as a folder separator and could never open the file.
bool HasBackslash(const std::string& shiftJis) {
    for (size_t i = 0; i < shiftJis.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(shiftJis[i]);
        // A lead byte takes its trail byte with it, so a trail byte of 0x5C inside a character is
        // not counted as a separator.
        if (IsCp932LeadByte(c) && i + 1 < shiftJis.size())
            i++;
        else if (c == '\\')
            return true;
    }
    return false;
}

bool ShiftJisName(const std::string& onDisk, const std::string& where, std::string* name,
                  std::string* error) {
    *name = IsUtf8(onDisk) ? Utf8ToCp932(onDisk.c_str()) : onDisk;
    // Converting back must give the original name; any difference means a character was lost on
    // the way to Shift-JIS.
    if (IsUtf8(onDisk) && Cp932ToUtf8(name->c_str()) != onDisk) {
        *error = "name has characters Shift-JIS cannot hold: " + where;
        return false;
    }
    if (HasBackslash(*name)) {
        *error = "name has a '\\', which the game reads as a folder separator: " + where;
        return false;
    }
    return true;
}

bool ReadItem(const std::string& path, const struct stat& st, PackItem* item, std::string* error) {
    item->source = path;
    item->directory = S_ISDIR(st.st_mode);
    // 0x10 marks a folder and 0x20 a file, as in Windows attributes.
    item->attributes = item->directory ? 0x10 : 0x20;
    if ((st.st_mode & S_IWUSR) == 0)
        item->attributes |= 0x01; // read-only
    // Creation and write times both come from st_mtim.
    item->creationTime = FileTime(st.st_mtim);
    item->accessTime = FileTime(st.st_atim);
    item->writeTime = FileTime(st.st_mtim);
    if (!item->directory)
        return true;
    DIR* d = opendir(path.c_str());
    if (!d) {
        *error = "cannot read folder " + path;
        return false;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    // Sorting by byte order makes the archive's order independent of the order readdir returns.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string childPath = path + "/" + name;
        struct stat childStat;
        // stat follows links, so a link to a file or folder is packed as what it points to.
        if (stat(childPath.c_str(), &childStat) != 0) {
            *error = "cannot read " + childPath;
            return false;
        }
        if (!S_ISDIR(childStat.st_mode) && !S_ISREG(childStat.st_mode))
            continue; // devices, sockets and the like are no content
        PackItem child;
        // The name is checked before the child is read, so a bad name stops the walk without
        // descending into it.
        if (!ShiftJisName(name, childPath, &child.name, error) ||
            !ReadItem(childPath, childStat, &child, error))
            return false;
        item->children.push_back(std::move(child));
    }
    return true;
}

} // namespace

bool ReadFolderTree(const std::string& path, PackItem* root, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "not a folder: " + path;
        return false;
    }
    *root = PackItem{};
    return ReadItem(path, st, root, error);
}

bool MakeFolders(const std::string& path) {
    // Each prefix ending before a '/', and the whole path, is made in turn: "a/b/c" makes "a",
    // "a/b", then "a/b/c". Starting at 1 skips the empty prefix of an absolute path.
    for (size_t i = 1; i <= path.size(); i++) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string prefix = path.substr(0, i);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // EEXIST also comes when a file holds the name, so the last check makes sure a folder stands
    // there.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
