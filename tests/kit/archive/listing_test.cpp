// Listing a content folder and testing for a file without reading it: the same answers as
// the lookup that reads files, an archive covering its whole folder.
#include <algorithm>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "kit/files.h"

namespace {

class ListingTest : public ArchiveTest {};

// Sorts the names so comparisons do not depend on listing order; *found tells whether the folder
// was found at all, apart from whether it has files.
std::vector<std::string> Listed(const char* folder, bool* found) {
    std::vector<std::string> names;
    *found = ListContentFolder(folder, &names);
    std::sort(names.begin(), names.end());
    return names;
}

// PAMU.PKX covers all of PAMU\se: its listing holds only that folder's direct files, not the deep
// folder or the plain.wav on disk, and the folder path matches in any case and with either
// separator.
TEST_F(ListingTest, AnArchiveAnswersForItsWholeFolder) {
    WriteFile("PAMU.PKX", PackBytes({Folder("se", {File("se_3.wav", "a"), File("Se_4.WAV", "b"),
                                                   Folder("deep", {File("x.wav", "c")})})}));
    WriteTextFile("PAMU/se/plain.wav", "plain");
    bool found = false;
    EXPECT_EQ(Listed("PAMU\\se", &found), (std::vector<std::string>{"Se_4.WAV", "se_3.wav"}));
    EXPECT_TRUE(found);
    EXPECT_EQ(Listed("pamu/SE", &found).size(), 2u);
    // The archive has no bgm folder and it covers all of PAMU, so the listing is empty and found
    // is false.
    EXPECT_TRUE(Listed("PAMU\\bgm", &found).empty());
    EXPECT_FALSE(found);
    // Existence follows the same lookup as reading, so a member in a nested archive folder counts
    // and the plain file beside the archive's members does not.
    EXPECT_TRUE(ContentFileExists("PAMU\\se\\SE_3.wav"));
    EXPECT_TRUE(ContentFileExists("PAMU\\se\\deep\\x.wav"));
    EXPECT_FALSE(ContentFileExists("PAMU\\se\\plain.wav")) << "the archive answers alone";
    EXPECT_FALSE(ContentFileExists("PAMU\\se\\deep")) << "a folder is no file";
}

TEST_F(ListingTest, AFolderWhoseNameEndsInA5CByteLists) {
    // "表" is 0x95 0x5C: its second byte is no separator.
    WriteFile("PAMU.PKX", PackBytes({Folder("\x95\x5C", {File("a.wav", "a")})}));
    bool found = false;
    EXPECT_EQ(Listed("PAMU\\\x95\x5C", &found), (std::vector<std::string>{"a.wav"}));
    EXPECT_TRUE(found);
    EXPECT_TRUE(ContentFileExists("PAMU\\\x95\x5C\\a.wav"));
}

// Without an archive, the disk folder is matched in any case and its subfolder is left out of the
// listing.
TEST_F(ListingTest, PlainFoldersListTheirFilesOnly) {
    WriteTextFile("KEMU/event_pafu/ev_1.txt", "@@ee");
    WriteTextFile("KEMU/event_pafu/EV_2.TXT", "@@ee");
    WriteTextFile("KEMU/event_pafu/inner/ev_3.txt", "@@ee");
    bool found = false;
    EXPECT_EQ(Listed("KEMU\\Event_Pafu", &found),
              (std::vector<std::string>{"EV_2.TXT", "ev_1.txt"}));
    EXPECT_TRUE(found);
    Listed("KEMU\\event_nuiru", &found);
    EXPECT_FALSE(found);
    // ev_2.txt finds EV_2.TXT on disk because names are matched regardless of case.
    EXPECT_TRUE(ContentFileExists("kemu\\event_pafu\\ev_2.txt"));
    EXPECT_FALSE(ContentFileExists("KEMU\\event_pafu\\inner"));
    EXPECT_FALSE(ContentFileExists("KEMU\\event_pafu\\ev_4.txt"));
}

} // namespace
