// From the first start to play and back, through the replay runner with scripted clicks
// on a small game folder whose scenes end at once and ask their questions plainly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "frame/overlays.h"
#include "kit/images.h"
#include "replay_session.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// Places to click: the answers of a question, the title menu, the options menu's lines.
constexpr const char* Yes = "260 275";
constexpr const char* No = "380 275";
constexpr const char* Start = "450 380";
constexpr const char* Finish = "450 415";
std::string SlotRow(int slot, int x = 100) {
    return std::to_string(x) + " " + std::to_string(80 * slot + 40);
}
std::string MenuLine(int item) {
    return "300 " + std::to_string(85 + 60 * item);
}

class FrontScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("game/save/.keep", {});
        WriteRuleTables("game/");
        WriteFile("game/PAMU/others/wi110_30.bmp",
                  MakeBmp(110, 30, [](int, int) { return 0xFFFFFF00u; }));
        WriteFile("game/PAMU/others/menu400_50.bmp",
                  MakeBmp(400, 50, [](int, int) { return 0xFFFF8080u; }));
        WriteFile("game/PAMU/bgm/bgm_3.mp3", MakeMp3(2000));
        for (int effect : {2, 4, 6})
            WriteFile("game/PAMU/se/se_" + std::to_string(effect) + ".wav", MakeWav(50));
        const std::pair<int, const char*> scenes[] = {
            {901, "@@question Agree?;Yes;No;@@ee"},  {902, "@@wa 3;@@ee"},
            {913, "@@question Delete?;Yes;No;@@ee"}, {918, "@@question Sure?;Yes;No;@@ee"},
            {919, "@@question Sure?;Yes;No;@@ee"},   {920, "@@question Sure?;Yes;No;@@ee"},
            {921, "@@question Boy?;Boy;Girl;@@ee"},  {922, "@@question Learn?;Yes;No;@@ee"},
        };
        for (const char* kind : {"pafu", "popuru", "nuiru"}) {
            const std::string folder = std::string("game/KEMU/event_") + kind + "/ev_";
            for (int scene :
                 {900, 910, 911, 912, 914, 915, 916, 917, 923, 924, 940, 941, 942, 965, 970})
                WriteTextFile(folder + std::to_string(scene) + ".txt", "@@ee");
            for (const auto& s : scenes)
                WriteTextFile(folder + std::to_string(s.first) + ".txt", s.second);
        }
    }

    void Agreed() { WriteFile("game/system.dat", std::vector<unsigned char>(1334, 0)); }

    // Slot file of a creature of this kind, level and sex.
    void Creature(int slot, int kind, int level, int sex) {
        WriteSlotFields(slot, {kind, 0, 0, 0, 0, 0, 0, level, 150, 0, 0, 0, 0, 0, 0, sex});
    }

    TempGameFolder folder;
};

} // namespace

TEST_F(FrontScreensTest, FirstRunAgreeingWritesTheSettingsAndOpensTheTitle) {
    // A click beside the creatures does nothing; one on the winged creature asks.
    const Session run =
        PlaySession({"10 click 300 300", "20 click 330 70", "40 click " + std::string(Yes)}, 60);
    EXPECT_EQ(run.scenes, (std::vector<int>{900, 901, 902, 910, 911}));
    EXPECT_EQ(run.Count("\"event\":\"settings\""), 1);
    const std::string bytes = ReadFileText("game/system.dat");
    ASSERT_EQ(bytes.size(), 1334u);
    EXPECT_EQ(bytes, std::string("\1", 1) + std::string(1333, '\0'))
        << "ten empty notes, zero dates, both sound switches on";
    EXPECT_TRUE(run.Has("\"sceneState\":1,\"sceneStep\":3,"));

    // The next start opens the title at once.
    const Session again = PlaySession({}, 5);
    EXPECT_EQ(again.scenes, (std::vector<int>{910, 911}));
}

TEST_F(FrontScreensTest, FirstRunRefusingEndsWithNothingWritten) {
    const Session run = PlaySession({"20 click 100 100", "40 click " + std::string(No)}, 100);
    EXPECT_EQ(run.scenes, (std::vector<int>{900, 901}));
    EXPECT_EQ(ExitFrame(run), 42) << "the frame after the answer";
    EXPECT_EQ(run.Count("\"event\":\"settings\""), 0);
    struct stat st;
    EXPECT_NE(stat("game/system.dat", &st), 0);
}

TEST_F(FrontScreensTest, ASettingsFolderIsNoSettingsFile) {
    ASSERT_EQ(mkdir("game/system.dat", 0755), 0);
    const Session run = PlaySession({}, 5);
    EXPECT_EQ(run.scenes, std::vector<int>{900});
    EXPECT_TRUE(run.Has("\"sceneState\":0,"));
}

TEST_F(FrontScreensTest, NewCreatureDownEachAnswerPath) {
    struct Case {
        const char* creature; // where it is clicked
        int kind;
        const char* sexAnswer;
        int sex;
        bool tutorial;
    };
    for (const Case& c : {Case{"340 200", 0, Yes, 0, true}, Case{"210 380", 1, No, 1, false},
                          Case{"445 380", 2, Yes, 0, false}}) {
        SCOPED_TRACE(c.kind);
        Agreed();
        std::remove("game/save/save_0.dat");
        std::vector<std::string> input = {"10 click " + std::string(Start),
                                          "30 click " + SlotRow(0),
                                          "50 click " + std::string(c.creature),
                                          "70 click " + std::string(Yes),
                                          "90 click " + std::string(c.sexAnswer),
                                          "110 click " + std::string(c.tutorial ? Yes : No)};
        // Eight tutorial pages, one click each.
        for (int page = 0; c.tutorial && page < 8; page++)
            input.push_back(std::to_string(130 + 10 * page) + " click 300 300");
        const Session run = PlaySession(input, 230, "--now \"2026-12-25 09:00:00\"");
        std::vector<int> expected = {910, 911, 912, 916, 917, 918 + c.kind, 921, 922};
        if (c.tutorial)
            expected.push_back(923);
        for (int scene : {914, 915, 965})
            expected.push_back(scene);
        EXPECT_EQ(run.scenes, expected);
        // Written with the new stats, then with the sex; the third save is the one at exit.
        EXPECT_EQ(run.Count("\"event\":\"save\",\"slot\":0"), 3);
        const std::vector<int> fields = SlotFields(0);
        ASSERT_EQ(fields.size(), 16u);
        EXPECT_EQ(fields[0], c.kind);
        EXPECT_EQ(std::vector<int>(fields.begin() + 7, fields.end()),
                  (std::vector<int>{1, 200, 0, 100, 100, 0, 5000, 0, c.sex}));
        EXPECT_TRUE(run.Has("\"sceneState\":3,"));
        EXPECT_TRUE(run.Has("\"currentSlot\":0,"));
    }
}

TEST_F(FrontScreensTest, DecliningACreatureChangesNothing) {
    Agreed();
    const Session run = PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(4),
                                     "50 click 210 380", "70 click " + std::string(No)},
                                    100);
    EXPECT_EQ(run.Count("\"event\":\"save\""), 0);
    EXPECT_TRUE(run.Has("\"sceneState\":1,\"sceneStep\":10,"));
    EXPECT_TRUE(SlotFields(4).empty());
}

TEST_F(FrontScreensTest, LoadingASlotOpensPlayWithTheDaysGreeting) {
    Agreed();
    Creature(2, 1, 3, 1);
    const Session run = PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(2)},
                                    60, "--now \"2026-12-25 09:00:00\"");
    EXPECT_EQ(run.scenes, (std::vector<int>{910, 911, 912, 914, 915, 965}));
    EXPECT_NE(run.trace.find("\"event\":\"music\",\"path\":\"PAMU\\\\bgm\\\\bgm_3.mp3\""),
              std::string::npos);
    EXPECT_TRUE(run.Has("\"sceneState\":3,"));
    EXPECT_TRUE(run.Has("\"currentSlot\":2,"));
    EXPECT_EQ(SlotFields(2)[7], 3) << "level as it was";
}

TEST_F(FrontScreensTest, DeletingAsksFirst) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        Agreed();
        Creature(3, 2, 4, 0);
        // A click on DELETE of an empty row does nothing.
        const Session run =
            PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(1, 600),
                         "40 click " + SlotRow(3, 600), "60 click " + std::string(yes ? Yes : No)},
                        80);
        EXPECT_EQ(run.scenes, (std::vector<int>{910, 911, 912, 913}));
        EXPECT_EQ(run.Count("\"event\":\"save\""), yes ? 1 : 0);
        const std::vector<int> fields = SlotFields(3);
        ASSERT_EQ(fields.size(), 16u) << "the file stays";
        EXPECT_EQ(fields[0], yes ? -1 : 2);
        EXPECT_EQ(fields[7], 4);
        EXPECT_TRUE(run.Has("\"sceneState\":1,\"sceneStep\":5,")) << "back on the list";
        EXPECT_TRUE(run.Has(yes ? "\"kind\":-1,\"outdoors\"" : "\"kind\":2,"));
    }
}

TEST_F(FrontScreensTest, FinishEndsTheProgram) {
    Agreed();
    const Session run = PlaySession({"10 click " + std::string(Finish)}, 100);
    EXPECT_EQ(run.scenes, (std::vector<int>{910, 911, 924}));
    EXPECT_EQ(ExitFrame(run), 13);
    EXPECT_EQ(run.Count("\"event\":\"save\""), 0);
}

TEST_F(FrontScreensTest, SoundSwitchesPersistAcrossARestart) {
    Agreed();
    Creature(0, 0, 2, 0);
    const std::string inPlay = "--scene 940 --slot 0";
    // Played from the title: a preview would keep its settings in a scratch copy.
    const Session off =
        PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(0),
                     "55 rclick 300 300", "60 click " + MenuLine(2), "65 click " + MenuLine(3)},
                    80);
    EXPECT_TRUE(off.Has("\"optionsOpen\":1,\"soundEffectsOff\":1,\"musicOff\":1,"
                        "\"SoundEffectVolume\":0,\"MusicVolume\":0"))
        << "the menu stays open";
    EXPECT_EQ(off.Count("\"event\":\"settings\""), 2);
    const std::string bytes = ReadFileText("game/system.dat");
    ASSERT_EQ(bytes.size(), 1334u);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(bytes[4 + 133 * i + 125], 1);
        EXPECT_EQ(bytes[4 + 133 * i + 129], 1);
    }

    const Session restarted = PlaySession({}, 3, inPlay);
    EXPECT_TRUE(restarted.Has("\"soundEffectsOff\":1,\"musicOff\":1,\"SoundEffectVolume\":0,"
                              "\"MusicVolume\":0"));

    const Session on = PlaySession({"5 rclick 300 300", "10 click " + MenuLine(3)}, 20, inPlay);
    EXPECT_TRUE(on.Has("\"musicOff\":0,\"SoundEffectVolume\":0,\"MusicVolume\":6"));
}

TEST_F(FrontScreensTest, BackToTheTitleSavesTheSlot) {
    Agreed();
    Creature(0, 0, 2, 0);
    const Session run =
        PlaySession({"5 rclick 300 300", "10 click " + MenuLine(1)}, 20, "--scene 940 --slot 0");
    EXPECT_NE(run.trace.find("{\"frame\":11,\"event\":\"save\",\"slot\":0}"), std::string::npos)
        << run.trace;
    EXPECT_EQ(run.Count("\"event\":\"save\""), 1) << "not again at exit";
    EXPECT_EQ(run.scenes, (std::vector<int>{940, 910, 911}));
    EXPECT_TRUE(run.Has("\"sceneState\":1,\"sceneStep\":3,"));
    EXPECT_TRUE(run.Has("\"optionsOpen\":0,"));
}

TEST_F(FrontScreensTest, QuitFromTheMenuAsksAndSavesAtExit) {
    Agreed();
    Creature(0, 0, 2, 0);
    const Session run =
        PlaySession({"5 rclick 300 300", "10 click " + MenuLine(4), "30 click " + std::string(Yes)},
                    100, "--scene 940 --slot 0");
    EXPECT_EQ(ExitFrame(run), 32);
    EXPECT_EQ(run.Count("se_2.wav\",\"type\""), 1);
    EXPECT_EQ(run.Count("\"event\":\"save\",\"slot\":0"), 1);
}

TEST_F(FrontScreensTest, EscapeAndTheCloseBoxAskOnce) {
    Agreed();
    // Escape held for seven frames asks once; "no" goes on; the close box asks again and
    // "yes" ends the program.
    const Session run = PlaySession({"5 key-down 1", "12 key-up 1", "20 click " + std::string(No),
                                     "30 close", "50 click " + std::string(Yes)},
                                    100);
    EXPECT_EQ(run.Count("se_2.wav\",\"type\""), 2);
    EXPECT_EQ(ExitFrame(run), 52);
    EXPECT_EQ(run.Count("\"event\":\"save\""), 0) << "nothing is saved from the title";
}

TEST_F(FrontScreensTest, ANoteDatedTodayIsRemindedAfterTheGreeting) {
    struct Case {
        int year, month, day;
        bool reminded;
    };
    for (const Case& c : {Case{2026, 3, 4, true}, Case{2025, 3, 4, false}, Case{0, 0, 0, false}}) {
        SCOPED_TRACE(c.year);
        std::vector<unsigned char> settings(1334, 0);
        const int date[3] = {c.year, c.month, c.day};
        for (int f = 0; f < 3; f++)
            for (int b = 0; b < 4; b++)
                settings[4 + 133 * 7 + 101 + 4 * f + b] =
                    static_cast<unsigned char>(date[f] >> (8 * b));
        WriteFile("game/system.dat", settings);
        Creature(0, 0, 2, 0);
        const Session run =
            PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(0)}, 60,
                        "--now \"2026-03-04 09:00:00\"");
        ASSERT_GE(run.scenes.size(), 6u);
        EXPECT_GE(run.scenes[5], 940);
        EXPECT_LE(run.scenes[5], 942) << "an everyday greeting";
        EXPECT_EQ(run.Played(970), c.reminded);
        EXPECT_TRUE(run.Has("\"sceneState\":3,"));
    }
}

TEST_F(FrontScreensTest, ASlotOfNoKnownKindIsListedAndReportedWhenLoaded) {
    Agreed();
    Creature(1, 7, 2, 5);
    const Session run =
        PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(1)}, 100);
    EXPECT_NE(run.trace.find("\"event\":\"message\",\"text\":\"LOAD ERROR\""), std::string::npos);
    EXPECT_LT(ExitFrame(run), 100);
}

TEST_F(FrontScreensTest, RightClickClosesTheListEvenOverARow) {
    Agreed();
    const Session run =
        PlaySession({"10 click " + std::string(Start), "20 rclick " + SlotRow(2)}, 30);
    EXPECT_TRUE(run.Has("\"sceneState\":1,\"sceneStep\":3,"));
    EXPECT_EQ(run.Count("\"event\":\"scene\",\"scene\":91"), 3) << "910, 911, 912 only";
}

TEST_F(FrontScreensTest, ARightClickDuringTheMenusQuitQuestionLeavesAWayOut) {
    Agreed();
    Creature(0, 0, 2, 0);
    // The menu's quit question, then a right click: menu and question close together, and a
    // click where "no" was does nothing. Back to the title from the menu, the title's items
    // and the close box work again.
    const Session run =
        PlaySession({"5 rclick 300 300", "10 click " + MenuLine(4), "30 rclick 300 300",
                     "45 click " + std::string(No), "60 rclick 300 300", "70 click " + MenuLine(1),
                     "100 close", "120 click " + std::string(Yes)},
                    200, "--scene 940 --slot 0");
    EXPECT_EQ(run.scenes, (std::vector<int>{940, 910, 911}));
    EXPECT_EQ(run.Count("se_2.wav\",\"type\""), 2) << "the menu's question, then the close box's";
    EXPECT_EQ(ExitFrame(run), 122);
}

TEST_F(FrontScreensTest, TheCloseBoxAsTheTitleSetsItselfUpStillAsks) {
    // Agreed at frame 31; the close box while the title is being set up: its question must
    // survive the title clearing the screen, and "yes" ends the game.
    const Session run = PlaySession({"10 click 330 70", "30 click " + std::string(Yes), "35 close",
                                     "60 click " + std::string(Yes)},
                                    100);
    EXPECT_EQ(run.scenes, (std::vector<int>{900, 901, 902, 910, 911}));
    EXPECT_EQ(ExitFrame(run), 62);
}

TEST_F(FrontScreensTest, ADoubleClickDoesNotAnswerWhatOpensUnderIt) {
    // Each second press comes eight frames (about 130 ms) after the first, on the same spot,
    // where a slot list, a creature choice or a question has just opened.
    struct Case {
        const char* what;
        std::vector<std::string> input;
        std::vector<int> scenes;
        const char* state;
    };
    const std::string empty = "340 200"; // an empty row, and the winged creature there
    const Case cases[] = {
        {"start",
         {"10 click " + std::string(Start), "18 click " + std::string(Start)},
         {910, 911, 912},
         "\"sceneStep\":5,"},
        {"empty row",
         {"10 click " + std::string(Start), "30 click " + empty, "38 click " + empty},
         {910, 911, 912, 916, 917},
         "\"sceneStep\":10,"},
        {"the creature's yes",
         {"10 click " + std::string(Start), "30 click " + empty, "50 click " + empty,
          "70 click " + std::string(Yes), "78 click " + std::string(Yes)},
         {910, 911, 912, 916, 917, 918, 921},
         "\"questionPending\":1"},
        {"the sex answer",
         {"10 click " + std::string(Start), "30 click " + empty, "50 click " + empty,
          "70 click " + std::string(Yes), "90 click " + std::string(No),
          "98 click " + std::string(No)},
         {910, 911, 912, 916, 917, 918, 921, 922},
         "\"questionPending\":1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Agreed();
        std::remove("game/save/save_2.dat");
        const Session run = PlaySession(c.input, 130);
        EXPECT_EQ(run.scenes, c.scenes);
        EXPECT_TRUE(run.Has(c.state)) << run.state;
    }
}

TEST_F(FrontScreensTest, EscapeTappedWithinOneFrameAsks) {
    Agreed();
    const Session run = PlaySession({"5 key-down 1", "5 key-up 1"}, 30);
    EXPECT_EQ(run.Count("se_2.wav\",\"type\""), 1);
    EXPECT_TRUE(run.Has("\"questionState\":1,")) << run.state;
}

namespace {

// Places a player clicks on the front screens and in the options menu; the title's "finish"
// item is left out, so that a run ends only through a quit question.
const std::pair<int, int> HotSpots[] = {
    {260, 275}, {380, 275}, {450, 380}, {100, 40},  {100, 120}, {100, 200}, {100, 280},
    {100, 360}, {600, 40},  {600, 200}, {600, 280}, {340, 200}, {210, 380}, {445, 380},
    {300, 145}, {300, 205}, {300, 265}, {300, 325}, {300, 385}, {300, 300},
};

// A run of random input: clicks and double clicks on the places above and anywhere, right
// clicks, Escape tapped or held, the close box; then, every 30 frames, the close box and a
// click on "yes" 15 frames later, which end the game whatever question was left up.
std::vector<HeadlessInput> RandomRun(std::mt19937& random, int frames, int* endFrame) {
    std::vector<HeadlessInput> input;
    auto click = [&](int frame, int x, int y, int button) {
        input.push_back(Move(frame, x, y));
        input.push_back(Press(frame, button));
        input.push_back(Release(frame + 1, button));
    };
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int frame = 2 + pick(6); frame < frames; frame += 1 + pick(14)) {
        const std::pair<int, int> spot = HotSpots[pick(sizeof HotSpots / sizeof HotSpots[0])];
        const int kind = pick(20);
        if (kind < 8) {
            click(frame, spot.first, spot.second, 1);
        } else if (kind < 10) {
            click(frame, spot.first, spot.second, 1);
            click(frame + 4 + pick(14), spot.first, spot.second, 1);
        } else if (kind < 12) {
            const int x = pick(640), y = pick(480);
            if (!(x >= 415 && y >= 405 && y < 435)) // the title's "finish"
                click(frame, x, y, 1);
        } else if (kind < 15) {
            click(frame, pick(640), pick(480), 2);
        } else if (kind == 15 && pick(2) == 0) {
            const int held = pick(3) == 0 ? 0 : pick(10);
            input.push_back(Key(frame, 1, true));
            input.push_back(Key(frame + held, 1, false));
        } else if (kind == 16 && pick(2) == 0) {
            input.push_back(HeadlessInput{frame, HeadlessInputType::Close, 0, 0, 0, ""});
        } else {
            input.push_back(Move(frame, spot.first, spot.second));
        }
    }
    // Escape let go, then the close box and the answer until the game ends.
    input.push_back(Key(frames + 20, 1, false));
    for (int k = 0; k < 8; k++) {
        const int frame = frames + 30 + 30 * k;
        input.push_back(HeadlessInput{frame, HeadlessInputType::Close, 0, 0, 0, ""});
        click(frame + 15, 260, 275, 1);
    }
    *endFrame = frames + 30 + 30 * 8 + 30;
    std::stable_sort(
        input.begin(), input.end(),
        [](const HeadlessInput& a, const HeadlessInput& b) { return a.frame < b.frame; });
    return input;
}

std::string AsReplayInput(const std::vector<HeadlessInput>& input) {
    std::ostringstream out;
    for (const HeadlessInput& e : input) {
        out << e.frame << " ";
        switch (e.type) {
        case HeadlessInputType::Move:
            out << "move " << e.x << " " << e.y;
            break;
        case HeadlessInputType::Press:
            out << "press " << (e.value == 1 ? "left" : "right");
            break;
        case HeadlessInputType::Release:
            out << "release " << (e.value == 1 ? "left" : "right");
            break;
        case HeadlessInputType::KeyDown:
            out << "key-down " << e.value;
            break;
        case HeadlessInputType::KeyUp:
            out << "key-up " << e.value;
            break;
        default:
            out << "close";
            break;
        }
        out << "\n";
    }
    return out.str();
}

} // namespace

// Random input over the title, the slot list, the new creature, the tutorial, play and the
// options menu never leaves the game without a way out: every run ends through a quit
// question. FUNYAMO_RANDOM_RUNS sets the number of runs (300 here; thousands by hand).
TEST_F(FrontScreensTest, RandomInputAlwaysLeavesAWayOut) {
    const char* runsText = std::getenv("FUNYAMO_RANDOM_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 300;
    Agreed();
    Creature(1, 1, 2, 1);
    ASSERT_EQ(chdir("game"), 0);
    long long framesRun = 0;
    int failures = 0, playRuns = 0, menuRuns = 0;
    for (int run = 0; run < runs && failures < 3; run++) {
        std::mt19937 random(static_cast<unsigned>(run) * 2654435761u + 27);
        // Every fourth run starts at the launch notice, whose "no" ends the game; each has
        // a creature to load in slot 1.
        if (run % 4 == 3)
            std::remove("system.dat");
        ASSERT_EQ(chdir(".."), 0);
        Creature(1, 1, 2, 1);
        ASSERT_EQ(chdir("game"), 0);
        int endFrame = 0;
        HeadlessConfig config;
        config.seed = static_cast<uint64_t>(run) + 1;
        config.input = RandomRun(random, 300 + static_cast<int>(random() % 600), &endFrame);
        config.drawEvery = 16;
        int lastFrame = -1;
        bool played = false, menu = false;
        config.onPresent = [&](int frame, const uint32_t*) {
            lastFrame = frame;
            played = played || frameState.sceneState == 3;
            menu = menu || optionsOpen;
        };
        RunHeadlessGame(config, endFrame);
        framesRun += lastFrame + 1;
        playRuns += played;
        menuRuns += menu;
        if (lastFrame + 1 >= endFrame) {
            failures++;
            ADD_FAILURE() << "run " << run << " did not end; its input:\n"
                          << AsReplayInput(config.input);
        }
        if (run % 4 == 3 && access("system.dat", F_OK) != 0)
            WriteFile("system.dat", std::vector<unsigned char>(1334, 0));
    }
    std::printf("%d runs, %lld frames; %d reached play, %d opened the options menu\n", runs,
                framesRun, playRuns, menuRuns);
    EXPECT_GT(playRuns, runs / 10) << "the runs reach play";
    EXPECT_GT(menuRuns, runs / 20) << "and its options menu";
    ASSERT_EQ(chdir(".."), 0);
}

// Where a click on the slot list lands: row i's band is y 80 i to 80 i + 79, and right of
// x 540 is the DELETE column.
TEST_F(FrontScreensTest, SlotListClicksLandByBandAndColumn) {
    struct Case {
        int x, y;
        int scene; // the scene the click starts
        int slot;
    };
    // Slot 0 holds a creature, slot 1 is empty.
    for (const Case& c : {Case{540, 40, 914, 0}, Case{541, 40, 913, 0}, Case{100, 79, 914, 0},
                          Case{100, 80, 916, 1}, Case{100, 0, 914, 0}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        Agreed();
        Creature(0, 0, 2, 0);
        const Session run =
            PlaySession({"10 click " + std::string(Start),
                         "30 click " + std::to_string(c.x) + " " + std::to_string(c.y)},
                        45);
        ASSERT_GE(run.scenes.size(), 4u);
        EXPECT_EQ(run.scenes[3], c.scene);
        EXPECT_TRUE(run.Has("\"currentSlot\":" + std::to_string(c.slot) + ","));
    }
}

// The tutorial's eight pages take one click each: the first seven turn with the page sound,
// the last closes with its own sound and loads the slot.
TEST_F(FrontScreensTest, TheTutorialTurnsEightPagesWithItsSounds) {
    for (int effect : {11, 12})
        WriteFile("game/PAMU/se/se_" + std::to_string(effect) + ".wav", MakeWav(50));
    for (const int clicks : {7, 8}) {
        SCOPED_TRACE(clicks);
        Agreed();
        std::remove("game/save/save_0.dat");
        std::vector<std::string> input = {"10 click " + std::string(Start),
                                          "30 click " + SlotRow(0),
                                          "50 click 340 200",
                                          "70 click " + std::string(Yes),
                                          "90 click " + std::string(Yes),
                                          "110 click " + std::string(Yes)};
        for (int page = 0; page < clicks; page++)
            input.push_back(std::to_string(130 + 10 * page) + " click 300 300");
        const Session run = PlaySession(input, 230);
        EXPECT_EQ(run.Played(914), clicks == 8);
        EXPECT_EQ(run.Count("\"event\":\"sound\",\"path\":\"PAMU\\\\se\\\\se_11.wav\""), 7);
        EXPECT_EQ(run.Count("\"event\":\"sound\",\"path\":\"PAMU\\\\se\\\\se_12.wav\""),
                  clicks == 8 ? 1 : 0);
        if (clicks == 8) {
            EXPECT_EQ(run.FrameOf("se_12.wav"), 201);
            EXPECT_EQ(run.FrameOf("se_11.wav"), 131);
        }
    }
}

// What the tutorial's pages must show, page by page: each line's place, size and text (whose
// width follows from its characters: a full-width one as wide as the font is high, a
// single-byte one half as wide).
struct TutorialLine {
    int page, x, y, size;
    const char* text; // UTF-8
};
const TutorialLine TutorialPageLines[] = {
    {1, 300, 200, 16, "ふにゃもしていくがよいぞ！"},
    {1, 300, 220, 16, "それがいまのあなたが積める善行なんだぞ！"},
    {2, 300, 130, 16, "これからあなたは、"},
    {2, 300, 150, 16, "選んだふにゃもと暮らすんだぞ。"},
    {2, 300, 200, 16, "コマンドを選んでふにゃもの体の"},
    {2, 300, 220, 16, "どこかをクリックするがよいぞ。"},
    {2, 300, 270, 16, "何を、ふにゃもの体のどこにするかで、"},
    {2, 300, 290, 16, "ふにゃもの反応が変わるんだぞ。"},
    {3, 300, 130, 16, "他にも黒板を選んでふにゃもと"},
    {3, 300, 150, 16, "今後の予定を共有したり、"},
    {3, 300, 200, 16, "友だちふにゃもをよんで"},
    {3, 300, 220, 16, "一緒にふにゃもしたり、"},
    {3, 300, 270, 16, "いろいろためしてみるんだぞ。"},
    {4, 300, 130, 16, "そうやって、ふにゃもと暮らすことで、"},
    {4, 300, 150, 16, "ふにゃもも変わっていくんだぞ。"},
    {4, 300, 200, 16, "どんなふにゃもになるか……"},
    {4, 300, 220, 16, "それは、あなたしだいなんだぞ……"},
    {4, 300, 270, 16, "ふにゃもの体力や健康、"},
    {4, 300, 290, 16, "NP（ふにゃもポイント）を気にしないで"},
    {4, 300, 310, 16, "あんまりふにゃもさせないと……"},
    {5, 300, 200, 16, "……"},
    {5, 340, 180, 40, "黒！"},
    {5, 410, 200, 16, "なんだぞ！"},
    {6, 300, 130, 16, "しばらくしたら、"},
    {6, 300, 150, 16, "白黒つけにいってあげるから"},
    {6, 300, 170, 16, "それまでがんばってふにゃもするんだぞ！"},
    {6, 300, 220, 16, "あとあと、いんたーねっと☆につないで"},
    {6, 300, 240, 16, "必ず新しい修正ぱっち？"},
    {6, 300, 260, 16, "とかいうのを確認なんだぞ！"},
    {6, 300, 280, 16, "じゃないと修正してやるんだぞー☆"},
    {7, 300, 200, 16, "それじゃ、またねなんだぞー☆"},
    {7, 300, 220, 16, "ふにゃもしていって……"},
    {8, 300, 200, 28, "よいぞ！"},
};

// The cells of a line: the left edge of each character, and the right edge of the last.
std::vector<int> CellEdges(const TutorialLine& line) {
    std::vector<int> edges = {line.x};
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(line.text); *c;) {
        const bool single = *c < 0x80;
        c += single ? 1 : *c >= 0xF0 ? 4 : *c >= 0xE0 ? 3 : 2;
        edges.push_back(edges.back() + (single ? line.size / 2 : line.size));
    }
    return edges;
}

bool Dark(const Image& shot, int x, int y) {
    const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
    return ((p >> 16) & 255) < 100 && ((p >> 8) & 255) < 100 && (p & 255) < 100;
}

bool InkIn(const Image& shot, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (Dark(shot, x, y))
                return true;
    return false;
}

// The tutorial's pages on a white back: each shows its own lines and nothing else (every
// line has ink in its first and last character cell, and no ink lies outside the lines),
// the page sound plays on the clicks of pages 1 to 7, each time stopping the one still
// playing, and the closing sound on page 8, all at full volume; the guide on layer 4 keeps
// the opening's picture to page 4, shouts on page 5 and calms down from page 6.
TEST_F(FrontScreensTest, TheTutorialShowsItsPagesInOrder) {
    const auto solid = [](uint32_t colour) {
        return MakePng(40, 40, [colour](int, int) { return colour; });
    };
    const uint32_t opening = 0xFF20A040, shouting = 0xFFD02020, calm = 0xFF2040D0;
    WriteFile("game/PAMU/others/white_back.png",
              MakePng(640, 480, [](int, int) { return 0xFFFFFFFFu; }));
    WriteFile("game/PAMU/ch/guest/soru/soru_happy_01.png", solid(opening));
    WriteFile("game/PAMU/ch/guest/soru/soru_gyah_01.png", solid(shouting));
    WriteFile("game/PAMU/ch/guest/soru/soru_defo_01.png", solid(calm));
    WriteTextFile("game/KEMU/event_pafu/ev_923.txt",
                  "@@ch_flag@@ch_load_04 guest\\soru\\soru_happy_01.png;"
                  "@@ch_px_04 40;@@ch_py_04 300;@@ee");
    // A page sound long enough to be still playing at the next click.
    WriteFile("game/PAMU/se/se_11.wav", MakeWav(400));
    WriteFile("game/PAMU/se/se_12.wav", MakeWav(50));
    Agreed();
    std::vector<std::string> input = {"10 click " + std::string(Start),
                                      "30 click " + SlotRow(0),
                                      "50 click 340 200",
                                      "70 click " + std::string(Yes),
                                      "90 click " + std::string(Yes),
                                      "110 click " + std::string(Yes)};
    std::string shots;
    for (int page = 1; page <= 8; page++) {
        input.push_back(std::to_string(120 + 10 * page) + " click 300 300");
        shots +=
            " --shot " + std::to_string(115 + 10 * page) + ":page" + std::to_string(page) + ".png";
    }
    const Session run = PlaySession(input, 230, shots);

    std::vector<std::string> sounds, expected;
    for (size_t at = run.trace.find("se_1"); at != std::string::npos;
         at = run.trace.find("se_1", at + 1)) {
        const size_t start = run.trace.rfind("{\"frame\"", at);
        const std::string line = run.trace.substr(start, run.trace.find('\n', at) - start);
        if (line.find("se_11.wav") != std::string::npos ||
            line.find("se_12.wav") != std::string::npos)
            sounds.push_back(line);
    }
    for (int page = 1; page <= 8; page++) {
        const std::string frame = "{\"frame\":" + std::to_string(121 + 10 * page);
        if (page > 1 && page < 8)
            expected.push_back(frame +
                               ",\"event\":\"sound_stop\",\"path\":\"PAMU\\\\se\\\\se_11.wav\"}");
        expected.push_back(frame + ",\"event\":\"sound\",\"path\":\"PAMU\\\\se\\\\se_" +
                           (page < 8 ? "11" : "12") + ".wav\",\"type\":1,\"gain\":1}");
    }
    EXPECT_EQ(sounds, expected);
    EXPECT_TRUE(run.Played(914)) << "the last page loads the slot";

    for (int page = 1; page <= 8; page++) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const std::string bytes = ReadFileText("page" + std::to_string(page) + ".png");
        Image shot;
        ASSERT_TRUE(
            DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &shot));
        ASSERT_EQ(shot.width, 640);
        std::vector<bool> allowed(640 * 480, false);
        for (const TutorialLine& line : TutorialPageLines) {
            if (line.page != page)
                continue;
            const std::vector<int> edges = CellEdges(line);
            const int top = line.y, bottom = line.y + line.size;
            EXPECT_TRUE(InkIn(shot, edges[0], top, edges[1], bottom)) << line.text;
            EXPECT_TRUE(InkIn(shot, edges[edges.size() - 2], top, edges.back(), bottom))
                << line.text;
            for (int y = top - 1; y <= bottom; y++)
                for (int x = edges[0] - 1; x <= edges.back(); x++)
                    allowed[static_cast<size_t>(y) * 640 + x] = true;
        }
        // Every page has the yellow title "　TUTORIAL" (Font40, its eight letters from x 360)
        // and the dark "▼Click" (Font16, from x 555).
        int yellow = 0;
        for (int y = 70; y < 110; y++)
            for (int x = 360; x < 520; x++)
                yellow +=
                    (shot.pixels[static_cast<size_t>(y) * 640 + x] | 0xFF000000u) == 0xFFFFFF00u;
        EXPECT_GT(yellow, 200) << "the title";
        EXPECT_TRUE(InkIn(shot, 555, 450, 611, 466)) << "the click mark";
        // The page's text area, below the title and above the click mark.
        int stray = 0;
        for (int y = 120; y < 440; y++)
            for (int x = 290; x < 640; x++)
                stray += Dark(shot, x, y) && !allowed[static_cast<size_t>(y) * 640 + x];
        EXPECT_EQ(stray, 0) << "ink outside the page's lines";
        const uint32_t guide = page <= 4 ? opening : page == 5 ? shouting : calm;
        for (const auto& point : {std::pair<int, int>{41, 301}, {60, 320}, {78, 338}}) {
            const uint32_t pixel =
                shot.pixels[static_cast<size_t>(point.second) * 640 + point.first] | 0xFF000000u;
            EXPECT_EQ(pixel, guide)
                << std::hex << "layer 4 at (" << std::dec << point.first << ", " << point.second
                << ") is " << std::hex << pixel << ", its picture " << guide;
        }
    }
}

// "No" to the menu's quit question goes back to the open menu and the game goes on.
TEST_F(FrontScreensTest, NoToTheMenusQuitQuestionKeepsTheMenuOpen) {
    Agreed();
    Creature(0, 0, 2, 0);
    const Session run =
        PlaySession({"5 rclick 300 300", "10 click " + MenuLine(4), "30 click " + std::string(No)},
                    45, "--scene 940 --slot 0");
    EXPECT_EQ(ExitFrame(run), 45) << "runs to the end";
    EXPECT_EQ(run.Count("se_2.wav\",\"type\""), 1);
    EXPECT_TRUE(run.Has("\"optionsOpen\":1,"));
    EXPECT_TRUE(run.Has("\"questionState\":0,"));
    EXPECT_EQ(run.Count("\"event\":\"save\""), 1) << "only the one at the end of the run";
}

// Escape while a scene asks its own question neither asks to quit nor ends anything.
TEST_F(FrontScreensTest, EscapeDuringASceneQuestionDoesNothing) {
    Agreed();
    Creature(0, 0, 2, 0);
    WriteTextFile("game/KEMU/event_pafu/ev_940.txt", "@@question Stay?;Yes;No;@@ee");
    const Session run = PlaySession({"25 key-down 1", "28 key-up 1"}, 40, "--scene 940 --slot 0");
    EXPECT_EQ(run.Count("se_2.wav\",\"type\""), 1) << "the scene's question only";
    EXPECT_TRUE(run.Has("\"questionState\":3,"));
    EXPECT_EQ(ExitFrame(run), 40) << "runs to the end";
}

// Quitting while the day's greeting plays leaves the slot as it was: play has not begun.
TEST_F(FrontScreensTest, QuittingDuringTheGreetingSavesNothing) {
    Agreed();
    Creature(2, 1, 3, 1);
    WriteTextFile("game/KEMU/event_popuru/ev_965.txt", "@@wa 200;@@ee");
    const Session run =
        PlaySession({"10 click " + std::string(Start), "30 click " + SlotRow(2), "50 key-down 1",
                     "52 key-up 1", "70 click " + std::string(Yes)},
                    120, "--now \"2026-12-25 09:00:00\"");
    EXPECT_TRUE(run.Played(965));
    EXPECT_EQ(ExitFrame(run), 72);
    EXPECT_EQ(run.Count("\"event\":\"save\""), 0);
}
