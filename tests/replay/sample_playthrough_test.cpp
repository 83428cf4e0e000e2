// Scripted playthroughs of the sample game the build makes: from the first start through the
// new creature and its tutorial into play and on to the good ending, the farewell on another
// slot, and a day that opens with a note's reminder and brings a friend. The clicks were found
// by running and looking at screenshots; the seed and the clock are fixed, so every run takes
// the same road. The late stages start from slot files written near the last level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "replay_session.h"
#include "support/game_folder.h"

namespace {

const std::string Fixed = "--seed 7 --now \"2026-05-20 10:00:00\"";

// Places to click: the left answer of a question, the title's start, the room's circle
// buttons, the upper body in the command view, and a spot of floor where a click only passes
// a scene's click waits.
constexpr const char* Yes = "260 275";
constexpr const char* Start = "450 380";
constexpr const char* BoardButton = "47 43";
constexpr const char* FriendButton = "187 43";
constexpr const char* ModeButton = "250 40";
constexpr const char* UpperBody = "400 220";
constexpr const char* Aside = "320 460";

std::string Click(int frame, const std::string& where) {
    return std::to_string(frame) + " click " + where;
}
std::string SlotRow(int slot) {
    return "100 " + std::to_string(80 * slot + 40);
}
// A free command's tile on the first page.
std::string FreeTile(int command) {
    const int column = (command - 1) / 5, row = (command - 1) % 5;
    return std::to_string(35 + 60 * column) + " " + std::to_string(129 + 30 * row);
}
// Clicks aside every 30 frames from first to last.
void Taps(std::vector<std::string>& input, int first, int last) {
    for (int frame = first; frame <= last; frame += 30)
        input.push_back(Click(frame, Aside));
}

// Record fields of a slot file.
enum Field { Kind = 0, Level = 7, Hp, Points, Black, White, Hidden, Alignment, Outdoors, Sex };

// From the title: start, load the slot, pass the day's greeting, switch to the command view
// and use a free command on the upper body; then pass the scenes until the last frame.
std::vector<std::string> LoadAndUse(int slot, int command, int last) {
    std::vector<std::string> input = {Click(50, Start), Click(80, SlotRow(slot))};
    Taps(input, 130, 400);
    for (const std::string& line :
         {Click(420, ModeButton), Click(450, FreeTile(command)), Click(470, UpperBody)})
        input.push_back(line);
    Taps(input, 520, last);
    return input;
}

// The picture name of a stage layer in the state dump (as the dump writes it).
std::string LayerImageName(const Session& run, int layer) {
    size_t at = run.state.find("\"layers\":[");
    const std::string key = "\"imageName\":\"";
    for (int i = 0; i <= layer && at != std::string::npos; i++)
        at = run.state.find(key, at + 1);
    if (at == std::string::npos)
        return "";
    at += key.size();
    return run.state.substr(at, run.state.find('"', at) - at);
}

bool Between(int value, int low, int high) {
    return low <= value && value <= high;
}

class SamplePlaythroughTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string game = FUNYAMO_GAME_DIR;
        if (access((game + "/KEMU/par/par_pafu.csv").c_str(), F_OK) != 0)
            GTEST_SKIP() << "the sample game folder is not built";
        // The sample content with a save folder of the test's own.
        WriteFile("game/save/.keep", {});
        ASSERT_EQ(symlink((game + "/KEMU").c_str(), "game/KEMU"), 0);
        ASSERT_EQ(symlink((game + "/PAMU").c_str(), "game/PAMU"), 0);
    }

    // A settings file whose note on a page holds text (Shift-JIS) and a date.
    static void Settings(int page, const std::string& text, int year, int month, int day) {
        std::vector<unsigned char> bytes(1334, 0);
        bytes[0] = 1;
        const size_t note = 4 + 133 * static_cast<size_t>(page);
        for (size_t i = 0; i < text.size(); i++)
            bytes[note + i] = static_cast<unsigned char>(text[i]);
        const int date[3] = {year, month, day};
        for (int f = 0; f < 3; f++)
            for (int b = 0; b < 4; b++)
                bytes[note + 101 + 4 * f + b] = static_cast<unsigned char>(date[f] >> (8 * b));
        WriteFile("game/system.dat", bytes);
    }

    // A creature near the last level: its marks are five short of level 5.
    static void NearTheEnd(int slot, int kind, int sex, int black, int white) {
        WriteSlotFields(
            slot, {kind, 2026, 5, 19, 21, 30, 0, 4, 1500, 50, black, white, 100, 5000, 0, sex});
    }

    TempGameFolder folder;
};

} // namespace

TEST_F(SamplePlaythroughTest, FirstRunThroughTheTutorialIntoPlayAndOnToTheGoodEnding) {
    // The first start: the launch notice, the winged creature clicked, agreed; the title, an
    // empty slot, the winged creature chosen, a boy, the tutorial's eight pages; the day's
    // greeting; then praise on the upper body. The tutorial's guide speaks three balloons
    // (who it is, where the commands are, when friends come) before the pages.
    std::vector<std::string> input = {
        Click(100, "330 75"),  Click(140, Yes),       Click(300, Start),    Click(340, SlotRow(0)),
        Click(400, "340 200"), Click(440, Yes),       Click(480, Yes),      Click(520, Yes),
        Click(660, "320 400"), Click(740, "320 400"), Click(820, "320 400")};
    for (int page = 0; page < 8; page++)
        input.push_back(Click(850 + 20 * page, "320 400"));
    Taps(input, 1060, 1240);
    for (const std::string& line :
         {Click(1290, ModeButton), Click(1320, FreeTile(5)), Click(1340, UpperBody)})
        input.push_back(line);
    Taps(input, 1390, 1660);
    const Session first = PlaySession(input, 1760, Fixed);
    const std::vector<int> front = {900, 901, 902, 910, 911, 912, 916,
                                    917, 918, 921, 922, 923, 914, 915};
    ASSERT_EQ(first.scenes.size(), front.size() + 2) << first.trace;
    EXPECT_EQ(std::vector<int>(first.scenes.begin(), first.scenes.begin() + 14), front);
    EXPECT_TRUE(Between(first.scenes[14], 940, 942)) << "an everyday greeting";
    EXPECT_TRUE(Between(first.scenes[15], 2051, 2059)) << "a reaction to praise";
    EXPECT_EQ(first.Count("\"event\":\"settings\""), 1);
    EXPECT_EQ(ReadFileText("game/system.dat").size(), 1334u);
    // Saved with the new stats, with the sex, after the reaction and at the exit.
    EXPECT_EQ(first.Count("\"event\":\"save\",\"slot\":0"), 4);
    std::vector<int> slot = SlotFields(0);
    ASSERT_EQ(slot.size(), 16u);
    EXPECT_EQ(slot[Kind], 0);
    EXPECT_EQ(slot[Level], 1);
    EXPECT_EQ(slot[Sex], 0);
    EXPECT_GT(slot[White], 100) << "praise gives white marks";
    EXPECT_TRUE(first.Has("\"sceneState\":3,"));
    EXPECT_TRUE(first.Has("\"viewMode\":0,"));

    // Some hours of play later: five marks short of level 5, more white than black, few
    // points. Praise now brings level 5 and the good outcome, and play goes on.
    NearTheEnd(0, slot[Kind], slot[Sex], 1200, 1795);
    const Session last = PlaySession(LoadAndUse(0, 5, 2000), 2100, Fixed);
    ASSERT_EQ(last.scenes.size(), 10u) << last.trace;
    EXPECT_EQ(std::vector<int>(last.scenes.begin(), last.scenes.begin() + 5),
              (std::vector<int>{910, 911, 912, 914, 915}));
    EXPECT_TRUE(Between(last.scenes[6], 2051, 2059));
    EXPECT_EQ(std::vector<int>(last.scenes.begin() + 7, last.scenes.end()),
              (std::vector<int>{982, 1025, 990}));
    const int epilogueEnd = last.FrameOf("\"event\":\"scene_end\",\"scene\":990");
    EXPECT_NE(last.trace.find("{\"frame\":" + std::to_string(epilogueEnd) +
                              ",\"event\":\"save\",\"slot\":0}"),
              std::string::npos)
        << "the continue epilogue saves the slot";
    EXPECT_TRUE(last.Has("\"sceneState\":3,"));
    EXPECT_TRUE(last.Has("\"levelUpKind\":0,"));
    EXPECT_TRUE(last.Has("\"epilogueState\":0,"));
    slot = SlotFields(0);
    ASSERT_EQ(slot.size(), 16u);
    EXPECT_EQ(slot[Level], 5);
    EXPECT_EQ(slot[Hp], 5000);
    EXPECT_GT(slot[White], slot[Black]);
}

TEST_F(SamplePlaythroughTest, AHarshLifeEndsInTheFarewellOnAnotherSlot) {
    Settings(0, "", 0, 0, 0);
    WriteSlotFields(0, {0, 2026, 5, 1, 9, 0, 0, 3, 800, 120, 300, 700, 40, 5000, 0, 0});
    const std::string other = ReadFileText("game/save/save_0.dat");
    // A girl of the second kind, five marks short of level 5 with more black than white.
    NearTheEnd(1, 1, 1, 1795, 1200);
    const Session run = PlaySession(LoadAndUse(1, 9, 2200), 2300, Fixed);
    ASSERT_EQ(run.scenes.size(), 11u) << run.trace;
    EXPECT_TRUE(Between(run.scenes[6], 2091, 2093)) << "a reaction to a slap";
    // The bad outcome and the farewell; the title comes back without its opening scene.
    EXPECT_EQ(std::vector<int>(run.scenes.begin() + 7, run.scenes.end()),
              (std::vector<int>{982, 1024, 991, 911}));
    EXPECT_TRUE(run.Has("\"sceneState\":1,"));
    // The farewell comes back past scene 910, so scene 911 starts the title's tune.
    const size_t title = run.trace.find("\"event\":\"scene\",\"scene\":911");
    ASSERT_NE(title, std::string::npos);
    // The bad outcome starts the farewell's tune once; scene 991 lets it play on.
    const size_t bad = run.trace.find("\"event\":\"scene\",\"scene\":1024");
    ASSERT_NE(bad, std::string::npos);
    const std::string farewell = run.trace.substr(bad, title - bad);
    const std::string tune = "\"event\":\"music\",\"path\":\"PAMU\\\\bgm\\\\bgm_6.mp3\"";
    size_t starts = 0;
    for (size_t at = farewell.find(tune); at != std::string::npos; at = farewell.find(tune, at + 1))
        starts++;
    EXPECT_EQ(starts, 1u) << farewell;
    EXPECT_NE(run.trace.find("\"event\":\"music\",\"path\":\"PAMU\\\\bgm\\\\bgm_1.mp3\"", title),
              std::string::npos)
        << run.trace.substr(title);
    // The slot holds the creature as it was before the slap, back at level 4.
    const std::vector<int> slot = SlotFields(1);
    ASSERT_EQ(slot.size(), 16u);
    EXPECT_EQ(std::vector<int>(slot.begin() + Level, slot.begin() + Hidden + 1),
              (std::vector<int>{4, 1500, 50, 1795, 1200, 100}));
    EXPECT_EQ(ReadFileText("game/save/save_0.dat"), other) << "the other slot is untouched";
}

TEST_F(SamplePlaythroughTest, TheDayOpensWithTheNotesReminderAndAFriendVisits) {
    // A note on the fourth page dated today: "おやつの日".
    Settings(3, "\x82\xA8\x82\xE2\x82\xC2\x82\xCC\x93\xFA", 2026, 5, 20);
    WriteSlotFields(2, {2, 2026, 5, 19, 21, 30, 0, 2, 400, 30, 200, 300, 20, 5000, 0, 1});
    std::vector<std::string> input = {Click(50, Start), Click(80, SlotRow(2))};
    Taps(input, 130, 620);
    // After the greeting, the reminder turns the board to the note's page and takes it out.
    const Session reminded = PlaySession(input, 660, Fixed);
    ASSERT_EQ(reminded.scenes.size(), 7u) << reminded.trace;
    EXPECT_TRUE(Between(reminded.scenes[5], 940, 942));
    EXPECT_EQ(reminded.scenes[6], 970);
    EXPECT_TRUE(reminded.Has("\"boardOut\":1,\"boardPage\":3,"));

    // The board put away, the friend called; a click on the friend's middle; sent home.
    input.push_back(Click(680, BoardButton));
    input.push_back(Click(710, FriendButton));
    Taps(input, 750, 1060);
    input.push_back(Click(1100, "170 230"));
    Taps(input, 1140, 1450);
    // After the click scene the friend wears its resting face again, by name too, so that
    // the next scene comes back to it.
    const Session clicked = PlaySession(input, 1460, Fixed);
    EXPECT_EQ(LayerImageName(clicked, 4), "guest\\\\noppo\\\\noppo_defo_01.png");
    // The full day again from the same slot.
    WriteSlotFields(2, {2, 2026, 5, 19, 21, 30, 0, 2, 400, 30, 200, 300, 20, 5000, 0, 1});
    input.push_back(Click(1500, FriendButton));
    Taps(input, 1540, 2000);
    const Session run = PlaySession(input, 2100, Fixed);
    ASSERT_EQ(run.scenes.size(), 11u) << run.trace;
    // At level 2 the tall friend (guest 2) comes: its arrival, a click scene and its
    // farewell, then the scene after a visit.
    for (int i = 7; i < 10; i++)
        EXPECT_TRUE(Between(run.scenes[static_cast<size_t>(i)], 4201, 4299)) << i;
    EXPECT_EQ(run.scenes[10], 980);
    const int arrival =
        run.FrameOf("\"event\":\"scene\",\"scene\":" + std::to_string(run.scenes[7]));
    EXPECT_GE(run.FrameOf("\"music\",\"path\":\"PAMU\\\\bgm\\\\bgm_4.mp3\""), arrival);
    EXPECT_TRUE(run.Has("\"guestId\":0,"));
    EXPECT_TRUE(run.Has("\"boardOut\":0,"));
    const std::vector<int> slot = SlotFields(2);
    ASSERT_EQ(slot.size(), 16u);
    EXPECT_EQ(slot[Points], 35) << "a click on a visiting friend earns 5 points";
    EXPECT_EQ(slot[Level], 2);
}

TEST_F(SamplePlaythroughTest, TheTitleLooksAsItDidOnceTheSlotListCloses) {
    // The slot list's scene hides the title's creatures; a right click closes the list at once
    // and no scene runs to bring anything back, so the title picture itself must hold them.
    Settings(0, "", 0, 0, 0);
    PlaySession({"50 move 300 200", Click(60, Start), "120 rclick 300 200"}, 200,
                Fixed + " --shot 59:before.png --shot 110:list.png --shot 190:after.png");
    EXPECT_NE(ReadFileText("list.png"), ReadFileText("before.png")) << "the list was open";
    EXPECT_EQ(ReadFileText("after.png"), ReadFileText("before.png"));
}

TEST_F(SamplePlaythroughTest, ADamagedArchiveIsToldOnceUnlessItsFolderServesInstead) {
    Settings(0, "", 0, 0, 0);
    WriteTextFile("game/PAMU.PKX", std::string(30, 'x'));
    const Session served = PlaySession({}, 60, Fixed);
    EXPECT_EQ(served.Count("\"event\":\"message\""), 0) << served.trace;
    // Without the folder the title has nothing to show: the player is told once, though
    // every picture and sound asks again, and the game runs on.
    ASSERT_EQ(unlink("game/PAMU"), 0);
    const Session alone = PlaySession({}, 60, Fixed);
    EXPECT_EQ(alone.Count("\"event\":\"message\""), 1) << alone.trace;
    EXPECT_EQ(alone.Count("PAMU.PKX cannot be read: no archive under this key"), 1) << alone.trace;
    EXPECT_EQ(alone.scenes, (std::vector<int>{910, 911}));
    EXPECT_EQ(ExitFrame(alone), 60);
}
