// Which archive covers a content path: the path made absolute and upper case, then the
// archive named after each of its folders tried from the outermost inwards.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "kit/archive/archive.h"
#include "kit/archive/archives.h"
#include "kit/base/folder_entries.h"
#include "kit/base/game_path.h"
#include "kit/base/sjis.h"

namespace {

// One component of a canonical path: its upper-case name and, for the components of the
// working folder, the name on disk (the others are matched without regard to case).
struct PathPart {
    std::string name;
    std::string real;
};

// The archive found last, the folder it stands for, and where it lies: its name is looked
// up again in the folder holding it on each use, so that it is found again after being
// replaced under another letter case, as a case-blind file system would.
struct RememberedArchive {
    std::vector<std::string> folder;
    std::string canonicalPath;
    std::string dir;
    std::string name;
};
RememberedArchive remembered;

// The absolute canonical components of a path; false when the working folder is unknown.
// The working folder's names come from the file system (UTF-8); the path's are Shift-JIS.
bool CanonicalParts(const char* path, std::vector<PathPart>* parts) {
    parts->clear();
    const bool absolute = path[0] == '\\' || path[0] == '/';
    if (!absolute) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return false;
        std::string name;
        for (const char* p = cwd;; p++) {
            if (*p == '/' || *p == 0) {
                if (!name.empty())
                    parts->push_back({UpperCaseName(name, false), name});
                name.clear();
                if (*p == 0)
                    break;
                continue;
            }
            name += *p;
        }
    }
    const std::vector<std::string> names = SplitGamePath(path);
    // A network path's second leading separator means nothing here: both lead to the root.
    size_t first = 0;
    while (first < 2 && first + 1 < names.size() && names[first].empty())
        first++;
    for (size_t k = first; k < names.size(); k++) {
        if (names[k] == "..") {
            if (!parts->empty())
                parts->pop_back();
        } else if (names[k] != ".") {
            parts->push_back({UpperCaseName(names[k], true), std::string()});
        }
    }
    return true;
}

std::string JoinNames(const std::vector<PathPart>& parts, size_t from, size_t to) {
    std::string out;
    for (size_t k = from; k < to; k++)
        out += (k > from ? "\\" : "") + parts[k].name;
    return out;
}

std::string ChildPath(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

} // namespace

int ResolveArchivePath(const char* path, std::string* memberPath) {
    std::vector<PathPart> parts;
    if (!path || !CanonicalParts(path, &parts))
        return -1;
    const std::vector<std::string>& folder = remembered.folder;
    bool underRemembered = !folder.empty() && parts.size() > folder.size();
    for (size_t k = 0; underRemembered && k < folder.size(); k++)
        underRemembered = parts[k].name == folder[k];
    if (underRemembered) {
        *memberPath = JoinNames(parts, folder.size(), parts.size());
        const std::string file = FindFolderEntry(remembered.dir, remembered.name);
        return file.empty()
                   ? -1
                   : OpenArchiveAt(remembered.canonicalPath, ChildPath(remembered.dir, file));
    }
    const std::string extension = archiveSettings.extension[0] ? archiveSettings.extension : "ARC";
    std::string dir = "/";
    // The file's own name (the last component) is never tried as an archive.
    for (size_t k = 0; k + 1 < parts.size() && !parts[k].name.empty(); k++) {
        const PathPart& part = parts[k];
        const std::string& onDisk = part.real.empty() ? part.name : part.real;
        const std::string file = FindFolderEntry(dir, onDisk + "." + extension);
        if (!file.empty()) {
            const std::string canonical =
                "\\" + JoinNames(parts, 0, k + 1) + "." + UpperCaseName(extension, true);
            const int archive = OpenArchiveAt(canonical, ChildPath(dir, file));
            if (archive >= 0) {
                remembered.folder.clear();
                for (size_t j = 0; j <= k; j++)
                    remembered.folder.push_back(parts[j].name);
                remembered.canonicalPath = canonical;
                remembered.dir = dir;
                remembered.name = onDisk + "." + extension;
                *memberPath = JoinNames(parts, k + 1, parts.size());
                return archive;
            }
        }
        const std::string sub = part.real.empty() ? FindFolderEntry(dir, part.name) : part.real;
        if (sub.empty())
            break;
        dir = ChildPath(dir, sub);
    }
    return -1;
}

int OpenArchive(const char* path) {
    std::vector<PathPart> parts;
    if (!path || !CanonicalParts(path, &parts) || parts.empty())
        return -1;
    std::string real = "/";
    for (const PathPart& part : parts) {
        const std::string name =
            part.real.empty() && !part.name.empty() ? FindFolderEntry(real, part.name) : part.real;
        if (name.empty())
            return -1;
        real = ChildPath(real, name);
    }
    return OpenArchiveAt("\\" + JoinNames(parts, 0, parts.size()), real);
}

void ReleaseAllArchives() {
    CloseAllArchiveMembers();
    CloseAllOpenArchives();
    remembered = RememberedArchive{};
}
