#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kit/window_prefs.h"
#include "support/game_folder.h"
#include "support/kit_fixture.h"

using FileTest = KitTest;

namespace {

std::string ReadAll(const char* path) {
    const int file = OpenDataFile(path);
    if (file == 0)
        return "<missing>";
    std::string out;
    for (int c; (c = ReadDataChar(file)) != -1;)
        out += static_cast<char>(c);
    CloseDataFile(file);
    return out;
}

} // namespace

TEST_F(FileTest, GamePathsFindFilesWhateverTheirCase) {
    WriteTextFile("KEMU/Event_Pafu/EV_1.txt", "one");
    WriteTextFile("KEMU/par/par_pafu.csv", "two");
    // Shift-JIS name whose second byte is a backslash (ソ), stored as Shift-JIS and as UTF-8.
    WriteTextFile("KEMU/\x83\x5C.txt", "sjis");
    WriteTextFile("KEMU/\xE3\x82\xBD\xE3\x83\x95.txt", "utf8"); // ソフ
    struct Case {
        const char* path;
        const char* content;
    };
    const Case cases[] = {
        {"KEMU\\event_pafu\\ev_1.txt", "one"},
        {"kemu/EVENT_PAFU/Ev_1.TXT", "one"},
        {"KEMU\\par\\par_pafu.csv", "two"},
        {"KEMU\\\x83\x5C.txt", "sjis"},
        {"KEMU\\\x83\x5C\x83t.txt", "utf8"},
        {"KEMU\\par\\par_nuiru.csv", "<missing>"},
        {"KEMU\\par", "<missing>"},
        {"", "<missing>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.path), c.content) << c.path;
}

TEST_F(FileTest, EmptyFileEndsAtOnce) {
    WriteFile("KEMU/empty.txt", {});
    const int file = OpenDataFile("KEMU\\empty.txt");
    ASSERT_NE(file, 0);
    EXPECT_EQ(ReadDataChar(file), -1);
    EXPECT_EQ(CloseDataFile(file), 0);
    EXPECT_EQ(ReadDataChar(file), -1);
    EXPECT_EQ(OpenDataFile("KEMU\\none.txt"), 0);
}

TEST_F(FileTest, FiveHundredTwelveFilesOpenAtOnce) {
    WriteTextFile("KEMU/a.txt", "a");
    std::vector<int> open;
    for (int i = 0; i < 520; i++)
        open.push_back(OpenDataFile("KEMU\\a.txt"));
    EXPECT_NE(open[511], 0);
    EXPECT_EQ(open[512], 0);
    CloseDataFile(open[0]);
    EXPECT_NE(OpenDataFile("KEMU\\a.txt"), 0);
}

namespace {

// The bytes a data file gives, counted as the readers of scripts and tables take them.
int DataFileLength(const char* path) {
    const int file = OpenDataFile(path);
    int length = 0;
    while (file != 0 && ReadDataChar(file) != -1)
        length++;
    CloseDataFile(file);
    return length;
}

// A file of size bytes that takes no room on disk.
void WriteSparseFile(const std::string& path, off_t size) {
    WriteTextFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

} // namespace

TEST_F(FileTest, EachFileKindIsReadOnlyUpToItsCap) {
    // Each read runs in a fresh process, whose peak size shows what it took: media past their
    // cap fail without being read, text is read up to its cap.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* file;
        off_t size;
        bool (*load)();
        long mostKb;
    };
    const Case cases[] = {
        {"PAMU/bgm/big.mp3", off_t{65} << 20,
         [] { return PlayMusicFile("PAMU\\bgm\\big.mp3", 1) == -1; }, 8 << 10},
        {"PAMU/se/big.wav", off_t{65} << 20, [] { return LoadSound("PAMU\\se\\big.wav", 1) == -1; },
         8 << 10},
        {"PAMU/bg/big.bmp", off_t{65} << 20,
         [] { return LoadImageFile("PAMU\\bg\\big.bmp") == -1; }, 8 << 10},
        {"KEMU/big.txt", off_t{64} << 20,
         [] { return DataFileLength("KEMU\\big.txt") == 16 << 20; }, 24 << 10},
        {WindowPrefsFile, off_t{64} << 20, [] { return ReadWindowPrefs().scale == 0; }, 8 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSparseFile(c.file, c.size);
        EXPECT_EXIT(
            {
                const long before = PeakVirtualKb();
                const bool refused = c.load();
                const long grownKb = PeakVirtualKb() - before;
                std::fprintf(stderr, "peak size grew by %ld kB\n", grownKb);
                // The child made a game folder of its own, which no destructor removes.
                folder_.RemoveNow();
                std::_Exit(refused && grownKb < c.mostKb ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        std::remove(c.file);
    }
}
