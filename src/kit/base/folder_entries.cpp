#include "kit/base/folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "kit/base/sjis.h"

namespace {

// One folder's entries as read last, found by their names folded to upper case (read as
// Shift-JIS and as UTF-8), each with its place in the listing so that the first match
// wins as it would in a scan. Every content open asks the folders above it for archives,
// so a folder is read once and read again only when it changes.
struct FolderListing {
    dev_t device;
    ino_t inode;
    int64_t modifiedNs;
    int64_t readNs;
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::pair<size_t, std::string>> bySjisFold;
    std::unordered_map<std::string, std::pair<size_t, std::string>> byUtf8Fold;
};
std::unordered_map<std::string, FolderListing> folderListings;
constexpr size_t kMaxFolderListings = 64;
// A change within this long after a folder's last change might not move its modification
// time, so a listing read that soon is not trusted. File systems that keep fractions of a
// second stamp with the kernel's clock tick (10 ms at most); those that keep whole seconds
// (FAT keeps two) are given two seconds. A game folder made just before the game starts is
// then listed again only for the first moments, not on every file the game opens.
constexpr int64_t kCoarseClockGrainNs = 2000000000;
constexpr int64_t kFineClockGrainNs = 20000000;

int64_t ClockGrainNs(const timespec& modified) {
    return modified.tv_nsec == 0 ? kCoarseClockGrainNs : kFineClockGrainNs;
}

int64_t Nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The listing of folder dir ("" the working folder), read again when the folder is another
// one or has changed since; null when it cannot be read.
const FolderListing* ListFolder(const std::string& dir) {
    const char* path = dir.empty() ? "." : dir.c_str();
    struct stat st;
    if (stat(path, &st) != 0)
        return nullptr;
    const auto known = folderListings.find(dir);
    if (known != folderListings.end()) {
        const FolderListing& l = known->second;
        if (l.device == st.st_dev && l.inode == st.st_ino &&
            l.modifiedNs == Nanoseconds(st.st_mtim) &&
            l.readNs - l.modifiedNs > ClockGrainNs(st.st_mtim))
            return &l;
        folderListings.erase(known);
    }
    DIR* d = opendir(path);
    if (!d)
        return nullptr;
    if (folderListings.size() >= kMaxFolderListings)
        folderListings.clear();
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FolderListing& l = folderListings[dir];
    l = FolderListing{st.st_dev, st.st_ino, Nanoseconds(st.st_mtim), Nanoseconds(now), {}, {}, {}};
    for (size_t i = 0; dirent* e = readdir(d); i++) {
        const std::string entry = e->d_name;
        l.names.insert(entry);
        l.bySjisFold.emplace(UpperCaseName(entry, true), std::make_pair(i, entry));
        l.byUtf8Fold.emplace(UpperCaseName(entry, false), std::make_pair(i, entry));
    }
    closedir(d);
    return &l;
}

} // namespace

bool PathExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string FindFolderEntry(const std::string& dir, const std::string& name) {
    const std::string utf8 = Cp932ToUtf8(name.c_str());
    const FolderListing* listing = ListFolder(dir);
    if (!listing) {
        // A folder that may be passed through but not listed still finds exact names.
        const std::string prefix = dir.empty() ? "" : dir + "/";
        return PathExists(prefix + name) ? name : PathExists(prefix + utf8) ? utf8 : std::string();
    }
    if (listing->names.count(name))
        return name;
    if (listing->names.count(utf8))
        return utf8;
    const auto sjis = listing->bySjisFold.find(UpperCaseName(name, true));
    const auto asUtf8 = listing->byUtf8Fold.find(UpperCaseName(utf8, false));
    const bool inSjis = sjis != listing->bySjisFold.end();
    const bool inUtf8 = asUtf8 != listing->byUtf8Fold.end();
    if (inSjis && (!inUtf8 || sjis->second.first < asUtf8->second.first))
        return sjis->second.second;
    return inUtf8 ? asUtf8->second.second : std::string();
}

void ForgetFolderListings() {
    folderListings.clear();
}
