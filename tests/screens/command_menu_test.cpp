// The command panel clicked on the headless twin: pages, locks, costs, pulses and hints.
#include <gtest/gtest.h>

#include <string>

#include "frame/observer.h"
#include "frame/overlays.h"
#include "kit/kit.h"
#include "play_harness.h"
#include "rules/command_table.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// The room and the panel picture are white, so black text shows on both.
constexpr uint32_t White = 0xFFFFFFu;
// ya.png is a solid block of this colour, so an arrow pixel compares equal to it exactly.
constexpr uint32_t ArrowColour = 0xFF8000u;

// Tile centres.
constexpr int FreePageX = 140, FreePageY = 189;
constexpr int PointPageX = 140, PointPageY = 336;
// Free tiles are [5 + 60c, 65 + 60c) wide, so column c is centred at 35 + 60c; column 1, for
// example, is at x = 95.
int FreeTileX(int column) {
    return 35 + 60 * column;
}
// Row r spans [114 + 30r, 144 + 30r), so its centre is 129 + 30r; row 2, for example, is at y =
// 189.
int FreeTileY(int row) {
    return 129 + 30 * row;
}
// Point tile rows span [276 + 30r, 306 + 30r), centred at 291 + 30r.
int PointTileY(int row) {
    return 291 + 30 * row;
}

// The pointer moves once at frame 1 and stays for every press, and each press is released a frame
// later; an empty list only hovers.
std::vector<HeadlessInput> Clicks(std::vector<int> frames, int x, int y) {
    std::vector<HeadlessInput> events = {Move(1, x, y)};
    for (int f : frames) {
        events.push_back(Press(f, 1));
        events.push_back(Release(f + 1, 1));
    }
    return events;
}

// Recorded sound paths use backslashes, so the path is built the same way to match.
int Sounds(int n) {
    const std::string path = "PAMU\\se\\se_" + std::to_string(n) + ".wav";
    int count = 0;
    for (const HeadlessRecord& r : HeadlessRecords())
        count += r.type == HeadlessRecordType::Sound && r.path == path;
    return count;
}

// Red hint text (200, 0, 0) in the rows [y0, y1) of the hint line.
int RedHintPixels(const Frame& frame, int y0, int y1) {
    // A pixel counts when its red byte is over 100 and its green and blue bytes are zero, which
    // rules out the black and white text.
    int red = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 175; x < 560; x++) {
            const uint32_t p = At(frame, x, y);
            red += (p >> 16) > 100 && (p & 0xFFFFu) == 0;
        }
    return red;
}

class CommandMenuTest : public ::testing::Test {
  protected:
    // The panel bitmap and the room are white and the tile pictures blue, so black text is found
    // with Lit against White.
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        auto solid = [](int w, int h, uint32_t argb) {
            return MakePng(w, h, [argb](int, int) { return argb; });
        };
        WriteFile("PAMU/co/co_all.bmp", MakeBmp(160, 480, [](int, int) { return 0xFFFFFFFFu; }));
        WriteFile("PAMU/co/60_30.png", solid(60, 30, 0xFF0000FFu));
        WriteFile("PAMU/co/120_30.png", solid(120, 30, 0xFF0000FFu));
        WriteFile("PAMU/co/30_150.png", solid(30, 150, 0xFF0000FFu));
        WriteFile("PAMU/co/30_120.png", solid(30, 120, 0xFF0000FFu));
        WriteFile("PAMU/co/150_30.png", solid(150, 30, 0xFF0000FFu));
        WriteFile("PAMU/others/ya.png", solid(8, 8, 0xFF000000u | ArrowColour));
        for (int n : {14, 17, 24})
            WriteFile("PAMU/se/se_" + std::to_string(n) + ".wav", MakeWav(50));
        WriteFile("PAMU/bg/white.png", solid(640, 480, 0xFFFFFFFFu));
        // Gives scene 500 a script, which the scene case of ScenesAndModalWindowsStopThePanel
        // starts.
        WriteTextFile("KEMU/event_pafu/ev_500.txt", "@@wa 100;@@ee");
    }
    // Tests with several cases call TearDown between cases, so InitCommandMenu must restore the
    // panel's pages and pulses each time.
    void TearDown() override {
        currentSlot = -1;
        selectedCommand = 0;
        InitCommandMenu();
    }
    // Sets up one character's record (level, points, kind and outdoors positionally) and a white
    // room, and is meant to be called inside a frame-0 hook.
    static void Play(int kind, int level, int points = 0, int outdoors = 0) {
        slotRecords[0] = CharacterRecord{level, 200, points, 100, 100, 0, 5000, kind, outdoors, 0};
        currentSlot = 0;
        stage.controlsShown = 1;
        stage.sidePanelShown = 1;
        // The previous background is freed first because PointCostsByKind calls Play nine times in
        // a single frame.
        FreeImage(stage.bgImage);
        stage.bgImage = LoadImageFile("PAMU\\bg\\white.png");
    }
    TempGameFolder folder;
};

} // namespace

TEST_F(CommandMenuTest, PagesTurnFromLevel2AndWrapByLevel) {
    struct Case {
        int level;
        std::vector<int> pages; // after each click
        bool arrow;
    };
    // Level 1 never turns and is reset to page 0; levels 2 and 3 have two pages; level 4 has
    // three, so it wraps after page 2.
    for (const Case& c : {Case{1, {0, 0}, false}, Case{2, {1, 0, 1}, true}, Case{3, {1, 0}, true},
                          Case{4, {1, 2, 0, 1}, true}}) {
        SCOPED_TRACE(c.level);
        std::vector<int> clickFrames;
        for (size_t i = 0; i < c.pages.size(); i++)
            clickFrames.push_back(4 + 14 * static_cast<int>(i));
        std::vector<int> pages;
        int pulseFrames = 0;
        std::map<int, std::function<void()>> setUps = {{0, [&] {
                                                            Play(0, c.level);
                                                            // A refused click goes back to page 0.
                                                            freeCommandPage = c.level < 2;
                                                        }}};
        for (int f = 1; f < 70; f++)
            setUps[f] = [&, f] {
                pulseFrames += freePagePulse > 1.0;
                // Reads the page at click + 1, the release frame, after that click has turned it.
                for (int click : clickFrames)
                    if (f == click + 1)
                        pages.push_back(freeCommandPage);
            };
        const auto frames = RunPlay(0, 70, setUps, Clicks(clickFrames, FreePageX, FreePageY));
        EXPECT_EQ(pages, c.pages);
        // A refused turn plays se_24 and an accepted one plays se_14, once per click.
        EXPECT_EQ(Sounds(24), c.level < 2 ? static_cast<int>(c.pages.size()) : 0);
        EXPECT_EQ(Sounds(14), c.level < 2 ? 0 : static_cast<int>(c.pages.size()));
        // Each turn pulses for 11 frames.
        EXPECT_EQ(pulseFrames, c.level < 2 ? 0 : 11 * static_cast<int>(c.pages.size()));
        EXPECT_EQ(At(frames[2], 137, 182) == ArrowColour, c.arrow);
        EXPECT_EQ(At(frames[2], 137, 329) == ArrowColour, c.arrow);
        // " ページを進めます", with " LVが足りません" in red below it at level 1.
        EXPECT_GT(Lit(frames[2], 175, 380, 400, 398, White), 0);
        EXPECT_EQ(RedHintPixels(frames[2], 400, 418) > 0, c.level < 2);
        // Ends the case by hand because the fixture stays the same for the whole loop.
        TearDown();
    }
}

TEST_F(CommandMenuTest, PointCostsLocksAndTheirHints) {
    struct Case {
        int kind, level, points, page, row;
        int hint;
        const char* cost;
        int chosen; // 0 when the click is refused
    };
    // Page and row pick the command: page 0 row 0 is 31 and page 2 row 2 is 41; hint 40 means
    // affordable, 300 too few points and 200 locked.
    const Case cases[] = {
        {0, 1, 100, 0, 0, 40, "  50", 31},
        {2, 1, 59, 0, 0, 300, "  60", 0},
        {1, 5, 399, 2, 2, 300, " 400", 0},
        {1, 5, 400, 2, 2, 40, " 400", 41},
        {0, 5, 400, 2, 2, 40, " 400", 41},
        // Command 37 at level 2: locked, and also too expensive with 10 points.
        {0, 2, 10, 1, 2, 200, " 160", 0},
        {0, 2, 1000, 1, 2, 200, " 160", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level << " points "
                                        << c.points << " row " << c.row);
        int hint = 0;
        const auto frames = RunPlay(0, 8,
                                    {{0,
                                      [&] {
                                          Play(c.kind, c.level, c.points);
                                          pointCommandPage = c.page;
                                      }},
                                     {3, [&] { hint = hintState; }}},
                                    Clicks({4}, 65, PointTileY(c.row)));
        EXPECT_EQ(hint, c.hint);
        EXPECT_STREQ(costText, c.cost);
        EXPECT_EQ(selectedCommand, c.chosen);
        EXPECT_EQ(Sounds(17), c.chosen ? 1 : 0);
        EXPECT_EQ(Sounds(24), c.chosen ? 0 : 1);
        // Locked shows only " LVが足りません" in red on the first line; too few points
        // "　NPがたりません" in red on the third.
        EXPECT_EQ(RedHintPixels(frames[3], 380, 398) > 0, c.hint == 200);
        EXPECT_EQ(RedHintPixels(frames[3], 420, 438) > 0, c.hint == 300);
        // The cost line shows in every case except the locked one.
        EXPECT_EQ(Lit(frames[3], 175, 400, 400, 418, White) > 0, c.hint != 200) << "cost line";
        TearDown();
    }
}

TEST_F(CommandMenuTest, LockedFreeTilesShowNoLabelAndRefuseTheClick) {
    int hint = 0;
    const auto frames = RunPlay(0, 8,
                                {{0,
                                  [] {
                                      Play(0, 2);
                                      freeCommandPage = 1;
                                  }},
                                 {3, [&] { hint = hintState; }}},
                                Clicks({4}, FreeTileX(1), FreeTileY(2)));
    EXPECT_EQ(hint, 100);
    EXPECT_EQ(selectedCommand, 0);
    EXPECT_EQ(Sounds(24), 1);
    EXPECT_GT(RedHintPixels(frames[3], 380, 398), 0);
    // Column 0 of page 1 is open at level 2 and shows its labels; column 1 stays empty
    // (its row 2 is highlighted under the pointer, the others plain panel).
    EXPECT_GT(Lit(frames[3], 8, 119, 62, 140, White), 0);
    EXPECT_EQ(Lit(frames[3], 68, 119, 122, 170, White), 0);
    EXPECT_EQ(Lit(frames[3], 68, 210, 122, 260, White), 0);

    // Free commands 1 to 30 and point commands 31 to 42 open up to these limits; level 3, for
    // example, opens free commands up to 20 and point commands up to 38, and level 0 matches level
    // 1.
    for (const int level : {0, 1, 2, 3, 4, 5, 6}) {
        slotRecords[0].level = level;
        currentSlot = 0;
        const int freeOpen[7] = {10, 10, 15, 20, 25, 30, 30};
        const int pointOpen[7] = {34, 34, 36, 38, 40, 42, 42};
        for (int command = 1; command <= 42; command++) {
            if (command <= 30)
                EXPECT_EQ(FreeCommandLocked(command), command > freeOpen[level ? level : 0])
                    << "level " << level << " command " << command;
            else
                EXPECT_EQ(PointCommandLocked(command), command > pointOpen[level])
                    << "level " << level << " command " << command;
        }
    }
}

TEST_F(CommandMenuTest, ClicksDuringAPulseAreIgnored) {
    std::vector<int> chosen;
    int pulseFrames = 0;
    std::map<int, std::function<void()>> setUps = {{0, [] { Play(0, 1); }}};
    for (int f = 1; f < 50; f++)
        setUps[f] = [&, f] {
            pulseFrames += freeTilePulse[2] > 1.0;
            chosen.push_back(selectedCommand);
            selectedCommand = 0;
        };
    // Column 0, row 2 is free command 3; the presses at 4, 12 and 40 take effect on frames 5, 13
    // and 41.
    RunPlay(0, 50, setUps, Clicks({4, 12, 40}, FreeTileX(0), FreeTileY(2)));
    // Frames 5 and 41 take the clicks; the one at 13 falls into the pulse, which lasts
    // from frame 5 to 34 and again from frame 41 to the end.
    for (size_t f = 0; f < chosen.size(); f++)
        EXPECT_EQ(chosen[f], f + 1 == 5 || f + 1 == 41 ? 3 : 0) << "frame " << f + 1;
    EXPECT_EQ(Sounds(17), 2);
    // 30 pulse frames from 5 to 34, then 9 from 41 up to frame 49, the last frame.
    EXPECT_EQ(pulseFrames, 30 + 9);
}

TEST_F(CommandMenuTest, SpecialTilesStartTheirScenes) {
    struct Case {
        int level, outdoors, row;
        int scene, outdoorsAfter;
    };
    // A special tile starts a scene chosen by level, row and outdoors: indoors at level 1 gives
    // 995 and goes outdoors, and outdoors at level 1 gives 997 and comes back in; row 1 gives 999
    // and changes nothing.
    for (const Case& c : {Case{1, 0, 0, 995, 1}, Case{2, 0, 0, 996, 1}, Case{1, 1, 0, 997, 0},
                          Case{3, 1, 0, 998, 0}, Case{1, 0, 1, 999, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " row " << c.row);
        int scene = 0;
        RunPlay(0, 8,
                {{0,
                  [&] {
                      Play(0, c.level, 0, c.outdoors);
                      // A command is chosen beforehand to show that a special tile does not
                      // replace it.
                      selectedCommand = 4;
                  }},
                 {5,
                  [&] {
                      scene = sceneNumber;
                      sceneNumber = 0;
                  }}},
                Clicks({4}, 80, 423 + 30 * c.row));
        EXPECT_EQ(scene, c.scene);
        EXPECT_EQ(slotRecords[0].outdoors, c.outdoorsAfter);
        EXPECT_EQ(selectedCommand, 4) << "the chosen command stays";
        TearDown();
    }
}

TEST_F(CommandMenuTest, ScenesAndModalWindowsStopThePanel) {
    // While a scene runs nothing is highlighted or clicked but pulses shrink; under the
    // question box the pulses wait as well.
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "question" : "scene");
        double pulse = 0;
        const auto frames = RunPlay(0, 8,
                                    {{0,
                                      [&] {
                                          Play(0, 1);
                                          // A pulse above 1.0 lets the test see whether it shrinks
                                          // by frame 6.
                                          freeTilePulse[0] = 1.2;
                                          if (question)
                                              stage.questionPending = 1;
                                          else
                                              sceneNumber = 500;
                                      }},
                                     {6, [&] { pulse = freeTilePulse[0]; }}},
                                    Clicks({4}, FreeTileX(1), FreeTileY(0)));
        EXPECT_EQ(pulse < 1.2, !question);
        EXPECT_EQ(selectedCommand, 0);
        EXPECT_EQ(Sounds(17), 0);
        // Twelve pixels below the tile's centre, where a highlight would show; it stays plain
        // white.
        EXPECT_EQ(At(frames[6], FreeTileX(1), FreeTileY(0) + 12), White) << "no highlight";
        stage.questionPending = 0;
        TearDown();
    }
}

TEST_F(CommandMenuTest, PointCostsByKind) {
    struct Case {
        int kind, command, cost;
    };
    std::vector<int> costs, boxes;
    const Case cases[] = {{0, 31, 50}, {1, 31, 40}, {2, 34, 100}, {1, 41, 400}, {2, 42, 360},
                          {0, 30, 0},  {0, 43, 0},  {3, 12, 0},   {3, 31, 0}};
    // Every cost is computed within frame 0, and the size of the record list after each call shows
    // which calls raised message boxes.
    RunPlay(0, 1, {{0, [&] {
                        for (const Case& c : cases) {
                            Play(c.kind, 1);
                            costs.push_back(CommandPointCost(c.command));
                            boxes.push_back(static_cast<int>(HeadlessRecords().size()));
                        }
                    }}});
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(costs[i], cases[i].cost) << "command " << cases[i].command;
    // Only the point command with an unknown kind reports, with two boxes.
    ASSERT_EQ(boxes.back() - boxes[boxes.size() - 2], 2);
    const auto& records = HeadlessRecords();
    EXPECT_EQ(records[records.size() - 2].text, "NP USE ERROR");
    EXPECT_EQ(records.back().text, "NP USE ERROR 2");
    // The second to eighth calls added no records.
    EXPECT_EQ(boxes[boxes.size() - 2], boxes[0]);
}

TEST_F(CommandMenuTest, ACommandAndABodyClickStartTheReactionAndPayItsCost) {
    // Command 31 costs kind 1 forty points; on the lower body (region 2) it is id 231.
    WriteRuleTables("", "700,0,0,0,0,0,0,\n",
                    "700,231,0,9,0,9999,0,9999,0,9999,0,9999,100,0,0,0,0,\n");
    WriteTextFile("KEMU/event_popuru/ev_700.txt", "@@ee");
    // Frame 3 chooses command 31 from point row 0; the click at 7 misses beside the creature, and
    // the click at 11 lands on the body.
    std::vector<HeadlessInput> events = {Move(1, 65, 291), Press(3, 1), Release(4, 1),
                                         // A miss beside the creature, then the body.
                                         Move(6, 620, 20), Press(7, 1), Release(8, 1),
                                         Move(10, 400, 300), Press(11, 1), Release(12, 1)};
    std::map<int, int> selected;
    std::map<int, std::function<void()>> setUps = {{0, [] {
                                                        Play(1, 1, 100);
                                                        ResetCommandLayout();
                                                        stage.motionStopLevel = 3;
                                                    }}};
    for (int f : {4, 8, 12})
        setUps[f] = [&selected, f] { selected[f] = selectedCommand; };
    // Static so the capture-free observer lambda can reach it.
    static std::vector<int> scenes;
    gameObserver.sceneLoaded = [](int scene) { scenes.push_back(scene); };
    RunPlay(0, 16, setUps, events);
    // The observer is unset again so later tests do not call into this lambda.
    gameObserver.sceneLoaded = nullptr;
    EXPECT_EQ(selected[4], 31);
    EXPECT_EQ(selected[8], 31) << "a miss keeps the command";
    EXPECT_EQ(selected[12], 0) << "the body click used it";
    EXPECT_EQ(Sounds(24), 1);
    EXPECT_EQ(scenes, std::vector<int>{700});
    // Command 31 costs kind 1 forty points, so 100 becomes 60 once the body click starts scene
    // 700.
    EXPECT_EQ(slotRecords[0].points, 60);
}

// Each control's rectangle on both sides of its edges: what the hint line shows while the
// pointer rests there, and which command a click there chooses.
TEST_F(CommandMenuTest, TileRectanglesEndAtTheirEdges) {
    struct Case {
        int x, y;
        int hint;
        int chosen; // after a click; -1 for the page buttons and special tiles, not clicked
    };
    // Level 5 with 1000 points leaves nothing locked or too dear; commands run down the columns,
    // 5c + r + 1, so (65, 143) is column 1 row 0, command 6, and (124, 263) is command 10.
    const Case cases[] = {
        // Free tiles: [5 + 60c, 65 + 60c) x [114 + 30r, 144 + 30r).
        {5, 114, 10, 1},
        {4, 114, 16, 0},
        {5, 113, 16, 0},
        {64, 143, 10, 1},
        {65, 143, 10, 6},
        {64, 144, 10, 2},
        {124, 263, 10, 10},
        {124, 264, 16, 0},
        // Free page button: [125, 155) x [114, 264).
        {125, 114, 400, -1},
        {154, 263, 400, -1},
        {155, 200, 16, 0},
        {125, 113, 16, 0},
        // Point tiles: [5, 125) x [276 + 30i, 306 + 30i).
        {5, 276, 40, 31},
        {5, 275, 16, 0},
        {124, 305, 40, 31},
        {124, 306, 40, 32},
        {124, 395, 40, 34},
        {5, 396, 16, 0},
        // Point page button: [125, 155) x [276, 396).
        {125, 276, 400, -1},
        {154, 395, 400, -1},
        {154, 396, 16, 0},
        // Special tiles: [5, 155) x [408 + 30i, 438 + 30i).
        {5, 408, 60, -1},
        {5, 407, 16, 0},
        {154, 437, 60, -1},
        {154, 438, 61, -1},
        {5, 467, 61, -1},
        {5, 468, 16, 0},
        {155, 420, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        int hint = 0;
        std::vector<int> clicks;
        // Page buttons and special tiles are only hovered, so they neither turn a page nor start a
        // scene during the case.
        if (c.chosen >= 0)
            clicks.push_back(4);
        RunPlay(0, 8, {{0, [] { Play(0, 5, 1000); }}, {3, [&] { hint = hintState; }}},
                Clicks(clicks, c.x, c.y));
        EXPECT_EQ(hint, c.hint);
        if (c.chosen >= 0) {
            EXPECT_EQ(selectedCommand, c.chosen);
            EXPECT_EQ(Sounds(17), c.chosen ? 1 : 0) << "the choosing sound";
        }
        TearDown();
    }
}

// The hints of the free tiles and of the two special tiles, drawn in black.
TEST_F(CommandMenuTest, FreeAndSpecialTileHints) {
    struct Case {
        int x, y, outdoors;
        bool lines[4]; // rows 380, 400, 420, 440 of the hint line
    };
    // A free tile's hint fills three lines and a special tile's one; the garden and room texts of
    // the first special tile differ, and so do the two special tiles.
    const Case cases[] = {
        {FreeTileX(0), FreeTileY(0), 0, {true, true, true, false}},
        {80, 423, 0, {true, false, false, false}},
        {80, 423, 1, {true, false, false, false}},
        {80, 453, 0, {true, false, false, false}},
    };
    std::vector<Frame> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x << ", " << c.y << ") outdoors " << c.outdoors);
        const auto frames =
            RunPlay(0, 4, {{0, [&] { Play(0, 1, 0, c.outdoors); }}}, Clicks({}, c.x, c.y));
        for (int line = 0; line < 4; line++)
            EXPECT_EQ(Lit(frames[3], 175, 380 + 20 * line, 560, 398 + 20 * line, White) > 0,
                      c.lines[line])
                << "line " << line;
        EXPECT_EQ(RedHintPixels(frames[3], 380, 460), 0);
        shown.push_back(frames[3]);
        TearDown();
    }
    // Collects the first hint line's pixels so the texts of two cases can be compared as a whole.
    auto line = [&](size_t i) {
        std::vector<uint32_t> px;
        for (int y = 380; y < 398; y++)
            for (int x = 175; x < 560; x++)
                px.push_back(At(shown[i], x, y));
        return px;
    };
    EXPECT_NE(line(1), line(2)) << "the garden and the room";
    EXPECT_NE(line(1), line(3));
    EXPECT_NE(line(0), line(1));
}

// With the options menu or a board overlay open the panel highlights nothing, takes no
// click and its pulses wait.
TEST_F(CommandMenuTest, TheOptionsMenuAndTheBoardOverlayStopThePanel) {
    for (const bool options : {true, false}) {
        SCOPED_TRACE(options ? "options menu" : "board overlay");
        double pulse = 0;
        int hint = 0;
        RunPlay(0, 8,
                {{0,
                  [&] {
                      Play(0, 1);
                      freeTilePulse[0] = 1.2;
                      (options ? optionsOpen : boardOverlayOpen) = 1;
                  }},
                 {6,
                  [&] {
                      pulse = freeTilePulse[0];
                      hint = hintState;
                  }}},
                Clicks({4}, FreeTileX(1), FreeTileY(0)));
        // The pulse is compared exactly: it did not shrink at all, unlike during a scene.
        EXPECT_EQ(pulse, 1.2);
        // Hint 16 is what empty space shows in the rectangle test, so the tile under the pointer
        // gives no hint of its own.
        EXPECT_EQ(hint, 16);
        EXPECT_EQ(selectedCommand, 0);
        EXPECT_EQ(Sounds(17), 0);
        optionsOpen = boardOverlayOpen = 0;
        TearDown();
    }
}
