// Damaged and hostile archives: each counts as absent or fails the one open, and nothing
// reads out of bounds or runs forever (the sanitizer build checks the former).
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "archive_fixture.h"
#include "kit/archive/archive.h"
#include "kit/backend.h"
#include "kit/base/little_endian.h"

namespace {

enum Outcome { Archived, Plain, Fails };

// The plain image of the base archive and the places of its records.
struct Image {
    Bytes bytes;
    // The 32-bit little-endian field at byte 12 is taken as the table's offset; Entry and
    // Directory add to it the offsets they read at bytes 16 and 20.
    size_t Table() const { return ReadLe32(&bytes[12]); }
    // Entry records are 44 bytes apart, so Entry(2) lies 88 bytes past Entry(0); the cases address
    // a field as Entry(k) plus 32, 36 or 40.
    size_t Entry(int k) const { return Table() + ReadLe32(&bytes[16]) + 44 * k; }
    // Directory records are 16 bytes apart, which is why the own-parent case writes 16: that is
    // record 1's place counted from record 0.
    size_t Directory(int k) const { return Table() + ReadLe32(&bytes[20]) + 16 * k; }
    // Data lies 24 bytes past the value in the entry's field at 32, so a field of 0xFFFFFF00
    // (4294967040) puts it at 4294967064, the offset the stored-data case expects in its message.
    size_t Data(int k) const { return 24 + ReadLe32(&bytes[Entry(k) + 32]); }
    void Put32(size_t at, uint32_t v) { PutLe32(&bytes[at], v); }
};

// Entries, breadth first: 0 folder SE, 1 TOP.TXT (stored), 2 SE\SE_3.WAV (compressed).
// Directory records: 0 the root, 1 SE.
std::string Wave() {
    // 300 pieces of "wave" and i % 17 repeat often enough to compress; the text is 1620 bytes,
    // from 17 full rounds of 92 bytes and then 56 bytes for i % 17 from 0 to 10.
    std::string wave;
    for (int i = 0; i < 300; i++)
        wave += "wave" + std::to_string(i % 17);
    return wave;
}

Image BaseImage() {
    const Bytes archive =
        PackBytes({Folder("SE", {File("SE_3.WAV", Wave())}), File("TOP.TXT", "top")});
    return Image{Scrambled(archive, DeriveArchiveKey(kTestKey))};
}

// Every member the walk finds, opened and read to its end.
void ReadEverything() {
    // The walk reads the file as written, damage included; an ASSERT_GE failure ends only this
    // helper, not the test.
    const int fd = open("PAMU.PKX", O_RDONLY);
    ASSERT_GE(fd, 0);
    ArchiveTable table;
    // A table that fails to load means the archive counts as absent, so nothing more is read; the
    // file's length from lseek bounds where the table may lie.
    if (LoadArchiveTable(fd, static_cast<uint64_t>(lseek(fd, 0, SEEK_END)), kTestKey, &table)) {
        const int archive = OpenArchive("PAMU.PKX");
        int visits = 0;
        // Each member the walk reports is opened by its backslash path and read to its end in
        // 64-byte pieces, so every damaged offset, size and block gets followed; the loop stops on
        // any count that is not positive, errors included.
        WalkArchive(
            table,
            [&](const std::vector<std::string>& names, const ArchiveEntry&) {
                visits++;
                std::string path;
                for (const std::string& name : names)
                    path += (path.empty() ? "" : "\\") + name;
                const int member = OpenArchiveMember(archive, path.c_str());
                char buffer[64];
                while (ReadArchiveMember(member, buffer, sizeof buffer) > 0) {
                }
                CloseArchiveMember(member);
            },
            [](const std::vector<std::string>&, const std::string&) {});
        // Bounds the visits by how many entries of kOldEntrySize fit in the table's block, so a
        // walk that keeps following a looping folder record fails this check.
        EXPECT_LE(visits, static_cast<int>(table.blockSize / kOldEntrySize));
        CloseArchive(archive);
    }
    close(fd);
}

class HostileTest : public ArchiveTest {};

TEST_F(HostileTest, DamageCountsAsAbsentOrFailsTheOneOpen) {
    // What funyamo-pack says: unpack's message (null when it unpacks all) and whether
    // list, which places member data without decompressing it, finds nothing wrong.
    struct Case {
        const char* what;
        std::function<void(Image&)> damage;
        Outcome wave;
        Outcome top;
        const char* unpackSays;
        bool listClean;
    };
    // Damage to the header or to where the table lies makes the whole archive count as absent, so
    // both reads give the plain files; most damage below that makes only the member it touches
    // fail while the other still reads from the archive.
    const Case cases[] = {
        {"member expands past the cap",
         [](Image& a) { PutBlock(&a.bytes, 2, BombBlock(300u << 20)); }, Fails, Archived,
         "SE\\SE_3.WAV: it expands to 314572800 bytes, more than the 268435456", false},
        {"undamaged", [](Image&) {}, Archived, Archived, nullptr, true},
        {"wrong signature", [](Image& a) { a.bytes[1] = 'Y'; }, Plain, Plain,
         "PAMU.PKX: no archive under this key", false},
        {"version 4", [](Image& a) { PutLe16(&a.bytes[2], 4); }, Plain, Plain, "unknown version 4",
         false},
        {"table past the end", [](Image& a) { a.Put32(12, static_cast<uint32_t>(a.bytes.size())); },
         Plain, Plain,
         "its table (224 bytes at offset 332) passes the end of the file at 332 bytes", false},
        {"table size past the end", [](Image& a) { a.Put32(4, 0xFFFFFFF0); }, Plain, Plain,
         "passes the end of the file", false},
        {"root directory outside the table",
         [](Image& a) { a.Put32(20, ReadLe32(&a.bytes[4]) - 8); }, Plain, Plain,
         "its root folder record", false},
        {"cut off after the header", [](Image& a) { a.bytes.resize(30); }, Plain, Plain,
         "passes the end of the file at 30 bytes", false},
        {"cut off in the table", [](Image& a) { a.bytes.resize(a.bytes.size() - 10); }, Plain,
         Plain, "passes the end of the file", false},
        {"cut off in the header", [](Image& a) { a.bytes.resize(10); }, Plain, Plain,
         "cut off: 10 bytes", false},
        {"stored data past the end", [](Image& a) { a.Put32(a.Entry(1) + 32, 0xFFFFFF00); },
         Archived, Fails, "TOP.TXT: its data (3 bytes at offset 4294967064) passes the end", false},
        {"stored size past the end", [](Image& a) { a.Put32(a.Entry(1) + 36, 0xFFFFFFFF); },
         Archived, Fails, "TOP.TXT: it expands to 4294967295 bytes, more than the 268435456",
         false},
        {"compressed block past the end", [](Image& a) { a.Put32(a.Entry(2) + 40, 0x7FFFFFFF); },
         Fails, Archived, "SE\\SE_3.WAV: its compressed block (2147483647 bytes", false},
        {"compressed block shorter than its header", [](Image& a) { a.Put32(a.Entry(2) + 40, 3); },
         Fails, Archived, "is shorter than a block header", false},
        {"size far beyond what the block can give",
         [](Image& a) { a.Put32(a.Entry(2) + 36, 0xFFFFFFF0); }, Fails, Archived,
         "more than the 268435456 bytes one member may hold", false},
        {"block claims more output than it has",
         [](Image& a) {
             // 1620 + 100 = 1720 bytes is written both as the entry's size and as the block's
             // first field, so the two agree and only decompression finds the block short; list,
             // which does not decompress, stays clean.
             const uint32_t more = static_cast<uint32_t>(Wave().size() + 100);
             a.Put32(a.Entry(2) + 36, more);
             a.Put32(a.Data(2), more);
         },
         Fails, Archived, "gives fewer bytes than its header says", true},
        {"block size beyond the stored size",
         [](Image& a) { a.Put32(a.Data(2) + 4, ReadLe32(&a.bytes[a.Entry(2) + 40]) + 1); }, Fails,
         Archived, "SE\\SE_3.WAV: its compressed block is damaged: the block's own size disagrees",
         true},
        {"reference before the start of the output",
         [](Image& a) {
             // The byte at offset 8 of the member's data is copied to offset 9, and offset 10 gets
             // 1 when that byte is 0 and 0 otherwise, so it always differs from it.
             const size_t block = a.Data(2);
             const unsigned char escape = a.bytes[block + 8];
             a.bytes[block + 9] = escape;
             a.bytes[block + 10] = escape == 0 ? 1 : 0; // length 4, distance field follows
         },
         Fails, Archived,
         "SE\\SE_3.WAV: its compressed block is damaged: a reference reaches before the start",
         true},
        {"folder loops back to the root", [](Image& a) { a.Put32(a.Entry(0) + 32, 0); }, Fails,
         Archived, "SE: its folder record is already in use (a loop)", false},
        {"folder is its own parent", [](Image& a) { a.Put32(a.Directory(1) + 4, 16); }, Archived,
         Archived, nullptr, true},
        {"folder record outside the table", [](Image& a) { a.Put32(a.Entry(0) + 32, 0xFFFFFFF0); },
         Fails, Archived, "SE: its folder record lies outside the table", false},
        {"huge entry count", [](Image& a) { a.Put32(a.Directory(0) + 8, 0xFFFFFFFF); }, Archived,
         Archived, "\\: entries 4 to 4294967295 of 4294967295 lie outside the table", false},
        {"first entry outside the table",
         [](Image& a) { a.Put32(a.Directory(1) + 12, 0xFFFFFF00); }, Fails, Archived,
         "SE: entries 1 to 1 of 1 lie outside the table", false},
        {"name outside the table", [](Image& a) { a.Put32(a.Entry(1), 0xFFFFFFF0); }, Archived,
         Fails, "\\: entry 2: its name record lies outside the table", false},
        {"huge word count",
         [](Image& a) { PutLe16(&a.bytes[a.Table() + ReadLe32(&a.bytes[a.Entry(1)])], 0xFFFF); },
         Archived, Fails, "entry 2: its name record lies outside the table", false},
    };
    // Each case starts in a new game folder with every cached data file released, so no archive or
    // table from an earlier case answers for this one.
    for (const Case& c : cases) {
        TempGameFolder here;
        ReleaseAllDataFiles();
        Image image = BaseImage();
        c.damage(image);
        WriteFile("PAMU.PKX", Scrambled(image.bytes, DeriveArchiveKey(kTestKey)));
        // Plain copies of both members exist, so a read that falls back to disk returns "plain"
        // and can be told apart from the archived contents.
        WriteTextFile("PAMU/SE/SE_3.WAV", "plain");
        WriteTextFile("PAMU/TOP.TXT", "plain");
        struct Read {
            const char* path;
            Outcome outcome;
            std::string archived;
        };
        // The third path resolves to PAMU\NONE.TXT, which neither the archive nor the disk holds,
        // so it fails in every case.
        const Read reads[] = {{"PAMU\\SE\\SE_3.WAV", c.wave, Wave()},
                              {"PAMU\\TOP.TXT", c.top, "top"},
                              {"PAMU\\SE\\..\\SE\\..\\NONE.TXT", Fails, ""}};
        for (const Read& r : reads) {
            Bytes bytes;
            const bool found = ReadThroughKit(r.path, &bytes);
            const std::string text(bytes.begin(), bytes.end());
            const Outcome got = !found ? Fails : text == "plain" ? Plain : Archived;
            EXPECT_EQ(got, r.outcome) << c.what << ": " << r.path;
            if (got == Archived) {
                EXPECT_EQ(text, r.archived) << c.what << ": " << r.path;
            }
        }
        // Walks whatever LoadArchiveTable accepts and reads every member, so damage the two direct
        // reads never reach is still followed in the sanitizer build.
        ReadEverything();

        const std::string key = std::string(" --key ") + kTestKey;
        std::string unpacked;
        std::string listed;
        // The pack tool must exit 1 exactly when an unpack message is expected, and list must exit
        // 0 only when listClean is set.
        EXPECT_EQ(RunPackTool("unpack PAMU.PKX -o OUT" + key, &unpacked), c.unpackSays ? 1 : 0)
            << c.what << ": " << unpacked;
        EXPECT_EQ(RunPackTool("list PAMU.PKX" + key, &listed), c.listClean ? 0 : 1)
            << c.what << ": " << listed;
        // The message is matched as a substring, so each case names only the part that identifies
        // its damage.
        if (c.unpackSays) {
            EXPECT_NE(unpacked.find(c.unpackSays), std::string::npos) << c.what << ": " << unpacked;
        }
    }
}

} // namespace
