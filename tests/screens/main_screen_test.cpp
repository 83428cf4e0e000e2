// The main screen pass, frame by frame on the headless twin: the stage is set up between
// frames and the presented pixels are checked.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "frame/media.h"
#include "kit/kit.h"
#include "play_harness.h"
#include "save/slots.h"
#include "script/motion.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// Colours with full alpha for the test pictures. At returns only the 24 colour bits, so the
// expected pixels drop the top byte.
constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, White = 0xFFFFFFFFu;

class MainScreenTest : public ::testing::Test {
  protected:
    // Writes the test pictures into the temp game folder: three 20x20 solid colours, a full-screen
    // white, and a background split by rows.
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        WriteFile("PAMU/t/red.bmp", MakeBmp(20, 20, [](int, int) { return Red; }));
        WriteFile("PAMU/t/blue.bmp", MakeBmp(20, 20, [](int, int) { return Blue; }));
        WriteFile("PAMU/t/white.bmp", MakeBmp(20, 20, [](int, int) { return White; }));
        WriteFile("PAMU/t/white_screen.bmp", MakeBmp(640, 480, [](int, int) { return White; }));
        // A background whose top 80 rows are red and the rest blue.
        WriteFile("PAMU/t/bg.bmp",
                  MakeBmp(640, 480, [](int, int y) { return y < 80 ? Red : Blue; }));
    }

    // The creature holds still from frame 1 on, so layers stay where a step puts them.
    std::vector<Frame> Render(int viewMode, std::vector<std::function<void()>> steps) {
        // Step i becomes the setup for frame i, and one extra frame is played. So frames[0] shows
        // the stage before any step, and step i's effect appears in frames[i+1].
        std::map<int, std::function<void()>> setUps;
        for (size_t i = 0; i < steps.size(); i++)
            setUps[static_cast<int>(i)] = steps[i];
        // The first step is wrapped so that motion is frozen before it runs. It is captured by
        // value because setUps[0] is being replaced, and steps must hold at least one step.
        setUps[0] = [first = steps[0]] {
            stage.motionStopLevel = 3;
            ResetIdleMotion();
            first();
        };
        return RunPlay(viewMode, static_cast<int>(steps.size()) + 1, setUps);
    }

    // Sets a layer's picture (0 when none), position and alpha. The centre is zeroed so x and y
    // are the picture's top-left corner.
    static void Layer(int i, const char* picture, int x, int y, int alpha = 255) {
        StageLayer& l = stage.layers[i];
        l.image = picture ? LoadImageFile(picture) : 0;
        l.x = x;
        l.y = y;
        l.centerX = 0;
        l.centerY = 0;
        l.alpha = alpha;
    }

    static void PlayKind(int kind) {
        slotRecords[0].kind = kind;
        currentSlot = 0;
    }

    TempGameFolder folder;
};

} // namespace

// Red at (100, 100) is partly covered by blue at (110, 110) on a higher layer. White at alpha 254
// over black gives 255*254/255 = 254, which is 0xFE per channel. Layer 8 has no picture but alpha
// 100, yet layer 9 above it is pure white, so that alpha does not carry over.
TEST_F(MainScreenTest, LayersInIndexOrderWithTheirBlend) {
    const auto frames = Render(1, {[] {
                                   stage.layersShown = 1;
                                   Layer(3, "PAMU\\t\\red.bmp", 100, 100);
                                   Layer(5, "PAMU\\t\\blue.bmp", 110, 110);
                                   Layer(7, "PAMU\\t\\white.bmp", 300, 300, 254);
                                   Layer(8, nullptr, 400, 100, 100);
                                   Layer(9, "PAMU\\t\\white.bmp", 400, 100);
                               }});
    const auto& f = frames[1];
    EXPECT_EQ(At(f, 105, 105), 0xFF0000u);
    EXPECT_EQ(At(f, 115, 115), 0x0000FFu) << "a higher layer covers a lower one";
    EXPECT_EQ(At(f, 305, 305), 0xFEFEFEu) << "alpha 254 blends";
    EXPECT_EQ(At(f, 405, 105), 0xFFFFFFu) << "a layer without picture leaves no blend behind";
    EXPECT_EQ(Lit(frames[0], 0, 0, 640, 480), 0) << "nothing shows before the layers do";
}

// The background is red in rows 0 to 79 and blue below. In view 1, and for kind 0 in view 0, (5,
// 5) is red and (5, 470) is blue. For kinds 1 and 2 in view 0, (5, 5) is blue and (5, 470) is
// black, so the picture is drawn at least 75 rows higher.
TEST_F(MainScreenTest, CommandViewLiftsTheBackgroundOfKinds1And2) {
    struct Case {
        int viewMode, kind;
        uint32_t topLeft;
    };
    for (const Case& c : {Case{0, 0, 0xFF0000u}, Case{0, 1, 0x0000FFu}, Case{0, 2, 0x0000FFu},
                          Case{1, 1, 0xFF0000u}, Case{1, 2, 0xFF0000u}}) {
        const auto frames = Render(c.viewMode, {[&] {
                                       PlayKind(c.kind);
                                       stage.bgImage = LoadImageFile("PAMU\\t\\bg.bmp");
                                       stage.bgScale = 1.0;
                                   }});
        EXPECT_EQ(At(frames[1], 5, 5), c.topLeft) << "view " << c.viewMode << " kind " << c.kind;
        // The bottom probe is blue when the background is in place and black when it is lifted.
        EXPECT_EQ(At(frames[1], 5, 470), c.topLeft == 0xFF0000u ? 0x0000FFu : 0u);
    }
}

TEST_F(MainScreenTest, BalloonsSitByTheirAnchorLayers) {
    struct Case {
        int viewMode;
        int hostShown, guestShown, speakingGuest;
        int pictureX, pictureY; // expected top-left of the balloon picture; -1 none
    };
    // Host balloons follow layer 10 at (300, 300), offset by (-40, -180) in view 1 and (0, -180)
    // in view 0. A speaking guest of 2 uses layer 4 at (200, 400), and 3 uses layer 16 at (500,
    // 420), both offset by (-40, -255). hostShown of 0 or -1 draws no balloon.
    const Case cases[] = {
        {1, 1, -1, 0, 300 - 40, 300 - 180},
        {0, 1, -1, 0, 300, 300 - 180},
        {1, 0, -1, 0, -1, -1},
        {1, -1, -1, 0, -1, -1},
        {1, -1, 1, 2, 200 - 40, 400 - 255},
        {0, -1, 1, 3, 500 - 40, 420 - 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " host " << c.hostShown
                                        << " guest " << c.speakingGuest);
        const auto frames = Render(c.viewMode, {[&] {
                                       stage.balloonImage = LoadImageFile("PAMU\\t\\red.bmp");
                                       stage.layers[10].x = 300;
                                       stage.layers[10].y = 300;
                                       stage.layers[4].x = 200;
                                       stage.layers[4].y = 400;
                                       stage.layers[16].x = 500;
                                       stage.layers[16].y = 420;
                                       stage.hostBalloonShown = c.hostShown;
                                       stage.guestBalloonShown = c.guestShown;
                                       stage.speakingGuest = c.speakingGuest;
                                   }});
        const auto& f = frames[1];
        if (c.pictureX < 0) {
            EXPECT_EQ(Lit(f, 0, 0, 640, 480), 0);
            continue;
        }
        EXPECT_EQ(At(f, c.pictureX, c.pictureY), 0xFF0000u);
        // Black just left of and just above the expected corner pins the balloon's top-left
        // exactly.
        EXPECT_EQ(At(f, c.pictureX - 1, c.pictureY), 0u);
        EXPECT_EQ(At(f, c.pictureX, c.pictureY - 1), 0u);
    }
}

// On a white screen, brightness 0 with the fade on gives black, and black stays after the fade is
// marked done. 128 scales 255 to 128, which is 0x80. 255 restores white, which then stays after
// the fade ends.
TEST_F(MainScreenTest, BrightnessStaysAfterAFinishedBlackOut) {
    auto bright = [](int level) {
        return [level] {
            stage.blackFadeOn = 1;
            stage.brightness = level;
        };
    };
    auto fadeDone = [] { stage.blackFadeOn = 0; };
    const auto frames =
        Render(1, {[] { stage.bgImage = LoadImageFile("PAMU\\t\\white_screen.bmp"); }, bright(0),
                   fadeDone, bright(128), bright(255), fadeDone});
    EXPECT_EQ(At(frames[1], 320, 240), 0xFFFFFFu);
    EXPECT_EQ(At(frames[2], 320, 240), 0u);
    EXPECT_EQ(At(frames[3], 320, 240), 0u) << "still dark with the fade finished";
    EXPECT_EQ(At(frames[4], 320, 240), 0x808080u);
    EXPECT_EQ(At(frames[5], 320, 240), 0xFFFFFFu);
    EXPECT_EQ(At(frames[6], 320, 240), 0xFFFFFFu);
}

// Without the side panel, the box region and the marker point stay black. With it, row 1's text
// appears 18 pixels below row 0's top and row 0's band stays empty. The cyan ya.png is drawn at
// (546, 436) because clickWaitShown is set.
TEST_F(MainScreenTest, DescriptionBoxAndMarkerOnlyWithTheSidePanel) {
    WriteFile("PAMU/others/ya.png", MakePng(10, 10, [](int, int) { return 0xFF00FFFFu; }));
    auto write = [](int sidePanel) {
        return [sidePanel] {
            for (int c = 0; c < 10; c++)
                stage.descriptionText[1][c] = TextCell{'W', 1, 0, 0, 255};
            stage.clickWaitShown = 1;
            stage.sidePanelShown = sidePanel;
        };
    };
    const auto frames = Render(1, {write(0), write(1)});
    EXPECT_EQ(Lit(frames[1], 170, 370, 545, 480), 0);
    EXPECT_EQ(At(frames[1], 546, 436), 0u);
    EXPECT_GT(Lit(frames[2], 175, 393, 300, 411), 20) << "row 1 sits 18 pixels below (175, 375)";
    EXPECT_EQ(Lit(frames[2], 175, 375, 300, 392), 0);
    EXPECT_EQ(At(frames[2], 546, 436), 0x00FFFFu);
}

// Two red "W" in font 4 are followed by two blue "W" in font 1. The first blue column must fall
// within 8 pixels after 175 plus the width of "WW" in the 52-pixel font, so each cell advances by
// its own font's width.
TEST_F(MainScreenTest, TextCellsAdvanceByTheirOwnFontWidth) {
    int bigWidth = 0;
    const auto frames = Render(1, {[&bigWidth] {
                                   bigWidth = MeasureTextWidthWithFont("WW", 2, Font52);
                                   stage.sidePanelShown = 1;
                                   // "WW" in the 52-pixel font, then "WW" in the 16-pixel one.
                                   stage.descriptionText[0][0] = TextCell{'W', 4, 255, 0, 0};
                                   stage.descriptionText[0][1] = TextCell{'W', 4, 255, 0, 0};
                                   stage.descriptionText[0][2] = TextCell{'W', 1, 0, 0, 255};
                                   stage.descriptionText[0][3] = TextCell{'W', 1, 0, 0, 255};
                               }});
    EXPECT_GT(bigWidth, 40);
    // The small cell starts right after the big one; nothing blue before it.
    int firstBlue = -1;
    for (int x = 175; x < 400 && firstBlue < 0; x++)
        for (int y = 375; y < 395; y++)
            if (At(frames[1], x, y) == 0x0000FFu) {
                firstBlue = x;
                break;
            }
    EXPECT_GE(firstBlue, 175 + bigWidth);
    EXPECT_LT(firstBlue, 175 + bigWidth + 8);
}

TEST_F(MainScreenTest, HalfWidthUnderscoreShowsUnderTheBaseline) {
    // The rows of blue pixels in the balloon's first cell pair, as [first, last] (-1 none).
    auto blueRows = [](const Frame& f, int x0, int x1) {
        int first = -1, last = -1;
        for (int y = 135; y < 135 + 60; y++)
            for (int x = x0; x < x1; x++)
                if (At(f, x, y) == 0x0000FFu) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return std::make_pair(first, last);
    };
    // For each of the five fonts, frame 1 draws "__" and frame 2 draws "AA" in the host balloon.
    // The underscore's top row must lie below the letters' bottom row.
    for (int fontIndex : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(fontIndex);
        int width = 0;
        auto row = [fontIndex, &width](char a, char b) {
            return [fontIndex, a, b, &width] {
                // The host's balloon text starts at (270, 135) in the room view.
                stage.layers[10].x = 300;
                stage.layers[10].y = 300;
                stage.hostBalloonShown = 1;
                // Font index i in the cell selects font[i], so the measured width matches the font
                // the cells are drawn in.
                const int font[5] = {Font14, Font16, Font28, Font40, Font52};
                width = MeasureTextWidthWithFont("AA", 2, font[fontIndex]);
                const unsigned char f = static_cast<unsigned char>(fontIndex);
                stage.balloonText[0][0] = TextCell{static_cast<unsigned char>(a), f, 0, 0, 255};
                stage.balloonText[0][1] = TextCell{static_cast<unsigned char>(b), f, 0, 0, 255};
            };
        };
        const auto frames = Render(1, {row('_', '_'), row('A', 'A')});
        const auto underscore = blueRows(frames[1], 270, 270 + width);
        const auto letter = blueRows(frames[2], 270, 270 + width);
        ASSERT_GE(underscore.first, 0) << "the underscore is drawn";
        EXPECT_GT(underscore.first, letter.second) << "under the baseline the letters sit on";
    }
}
