// Open archive members: position, end mark and, for compressed ones, the decompressed bytes.
#include <algorithm>
#include <memory>

#include "kit/archive/archive.h"
#include "kit/archive/archives.h"
#include "kit/archive/format.h"
#include "kit/base/handles.h"

namespace {

// Each open member is served from one of two sources: for a compressed member, `bytes` holds the
// whole decompressed content from open onward; for a stored member, `bytes` is null and every read
// goes back to the archive file at dataStart + position. In both cases position stays within
// 0..size.
struct ArchiveMember {
    int archive;
    uint64_t dataStart; // file offset of a stored member's bytes
    uint32_t size;
    uint64_t position;
    // Set only by a read that finds position already at size; any successful read or seek clears
    // it. Reading exactly up to the end therefore leaves it 0 until the next read returns 0.
    int atEnd;
    std::unique_ptr<unsigned char[]> bytes; // a compressed member, decompressed
};
HandleTable<ArchiveMember, 512> members;

} // namespace

int OpenArchiveMember(int archive, const char* memberPath) {
    OpenedArchive* a = FindOpenArchive(archive);
    ArchiveEntry entry;
    if (!a || !memberPath || !FindArchiveMember(a->table, memberPath, &entry) ||
        !ArchiveEntryFits(a->table, entry, a->fileSize))
        return -1;
    std::unique_ptr<unsigned char[]> bytes;
    // Decompression happens before a handle is taken, so a corrupt member leaves no handle behind.
    if (IsCompressed(a->table, entry) && !DecompressArchiveEntry(a->fd, a->table, entry, &bytes))
        return -1;
    ArchiveMember* member;
    const int handle = members.Add(&member);
    if (handle < 0)
        return -1;
    member->archive = archive;
    // Widened to 64 bits so that the sum cannot wrap.
    member->dataStart = uint64_t{a->table.header.dataStart} + entry.dataOffset;
    member->size = entry.size;
    member->bytes = std::move(bytes);
    // Balanced by the CloseArchive call in CloseArchiveMember.
    a->useCount++;
    return handle;
}

int64_t ReadArchiveMember(int handle, void* buffer, int64_t count) {
    ArchiveMember* m = members.Find(handle);
    if (!m || (!buffer && count > 0) || count < 0)
        return -1;
    if (m->position == m->size) {
        m->atEnd = 1;
        return 0;
    }
    // For example, with size 100, position 90 and count 64, 10 bytes are read.
    const size_t n = static_cast<size_t>(
        std::min<uint64_t>(static_cast<uint64_t>(count), m->size - m->position));
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (m->bytes) {
        std::copy_n(m->bytes.get() + m->position, n, out);
    } else {
        const OpenedArchive* a = FindOpenArchive(m->archive);
        if (!a || !ReadArchiveBytes(a->fd, m->dataStart + m->position, out, n, a->table.key))
            return -1;
    }
    m->position += n;
    m->atEnd = 0;
    return static_cast<int64_t>(n);
}

int SeekArchiveMember(int handle, int64_t offset, int origin) {
    ArchiveMember* m = members.Find(handle);
    if (!m || origin < 0 || origin > 2)
        return -1;
    // Origin 0 is the start, 1 the current position and 2 the end.
    const int64_t base = origin == 0   ? 0
                         : origin == 1 ? static_cast<int64_t>(m->position)
                                       : m->size;
    // Clamped before adding, so that no offset can overflow the sum.
    const int64_t size = m->size;
    // For example, with size 100, offset -10^18 and origin 2, step is -100 and the position
    // becomes 0.
    const int64_t step = std::clamp<int64_t>(offset, -size, size);
    m->position = static_cast<uint64_t>(std::clamp<int64_t>(base + step, 0, size));
    m->atEnd = 0;
    return 0;
}

int64_t TellArchiveMember(int handle) {
    const ArchiveMember* m = members.Find(handle);
    return m ? static_cast<int64_t>(m->position) : -1;
}

int ArchiveMemberAtEnd(int handle) {
    const ArchiveMember* m = members.Find(handle);
    // Unknown handles also give 0.
    return m && m->atEnd ? -1 : 0;
}

int CloseArchiveMember(int handle) {
    ArchiveMember* m = members.Find(handle);
    if (!m)
        return -1;
    CloseArchive(m->archive);
    members.Remove(handle);
    return 0;
}

void CloseAllArchiveMembers() {
    // Unlike CloseArchiveMember, this drops no archive use counts; ReleaseAllArchives closes every
    // archive right after calling it.
    members.Clear();
}
