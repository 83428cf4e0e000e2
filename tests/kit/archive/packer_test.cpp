// funyamo-pack at its edges: trees of any depth, pipes, names that would drive a terminal,
// and where the archive of a folder goes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "archive_fixture.h"
#include "kit/archive/archive.h"
#include "kit/backend.h"

namespace {

// Appended as it is to each command, hence the leading space.
const std::string kKey = std::string(" --key ") + kTestKey;

class PackerTest : public ArchiveTest {};

TEST_F(PackerTest, TreesOfAnyDepthAreListedAndUnpacked) {
    // 300 folders of 20 letters: a path longer than any the system opens whole.
    const std::string name = "folder_of_20_letters";
    // The tree is built from the inside out: each pass wraps the tree so far in one more folder
    // and puts that folder's name and a backslash in front of the path, which ends 300 × 21 + 8 =
    // 6308 bytes long.
    PackItem tree = File("DEEP.TXT", "deep");
    std::string path = "DEEP.TXT";
    for (int level = 0; level < 300; level++) {
        tree = Folder(name, {tree});
        path = name + "\\" + path;
    }
    WriteFile("PAMU.PKX", PackBytes({tree}));
    Bytes bytes;
    ASSERT_TRUE(ReadThroughKit(("PAMU\\" + path).c_str(), &bytes));
    EXPECT_EQ(bytes, ToBytes("deep"));

    std::string listing;
    EXPECT_EQ(RunPackTool("list PAMU.PKX" + kKey, &listing), 0);
    // The listing gives each path as the game names it, backslash-separated and ending in a
    // newline.
    EXPECT_NE(listing.find(path + "\n"), std::string::npos);
    std::string output;
    ASSERT_EQ(RunPackTool("unpack PAMU.PKX -o OUT" + kKey, &output), 0) << output;
    // Descends one folder per openat, so no call sees more than one name. Each parent is closed
    // once its child is open, and a failed open leaves -1, which ends the loop for the assert
    // below.
    int dir = open("OUT", O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < 300 && dir >= 0; level++) {
        const int inner = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(dir);
        dir = inner;
    }
    ASSERT_GE(dir, 0);
    const int file = openat(dir, "DEEP.TXT", O_RDONLY);
    char read4[4] = {};
    EXPECT_EQ(read(file, read4, sizeof read4), 4);
    EXPECT_EQ(std::string(read4, 4), "deep");
    close(file);
    close(dir);
}

TEST_F(PackerTest, APipeInPlaceOfAnArchiveOrAFileIsRefusedWithoutWaiting) {
    // A reader that waited on a pipe would hang here; the alarm ends the test instead.
    alarm(30);
    // With the archive a FIFO, the plain folder PAMU still serves the read below.
    ASSERT_EQ(mkfifo("PAMU.PKX", 0666), 0);
    WriteTextFile("PAMU/SE/SE_3.WAV", "plain");
    // Written first so that KEMU/par exists, then swapped for a FIFO of the same name.
    WriteTextFile("KEMU/par/a.csv", "");
    ASSERT_EQ(unlink("KEMU/par/a.csv"), 0);
    ASSERT_EQ(mkfifo("KEMU/par/a.csv", 0666), 0);
    Bytes bytes;
    ASSERT_TRUE(ReadThroughKit("PAMU\\SE\\SE_3.WAV", &bytes));
    EXPECT_EQ(bytes, ToBytes("plain"));
    EXPECT_FALSE(ReadThroughKit("KEMU\\par\\a.csv", &bytes));
    std::string output;
    EXPECT_EQ(RunPackTool("list PAMU.PKX" + kKey, &output), 1);
    EXPECT_NE(output.find("PAMU.PKX: it is no regular file"), std::string::npos) << output;
    // Cancels the alarm so that it cannot end a later test.
    alarm(0);
}

TEST_F(PackerTest, NamesReachTheTerminalEscaped) {
    // The second name also holds '/', so unpack refuses it with exit 1 while list still succeeds.
    WriteFile("PAMU.PKX", PackBytes({File("red\x1B[31m.txt", "x"), File("bell\x07\x7F/x", "y")}));
    std::string listing;
    std::string unpacked;
    EXPECT_EQ(RunPackTool("list PAMU.PKX" + kKey, &listing), 0);
    EXPECT_EQ(RunPackTool("unpack PAMU.PKX -o OUT" + kKey, &unpacked), 1);
    EXPECT_NE(listing.find("red\\x1B[31m.txt"), std::string::npos) << listing;
    EXPECT_NE(unpacked.find("bell\\x07\\x7F/x: its name cannot be a file name"), std::string::npos)
        << unpacked;
    for (const std::string& output : {listing, unpacked})
        for (const char c : output)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << output;
}

TEST_F(PackerTest, AFolderIsPackedBesideItselfAndAFailedPackKeepsTheOldArchive) {
    WriteTextFile("PAMU/se/se_3.wav", "packed");
    // Packs "." from inside the folder. The archive must take the folder's own name and land
    // beside it, not be named "..PKX" inside it.
    ASSERT_EQ(chdir("PAMU"), 0);
    std::string output;
    const int packed = RunPackTool("pack ." + kKey, &output);
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(packed, 0) << output;
    struct stat st;
    EXPECT_NE(stat("PAMU/..PKX", &st), 0);
    // With the folder renamed away, the game path can only be read from PAMU.PKX.
    ASSERT_EQ(rename("PAMU", "PLAIN"), 0);
    Bytes bytes;
    ASSERT_TRUE(ReadThroughKit("PAMU\\se\\se_3.wav", &bytes));
    EXPECT_EQ(bytes, ToBytes("packed"));
    ASSERT_EQ(rename("PLAIN", "PAMU"), 0);

    EXPECT_EQ(RunPackTool("pack PAMU -o PAMU/se/inside.PKX" + kKey, &output), 1);
    EXPECT_NE(output.find("inside the folder it packs"), std::string::npos) << output;
    // A second name equal to se_3.wav in upper case makes the pack fail.
    WriteTextFile("PAMU/se/SE_3.WAV", "same name in upper case");
    EXPECT_EQ(RunPackTool("pack PAMU" + kKey), 1);
    ReleaseAllDataFiles();
    // The read again comes from the archive and still finds "packed", so the failed pack left the
    // earlier archive in place.
    ASSERT_EQ(rename("PAMU", "PLAIN"), 0);
    ASSERT_TRUE(ReadThroughKit("PAMU\\se\\se_3.wav", &bytes));
    EXPECT_EQ(bytes, ToBytes("packed"));
}

TEST_F(PackerTest, NamesHoldingABackslashAreRefusedWithAMessage) {
    // "ソ" is 0x83 0x5C in Shift-JIS: its second byte is no separator, and it packs.
    struct Case {
        const char* name;
        bool packs;
    };
    // Only the last name's 0x5C follows a lead byte; in the others it stands alone and would split
    // the name.
    const Case cases[] = {
        {"se\\se_3.wav", false}, {"back\\", false}, {"\\", false}, {"ソ.wav", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder here;
        WriteTextFile(std::string("PAMU/") + c.name, "x");
        std::string output;
        EXPECT_EQ(RunPackTool("pack PAMU" + kKey, &output), c.packs ? 0 : 1) << output;
        if (!c.packs) {
            EXPECT_NE(output.find("which the game reads as a folder separator"), std::string::npos)
                << output;
        }
        struct stat st;
        // An archive exists exactly when the pack succeeded, so a refused name leaves none behind.
        EXPECT_EQ(stat("PAMU.PKX", &st) == 0, c.packs);
    }
}

} // namespace
