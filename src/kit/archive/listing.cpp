// Listing an open archive's folders and testing for members without reading them.
#include <utility>

#include "kit/archive/archive.h"
#include "kit/archive/archives.h"
#include "kit/archive/format.h"
#include "kit/base/game_path.h"

namespace {

// The folder names of a path; separators at either end or doubled name no folder.
std::vector<std::string> FolderParts(const char* path) {
    std::vector<std::string> parts;
    for (std::string& name : SplitGamePath(path))
        if (!name.empty())
            parts.push_back(std::move(name));
    return parts;
}

bool SameName(const std::string& a, const std::string& b) {
    return MakeArchiveNameKey(a.data(), a.size()).upper ==
           MakeArchiveNameKey(b.data(), b.size()).upper;
}

} // namespace

bool ArchiveMemberExists(int archive, const char* memberPath) {
    const OpenedArchive* a = FindOpenArchive(archive);
    ArchiveEntry entry;
    return a && memberPath && FindArchiveMember(a->table, memberPath, &entry) &&
           ArchiveEntryFits(a->table, entry, a->fileSize);
}

bool ListArchiveFolder(int archive, const char* folderPath, std::vector<std::string>* names) {
    const OpenedArchive* a = FindOpenArchive(archive);
    if (!a || !folderPath)
        return false;
    const std::vector<std::string> folder = FolderParts(folderPath);
    bool found = folder.empty();
    names->clear();
    WalkArchive(
        a->table,
        [&](const std::vector<std::string>& path, const ArchiveEntry& entry) {
            if (path.size() < folder.size() || path.size() > folder.size() + 1)
                return;
            for (size_t k = 0; k < folder.size(); k++)
                if (!SameName(path[k], folder[k]))
                    return;
            const bool directory = (entry.attributes & kDirectoryBit) != 0;
            if (path.size() == folder.size())
                found = found || directory;
            else if (!directory)
                names->push_back(path.back());
        },
        // A damaged part of the archive lists nothing; reading a member says why.
        [](const std::vector<std::string>&, const std::string&) {});
    return found;
}
