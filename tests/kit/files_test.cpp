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
