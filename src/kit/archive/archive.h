// Packed content archives: a content folder may ship as one scrambled archive file next to
// it (PAMU.PKX for PAMU). The kit's file layer finds and reads members through the
// operations below; funyamo-pack writes archives with the same key, names and compression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The settings the kit's file layer gives the archive reader: an empty extension means
// none ("ARC" is tried), an empty key string none; only the key's first 12 bytes count.
// lookup: whether content paths are looked up in archives at all.
struct ArchiveSettings {
    char extension[64];
    char key[13];
    int lookup;
};
extern ArchiveSettings archiveSettings;

// Lookup.

// The archive covering a content path and the member path inside it ('\' separated, upper
// case), or -1 when no archive covers the path. Uses the archive extension of the kit's
// settings. The archive returned is opened for the caller, who closes it with CloseArchive.
int ResolveArchivePath(const char* path, std::string* memberPath);

// Opens an archive file (or reuses the one already open under the same path) and checks
// its header; -1 when it is missing, unreadable, not an archive under either key or of an
// unknown version. The key comes from the kit's settings. Each open is ended by
// CloseArchive; an archive nobody uses stays open until the table of archives fills up.
int OpenArchive(const char* path);
void CloseArchive(int archive);

// An archive file that a lookup or an open found but had to refuse (cut off, damaged,
// packed under another key, not a regular file): where it lies on disk and why.
struct RefusedArchive {
    std::string path;
    std::string problem;
};
// The archives refused since the last call. Each file is given once for as long as it
// stays the same; a file changed on disk and refused again is given again.
std::vector<RefusedArchive> TakeRefusedArchives();

// Members.

// Opens a member by its path from the archive's root ('\' or '/' between names, any ASCII
// case, "." and ".." understood); -1 when the path names no file of the archive, or when
// the member's data lies outside the file or does not decompress. At most 512 at once.
int OpenArchiveMember(int archive, const char* memberPath);
// Reads up to count bytes from the member's position; 0 at the end, -1 for a bad handle.
int64_t ReadArchiveMember(int member, void* buffer, int64_t count);
// Moves the position (origin 0 start, 1 current, 2 end), clamped to 0 ... size.
int SeekArchiveMember(int member, int64_t offset, int origin);
int64_t TellArchiveMember(int member);
// -1 after a read found the end (until the next seek or read), else 0.
int ArchiveMemberAtEnd(int member);
int CloseArchiveMember(int member);

// Closes every member and every archive and forgets the archive found last.
void ReleaseAllArchives();

// Key and scrambling.

struct ArchiveKey {
    unsigned char bytes[12];
};

// The key string the game's own archives are packed with, chosen when the program is built.
const char* GameArchiveKey();
// The key of a key string, of which the first 12 bytes count; null or empty means no key
// string.
ArchiveKey DeriveArchiveKey(const char* keyString);
// The key tried when a header does not read right under the derived key.
ArchiveKey FallbackArchiveKey();
// Exclusive-or of bytes lying at fileOffset onwards with the key byte of each offset: the
// same call scrambles and unscrambles.
void UnscrambleBytes(unsigned char* bytes, size_t count, uint64_t fileOffset,
                     const ArchiveKey& key);

// Compressed blocks: 4 bytes size after decompression, 4 bytes size of the block, the
// escape byte, then the code stream.

constexpr size_t kBlockHeaderSize = 9;
// The longest output a code stream of n bytes can give (a 4-byte reference of 8195 bytes).
constexpr uint64_t kMaxBlockExpansion = 2049;

// Decompresses a block of blockBytes bytes into output, which holds capacity bytes; the size
// after decompression, or -1 when the block is corrupt: its header disagrees with
// blockBytes or capacity, a code is cut off, a reference reaches before the start, or the
// stream gives more or fewer bytes than the header says. *problem (when given) then says
// which.
int64_t DecompressBlock(const unsigned char* block, size_t blockBytes, unsigned char* output,
                        size_t capacity, const char** problem = nullptr);

// Listing, for tools that check a game folder.

// Whether the archive holds a file at memberPath (as OpenArchiveMember finds it) whose data
// lies inside the archive file, without reading it.
bool ArchiveMemberExists(int archive, const char* memberPath);
// The names, in packed case, of the files directly inside the folder at folderPath ('\' or
// '/' between names, any ASCII case); false when the archive has no such folder.
bool ListArchiveFolder(int archive, const char* folderPath, std::vector<std::string>* names);
