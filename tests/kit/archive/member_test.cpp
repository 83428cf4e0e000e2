// Reading members: positions, seeks, the end mark, empty members and every version.
#include <algorithm>
#include <climits>
#include <string>

#include "archive_fixture.h"
#include "kit/archive/archive.h"
#include "kit/base/little_endian.h"
#include "kit/kit.h"

namespace {

// Opens a member of PAMU.PKX and closes the archive handle at once; the member stays usable after
// that, as every test below reads through it.
class MemberTest : public ArchiveTest {
  protected:
    // Opens a member of PAMU.PKX by its path from the archive's root.
    int Open(const char* member) {
        const int archive = OpenArchive("PAMU.PKX");
        if (archive < 0)
            return -1;
        const int handle = OpenArchiveMember(archive, member);
        CloseArchive(archive);
        return handle;
    }
};

TEST_F(MemberTest, SeeksAreClampedToTheMember) {
    WriteFile("PAMU.PKX", PackBytes({File("TEN.TXT", "0123456789")}));
    struct Case {
        int64_t start;
        int64_t offset;
        int origin;
        int64_t position;
    };
    // Each case seeks to start, then by offset from origin 0 (start), 1 (current) or 2 (end), and
    // the position is clamped to 0..10. For example {0, -4, 2, 6} gives 10 - 4 = 6, and {4,
    // LLONG_MAX, 1, 10} clamps to 10 with no overflow.
    const Case cases[] = {
        {0, 3, 0, 3},         {0, -5, 0, 0},        {0, 100, 0, 10}, {3, 2, 1, 5},
        {3, -100, 1, 0},      {0, -4, 2, 6},        {0, 5, 2, 10},   {4, LLONG_MAX, 1, 10},
        {4, LLONG_MIN, 1, 0}, {4, LLONG_MIN, 2, 0}, {10, 0, 1, 10},
    };
    const int member = Open("TEN.TXT");
    ASSERT_GT(member, 0);
    for (const Case& c : cases) {
        ASSERT_EQ(SeekArchiveMember(member, c.start, 0), 0);
        ASSERT_EQ(SeekArchiveMember(member, c.offset, c.origin), 0);
        EXPECT_EQ(TellArchiveMember(member), c.position) << c.start << " " << c.offset;
        char byte = 0;
        // A read at 10, the end, returns 0; anywhere before it returns the digit at that position,
        // since the member is "0123456789".
        EXPECT_EQ(ReadArchiveMember(member, &byte, 1), c.position < 10 ? 1 : 0);
        if (c.position < 10) {
            EXPECT_EQ(byte, '0' + c.position);
        }
    }
    // Origin 3 is refused with -1.
    EXPECT_EQ(SeekArchiveMember(member, 0, 3), -1);
    CloseArchiveMember(member);
}

TEST_F(MemberTest, EndMarkIsSetByAReadAtTheEndAndClearedBySeeks) {
    WriteFile("PAMU.PKX", PackBytes({File("E.TXT", ""), File("ABC.TXT", "abc")}));
    const int empty = Open("E.TXT");
    ASSERT_GT(empty, 0);
    // A newly opened member is not at its end, even when empty; only a read that returns 0 bytes
    // sets the mark, and a seek clears it.
    EXPECT_EQ(ArchiveMemberAtEnd(empty), 0);
    char buffer[8];
    EXPECT_EQ(ReadArchiveMember(empty, buffer, 8), 0);
    EXPECT_EQ(ArchiveMemberAtEnd(empty), -1);
    CloseArchiveMember(empty);

    const int abc = Open("ABC.TXT");
    ASSERT_GT(abc, 0);
    EXPECT_EQ(ReadArchiveMember(abc, buffer, 8), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(ArchiveMemberAtEnd(abc), 0); // the read found bytes
    EXPECT_EQ(ReadArchiveMember(abc, buffer, 8), 0);
    EXPECT_EQ(ArchiveMemberAtEnd(abc), -1);
    SeekArchiveMember(abc, 1, 0);
    EXPECT_EQ(ArchiveMemberAtEnd(abc), 0);
    EXPECT_EQ(ReadArchiveMember(abc, buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'b');
    CloseArchiveMember(abc);
    // After closing, the handle no longer works: reading and closing again both give -1.
    EXPECT_EQ(ReadArchiveMember(abc, buffer, 1), -1);
    EXPECT_EQ(CloseArchiveMember(abc), -1);

    Bytes bytes;
    // An empty member is still found, with no bytes.
    ASSERT_TRUE(ReadThroughKit("PAMU\\E.TXT", &bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(MemberTest, EveryVersionReadsBack) {
    std::string repetitive;
    // 3200 bytes of one repeated word: versions 2 and 3 compress it, so their archive is smaller
    // than the text, while versions 0 and 1 store it as it is.
    for (int i = 0; i < 400; i++)
        repetitive += "funyamo ";
    const std::vector<PackItem> tree = {Folder("SE", {File("A.TXT", repetitive)}),
                                        File("B.TXT", "bee")};
    struct Case {
        int version;
        bool compressedMember;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        TempGameFolder here;
        // Releases archives kept from the previous version's file of the same name.
        ReleaseAllArchives();
        const Bytes archive = PackBytes(tree, c.version);
        WriteFile("PAMU.PKX", archive);
        EXPECT_EQ(archive.size() < repetitive.size(), c.compressedMember) << c.version;
        Bytes bytes;
        ASSERT_TRUE(ReadThroughKit("PAMU\\SE\\A.TXT", &bytes)) << c.version;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), repetitive);
        ASSERT_TRUE(ReadThroughKit("PAMU\\B.TXT", &bytes)) << c.version;
        EXPECT_EQ(bytes, ToBytes("bee"));
    }
}

TEST_F(MemberTest, OldVersionsHaveFortyByteEntries) {
    const ArchiveKey key = DeriveArchiveKey(kTestKey);
    Bytes plain = Scrambled(PackBytes({File("A", "x"), File("B", "yy")}, 1), key);
    // The field at 16 gives where the entry records start and the field at 20 where the directory
    // records start; two entries in 80 bytes means 40 bytes each, against the 44 that Image in the
    // hostile test steps by under version 3.
    EXPECT_EQ(ReadLe32(&plain[20]) - ReadLe32(&plain[16]), 80u);
    WriteFile("PAMU.PKX", Scrambled(plain, key));
    Bytes bytes;
    ASSERT_TRUE(ReadThroughKit("PAMU\\B", &bytes));
    EXPECT_EQ(bytes, ToBytes("yy"));
    // The same entries under version 3 are misread from the second one on.
    PutLe16(&plain[2], 3);
    WriteFile("PAMU.PKX", Scrambled(plain, key));
    // Releases the table kept from the version 1 file before the rewritten file is read.
    ReleaseAllArchives();
    EXPECT_FALSE(ReadThroughKit("PAMU\\B", &bytes));
}

TEST_F(MemberTest, FallbackKeyArchivesOpen) {
    const Bytes plain =
        Scrambled(PackBytes({File("X.TXT", "fallback")}), DeriveArchiveKey(kTestKey));
    // The unscrambled image is scrambled with FallbackArchiveKey instead of the test key, and the
    // kit still finds its member.
    WriteFile("PAMU.PKX", Scrambled(plain, FallbackArchiveKey()));
    Bytes bytes;
    ASSERT_TRUE(ReadThroughKit("PAMU\\X.TXT", &bytes));
    EXPECT_EQ(bytes, ToBytes("fallback"));
}

TEST_F(MemberTest, MemberPathsWithDotsAndFolders) {
    WriteFile("PAMU.PKX", PackBytes({Folder("SE", {Folder("IN", {File("X.TXT", "x")})}),
                                     File("TOP.TXT", "top")}));
    struct Case {
        const char* path;
        bool found;
    };
    // Paths count from the archive's root: any case and '/' separators, including a leading one,
    // are accepted and dots are resolved, but climbing above the root, naming a folder, going
    // below a file, an empty path or an empty component all fail.
    const Case cases[] = {
        {"SE\\IN\\X.TXT", true},
        {"/se/in/x.txt", true},
        {"SE\\..\\TOP.TXT", true},
        {"SE\\IN\\..\\IN\\.\\X.TXT", true},
        {"..\\TOP.TXT", false},
        {"SE\\IN", false},
        {"SE", false},
        {"TOP.TXT\\X", false},
        {"SE\\X.TXT", false},
        {"", false},
        {"SE\\\\IN\\X.TXT", false},
    };
    for (const Case& c : cases) {
        const int member = Open(c.path);
        EXPECT_EQ(member > 0, c.found) << c.path;
        // Closing is also done after failed opens, where the handle is not a member.
        CloseArchiveMember(member);
    }
}

TEST_F(MemberTest, AtMost512MembersAreOpen) {
    WriteFile("PAMU.PKX", PackBytes({File("X.TXT", "x")}));
    std::vector<int> members;
    for (int i = 0; i < 512; i++)
        members.push_back(Open("X.TXT"));
    // Member handles are positive, so 0 and -1 both count as failure here.
    EXPECT_GT(*std::min_element(members.begin(), members.end()), 0);
    // With 512 members open the next open fails, and closing one makes room again.
    EXPECT_EQ(Open("X.TXT"), -1);
    CloseArchiveMember(members.back());
    EXPECT_GT(Open("X.TXT"), 0);
}

} // namespace
