/*
 * Tests the window preference text and file. ParseWindowPrefs reads "name value" lines into four
 * fields and ignores any line it cannot accept. FormatWindowPrefs writes text that parses back to
 * the same fields. The file tests run inside a temporary game folder.
 */
#include "kit/window_prefs.h"

#include <array>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/game_folder.h"

namespace {

std::array<int, 4> Fields(const WindowPrefs& p) {
    return {p.scale, p.maximized, p.fullscreen, p.smooth};
}

} // namespace

TEST(WindowPrefsTest, TextGivesWhatItSaysWellAndDefaultsForTheRest) {
    struct Case {
        const char* text;
        std::array<int, 4> expected;
    };
    // Traced from the cases: 9, 0 and -1 are refused for scale, while 2 to 5 are taken.
    // Non-numbers, trailing letters, extra values, a missing value and an overflowing number are
    // refused. Spaces around words are allowed, unknown names are skipped, and a flag of 2 is
    // refused. Each refused line leaves the default 0.
    const Case cases[] = {
        {"scale 2\nmaximized 1\nfullscreen 1\nsmooth 1\n", {2, 1, 1, 1}},
        {"smooth 1\r\nscale 3\r\n", {3, 0, 0, 1}},
        {"", {0, 0, 0, 0}},
        {"scale 9\nscale 0\nscale -1\n", {0, 0, 0, 0}},
        {"scale two\nscale 2x\nscale 2 3\nsmooth\n", {0, 0, 0, 0}},
        {"  scale   4  \nwidth 3000\nfullscreen 2\n", {4, 0, 0, 0}},
        {"scale 99999999999999999999\n", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(ParseWindowPrefs(c.text)), c.expected) << c.text;
    const WindowPrefs prefs{5, 1, 0, 1};
    EXPECT_EQ(Fields(ParseWindowPrefs(FormatWindowPrefs(prefs))), Fields(prefs));
}

TEST(WindowPrefsTest, FileBesideTheSettingsIsReadInAnyCaseAndReplacedWhole) {
    TempGameFolder folder;
    // With no file, every field is 0.
    EXPECT_EQ(Fields(ReadWindowPrefs()), (std::array<int, 4>{0, 0, 0, 0}));

    ASSERT_TRUE(WriteWindowPrefs(WindowPrefs{2, 0, 1, 0}));
    // One "name value" line per field in the order scale, maximized, fullscreen, smooth, each
    // ended by \n.
    EXPECT_EQ(ReadFileText("window.txt"), "scale 2\nmaximized 0\nfullscreen 1\nsmooth 0\n");
    EXPECT_EQ(Fields(ReadWindowPrefs()), (std::array<int, 4>{2, 0, 1, 0}));

    // A file made by hand in other letters is the one read and rewritten.
    std::filesystem::remove("window.txt");
    // A name that differs from window.txt only in letter case.
    WriteTextFile("Window.TXT", "scale 3\n");
    EXPECT_EQ(ReadWindowPrefs().scale, 3);
    ASSERT_TRUE(WriteWindowPrefs(WindowPrefs{1, 1, 0, 0}));
    EXPECT_EQ(ReadWindowPrefs().maximized, 1);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files += entry.path().filename() != "Window.TXT" ? 100 : 1;
    EXPECT_EQ(files, 1) << "a temporary file or a second copy was left";
}
