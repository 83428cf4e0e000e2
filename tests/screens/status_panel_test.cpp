// The status panel on the headless twin: its words, the stored alignment and the blink of
// the change marks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/kit.h"
#include "play_harness.h"
#include "rules/parameter_table.h"
#include "save/slots.h"
#include "script/stage.h"
#include "script/views.h"
#include "support/game_folder.h"

namespace {

class StatusPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        // A white room, so that the black words and the marks' fading show.
        WriteFile("PAMU/bg/white.png", MakePng(640, 480, [](int, int) { return 0xFFFFFFFFu; }));
        WriteFile("PAMU/others/ic2.bmp", MakeBmp(8, 8, [](int, int) { return 0xFFFF0000u; }));
        WriteFile("PAMU/others/ic3.bmp", MakeBmp(8, 8, [](int, int) { return 0xFF0000FFu; }));
    }
    void TearDown() override {
        currentSlot = -1;
        statChangeTimer = 0;
        for (int& mark : statChangeMarks)
            mark = 0;
    }
    TempGameFolder folder;
    static void Show(const CharacterRecord& record) {
        slotRecords[0] = record;
        currentSlot = 0;
        stage.controlsShown = 1;
        FreeImage(stage.bgImage);
        stage.bgImage = LoadImageFile("PAMU\\bg\\white.png");
    }
    // The pixels of the word at (110, y) in the second frame of the command view.
    static std::vector<uint32_t> Word(const CharacterRecord& record, int y, int* alignment) {
        const auto frames = RunPlay(0, 2, {{0, [&] { Show(record); }}});
        *alignment = slotRecords[0].alignment;
        std::vector<uint32_t> pixels;
        for (int py = y - 2; py < y + 16; py++)
            for (int px = 108; px < 160; px++)
                pixels.push_back(At(frames[1], px, py));
        return pixels;
    }
};

CharacterRecord Record(int level, int hp, int white, int black) {
    return CharacterRecord{level, hp, 0, black, white, 0, 5000, 0, 0, 0};
}

} // namespace

TEST_F(StatusPanelTest, ConditionWordByHealthAgainstTheLevel) {
    int alignment = 0;
    // Level 1: above 140 " 元気", above 40 " 普通", otherwise " 疲労".
    const auto normal = Word(Record(1, 140, 100, 100), 50, &alignment);
    EXPECT_EQ(Word(Record(1, 41, 100, 100), 50, &alignment), normal);
    const auto fine = Word(Record(1, 141, 100, 100), 50, &alignment);
    const auto tired = Word(Record(1, 40, 100, 100), 50, &alignment);
    EXPECT_NE(fine, normal);
    EXPECT_NE(tired, normal);
    EXPECT_NE(tired, fine);
    EXPECT_EQ(Word(Record(5, 3501, 100, 100), 50, &alignment), fine);
    EXPECT_EQ(Word(Record(5, 3500, 100, 100), 50, &alignment), normal);
    EXPECT_EQ(Word(Record(3, 200, 100, 100), 50, &alignment), tired);
}

TEST_F(StatusPanelTest, AlignmentRecomputedFromTheMarksAndStored) {
    int alignment = 0;
    // A new game's 100 marks of each kind: "ぱんぴ".
    const auto middle = Word(Record(1, 100, 100, 100), 80, &alignment);
    EXPECT_EQ(alignment, 5000);
    struct Case {
        int level, white, black, alignment;
    };
    // The lead must exceed 30 << (level - 1): at level 3, 120 is not enough.
    for (const Case& c :
         {Case{3, 220, 100, 5000}, Case{3, 221, 100, 9000}, Case{3, 100, 221, 1000},
          Case{1, 131, 100, 9000}, Case{5, 580, 100, 5000}, Case{5, 100, 581, 1000},
          // An edited slot past level 5 shifts on: 960 at level 6, 30 << 30 at level 31
          // and beyond.
          Case{6, 1060, 100, 5000}, Case{6, 1061, 100, 9000}, Case{31, 100, 600, 5000},
          Case{40, 600, 100, 5000}, Case{0, 131, 100, 9000}}) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " marks " << c.white << "/" << c.black);
        const auto word = Word(Record(c.level, 100, c.white, c.black), 80, &alignment);
        EXPECT_EQ(alignment, c.alignment);
        EXPECT_EQ(word == middle, c.alignment == 5000);
    }
    const auto law = Word(Record(3, 100, 221, 100), 80, &alignment);
    const auto chaos = Word(Record(3, 100, 100, 221), 80, &alignment);
    EXPECT_NE(law, chaos);
}

TEST_F(StatusPanelTest, ChangeMarksBlinkOnceOver127Frames) {
    // The points went down (blue mark at (0, 80)), the white marks up (red at (50, 50)).
    std::vector<int> pointsOpacity, whiteOpacity;
    std::map<int, std::function<void()>> setUps = {{0, [] {
                                                        Show(Record(1, 100, 100, 100));
                                                        statChangeMarks[2] = -1;
                                                        statChangeMarks[4] = 1;
                                                        statChangeTimer = 4;
                                                    }}};
    const auto frames = RunPlay(0, 131, setUps);
    for (int f = 1; f < 131; f++) {
        const uint32_t blue = At(frames[f], 2, 82), red = At(frames[f], 52, 52);
        // Over white a mark at opacity a leaves 255 - a in the other two channels.
        pointsOpacity.push_back(255 - static_cast<int>((blue >> 16) & 0xFF));
        whiteOpacity.push_back(255 - static_cast<int>((red >> 8) & 0xFF));
    }
    for (int f = 1; f < 131; f++) {
        const int expected = f <= 63 ? 4 * f : f <= 127 ? 254 - 4 * (f - 64) : 0;
        EXPECT_LE(std::abs(pointsOpacity[f - 1] - expected), 1) << "frame " << f;
        EXPECT_LE(std::abs(whiteOpacity[f - 1] - expected), 1) << "frame " << f;
    }
    EXPECT_EQ(statChangeTimer, 0);
    for (int mark : statChangeMarks)
        EXPECT_EQ(mark, 0);
}

TEST_F(StatusPanelTest, TheRoomViewRemovesTheMarks) {
    RunPlay(0, 12,
            {{0,
              [] {
                  Show(Record(1, 100, 100, 100));
                  statChangeMarks[1] = 1;
                  statChangeTimer = 4;
              }},
             {5, [] { EnterRoomView(); }}});
    EXPECT_EQ(statChangeTimer, 0);
    EXPECT_EQ(statChangeMarks[1], 0);
}

// Each level's two health thresholds, on both sides: strictly above the first is " 元気",
// strictly above the second " 普通", otherwise " 疲労".
TEST_F(StatusPanelTest, ConditionThresholdsOfEveryLevel) {
    int alignment = 0;
    const auto fine = Word(Record(1, 141, 100, 100), 50, &alignment);
    const auto normal = Word(Record(1, 140, 100, 100), 50, &alignment);
    const auto tired = Word(Record(1, 40, 100, 100), 50, &alignment);
    struct Case {
        int level, fineAbove, normalAbove;
    };
    for (const Case& c : {Case{1, 140, 40}, Case{2, 350, 100}, Case{3, 700, 200},
                          Case{4, 1400, 400}, Case{5, 3500, 1000}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_EQ(Word(Record(c.level, c.fineAbove + 1, 100, 100), 50, &alignment), fine);
        EXPECT_EQ(Word(Record(c.level, c.fineAbove, 100, 100), 50, &alignment), normal);
        EXPECT_EQ(Word(Record(c.level, c.normalAbove + 1, 100, 100), 50, &alignment), normal);
        EXPECT_EQ(Word(Record(c.level, c.normalAbove, 100, 100), 50, &alignment), tired);
    }
}

// Each of the seven values has its own mark place; a mark shows there and nowhere else.
TEST_F(StatusPanelTest, EveryChangeMarkStandsBesideItsValue) {
    struct Place {
        int x, y;
    };
    const Place places[7] = {{50, 20}, {0, 50}, {0, 80}, {50, 80}, {50, 50}, {100, 50}, {100, 80}};
    auto reddish = [](uint32_t p) {
        return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
    };
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        const auto frames = RunPlay(0, 2, {{0, [i] {
                                                Show(Record(1, 100, 100, 100));
                                                statChangeMarks[i] = 1;
                                                statChangeTimer = 200;
                                            }}});
        for (int k = 0; k < 7; k++)
            EXPECT_EQ(reddish(At(frames[1], places[k].x + 4, places[k].y + 4)), k == i)
                << "place of mark " << k;
        statChangeTimer = 0;
        for (int& mark : statChangeMarks)
            mark = 0;
    }
}
