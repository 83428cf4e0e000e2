// Names and directories of an archive: member lookup by path and the walk over all entries.
#include <string>
#include <vector>

#include "kit/archive/format.h"
#include "kit/base/game_path.h"
#include "kit/base/sjis.h"

ArchiveNameKey MakeArchiveNameKey(const char* name, size_t length) {
    ArchiveNameKey key;
    key.words = static_cast<uint16_t>((length + 4) / 4);
    key.upper = UpperCaseName(std::string(name, length), true);
    unsigned sum = 0;
    for (const char c : key.upper)
        sum += static_cast<unsigned char>(c);
    key.checkSum = static_cast<uint16_t>(sum);
    key.upper.resize(4 * static_cast<size_t>(key.words), '\0');
    return key;
}

namespace {

// The entry of a directory whose name matches the key and whose directory bit is as asked.
bool FindInDirectory(const ArchiveTable& table, uint32_t directoryOffset, const ArchiveNameKey& key,
                     bool directory, ArchiveEntry* found) {
    ArchiveDirectory dir;
    if (!ReadArchiveDirectory(table, directoryOffset, &dir))
        return false;
    // A count larger than the table can hold ends at the first entry outside it.
    for (uint64_t i = 0; i < dir.entryCount; i++) {
        ArchiveEntry entry;
        if (!ReadArchiveEntry(table, dir.firstEntry + i * table.entrySize, &entry))
            return false;
        if (((entry.attributes & kDirectoryBit) != 0) != directory)
            continue;
        ArchiveNameKey name;
        if (ReadArchiveName(table, entry.nameOffset, &name, nullptr) && name.words == key.words &&
            name.checkSum == key.checkSum && name.upper == key.upper) {
            *found = entry;
            return true;
        }
    }
    return false;
}

} // namespace

bool FindArchiveMember(const ArchiveTable& table, const char* memberPath, ArchiveEntry* entry) {
    const std::vector<std::string> parts = SplitGamePath(memberPath);
    uint32_t directory = 0;
    for (size_t k = 0; k < parts.size(); k++) {
        const std::string& part = parts[k];
        const bool last = k + 1 == parts.size();
        if (part.empty() && k == 0)
            continue; // a leading separator: from the root, where the lookup starts anyway
        if (part == ".")
            continue;
        if (part == "..") {
            ArchiveDirectory dir;
            if (!ReadArchiveDirectory(table, directory, &dir) || dir.parent == kNone)
                return false;
            directory = dir.parent;
            continue;
        }
        const ArchiveNameKey key = MakeArchiveNameKey(part.data(), part.size());
        ArchiveEntry found;
        if (FindInDirectory(table, directory, key, true, &found)) {
            directory = found.dataOffset;
            continue;
        }
        // A file must be the last component: "a.txt\b" names nothing, as on disk.
        return last && FindInDirectory(table, directory, key, false, entry);
    }
    return false;
}

void WalkArchive(const ArchiveTable& table, const ArchiveVisit& visit,
                 const ArchiveDamage& damaged) {
    // The folders being walked, outermost first, each with its next entry.
    struct Level {
        ArchiveDirectory directory;
        uint64_t next;
    };
    // Entries and directory records are marked by their place in the table block, so a
    // loop or two directories sharing records cannot make the walk go round; the depth is
    // bounded by the number of directory records.
    std::vector<bool> entrySeen(table.blockSize);
    std::vector<bool> directorySeen(table.blockSize);
    std::vector<Level> levels(1);
    std::vector<std::string> names;
    if (!ReadArchiveDirectory(table, 0, &levels[0].directory)) {
        damaged(names, "the root folder record lies outside the table");
        return;
    }
    directorySeen[table.header.directoryTableOffset] = true;
    while (!levels.empty()) {
        Level& here = levels.back();
        ArchiveEntry entry;
        const uint64_t number = here.next;
        if (number < here.directory.entryCount &&
            !ReadArchiveEntry(table, here.directory.firstEntry + number * table.entrySize,
                              &entry)) {
            damaged(names, "entries " + std::to_string(number + 1) + " to " +
                               std::to_string(here.directory.entryCount) + " of " +
                               std::to_string(here.directory.entryCount) +
                               " lie outside the table");
            here.next = here.directory.entryCount;
        }
        if (here.next >= here.directory.entryCount) {
            levels.pop_back();
            if (!names.empty())
                names.pop_back();
            continue;
        }
        const uint64_t at =
            table.header.entryTableOffset + here.directory.firstEntry + number * table.entrySize;
        here.next++;
        const std::string which = "entry " + std::to_string(number + 1);
        ArchiveNameKey key;
        std::string name;
        if (entrySeen[at]) {
            damaged(names, which + " is an entry already visited (folders share records)");
            continue;
        }
        entrySeen[at] = true;
        if (!ReadArchiveName(table, entry.nameOffset, &key, &name)) {
            damaged(names, which + ": its name record lies outside the table");
            continue;
        }
        names.push_back(name);
        visit(names, entry);
        if ((entry.attributes & kDirectoryBit) == 0) {
            names.pop_back();
            continue;
        }
        const uint64_t record = table.header.directoryTableOffset + uint64_t{entry.dataOffset};
        Level inner = {{}, 0};
        const bool outside = !ReadArchiveDirectory(table, entry.dataOffset, &inner.directory);
        if (outside || directorySeen[record]) {
            damaged(names, outside ? "its folder record lies outside the table"
                                   : "its folder record is already in use (a loop)");
            names.pop_back();
            continue;
        }
        directorySeen[record] = true;
        levels.push_back(inner);
    }
}
