// The content checker on small game folders with one fault each, on one folder with every
// fault at once, and its output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "findings.h"
#include "lint.h"
#include "support/game_folder.h"

namespace {

// Index 0 is the only kind whose scenes also get 900 to 924 from ProgramScenes and the only kind
// whose scenes get parameter rows in WriteSoundGame. Each name becomes the folder
// "KEMU/event_<kind>/".
const char* const Kinds[3] = {"pafu", "popuru", "nuiru"};

// Scenes the program starts by number, by the first kind and by all.
std::vector<int> ProgramScenes(int kind) {
    // These sixteen scenes are started for every kind. With the 27 scenes from 940 to 966 added
    // below, kinds 1 and 2 get 43 scenes, and kind 0 gets 61 with its extra eighteen.
    std::vector<int> scenes = {970, 980, 982,  990,  991,  995,  996,  997,
                               998, 999, 1010, 1021, 1022, 1023, 1024, 1025};
    // Inclusive at both ends, so 940, 941, ..., 966 gives 27 scene numbers.
    for (int s = 940; s <= 966; s++)
        scenes.push_back(s);
    // Only kind 0 gets 900 to 902 and 910 to 924. A missing ev_900.txt under event_popuru is
    // therefore not a fault the checker should report.
    if (kind == 0)
        for (int s : {900, 901, 902, 910, 911, 912, 913, 914, 915, 916, 917, 918, 919, 920, 921,
                      922, 923, 924})
            scenes.push_back(s);
    return scenes;
}

// Rows of scene 1 for every command id the program can produce, but one.
std::string SoundEventRows(int without = 0) {
    // The ids are collected first and written out afterwards, so that `without` can drop exactly
    // one of them. Here 105 drops row 1,105 and leaves 161 of the 162 rows.
    std::vector<int> ids;
    // Ids 60 to 67, eight of them.
    for (int id = 60; id <= 67; id++)
        ids.push_back(id);
    // For each g from 1 to 3 there are eight ids: 69+g, 79+g, 89+g, 469+g, and then 569+g to 869+g
    // in steps of 100. For g = 1 that is 70, 80, 90, 470, 570, 670, 770 and 870, so 24 ids in all.
    for (int g = 1; g <= 3; g++) {
        for (int base : {69, 79, 89, 469})
            ids.push_back(base + g);
        for (int part = 5; part <= 8; part++)
            ids.push_back(part * 100 + 69 + g);
    }
    // 1572, 1672, 1772 and 1872, the four-digit ids.
    for (int part = 5; part <= 8; part++)
        ids.push_back(1000 + part * 100 + 72);
    // Ids 101 to 142, 201 to 242 and 301 to 342, 126 in all. None of them collides with the ids
    // above.
    for (int region = 1; region <= 3; region++)
        for (int c = 1; c <= 42; c++)
            ids.push_back(region * 100 + c);
    // Each row counts as 17 values, because every "a~b" range holds two: 1, id, 1~5 (2), four
    // 0~9999 (8), 100, then four zeros. That is why the "too few values" cases expect "4 of 17"
    // for "1,60,1~5,".
    std::string rows;
    for (int id : ids)
        if (id != without)
            rows += "1," + std::to_string(id) + ",1~5,0~9999,0~9999,0~9999,0~9999,100,0,0,0,0,\n";
    return rows;
}

int SoundRowCount() {
    const std::string rows = SoundEventRows();
    return static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
}

// A game whose scripts and tables are sound: every scene the program starts, and scene 1
// answering every command id at every level with parameter rows for all of them. It has no
// pictures, sounds or tunes, so all it reports is below PAMU. The file named skip is left
// out.
void WriteSoundGame(const std::string& skip) {
    // A row for scene 1 that comes before every other row. The loop below adds a second row for
    // scene 1, because scene 1 is pushed for kind 0 as well. The big test's find() edits this
    // first one.
    std::string parameters = "1,0,0,0,0,0,0,\n";
    for (int kind = 0; kind < 3; kind++) {
        const std::string folder = std::string("KEMU/event_") + Kinds[kind] + "/";
        // Scene 1 is appended after the program's scenes, so each kind gets its own ev_1.txt, the
        // scene the event rows point at.
        std::vector<int> scenes = ProgramScenes(kind);
        scenes.push_back(1);
        for (int scene : scenes) {
            const std::string path = folder + "ev_" + std::to_string(scene) + ".txt";
            // `skip` is compared in the slash form this builds, for example
            // "KEMU/event_popuru/ev_970.txt", not in the backslash form that findings use.
            if (path != skip)
                WriteTextFile(path, "@@ee");
            // Only scenes of kind 0 get a parameter row, 62 of them counting scene 1. A kind 0
            // scene outside this list, such as 130, therefore has no parameter row.
            if (kind == 0)
                parameters += std::to_string(scene) + ",0,0,0,0,0,0,\n";
        }
    }
    // Written after the scenes, and after any skip, so that every event row refers to a scene that
    // has a file.
    WriteRuleTables("", parameters, SoundEventRows());
}

// UseGameFileLayer runs before every lint, as in the facts tests, so that files written or removed
// since the last call take part. The findings are returned by value, so each test can filter its
// own copy.
std::vector<Finding> Lint() {
    UseGameFileLayer();
    Findings findings;
    LintGameFolder(findings);
    return findings.list;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

// The slash form is used to write the file, and the backslash form Scene1Name is how findings name
// it. Tests compare findings against the backslash form only.
const std::string Scene1 = "KEMU/event_pafu/ev_1.txt";
const char* const Scene1Name = "KEMU\\event_pafu\\ev_1.txt";
const char* const EventsName = "KEMU\\par\\ev_pafu.csv";
const char* const ParametersName = "KEMU\\par\\par_pafu.csv";
// A row of the event table that adds nothing new.
const std::string SpareRow = "1,60,1~5,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0";
// "Ａ" in Shift-JIS.
const std::string WideA = "\x82\x60";
// A balloon picture 100 pixels wide: its rows hold 80 pixels, five "Ａ" at 16 pixels.
const std::string BalloonPicture = "PAMU/ba/ba_t.png";
// An opaque 100 by 40 picture. After 10 px is taken from each side, a row holds 80 px: five WideA
// at 16 px fit, while six come to 96 px and are reported.
std::string BalloonPictureBytes() {
    const std::vector<unsigned char> png = MakePng(100, 40, [](int, int) { return 0xFFFFFFFFu; });
    return std::string(png.begin(), png.end());
}
const std::string LoadBalloon = "@@ba_load ba_t.png;@@ba_ws\n";

// The sound game ships no pictures, sounds or tunes, so every finding must sit under "PAMU\". The
// check is against the first five characters of the name, and at least one finding is required.
TEST(LintTest, SoundGameReportsOnlyItsMissingMedia) {
    TempGameFolder folder;
    WriteSoundGame("");
    const std::vector<Finding> findings = Lint();
    EXPECT_FALSE(findings.empty());
    // A finding anywhere else means the checker reports a script or table of the sound game that
    // has nothing wrong with it.
    for (const Finding& f : findings)
        EXPECT_EQ(f.file.compare(0, 5, "PAMU\\"), 0)
            << f.file << ":" << f.line << ": " << f.message;
}

TEST(LintTest, WholeCharactersAreNoFault) {
    // The full-width space ends in the byte "@": the text before the command is two
    // characters and one of two bytes, and the sex test's skip stops at the command after it.
    TempGameFolder folder;
    WriteSoundGame("");
    // "AB" is two bytes and the full-width space is two more, so the text before "@@if_male" has
    // an even length of 4. WideA after the test is also a whole character.
    WriteTextFile(Scene1, "@@ba_ws\nAB\x81\x40@@if_male" + WideA + "@@ee");
    for (const Finding& f : Lint())
        EXPECT_NE(f.file, Scene1Name) << f.line << ": " << f.message;
}

// Each case gets a fresh sound game, so the only faults present are the ones the case writes or
// skips. The case is then judged only by the findings at its own file.
TEST(LintTest, EachFaultOnceAtItsFileAndLine) {
    using Files = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Files files;      // written over the sound game
        const char* skip; // a file of the sound game left out
        const char* file; // where the fault is reported, the only report of that file
        // 0 with a message means a finding for the whole file, not for one line. 0 with an empty
        // message means the file must report nothing.
        int line;
        const char* message;
    };
    const std::string events = "KEMU/par/ev_pafu.csv";
    const std::string head = "scene,command,\n-,\n";
    // A faulty row on line 3, before the sound rows.
    auto eventsWith = [&](const std::string& row) {
        // The faulty row comes before the 162 sound rows, which keep every command id covered, so
        // the bad row is the only finding in the table.
        return Files{{events, head + row + "\n" + SoundEventRows()}};
    };
    const Case cases[] = {
        {"unknown keyword",
         {{Scene1, "@@ba_ws\n@@wa 3;\n@@zz 12;@@ee"}},
         "",
         Scene1Name,
         3,
         "unknown keyword \"zz 12\""},
        {"number with a space",
         {{Scene1, "@@ba_ws\n@@wa 5 ;@@ee"}},
         "",
         Scene1Name,
         2,
         "number argument \"5 \" of \"wa\" has bytes that are not digits"},
        {"click wait glued",
         {{Scene1, "@@ba_we\n@@nlpl@@ee"}},
         "",
         Scene1Name,
         2,
         "\"pl\" is glued"},
        {"click wait typed as text",
         {{Scene1, "@@ba_ws\n@@ba_nlpl@@ee"}},
         "",
         Scene1Name,
         2,
         "\"pl\" is glued to the command before it without \"@@\""},
        {"odd text before a command",
         {{Scene1, "@@ba_ws\nABC@@ee"}},
         "",
         Scene1Name,
         2,
         "odd number of bytes"},
        {"balloon row too long",
         {{Scene1, "@@ba_ws\n" + Repeat(WideA, 26) + "@@ee"}},
         "",
         Scene1Name,
         2,
         "overflows the balloon"},
        {"sixth description row",
         {{Scene1, "@@ba_we\n" + Repeat(WideA + "@@nl\n", 6) + "@@ee"}},
         "",
         Scene1Name,
         7,
         "overflows the description box"},
        {"rows overflow on one branch",
         {{Scene1, "@@ba_ws@@rand 50;@@true_s\n" + Repeat(WideA + "@@ba_nl", 6) +
                       "@@true_e@@false_s@@false_e@@ee"}},
         "",
         Scene1Name,
         2,
         "overflows the balloon"},
        {"balloon row as wide as its balloon",
         {{BalloonPicture, BalloonPictureBytes()},
          {Scene1, LoadBalloon + Repeat(WideA, 5) + "@@ee"}},
         "",
         Scene1Name,
         0,
         ""},
        {"balloon row wider than its balloon",
         {{BalloonPicture, BalloonPictureBytes()},
          {Scene1, LoadBalloon + Repeat(WideA, 3) + "\n" + Repeat(WideA, 3) + "@@ee"}},
         "",
         Scene1Name,
         3,
         "balloon row 1 is 96 px wide; the balloon \"ba_t.png\" holds 80 px (its 100 less 10 "
         "each side): shorten the row or break it with \"@@ba_nl\""},
        {"balloon row in a larger font",
         {{BalloonPicture, BalloonPictureBytes()},
          {Scene1, LoadBalloon + WideA + "@@ba_nl\n@@fsize 2;" + Repeat(WideA, 3) + "@@ee"}},
         "",
         Scene1Name,
         3,
         "balloon row 2 is 84 px wide"},
        {"balloon row measured at its widest branch",
         {{BalloonPicture, BalloonPictureBytes()},
          {Scene1, LoadBalloon + Repeat(WideA, 6) + "@@rand 50;@@true_s\n" + Repeat(WideA, 2) +
                       "@@true_e@@false_s@@false_e@@ee"}},
         "",
         Scene1Name,
         2,
         "balloon row 1 is 128 px wide"},
        {"balloon row before the scene loads a balloon",
         {{Scene1, "@@ba_ws\n" + Repeat(WideA, 25) + "@@ee"}},
         "",
         Scene1Name,
         0,
         ""},
        {"description row as wide as the box",
         {{Scene1, "@@ba_we\n" + Repeat(WideA, 23) + "@@ee"}},
         "",
         Scene1Name,
         0,
         ""},
        {"description row wider than the box",
         {{Scene1, "@@ba_we\n" + WideA + "@@nl\n" + Repeat(WideA, 24) + "@@ee"}},
         "",
         Scene1Name,
         3,
         "description box row 2 is 384 px wide; the box holds 370 px (x 175 to the click "
         "marker at x 545): shorten the row or break it with \"@@nl\""},
        {"skip marker never comes",
         {{Scene1, "@@rand 50;\n@@true_sAA@@ee"}},
         "",
         Scene1Name,
         2,
         "skips to \"@@true_e\", which never comes"},
        {"loops sixteen deep",
         {{Scene1, Repeat("@@loop_s\n", 16) + Repeat("@@loop_e 1;", 16) + "@@ee"}},
         "",
         Scene1Name,
         16,
         "deeper than 15"},
        {"loop end without start",
         {{Scene1, "@@ba_ws\n@@loop_e 2;@@ee"}},
         "",
         Scene1Name,
         2,
         "without an open"},
        {"loop never closed",
         {{Scene1, "@@ba_ws\n@@loop_sAA@@ee"}},
         "",
         Scene1Name,
         2,
         "never closed"},
        {"layer 22", {{Scene1, "@@ch_px_22 5;\n@@ee"}}, "", Scene1Name, 1, "layer \"22\""},
        {"question too long",
         {{Scene1, "@@question " + Repeat(WideA, 16) + ";YES;NO;@@ee"}},
         "",
         Scene1Name,
         1,
         "longer than 30 bytes"},
        {"argument without its semicolon",
         {{Scene1, "@@ba_ws\n@@wa 30\n@@ee"}},
         "",
         Scene1Name,
         2,
         "has no \";\" before the next command"},
        {"sound effect 35", {{Scene1, "@@se_b 35;@@ee"}}, "", Scene1Name, 1, "outside 0 to 29"},
        {"text not Shift-JIS",
         {{Scene1, "@@ba_ws\n\x82\x20\x82\x20@@ee"}},
         "",
         Scene1Name,
         2,
         "not valid Shift-JIS"},
        {"picture nowhere",
         {{Scene1, "@@ba_ws\n@@ch_load_10 none.png;@@ee"}},
         "",
         Scene1Name,
         2,
         "in neither"},
        {"picture for one view left up",
         {{"PAMU/ch/room.png", "x"},
          {"KEMU/event_pafu/ev_970.txt", "@@ba_ws\n@@ch_load_10 room.png;@@ee"}},
         "",
         "KEMU\\event_pafu\\ev_970.txt",
         2,
         "is only in \"PAMU\\ch\\\""},
        {"picture for one view put away",
         {{"PAMU/ch/room.png", "x"},
          {"KEMU/event_pafu/ev_970.txt", "@@ch_load_10 room.png;\n@@ch_load_10 ;@@ee"}},
         "",
         "KEMU\\event_pafu\\ev_970.txt",
         0,
         ""},
        {"picture of the room view loaded in the command view",
         {{"PAMU/ch/room.png", "x"},
          {Scene1, "@@ba_ws\n@@ch_load_10 room.png;\n@@ch_load_10 ;@@ee"}},
         "",
         Scene1Name,
         2,
         "is loaded in the command view, which reads \"PAMU\\ch\\convert\\\", but it is only in"},
        {"chained scene missing",
         {{Scene1, "@@ba_ws\n@@ec 77;"}},
         "",
         Scene1Name,
         2,
         "chained scene 77 does not exist"},
        {"program scene missing",
         {},
         "KEMU/event_popuru/ev_970.txt",
         "KEMU\\event_popuru\\ev_970.txt",
         0,
         "the program starts scene 970"},
        {"command-view scene without parameter row",
         {{Scene1, "@@ec 2;"}, {"KEMU/event_pafu/ev_2.txt", "@@ba_ws\n@@ee"}},
         "",
         "KEMU\\event_pafu\\ev_2.txt",
         2,
         "has no row for it"},
        {"command id without a row",
         {{events, head + SoundEventRows(105)}},
         "",
         EventsName,
         0,
         "command id 105 has no row at level 1"},
        {"command id without a row at level 3",
         {{events, head +
                       "1,105,1~2,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,\n1,105,4~5,0~9999,"
                       "0~9999,0~9999,0~9999,1,0,0,0,0,\n" +
                       SoundEventRows(105)}},
         "",
         EventsName,
         0,
         "command id 105 has no row that passes at level 3"},
        {"event row without scene", eventsWith("5,60,1~5,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,"),
         "", EventsName, 3, "scene 5 does not exist"},
        {"row never chosen",
         {{events, head + "1,60,1~2,0~9999,0~9999,0~9999,0~9999,70,0,0,0,0,\n" +
                       "1,60,1~3,0~9999,0~9999,0~9999,0~9999,30,0,0,0,0,\n" +
                       "1,60,2~2,0~9999,0~9999,0~9999,0~9999,5,0,0,0,0,\n" + SoundEventRows()}},
         "",
         EventsName,
         5,
         "never chosen: the rows of command id 60 above it (lines 3, 4)"},
        {"misspelt keyword",
         {{Scene1, "@@ba_ws\n@@ba_flg@@ee"}},
         "",
         Scene1Name,
         2,
         "unknown keyword \"ba_flg\" (typed as text); did you mean \"ba_flag\"?"},
        {"layer of one digit",
         {{Scene1, "@@ba_ws\n@@ch_px_2 5;@@ee"}},
         "",
         Scene1Name,
         2,
         "layer \"2 \" of \"ch_px_\" has one digit: a layer takes two, write \"02\""},
        {"question with two texts",
         {{Scene1, "@@ba_ws\n@@question DO;YES;@@ee"}},
         "",
         Scene1Name,
         2,
         "\"question\" has 2 of its 3 texts: write the question and its two answers"},
        {"scene in UTF-8",
         {{Scene1, "@@ba_ws\n\xE3\x81\x82\xE3\x81\x84@@ee"}},
         "",
         Scene1Name,
         2,
         "the file is UTF-8; the game reads Shift-JIS (CP932)"},
        {"table with a byte-order mark",
         {{events, "\xEF\xBB\xBF" + head + SoundEventRows()}},
         "",
         EventsName,
         1,
         "UTF-8 with a byte-order mark; the game reads Shift-JIS"},
        {"table in UTF-8", eventsWith(SpareRow + ",\xE3\x81\x82"), "", EventsName, 3,
         "the file is UTF-8"},
        {"tab-separated table",
         {{events, head + SoundEventRows() + "1\t60\t1~5\n" + SoundEventRows()}},
         "",
         EventsName,
         SoundRowCount() + 3,
         "values are separated by tabs, which the game reads as digits: separate them with \",\""},
        {"range with a minus", eventsWith("1,60,1-5,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,"), "",
         EventsName, 3, "a range is written \"1-5\": the game reads \"-\" as a minus sign"},
        {"short row with a comment",
         {{events, head + SoundEventRows() + "1,60,6~7,comment\n"}},
         "",
         EventsName,
         SoundRowCount() + 3,
         "4 of 17 values, then the text \"comment\", which the game reads as digits of the next "
         "value: a comment may only follow a full row"},
        {"last value without separator", eventsWith(SpareRow), "", EventsName, 3,
         "the last value has no"},
        {"too few values", eventsWith("1,60,1~5,"), "", EventsName, 3, "4 of 17 values"},
        {"number out of range",
         eventsWith("1,60,1~99999999999,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,"), "", EventsName, 3,
         "out of range"},
        {"table comment not Shift-JIS",
         {{"KEMU/par/par_pafu.csv", "h\nh\n1,0,0,0,0,0,0,\x82\x20\n"}},
         "",
         ParametersName,
         3,
         "not valid Shift-JIS"},
    };
    // A new TempGameFolder for each case, so files planted by one case never reach the next.
    for (const Case& c : cases) {
        TempGameFolder folder;
        // The sound game is written first and the case files after it, so a case file overwrites
        // the sound version at the same path.
        WriteSoundGame(c.skip);
        for (const auto& [path, text] : c.files)
            WriteTextFile(path, text);
        // Findings in other files are ignored, so a case only needs its own file to be exact.
        std::vector<Finding> inFile;
        for (const Finding& f : Lint())
            if (f.file == c.file)
                inFile.push_back(f);
        // A case without a line expects the file to report nothing.
        if (c.line == 0 && c.message[0] == 0) {
            EXPECT_TRUE(inFile.empty()) << c.name;
            continue;
        }
        std::string all;
        for (const Finding& f : inFile)
            all += "\n" + std::to_string(f.line) + ": " + f.message;
        // ASSERT stops the test here when there is not exactly one finding, so inFile[0] below is
        // never read on an empty list.
        ASSERT_EQ(inFile.size(), 1u) << c.name << all;
        EXPECT_EQ(inFile[0].line, c.line) << c.name;
        // A substring match, so a case names only the telling part of a longer message.
        EXPECT_NE(inFile[0].message.find(c.message), std::string::npos)
            << c.name << ": " << inFile[0].message;
    }
}

TEST(LintTest, TableRowsAreReportedAtTheirOwnLines) {
    // Bad rows on lines 3, 5 and 7, each with a comment after its last value, among sound
    // rows: every one is reported at its own line, not at the line before it.
    TempGameFolder folder;
    WriteSoundGame("");
    // Scene 5 has no file in the sound game. The comment after the full row is allowed, so the
    // missing scene is the only fault in this row.
    const std::string noScene = "5,60,1~5,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,comment\n";
    // The lowest level 4 lies above the highest level 2.
    const std::string upsideDown = "1,60,4~2,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,\n";
    const std::string good = "1,61,1~5,0~9999,0~9999,0~9999,0~9999,1,0,0,0,0,\n";
    // In order the lines are: headers on 1 and 2, noScene on 3, good on 4, upsideDown on 5, good
    // on 6 and noScene on 7, followed by the sound rows.
    WriteTextFile("KEMU/par/ev_pafu.csv", "scene,command,\n-,\n" + noScene + good + upsideDown +
                                              good + noScene + SoundEventRows());
    std::vector<std::pair<int, std::string>> found;
    // Only the first 16 characters of each message are kept, enough to tell the two kinds of fault
    // apart.
    for (const Finding& f : Lint())
        if (f.file == EventsName)
            found.push_back({f.line, f.message.substr(0, 16)});
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "scene 5 does not"}, {5, "the lowest level"}, {7, "scene 5 does not"}};
    EXPECT_EQ(found, expected);
}

TEST(LintTest, MediaTheGameCannotDecodeAreReportedAtTheirFiles) {
    // The bytes are made from the index alone, so they are the same on every run. They are meant
    // to be decoded as none of the media formats.
    std::vector<unsigned char> noise(3000);
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    // A BMP whose header claims 9000 by 9000.
    std::vector<unsigned char> oversized = MakeBmp(1, 1, [](int, int) { return 0xFF000000u; });
    // A BMP header keeps the width as little-endian at byte 18 and the height at byte 22. 9000 is
    // 35 × 256 + 40, so 40 goes in the low byte and 35 in the next one. The higher bytes stay 0,
    // as they were for a 1 by 1 picture.
    oversized[19] = 9000 >> 8, oversized[18] = 9000 & 255;
    oversized[23] = 9000 >> 8, oversized[22] = 9000 & 255;
    // A WAV with its format and an empty data chunk.
    std::vector<unsigned char> emptyWav = MakeWav(100);
    // The 44-byte canonical header is kept, and its last four bytes, the data chunk's length, are
    // zeroed. The format is still readable, but there is no sound data behind it.
    emptyWav.resize(44);
    emptyWav[40] = emptyWav[41] = emptyWav[42] = emptyWav[43] = 0;
    struct Case {
        const char* path;
        std::vector<unsigned char> bytes;
        const char* message; // empty: the file is sound and nothing is reported at it
    };
    // bg03.jpg holds a BMP and is expected to pass, so content that decodes is accepted whatever
    // the extension. se_2.wav is empty, so it has no header at all.
    const Case cases[] = {
        {"PAMU/bg/bg01.jpg", noise, "the picture cannot be decoded"},
        {"PAMU/bg/bg02.jpg", oversized, "the picture cannot be decoded"},
        {"PAMU/bg/bg03.jpg", MakeBmp(640, 480, [](int, int) { return 0xFF000000u; }), ""},
        {"PAMU/bgm/bgm_3.mp3", noise, "the tune cannot be decoded"},
        {"PAMU/bgm/bgm_4.mp3", MakeMp3(2000), ""},
        {"PAMU/se/se_0.wav", noise, "the sound cannot be decoded"},
        {"PAMU/se/se_1.wav", emptyWav, "the sound holds no sound"},
        {"PAMU/se/se_2.wav", {}, "the sound cannot be decoded"},
        {"PAMU/se/se_3.wav", MakeWav(100), ""},
        {"PAMU/co/50_30.png", MakePng(40, 30, [](int, int) { return 0xFF000000u; }),
         "the picture is 40 x 30 pixels; its place on screen needs 50 x 30"},
        {"PAMU/co/de_all.bmp", MakeBmp(620, 470, [](int, int) { return 0xFF000000u; }), ""},
    };
    // All cases share one folder, so each file has to report alone, and only its own finding.
    TempGameFolder folder;
    WriteSoundGame("");
    // Scene 1 refers to bgm_4.mp3 and the three backgrounds, so they take part as used media. The
    // sound effects are not named by any scene.
    std::string scene = "@@bgm_ch bgm_4.mp3;";
    for (const char* name : {"bg01.jpg", "bg02.jpg", "bg03.jpg"})
        scene += std::string("@@bg_load ") + name + ";";
    WriteTextFile(Scene1, scene + "@@ee");
    for (const Case& c : cases)
        WriteFile(c.path, c.bytes);
    const std::vector<Finding> findings = Lint();
    for (const Case& c : cases) {
        std::string name = c.path;
        // Findings name files with backslashes, as the game does.
        std::replace(name.begin(), name.end(), '/', '\\');
        std::vector<Finding> atFile;
        for (const Finding& f : findings)
            if (f.file == name)
                atFile.push_back(f);
        // The streamed atFile[0] is only evaluated when the expectation fails, that is, when
        // atFile is not empty.
        if (c.message[0] == 0) {
            EXPECT_TRUE(atFile.empty()) << name << ": " << atFile[0].message;
            continue;
        }
        ASSERT_EQ(atFile.size(), 1u) << name;
        EXPECT_EQ(atFile[0].line, 0) << name;
        EXPECT_NE(atFile[0].message.find(c.message), std::string::npos)
            << name << ": " << atFile[0].message;
    }
}

// KEMU.PKX sits beside the folder it hides. GAME.PKX has a name the game never opens.
TEST(LintTest, ArchivesTheGameNeverReadsOrThatHideAFolder) {
    TempGameFolder folder;
    WriteSoundGame("");
    WriteTextFile("KEMU.PKX", "x");
    WriteTextFile("GAME.PKX", "x");
    std::vector<std::string> found;
    for (const Finding& f : Lint())
        if (f.file.find(".PKX") != std::string::npos)
            found.push_back(f.file + ": " + f.message.substr(0, 40));
    const std::vector<std::string> expected = {
        "GAME.PKX: the game never reads this archive: it re",
        "KEMU.PKX: the archive hides the folder KEMU: the g"};
    // Sorted, so the test does not rely on the order in which the checker reports.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

// The sample game's PAMU, each file linked and each folder made, so that a test may replace
// single files without touching the sample; false when the sample game is not built.
bool MirrorSamplePictures() {
    namespace fs = std::filesystem;
    // FUNYAMO_GAME_DIR is a compile-time macro. The mirror is built under "PAMU" relative to the
    // current directory.
    const fs::path from = fs::path(FUNYAMO_GAME_DIR) / "PAMU";
    std::error_code error;
    // The error_code overloads return false instead of throwing when the sample is missing.
    if (!fs::is_directory(from, error))
        return false;
    // Iteration stops at the first error, and that error is then returned as false.
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end;
         it.increment(error)) {
        // The path below the sample's PAMU, rebuilt under the local PAMU.
        const fs::path to = "PAMU" / fs::relative(it->path(), from);
        // The recursive iterator visits a directory before its contents, so its folder exists
        // before any link inside it is made.
        if (it->is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(it->path(), to);
    }
    // True only when the whole tree was walked without an iteration error.
    return !error;
}

// Writes a file over what is at path, a link to the sample's file included, never through it.
void Plant(const std::string& path, const std::string& bytes) {
    // Removing a symlink removes the link, not its target. Writing only after that keeps the
    // sample's own file untouched.
    std::filesystem::remove(path);
    WriteTextFile(path, bytes);
}

TEST(LintTest, OneFolderWithEveryMistakeReportsEachOnceWithItsFix) {
    TempGameFolder folder;
    // The sound game gives KEMU. The mirror below supplies the sample's pictures, sounds and
    // tunes, which the sound game lacks.
    WriteSoundGame("");
    // Without the sample, PAMU is empty and the clean start below would not hold, so the test is
    // skipped.
    if (!MirrorSamplePictures())
        GTEST_SKIP() << "the sample game is not built";
    // A clean start, so every finding after the plants comes from one of the mistakes listed below
    // and is counted against that list.
    ASSERT_TRUE(Lint().empty()) << "the fixture before its mistakes is sound";

    const std::string head = "scene,command,\n-,\n";
    const std::string any = ",0~9999,0~9999,0~9999,0~9999,";
    std::vector<unsigned char> noise(3000);
    // The same index-based bytes as in the media test, used for an undecodable sound and picture.
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    const std::string noiseBytes(noise.begin(), noise.end());
    // 40 by 30, narrower than the 50 by 30 that "co/50_30.png" is expected to need.
    const std::vector<unsigned char> narrow = MakePng(40, 30, [](int, int) { return 0xFF000000u; });
    struct Mistake {
        const char* file; // where it is reported, as the game names it
        int line;
        const char* message; // what the message says, with its fix where it has one
    };
    const Mistake mistakes[] = {
        // Scenes.
        {"KEMU\\event_pafu\\ev_101.txt", 2,
         "unknown keyword \"ba_flg\" (typed as text); did you mean \"ba_flag\"?"},
        {"KEMU\\event_pafu\\ev_102.txt", 2,
         "argument of \"wa\" has no \";\" before the next command"},
        {"KEMU\\event_pafu\\ev_103.txt", 2,
         "number argument \"5 \" of \"wa\" has bytes that are not digits"},
        {"KEMU\\event_pafu\\ev_104.txt", 1, "longer than 30 bytes"},
        {"KEMU\\event_pafu\\ev_105.txt", 1, "layer \"22\" of \"ch_px_\" is outside 00 to 21"},
        {"KEMU\\event_pafu\\ev_106.txt", 2,
         "\"pl\" is glued to the command before it, which runs again"},
        {"KEMU\\event_pafu\\ev_107.txt", 2,
         "\"pl\" is glued to the command before it without \"@@\""},
        {"KEMU\\event_pafu\\ev_108.txt", 2, "odd number of bytes"},
        {"KEMU\\event_pafu\\ev_109.txt", 2, "text is not valid Shift-JIS"},
        {"KEMU\\event_pafu\\ev_110.txt", 2,
         "text overflows the balloon (5 rows of 25 two-byte characters)"},
        {"KEMU\\event_pafu\\ev_111.txt", 2, "skips to \"@@true_e\", which never comes"},
        {"KEMU\\event_pafu\\ev_112.txt", 16, "loops nested deeper than 15"},
        {"KEMU\\event_pafu\\ev_113.txt", 2, "\"loop_e\" without an open \"loop_s\""},
        {"KEMU\\event_pafu\\ev_114.txt", 2, "\"loop_s\" is never closed by \"loop_e\""},
        {"KEMU\\event_pafu\\ev_115.txt", 0, "has neither \"ee\" nor \"ec\": the scene never ends"},
        {"KEMU\\event_pafu\\ev_116.txt", 1, "sound effect 35 is outside 0 to 29"},
        {"KEMU\\event_pafu\\ev_117.txt", 2, "has one digit: a layer takes two, write \"02\""},
        {"KEMU\\event_pafu\\ev_118.txt", 2,
         "\"question\" has 2 of its 3 texts: write the question and its two answers"},
        {"KEMU\\event_pafu\\ev_119.txt", 2, "the file is UTF-8; the game reads Shift-JIS (CP932)"},
        {"KEMU\\event_pafu\\ev_120.txt", 2,
         "balloon row 1 is 304 px wide; the balloon \"ba_normal.png\" holds 300 px (its 320 less "
         "10 each side): shorten the row or break it with \"@@ba_nl\""},
        {"KEMU\\event_pafu\\ev_121.txt", 2,
         "description box row 1 is 384 px wide; the box holds 370 px (x 175 to the click marker "
         "at x 545): shorten the row or break it with \"@@nl\""},
        {"KEMU\\event_pafu\\ev_122.txt", 2, "chained scene 77 does not exist"},
        {"KEMU\\event_pafu\\ev_123.txt", 2, "picture \"none.png\" is in neither"},
        {"KEMU\\event_pafu\\ev_124.txt", 1, "fade speed 0 is below 1"},
        {"KEMU\\event_pafu\\ev_125.txt", 1, "guest 5 is none of 0 to 3"},
        {"KEMU\\event_pafu\\ev_126.txt", 0, "holds no script"},
        {"KEMU\\event_pafu\\ev_127.txt", 0, "bytes or more without comments and line breaks"},
        // Across scenes and tables.
        {"KEMU\\event_pafu\\ev_980.txt", 0, "the program starts scene 980"},
        {"KEMU\\event_pafu\\ev_130.txt", 1, "has no row for it"},
        {"KEMU\\event_pafu\\ev_970.txt", 2,
         "is only in \"PAMU\\ch\\\": it can be up when the view changes"},
        {Scene1Name, 2,
         "is loaded in the command view, which reads \"PAMU\\ch\\convert\\\", but it is only in"},
        // Tables: several bad rows of one file, each at its own line.
        {EventsName, 3, "scene 5 does not exist"},
        {EventsName, 4, "the lowest level lies above the highest"},
        {EventsName, 7,
         "never chosen: the rows of command id 60 above it (lines 5, 6) pass wherever it does and "
         "their chances add up to 100 of the 100 drawn; move it above them or lower their "
         "chances"},
        {EventsName, 8, "out of range"},
        {EventsName, 0, "command id 105 has no row at level 1"},
        {EventsName, 9 + SoundRowCount() - 1,
         "4 of 17 values, then the text \"comment\", which the game reads as digits of the next "
         "value: a comment may only follow a full row"},
        {ParametersName, 3, "not valid Shift-JIS"},
        // Tables spoiled as a whole, each once.
        {"KEMU\\par\\ev_popuru.csv", 1, "UTF-8 with a byte-order mark; the game reads Shift-JIS"},
        {"KEMU\\par\\par_popuru.csv", 3,
         "values are separated by tabs, which the game reads as digits: separate them with \",\""},
        {"KEMU\\par\\ev_nuiru.csv", 3,
         "a range is written \"1-5\": the game reads \"-\" as a minus sign and the two numbers "
         "as one value; write \"1~5\" (or \"1,5\")"},
        {"KEMU\\par\\par_nuiru.csv", 3, "the file is UTF-8"},
        // Media and archives.
        {"PAMU\\co\\50_30.png", 0,
         "the picture is 40 x 30 pixels; its place on screen needs 50 x 30"},
        {"PAMU\\se\\se_0.wav", 0, "the sound cannot be decoded"},
        {"PAMU\\bg\\bg01.jpg", 0, "the picture cannot be decoded"},
        {"PAMU\\se\\se_5.wav", 0, "sound effect \"PAMU\\se\\se_5.wav\" does not exist"},
        {"GAME.PKX", 0, "the game never reads this archive: it reads PAMU.PKX and KEMU.PKX"},
        {"KEMU.PKX", 0,
         "the archive hides the folder KEMU: the game reads every file below it "
         "from the archive, so edits to the loose files are not seen; remove the "
         "archive or pack the folder again"},
    };

    // The scenes are named by number from 101 upwards, one file per mistake. Their slash form here
    // matches the backslash names in `mistakes`.
    const std::string scenes = "KEMU/event_pafu/ev_";
    const std::vector<std::pair<std::string, std::string>> files = {
        {scenes + "101.txt", "@@ba_ws\n@@ba_flg@@ee"},
        {scenes + "102.txt", "@@ba_ws\n@@wa 30\n@@ee"},
        {scenes + "103.txt", "@@ba_ws\n@@wa 5 ;@@ee"},
        {scenes + "104.txt", "@@question " + Repeat(WideA, 16) + ";YES;NO;@@ee"},
        {scenes + "105.txt", "@@ch_px_22 5;\n@@ee"},
        {scenes + "106.txt", "@@ba_we\n@@nlpl@@ee"},
        {scenes + "107.txt", "@@ba_ws\n@@ba_nlpl@@ee"},
        {scenes + "108.txt", "@@ba_ws\nABC@@ee"},
        {scenes + "109.txt", "@@ba_ws\n\x82\x20\x82\x20@@ee"},
        {scenes + "110.txt", "@@ba_ws\n" + Repeat(WideA, 26) + "@@ee"},
        {scenes + "111.txt", "@@rand 50;\n@@true_sAA@@ee"},
        {scenes + "112.txt", Repeat("@@loop_s\n", 16) + Repeat("@@loop_e 1;", 16) + "@@ee"},
        {scenes + "113.txt", "@@ba_ws\n@@loop_e 2;@@ee"},
        {scenes + "114.txt", "@@ba_ws\n@@loop_sAA@@ee"},
        {scenes + "115.txt", "@@wa 1;"},
        {scenes + "116.txt", "@@se_b 35;@@ee"},
        {scenes + "117.txt", "@@ba_ws\n@@ch_px_2 5;@@ee"},
        {scenes + "118.txt", "@@ba_ws\n@@question DO;YES;@@ee"},
        {scenes + "119.txt", "@@ba_ws\n\xE3\x81\x82\xE3\x81\x84@@ee"},
        {scenes + "120.txt", "@@ba_load ba_normal.png;@@ba_ws\n" + Repeat(WideA, 19) + "@@ee"},
        {scenes + "121.txt", "@@ba_we\n" + Repeat(WideA, 24) + "@@ee"},
        {scenes + "122.txt", "@@ba_ws\n@@ec 77;"},
        {scenes + "123.txt", "@@ba_ws\n@@ch_load_10 none.png;@@ee"},
        {scenes + "124.txt", "@@fade_speed 0;@@ee"},
        {scenes + "125.txt", "@@ge_come 5;@@ee"},
        {scenes + "126.txt", ""},
        {scenes + "127.txt", Repeat("@@wa 1;", 3000) + "@@ee"},
        {scenes + "130.txt", "@@ee"},
        {scenes + "970.txt", "@@ba_ws\n@@ch_load_10 room.png;@@ee"},
        {Scene1, "@@ba_ws\n@@ch_load_10 room.png;\n@@ch_load_10 ;@@ec 130;"},
        {"PAMU/ch/room.png", BalloonPictureBytes()},
        {"KEMU/par/ev_pafu.csv", head + "5,61,1~5" + any + "1,0,0,0,0,\n" + "1,61,4~2" + any +
                                     "1,0,0,0,0,\n" + "1,60,1~2" + any + "70,0,0,0,0,\n" +
                                     "1,60,1~3" + any + "30,0,0,0,0,\n" + "1,60,2~2" + any +
                                     "5,0,0,0,0,\n" + "1,63,1~99999999999" + any + "1,0,0,0,0,\n" +
                                     SoundEventRows(105) + "1,60,6~7,comment\n"},
        {"KEMU/par/ev_popuru.csv", "\xEF\xBB\xBF" + head + SoundEventRows()},
        {"KEMU/par/ev_nuiru.csv", head + "1,60,1-5" + any + "1,0,0,0,0,\n" + SoundEventRows()},
        {"KEMU/par/par_popuru.csv", "h\nh\n1\t0\t0\t0\t0\t0\t0\t\n"},
        {"KEMU/par/par_nuiru.csv", "h\nh\n1,0,0,0,0,0,0,\xE3\x81\x82\n"},
        {"PAMU/co/50_30.png", std::string(narrow.begin(), narrow.end())},
        {"PAMU/se/se_0.wav", noiseBytes},
        {"PAMU/bg/bg01.jpg", noiseBytes},
        {"GAME.PKX", "x"},
    };
    // Plant removes whatever is at each path first, so files that replace mirrored pictures such
    // as bg01.jpg or se_0.wav do not write into the sample.
    for (const auto& [path, bytes] : files)
        Plant(path, bytes);
    // The parameter table of the winged creature: a comment that is no Shift-JIS on the row of
    // scene 1, and no row for scene 130.
    std::string parameters = ReadFileText("KEMU/par/par_pafu.csv");
    // "1,0,0,0,0,0,0,\n" is 15 characters. find() takes the first such row, the one for scene 1
    // that WriteSoundGame writes before all the others. The bad bytes are put just before its
    // newline, after the full row.
    parameters.replace(parameters.find("1,0,0,0,0,0,0,\n"), 15, "1,0,0,0,0,0,0,\x82\x20\n");
    Plant("KEMU/par/par_pafu.csv", parameters);
    // Scene 980 is one the program starts, so its absence is reported at the missing file itself.
    std::filesystem::remove("KEMU/event_pafu/ev_980.txt");
    // Removes only the mirrored link, and only se_5.wav, which must then be reported as a sound
    // effect that does not exist.
    std::filesystem::remove("PAMU/se/se_5.wav");
    // The scenes and tables packed beside their folder: the game reads the archive.
    ASSERT_EQ(
        std::system((std::string(FUNYAMO_PACK) + " pack KEMU -o KEMU.PKX >/dev/null").c_str()), 0);

    // Packing KEMU comes last, so the archive holds every planted scene and table.
    const std::vector<Finding> findings = Lint();
    std::string all;
    for (const Finding& f : findings)
        all += "\n" + f.file + ":" + std::to_string(f.line) + ": " + f.message;
    // Each mistake must match exactly one finding by file, line and message text. A duplicate
    // report would also fail here.
    for (const Mistake& m : mistakes) {
        int reports = 0;
        for (const Finding& f : findings)
            reports += f.file == m.file && f.line == m.line &&
                       f.message.find(m.message) != std::string::npos;
        EXPECT_EQ(reports, 1) << m.file << ":" << m.line << ": " << m.message;
    }
    // Together with the loop, this leaves room for no finding outside the list. `all` shows every
    // finding when the count differs.
    EXPECT_EQ(findings.size(), sizeof mistakes / sizeof mistakes[0]) << all;
}

// Report is called twice with the same file, line and message, and the output holds that finding
// once.
TEST(LintTest, TextAndJsonOutput) {
    Findings findings;
    Report(findings, "KEMU\\par\\ev_pafu.csv", 3, "a \"quoted\" word");
    Report(findings, "KEMU\\par\\ev_pafu.csv", 3, "a \"quoted\" word");
    Report(findings, "PAMU\\se\\se_1.wav", 0, "missing");
    EXPECT_EQ(FindingsText(findings),
              "KEMU\\par\\ev_pafu.csv:3: a \"quoted\" word\nPAMU\\se\\se_1.wav: missing\n");
    // JSON keeps "line": 0 and doubles each backslash, and it escapes each quote of the message.
    EXPECT_EQ(FindingsJson(findings),
              "[\n {\"file\": \"KEMU\\\\par\\\\ev_pafu.csv\", \"line\": 3, \"message\": "
              "\"a \\\"quoted\\\" word\"},\n {\"file\": \"PAMU\\\\se\\\\se_1.wav\", \"line\": 0, "
              "\"message\": \"missing\"}\n]\n");
}

} // namespace
