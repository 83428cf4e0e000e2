// The replay runner as content authors and tests use it: a program run on a fixture
// game folder, checked through its trace, state dump and screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/main_loop.h"
#include "kit/headless.h"
#include "support/game_folder.h"

namespace {

// Each test gets a fresh folder with the rule tables, the music, one sound effect and a 640x480
// picture. That picture's pixels vary with x and y, so screenshots that differ anywhere compare
// unequal.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("game/save/.keep", {});
        WriteRuleTables("game/");
        WriteFile("game/PAMU/bgm/bgm_3.mp3", MakeMp3(5000));
        WriteFile("game/PAMU/se/se_5.wav", MakeWav(100));
        WriteFile("game/PAMU/others/black_back.png",
                  MakePng(640, 480, [](int x, int y) { return 0xFF000000u | (x ^ y); }));
    }
    TempGameFolder folder;
};

} // namespace

// Two runs with the same seed and input must produce byte-identical traces, state dumps and
// screenshots.
TEST_F(ReplayTest, SameOptionsGiveIdenticalRuns) {
    WriteTextFile("in.txt", "# F1 shows the counter\n"
                            "3 key-down 59\n5 key-up 59\n"
                            "8 click 100 120\n20 rclick 5 6\n30 focus off\n31 focus on\n");
    for (const char* run : {"a", "b"}) {
        const std::string r = run;
        ASSERT_EQ(RunReplay("--dir game --frames 40 --input in.txt --seed 9 --trace " + r +
                            ".jsonl --state " + r + ".json --shot 10:" + r +
                            "10.png --shot 39:" + r + "39.png"),
                  0)
            << ReadFileText("replay.err");
    }
    for (const char* file : {".jsonl", ".json", "10.png", "39.png"}) {
        const std::string a = ReadFileText(std::string("a") + file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, ReadFileText(std::string("b") + file)) << file;
    }
    const std::string state = ReadFileText("a.json");
    EXPECT_NE(state.find("\"fpsShown\":1"), std::string::npos);
    // The right click at (5, 6) is the last pointer event, so the dump ends with the pointer
    // there.
    EXPECT_NE(state.find("\"mouseX\":5,\"mouseY\":6"), std::string::npos);
    // The program exits on the frame given by --frames, with code 0.
    EXPECT_NE(ReadFileText("a.jsonl").find("{\"frame\":40,\"event\":\"exit\",\"code\":0}"),
              std::string::npos);
}

TEST_F(ReplayTest, MalformedInputNamesItsLine) {
    WriteTextFile("in.txt", "1 move 3 4\n\n2 press back\n");
    EXPECT_EQ(RunReplay("--dir game --input in.txt"), 2);
    EXPECT_NE(ReadFileText("replay.err").find("line 3"), std::string::npos)
        << ReadFileText("replay.err");
    for (const char* bad :
         {"--frames x", "--bogus 1", "--sample 10", "--sample 0:s.csv", "--draw-every 0"})
        EXPECT_EQ(RunReplay(bad), 2) << bad;
    // Help is printed to standard output with exit code 0, and must name every option and the
    // exit-code section.
    EXPECT_EQ(RunReplay("--help"), 0);
    const std::string help = ReadFileText("replay.out");
    for (const char* option :
         {"--dir",        "--frames", "--input",  "--seed",  "--now",     "--scene",
          "--slot",       "--view",   "--shot",   "--trace", "--state",   "--sample",
          "--draw-every", "--window", "--record", "--help",  "--kind",    "--level",
          "--sex",        "--draws",  "--answer", "--watch", "Exit codes"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST_F(ReplayTest, EveryBadOptionSaysWhatIsWrongAndEndsWithTwo) {
    WriteTextFile("late.txt", "5 click 10 10\n50 click 20 20\n");
    WriteTextFile("last.txt", "5 click 10 10\n10 move 20 20\n");
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Every case must exit with code 2 and put its message on standard error; for most cases only
    // part of the message is checked.
    const Case cases[] = {
        // A year that would overflow the calendar's sums, and days no month has.
        {"--now \"-2147483648-01-01 00:00:00\"", "from year 1 to 9999"},
        {"--now \"2147483647-12-31 23:59:59\"", "from year 1 to 9999"},
        {"--now \"2026-02-30 12:00:00\"", "bad value for --now"},
        // A value left out: at the end, empty, or the next option in its place.
        {"--dir game --frames", "--frames needs a value"},
        {"--dir game --trace \"\" --frames 5", "--trace needs a value"},
        {"--dir --frames 5", "--dir needs a value"},
        {"--dir game --seed --frames 5", "--seed needs a value"},
        // Negative and out-of-range numbers say the range.
        {"--dir game --frames -5", "--frames: \"-5\" (a whole number from 0 to 100000000)"},
        {"--dir game --seed -1", "--seed: \"-1\" (a whole number from 0"},
        {"--dir game --slot -1 --scene 1", "--slot: \"-1\" (a whole number from 0 to 5)"},
        {"--dir game --shot -3:a.png", "--shot: \"-3\""},
        {"--dir game --frames 99999999999999999999", "a whole number from 0 to 100000000"},
        {"--dir game --frames \" 5\"", "--frames"},
        {"--dir game --view hall", "room or command"},
        {"--dir game stray", "unexpected argument \"stray\""},
        // An input event the run never reaches.
        {"--dir game --frames 20 --input late.txt", "line 2: frame 50 is past --frames 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunReplay(c.arguments), 2);
        EXPECT_NE(ReadFileText("replay.err").find(c.message), std::string::npos)
            << ReadFileText("replay.err");
    }
    // The frame that ends the run takes in what arrives then, as the window records it.
    EXPECT_EQ(RunReplay("--dir game --frames 10 --input last.txt"), 0)
        << ReadFileText("replay.err");
    // 29 February is accepted in a leap year, whereas 30 February is refused above.
    EXPECT_EQ(RunReplay("--dir game --frames 5 --now \"2024-02-29 00:00:00\""), 0)
        << ReadFileText("replay.err");
}

TEST_F(ReplayTest, ScenePreviewStartsInPlayAndLeavesThePlayersFilesAlone) {
    // Slot 2 holds a kind 1 creature at level 3.
    std::vector<unsigned char> slot(64, 0);
    // The slot file is the 64 bytes of sixteen 32-bit fields. Kind is field 0, level field 7 (byte
    // 28) and hp field 8 (byte 32), the same order the title test passes to WriteSlotFields.
    slot[0] = 1;   // kind
    slot[28] = 3;  // level
    slot[32] = 50; // hp
    WriteFile("game/save/save_2.dat", slot);
    WriteTextFile("game/KEMU/event_popuru/ev_120.txt", "@@wa 100;@@ee");
    ASSERT_EQ(RunReplay("--dir game --frames 5 --scene 120 --slot 2 --view command --now "
                        "\"2027-03-04 05:06:07\" --trace t.jsonl --state s.json"),
              0)
        << ReadFileText("replay.err");
    const std::string state = ReadFileText("s.json");
    for (const char* expected :
         {"\"sceneState\":3", "\"sceneNumber\":120", "\"currentSlot\":2", "\"viewMode\":0",
          "{\"x\":400,\"y\":270,", "{\"level\":3,\"hp\":50,",
          // Shown as the title leaves them for play, the side panel as the command view's.
          "\"layersShown\":1,\"controlsShown\":1,\"sidePanelShown\":1",
          "\"freeCommandPage\":0,\"pointCommandPage\":0,\"hintState\":16"})
        EXPECT_NE(state.find(expected), std::string::npos) << expected;
    const std::string trace = ReadFileText("t.jsonl");
    // The music event must be the very first entry in the trace, at offset 0.
    EXPECT_EQ(trace.find("{\"frame\":0,\"event\":\"music\",\"path\":\"PAMU\\\\bgm\\\\bgm_3.mp3\"}"),
              0u)
        << trace;
    EXPECT_NE(trace.find("{\"frame\":0,\"event\":\"scene\",\"scene\":120}"), std::string::npos)
        << trace;
    // The save happens on the last frame, 5, and is written into the scratch copy.
    EXPECT_NE(trace.find("{\"frame\":5,\"event\":\"save\",\"slot\":2}"), std::string::npos)
        << trace;
    // The save went to a scratch copy: the player's slot is as it was.
    EXPECT_EQ(ReadFileText("game/save/save_2.dat"), std::string(slot.begin(), slot.end()));
}

// Without --scene the run starts at the title and stays there for 5 frames, so the trace holds no
// save and the scene state is 1.
TEST_F(ReplayTest, QuittingFromTheTitleSavesNothing) {
    WriteFile("game/system.dat", std::vector<unsigned char>(1334, 0));
    ASSERT_EQ(RunReplay("--dir game --frames 5 --trace t.jsonl --state s.json"), 0);
    EXPECT_EQ(ReadFileText("t.jsonl").find("save"), std::string::npos);
    EXPECT_NE(ReadFileText("s.json").find("\"sceneState\":1"), std::string::npos);
}

TEST_F(ReplayTest, MissingSaveFolderIsReportedAndEndsTheProgram) {
    // Played in this process: a preview saves into a scratch copy that always has the folder.
    std::remove("game/save/.keep");
    std::remove("game/save");
    // RunGame runs from inside the game folder, and the later chdir("..") makes paths like
    // game/save resolve again for the rest of the test.
    ASSERT_EQ(chdir("game"), 0);
    HeadlessConfig config;
    config.frameLimit = 50;
    UseHeadlessKit(config);
    const PlayStart start = {1, 0, 1};
    RunGame(&start);
    // Switches back to the window kit so that later tests in this process are not left with the
    // headless setup.
    UseWindowKit();
    ASSERT_EQ(chdir(".."), 0);
    const std::vector<std::string> boxes = MessageTexts();
    // Slot 0 has no file, so its tables come before: the save at the end is what counts.
    ASSERT_FALSE(boxes.empty());
    // The last message box must be the missing-save-folder one, raised by the save at the end.
    EXPECT_EQ(boxes.back(), "saveフォルダがありません");
    EXPECT_NE(access("game/save", F_OK), 0) << "the folder is never created";
}

TEST_F(ReplayTest, WithoutAJapaneseFontThePlayerIsToldWhichPackageToInstall) {
    WriteFile("game/system.dat", std::vector<unsigned char>(1334, 0));
    // A font configuration that knows no fonts at all.
    WriteTextFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    // The font configuration points at the empty file only around this run, and is removed before
    // any check can fail.
    setenv("FONTCONFIG_FILE", (folder.path() + "/fonts.conf").c_str(), 1);
    const int code = RunReplay("--dir game --frames 5 --trace t.jsonl");
    unsetenv("FONTCONFIG_FILE");
    ASSERT_EQ(code, 0) << ReadFileText("replay.err");
    const std::string trace = ReadFileText("t.jsonl");
    const size_t box = trace.find("\"event\":\"message\",\"text\":\"No fixed-pitch Japanese");
    ASSERT_NE(box, std::string::npos) << trace;
    // The search starts at the message box, so the package name must appear in that message or
    // after it.
    EXPECT_NE(trace.find("fonts-ipafont-gothic", box), std::string::npos);
    EXPECT_NE(ReadFileText("replay.err").find("fonts-ipafont-gothic"), std::string::npos);
}

TEST_F(ReplayTest, ClickedAnswerSelectsItsBlock) {
    WriteTextFile("game/KEMU/event_pafu/ev_1.txt",
                  "@@question Go out?;Yes;No;@@ans_l_sLL@@ans_l_e@@ans_r_sRR@@ans_r_e@@wa 30;@@ee");
    WriteFile("game/PAMU/others/wi110_30.bmp",
              MakeBmp(110, 30, [](int, int) { return 0xFFFFFF00u; }));
    struct Case {
        int x, y;
        const char* typed;
        const char* answer;
    };
    // A click at (300, 280) picks the left answer and types LL; a click at (400, 280) picks the
    // right answer and types RR.
    for (const Case& c :
         {Case{300, 280, "LL", "\"answer\":1"}, Case{400, 280, "RR", "\"answer\":2"}}) {
        // The click comes at frame 20, after the shot at frame 5 has caught the question waiting.
        WriteTextFile("in.txt",
                      "20 click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
        ASSERT_EQ(
            RunReplay("--dir game --frames 40 --scene 1 --input in.txt --state s.json --trace "
                      "t.jsonl --shot 5:question.png"),
            0)
            << ReadFileText("replay.err");
        const std::string state = ReadFileText("s.json");
        EXPECT_NE(state.find(std::string("\"descriptionText\":[\"") + c.typed + "\""),
                  std::string::npos)
            << state.substr(state.find("descriptionText"), 60);
        EXPECT_NE(state.find(c.answer), std::string::npos);
        // After a click the question is no longer pending.
        EXPECT_NE(state.find("\"questionPending\":0"), std::string::npos);
    }
}

TEST_F(ReplayTest, StateDumpFollowsTheFloatOfTheWingedCreature) {
    // Layer 10's y and the host's countdown after 15, 75 and 120 frames of the first cycle:
    // sunk 7, risen 25, sunk 18.
    struct Case {
        int frames, y, countdown;
    };
    // The countdowns 105, 45 and 0 at frames 15, 75 and 120 all fit a countdown that starts at 120
    // and falls by one each frame.
    for (const Case& c : {Case{15, 227, 105}, Case{75, 202, 45}, Case{120, 220, 0}}) {
        // Scene 0 without --slot or --kind plays the default kind 0 creature, which the dump marks
        // as winged.
        ASSERT_EQ(RunReplay("--dir game --scene 0 --frames " + std::to_string(c.frames) +
                            " --state s.json"),
                  0)
            << ReadFileText("replay.err");
        const std::string state = ReadFileText("s.json");
        size_t layer = state.find("\"layers\":[");
        // Each step moves to the next {"x": object after "layers":[. Eleven steps, for i from 0 to
        // 10, land on layer 10, and the loop stops early if a layer is not found.
        for (int i = 0; i <= 10 && layer != std::string::npos; i++)
            layer = state.find("{\"x\":", layer + 1);
        ASSERT_NE(layer, std::string::npos);
        const size_t y = state.find("\"y\":", layer);
        // The 4 skipped characters are "y": itself, so atoi reads the number that follows.
        EXPECT_EQ(std::atoi(state.c_str() + y + 4), c.y) << c.frames << " frames";
        EXPECT_NE(
            state.find("\"motion\":{\"hostMotionCountdown\":" + std::to_string(c.countdown) + ","),
            std::string::npos)
            << c.frames << " frames";
        EXPECT_NE(state.find("\"hostWinged\":1"), std::string::npos);
    }
}

TEST_F(ReplayTest, NoteTypedOnTheBoardIsStoredAndDumped) {
    // Slot 2 holds a kind 1 creature, whose board stands at (380, 190).
    std::vector<unsigned char> slot(64, 0);
    slot[0] = 1;
    slot[28] = 1;
    slot[32] = 50;
    WriteFile("game/save/save_2.dat", slot);
    WriteFile("game/system.dat", std::vector<unsigned char>(1334, 0));
    // The preview shows the controls as play from the title does.
    WriteTextFile("game/KEMU/event_popuru/ev_1.txt", "@@ee");
    // The note is typed at frame 15 and confirmed with enter at frame 17, leaving 3 frames before
    // the run ends at 20.
    WriteTextFile("in.txt", "5 click 47 43\n10 click 500 400\n15 text あいう\n17 enter\n");
    ASSERT_EQ(RunReplay("--dir game --frames 20 --scene 1 --slot 2 --now \"2026-12-20 10:00:00\" "
                        "--input in.txt --state s.json"),
              0)
        << ReadFileText("replay.err");
    const std::string state = ReadFileText("s.json");
    for (const char* expected :
         {"\"boardOut\":1,\"boardPage\":0,\"boardNotes\":[\"あいう\",\"\",",
          "\"boardNoteDates\":[[0,0,0,0,0,0],", "\"noteEntryOpen\":0,\"datePickerStep\":0"})
        EXPECT_NE(state.find(expected), std::string::npos) << expected << "\n" << state;
}

TEST_F(ReplayTest, LongRunsSampleTheirResourcesAndDrawEveryNthFrame) {
    // A sample every 10 frames goes to s.csv, and only every 7th frame is drawn; the trace shows
    // the run still reaches frame 35.
    ASSERT_EQ(RunReplay("--dir game --frames 35 --sample 10:s.csv --draw-every 7 --trace t.jsonl"),
              0)
        << ReadFileText("replay.err");
    std::istringstream samples(ReadFileText("s.csv"));
    std::string line;
    std::getline(samples, line);
    EXPECT_EQ(line, "frame,rss_kib,open_files,heap_kib");
    // With 35 frames the samples fall on frames 0, 10, 20 and 30; the check after the loop makes
    // sure there is no fifth row.
    for (int frame : {0, 10, 20, 30}) {
        ASSERT_TRUE(std::getline(samples, line)) << frame;
        int sampled = -1, open = 0;
        long rss = 0, heap = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%ld,%d,%ld", &sampled, &rss, &open, &heap), 4)
            << line;
        EXPECT_EQ(sampled, frame);
        // The resident size is in KiB, per the header, and must exceed 1000.
        EXPECT_GT(rss, 1000);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's allocator keeps no count that the C library's can read.
        EXPECT_GE(heap, 0);
#else
        // The game's live allocations, well within what is resident.
        EXPECT_GT(heap, 100);
        EXPECT_LT(heap, rss);
#endif
        // Standard streams, the trace and the samples at least.
        EXPECT_GE(open, 5);
    }
    EXPECT_FALSE(std::getline(samples, line));
    EXPECT_NE(ReadFileText("t.jsonl").find("{\"frame\":35,\"event\":\"exit\",\"code\":0}"),
              std::string::npos);
}

TEST_F(ReplayTest, NoteComposedThroughTheInputMethodIsStoredOnceCommitted) {
    std::vector<unsigned char> slot(64, 0);
    slot[0] = 1;
    slot[28] = 1;
    slot[32] = 50;
    WriteFile("game/save/save_2.dat", slot);
    WriteFile("game/system.dat", std::vector<unsigned char>(1334, 0));
    // The preview shows the controls as play from the title does.
    WriteTextFile("game/KEMU/event_popuru/ev_1.txt", "@@ee");
    // Enter while "日本語" is being composed goes to the input method, which then commits.
    WriteTextFile("in.txt", "5 click 47 43\n10 click 500 400\n"
                            "12 compose 4 0 にほんご\n14 compose 0 3 日本語\n"
                            "15 key-down 28\n16 key-up 28\n17 text 日本語\n17 compose 0 0\n"
                            "19 key-down 28\n");
    ASSERT_EQ(RunReplay("--dir game --frames 22 --scene 1 --slot 2 --input in.txt --state s.json"),
              0)
        << ReadFileText("replay.err");
    const std::string state = ReadFileText("s.json");
    // Only the committed 日本語 is stored, not the reading にほんご, and the enter on frame 19 has closed
    // the entry.
    EXPECT_NE(state.find("\"boardNotes\":[\"日本語\",\"\","), std::string::npos) << state;
    EXPECT_NE(state.find("\"noteEntryOpen\":0"), std::string::npos) << state;
}
