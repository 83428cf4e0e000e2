// Which file a content path reads: archives named after its folders, tried outermost
// first, before plain files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "kit/archive/archive.h"
#include "kit/backend.h"
#include "kit/files.h"
#include "kit/kit.h"

namespace {

// One file written into the game folder before a case reads.
struct DiskFile {
    std::string path; // '/' separated, below the game folder
    Bytes bytes;
};

// found is whether ReadThroughKit should find path; expected is compared only when both the read
// and found say found.
struct LookupCase {
    const char* what;
    std::vector<DiskFile> files;
    std::string path;
    bool found;
    std::string expected;
};

// Shift-JIS "ア" (0x83 0x41) and the different character 0x83 0x61, which a lookup that
// upper-cased trail bytes would confuse with it.
const std::string kKatakanaA = "\x83\x41";
const std::string kOtherKana = "\x83\x61";

Bytes Archive(const std::vector<PackItem>& items) {
    return PackBytes(items);
}

class LookupTest : public ArchiveTest {};

// pamu holds se\se_3.wav, Bgm\Title.MP3 and a double-byte name at its root, in mixed case, so the
// cases can test how each kind of name is matched.
TEST_F(LookupTest, ArchivesTakePrecedenceAndCoverTheirWholeFolder) {
    const Bytes pamu =
        Archive({Folder("se", {File("se_3.wav", "archived")}),
                 Folder("Bgm", {File("Title.MP3", "tune")}), File(kKatakanaA + ".txt", "kana")});
    // A found archive answers for its whole folder, so a member it lacks is not found even when
    // the plain file exists; only archives named after a folder of the path, under the kit's key,
    // are tried.
    const LookupCase cases[] = {
        {"archive read, plain file ignored",
         {{"PAMU.PKX", pamu}, {"PAMU/se/se_3.wav", ToBytes("plain")}},
         "PAMU\\se\\se_3.wav",
         true,
         "archived"},
        {"plain file without archive",
         {{"PAMU/se/se_3.wav", ToBytes("plain")}},
         "PAMU\\se\\se_3.wav",
         true,
         "plain"},
        {"member missing, plain file present",
         {{"PAMU.PKX", pamu}, {"PAMU/bgm/bgm_3.mp3", ToBytes("plain")}},
         "PAMU\\bgm\\bgm_3.mp3",
         false,
         ""},
        {"member names in any ASCII case",
         {{"PAMU.PKX", pamu}},
         "pamu/SE/Se_3.WAV",
         true,
         "archived"},
        {"folder names in any ASCII case",
         {{"PAMU.PKX", pamu}},
         "PAMU\\bgm\\title.mp3",
         true,
         "tune"},
        {"archive file named in lower case",
         {{"pamu.pkx", pamu}},
         "PAMU\\se\\se_3.wav",
         true,
         "archived"},
        {"double-byte name, exact",
         {{"PAMU.PKX", pamu}},
         "PAMU\\" + kKatakanaA + ".TXT",
         true,
         "kana"},
        {"double-byte names are not case-folded",
         {{"PAMU.PKX", pamu}},
         "PAMU\\" + kOtherKana + ".txt",
         false,
         ""},
        {"dot and dot-dot components",
         {{"PAMU.PKX", pamu}},
         "KEMU\\..\\PAMU\\.\\se\\se_3.wav",
         true,
         "archived"},
        {"path ending in a folder", {{"PAMU.PKX", pamu}}, "PAMU\\se", false, ""},
        {"archive of another folder does not cover the path",
         {{"KEMU.PKX", pamu}, {"PAMU/se/se_3.wav", ToBytes("plain")}},
         "PAMU\\se\\se_3.wav",
         true,
         "plain"},
        {"the file's own name is never an archive",
         {{"PAMU/se/se_3.wav.PKX", pamu}, {"PAMU/se/se_3.wav", ToBytes("plain")}},
         "PAMU\\se\\se_3.wav",
         true,
         "plain"},
        {"an outer folder's archive wins",
         {{"A.PKX", Archive({Folder("B", {File("C.TXT", "outer")})})},
          {"A/B.PKX", Archive({File("C.TXT", "inner")})}},
         "A\\B\\C.TXT",
         true,
         "outer"},
        {"an inner folder's archive",
         {{"A/B.PKX", Archive({File("C.TXT", "inner")})}},
         "a\\b\\c.txt",
         true,
         "inner"},
        {"an archive packed under another key counts as absent",
         {{"PAMU.PKX", PackBytes({File("X.TXT", "archived")}, 3, false, "other")},
          {"PAMU/X.TXT", ToBytes("plain")}},
         "PAMU\\X.TXT",
         true,
         "plain"},
        {"an empty folder name ends the search",
         {{"A/B.PKX", Archive({File("C.TXT", "inner")})}, {"A/B/C.TXT", ToBytes("plain")}},
         "A\\\\B\\C.TXT",
         true,
         "plain"},
    };
    // Each case gets a new game folder and releases cached data files, so no archive read for an
    // earlier case answers this one.
    for (const LookupCase& c : cases) {
        TempGameFolder here;
        ReleaseAllDataFiles();
        for (const DiskFile& f : c.files)
            WriteFile(f.path, f.bytes);
        Bytes bytes;
        const bool found = ReadThroughKit(c.path.c_str(), &bytes);
        EXPECT_EQ(found, c.found) << c.what;
        // Content is checked only when both say found, since a mismatch in found is already
        // reported above.
        if (found && c.found) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.what;
        }
    }
}

TEST_F(LookupTest, ExtensionAndLookupSettings) {
    const Bytes pamu = Archive({File("X.TXT", "archived")});
    struct Case {
        const char* what;
        const char* extension;
        int lookup;
        std::string archiveName;
        std::string expected;
    };
    // 64 letters are treated as no extension, so the lookup falls back to ARC, while
    // tooLong.c_str() + 1 gives 63 letters, which are used as written.
    const std::string tooLong(64, 'x');
    const Case cases[] = {
        {"the game's extension", "PKX", 1, "PAMU.PKX", "archived"},
        {"extension matched in any case", "pkx", 1, "PAMU.Pkx", "archived"},
        {"no extension means ARC", "", 1, "PAMU.ARC", "archived"},
        {"a 64-letter extension means none", tooLong.c_str(), 1, "PAMU.ARC", "archived"},
        {"a 63-letter extension is used", tooLong.c_str() + 1, 1, "PAMU." + tooLong.substr(1),
         "archived"},
        {"lookup off reads plain files only", "PKX", 0, "PAMU.PKX", "plain"},
    };
    // Each case sets the extension and the lookup mode, then reads PAMU\X.TXT, which exists both
    // as a member and as a plain file, so the content shows which one was read.
    for (const Case& c : cases) {
        TempGameFolder here;
        ReleaseAllDataFiles();
        SetArchiveExtension(c.extension);
        SetArchiveLookup(c.lookup);
        WriteFile(c.archiveName, pamu);
        WriteTextFile("PAMU/X.TXT", "plain");
        Bytes bytes;
        ASSERT_TRUE(ReadThroughKit("PAMU\\X.TXT", &bytes)) << c.what;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.what;
    }
}

// The archive is packed under the 12-letter key and read with a 13-letter key setting; only the
// first 12 letters count, as the key test also shows.
TEST_F(LookupTest, KeyStringsOfThirteenLettersActAsTheirFirstTwelve) {
    WriteFile("PAMU.PKX", PackBytes({File("X.TXT", "twelve")}, 3, false, "abcdefghijkl"));
    SetArchiveKey("abcdefghijklm");
    Bytes bytes;
    ASSERT_TRUE(ReadThroughKit("PAMU\\X.TXT", &bytes));
    EXPECT_EQ(bytes, ToBytes("twelve"));
}

// ResolveArchivePath returns the archive handle and the member path below the archive's folder,
// with dot components resolved and letters upper-cased.
TEST_F(LookupTest, ResolveGivesTheUpperCaseMemberPath) {
    WriteFile("PAMU.PKX", Archive({Folder("se", {File("se_3.wav", "a")})}));
    std::string member;
    const int archive = ResolveArchivePath("PAMU/se/../se/se_3.wav", &member);
    ASSERT_GE(archive, 0);
    EXPECT_EQ(member, "SE\\SE_3.WAV");
    // The archive found last is used again for the next path below its folder.
    std::string again;
    // Resolving under pamu again returns the same handle, so the two CloseArchive calls below
    // match the two resolves.
    EXPECT_EQ(ResolveArchivePath("pamu\\other\\x.png", &again), archive);
    EXPECT_EQ(again, "OTHER\\X.PNG");
    CloseArchive(archive);
    CloseArchive(archive);
    // No archive covers KEMU, so resolving gives -1.
    EXPECT_EQ(ResolveArchivePath("KEMU\\x.txt", &again), -1);
}

// Opens 513 archives by distinct names and keeps every handle open: the first 512 get handles and
// the last gets -1.
TEST_F(LookupTest, AtMost512ArchivesAreOpenAndIdleOnesMakeRoom) {
    const Bytes archive = Archive({File("X.TXT", "x")});
    std::vector<int> open;
    for (int i = 0; i <= 512; i++) {
        const std::string name = "A" + std::to_string(i) + ".PKX";
        WriteFile(name, archive);
        open.push_back(OpenArchive(name.c_str()));
    }
    EXPECT_GE(*std::min_element(open.begin(), open.end() - 1), 0);
    EXPECT_EQ(open.back(), -1);
    // Reusing one that is open needs no room.
    const int again = OpenArchive("a7.pkx");
    EXPECT_EQ(again, open[7]);
    CloseArchive(again);
    CloseArchive(open[7]);
    EXPECT_GE(OpenArchive("A512.PKX"), 0);
}

// Same name, new contents: the second read must see the new member rather than the table from the
// first read.
TEST_F(LookupTest, AReplacedArchiveIsReadAfresh) {
    Bytes bytes;
    WriteFile("PAMU.PKX", Archive({File("X.TXT", "first")}));
    ASSERT_TRUE(ReadThroughKit("PAMU\\X.TXT", &bytes));
    EXPECT_EQ(bytes, ToBytes("first"));
    WriteFile("PAMU.PKX", Archive({File("X.TXT", "second one")}));
    ASSERT_TRUE(ReadThroughKit("PAMU\\X.TXT", &bytes));
    EXPECT_EQ(bytes, ToBytes("second one"));
}

// Folder listings are kept between opens; a folder that has not changed for a while (here
// dated an hour back) is trusted until its modification time moves.
TEST_F(LookupTest, AnArchiveAddedOrRemovedIsSeenOnTheNextOpen) {
    // settle sets the game folder's access and modification times an hour back, so its listing is
    // kept; the next file added or removed sets the modification time to now again.
    const auto settle = [] {
        const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, ".", anHourAgo, 0), 0);
    };
    WriteTextFile("PAMU/se/se_3.wav", "plain");
    const Bytes archive = Archive({Folder("SE", {File("SE_3.WAV", "archived")})});
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* read;
    };
    const Step steps[] = {
        {"plain folders", [] {}, "plain"},
        {"archive added", [&] { WriteFile("pamu.pkx", archive); }, "archived"},
        {"archive removed", [] { unlink("pamu.pkx"); }, "plain"},
        {"archive added under another case", [&] { WriteFile("Pamu.Pkx", archive); }, "archived"},
    };
    for (const Step& step : steps) {
        step.change();
        // Each step reads twice, once right after the change and once after settling, when the
        // kept listing is what answers.
        for (int open = 0; open < 2; open++) {
            Bytes bytes;
            ASSERT_TRUE(ReadThroughKit("PAMU\\se\\se_3.wav", &bytes)) << step.what;
            EXPECT_EQ(bytes, ToBytes(step.read)) << step.what;
            settle();
        }
    }
}

TEST_F(LookupTest, PicturesSoundsAndMusicReadThroughArchives) {
    // A 3x2 PNG and a WAV sit in PAMU.PKX while the MP3 exists only as a plain file under
    // PAMU\bgm, a folder the archive covers without holding it.
    const Bytes png = MakePng(3, 2, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
    WriteFile("PAMU.PKX", Archive({Folder("others", {File("p.png", png)}),
                                   Folder("se", {File("se_3.wav", MakeWav(50))})}));
    WriteFile("PAMU/bgm/bgm_3.mp3", MakeMp3(500));
    HeadlessConfig config;
    UseHeadlessKit(config);
    // The platform is brought up headless first, then the archive extension, key and lookup mode
    // are set for the loaders.
    ASSERT_EQ(InitPlatform(), 0);
    SetArchiveExtension("PKX");
    SetArchiveKey(kTestKey);
    SetArchiveLookup(1);
    EXPECT_GT(LoadImageFile("PAMU\\others\\p.png"), 0);
    EXPECT_GT(LoadSound("PAMU\\se\\se_3.wav", 3), 0);
    // se_4.wav is in neither the archive nor the disk, so the sound loader gives -1.
    EXPECT_EQ(LoadSound("PAMU\\se\\se_4.wav", 3), -1);
    // The plain tune is shadowed by the archive, which lacks it.
    EXPECT_EQ(PlayMusicFile("PAMU\\bgm\\bgm_3.mp3", 3), -1);
    ShutdownPlatform();
}

} // namespace
