// The hover test and the game's own pointer, frame by frame on the headless twin.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/main_loop.h"
#include "frame/frame_state.h"
#include "frame/hover.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "screens/pointer.h"
#include "support/game_folder.h"

namespace {

// Frame numbers in which TwoButtonTitle found the pointer over each button, index 0 for the left
// button and 1 for the right; they live outside the fixture so the title step can reach them, and
// SetUp clears them so each test starts empty.
std::vector<int> hoverFrames[2];

// A title screen with two buttons side by side: [100, 160) and [160, 220) x [50, 80).
int TwoButtonTitle(int) {
    // Button i spans x from 100 + 60 * i to 160 + 60 * i, so i = 0 gives [100, 160) and i = 1
    // gives [160, 220); each frame in which the pointer is inside adds that frame's number.
    for (int i = 0; i < 2; i++)
        if (IsPointerOver(100 + 60 * i, 50, 160 + 60 * i, 80, 0))
            hoverFrames[i].push_back(HeadlessFrameCount());
    return 0;
}

class PointerTest : public ::testing::Test {
  protected:
    // Writes the files the run reads into the temporary game folder, including the sound counted
    // by HoverSounds and two 8x8 pointer pictures, one red and one blue.
    void SetUp() override {
        gameScreens = screenSteps;
        WriteFile("save/.keep", {});
        WriteRuleTables();
        WriteFile("system.dat", std::vector<unsigned char>(1334, 0));
        WriteFile("PAMU/se/se_3.wav", MakeWav(50));
        WriteFile("PAMU/others/crsl_yubi.png", MakePng(8, 8, [](int, int) { return 0xFFFF0000u; }));
        WriteFile("PAMU/others/crsl_ex.png", MakePng(8, 8, [](int, int) { return 0xFF0000FFu; }));
        // A white room, so that black labels show.
        WriteFile("PAMU/others/black_back.png",
                  MakePng(640, 480, [](int, int) { return 0xFFFFFFFFu; }));
        hoverFrames[0].clear();
        hoverFrames[1].clear();
    }
    void TearDown() override { screenSteps = gameScreens; }

    // Counts the sound records whose path is se_3.wav written with backslashes; each entry into a
    // button should add exactly one.
    int HoverSounds() {
        int n = 0;
        for (const HeadlessRecord& r : HeadlessRecords())
            n += r.type == HeadlessRecordType::Sound && r.path == "PAMU\\se\\se_3.wav";
        return n;
    }

    ScreenSteps gameScreens;
    // A member, so it is constructed before SetUp writes its files and lasts the whole test.
    TempGameFolder folder;
};

} // namespace

// Moves at 2 and 4 stay inside button 0, and moves at 6 and 8 stay inside button 1, so each pair
// enters its button once; the move at 12 leaves both buttons, so 14 enters button 0 again.
TEST_F(PointerTest, HoverSoundOncePerEnteredButton) {
    screenSteps.title = TwoButtonTitle;
    HeadlessConfig config;
    config.input = {Move(2, 120, 60),  Move(4, 130, 60),   Move(6, 170, 60), Move(8, 175, 70),
                    Move(10, 130, 60), Move(12, 300, 300), Move(14, 130, 60)};
    // Runs frames 0 to 15; a move takes effect from its own frame.
    RunHeadlessGame(config, 16);
    EXPECT_EQ(hoverFrames[0], (std::vector<int>{2, 3, 4, 5, 10, 11, 14, 15}));
    EXPECT_EQ(hoverFrames[1], (std::vector<int>{6, 7, 8, 9}));
    // Entered: button 0 at 2, button 1 at 6, button 0 at 10 and again at 14.
    EXPECT_EQ(HoverSounds(), 4);
}

TEST_F(PointerTest, NoHoverWhileTheWindowIsInactive) {
    screenSteps.title = TwoButtonTitle;
    HeadlessConfig config;
    // Focus(1, false) makes the window inactive before either move, so nothing hovers; when focus
    // returns at 6 the pointer is already at (170, 60) over button 1, which hovers in 6 and 7 and
    // plays the sound once.
    config.input = {Focus(1, false), Move(2, 120, 60), Move(4, 170, 60), Focus(6, true)};
    RunHeadlessGame(config, 8);
    EXPECT_EQ(hoverFrames[0], std::vector<int>{});
    EXPECT_EQ(hoverFrames[1], (std::vector<int>{6, 7}));
    EXPECT_EQ(HoverSounds(), 1);
}

namespace {

// One row: the command put in selectedCommand, the kind put in slot 0, a sceneState of 3 or more
// for a play run with slot 0 selected, the colour expected at the pointer picture's top-left, and
// the expected HeadlessCursorShown.
struct PointerCase {
    int command;
    int kind;
    int sceneState;
    uint32_t picture; // colour at the pointer picture's corner
    int cursorShown;
};

} // namespace

TEST_F(PointerTest, PointerPictureAndLabelByCommand) {
    const PointerCase cases[] = {
        {0, 0, 3, 0xFFFFFFu, 1},  {5, 0, 3, 0xFF0000u, 0},  {33, 1, 3, 0x0000FFu, 0},
        {71, 0, 3, 0xFF0000u, 0}, {60, 0, 3, 0xFFFFFFu, 1}, {1, 0, 1, 0xFF0000u, 0},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " state " << c.sceneState);
        // Each case gets a new folder, and SetUp runs again to fill it; this also re-saves
        // screenSteps, which this test leaves unchanged.
        TempGameFolder fresh;
        WriteRuleTables();
        SetUp();
        slotRecords[0].kind = c.kind;
        std::vector<uint32_t> labelArea;
        HeadlessConfig config;
        config.input = {Move(0, 300, 200)};
        // The command and slot are set after frame 0 is presented, so frame 1 is the first drawn
        // with them, and that frame is the one kept.
        config.onPresent = [&](int frame, const uint32_t* pixels) {
            if (frame == 0) {
                selectedCommand = c.command;
                currentSlot = c.sceneState >= 3 ? 0 : -1;
            }
            if (frame == 1)
                labelArea.assign(pixels, pixels + 640 * 480);
        };
        if (c.sceneState >= 3) {
            const PlayStart start = {0, -1, 1};
            config.frameLimit = 2;
            UseHeadlessKit(config);
            RunGame(&start);
            UseWindowKit();
        } else {
            RunHeadlessGame(config, 2);
        }
        ASSERT_EQ(labelArea.size(), 640u * 480u);
        // The pointer is at (300, 200), so (285, 185) is 15 pixels left of it and 15 pixels above
        // it.
        EXPECT_EQ(labelArea[(200 - 15) * 640 + 300 - 15], c.picture);
        EXPECT_EQ(HeadlessCursorShown(), c.cursorShown);
        // A label is written left of the pointer only in play, for commands 1 to 42.
        int labelPixels = 0;
        // Any pixel in this box that is not black, white or the pointer's colour counts as label.
        for (int y = 190; y < 215; y++)
            for (int x = 265; x < 340; x++)
                labelPixels += labelArea[y * 640 + x] != 0 && labelArea[y * 640 + x] != 0xFFFFFFu &&
                               labelArea[y * 640 + x] != c.picture;
        const bool labelled = c.sceneState >= 3 && c.command >= 1 && c.command <= 42;
        EXPECT_EQ(labelPixels > 0, labelled) << labelPixels;
        // Resets the globals so the next case starts with command 0, no slot and kind 0.
        selectedCommand = 0;
        currentSlot = -1;
        slotRecords[0].kind = 0;
    }
}

TEST_F(PointerTest, UnknownCommandIsReportedEveryFrame) {
    HeadlessConfig config;
    // Setting 50 after frame 0 means frames 1, 2 and 3 each report it, so four frames give three
    // reports.
    config.onPresent = [](int frame, const uint32_t*) {
        if (frame == 0)
            selectedCommand = 50;
    };
    RunHeadlessGame(config, 4);
    selectedCommand = 0;
    int reports = 0;
    for (const HeadlessRecord& r : HeadlessRecords())
        reports += r.type == HeadlessRecordType::MessageBox && r.text == "CyslID error" &&
                   r.caption == "エラー";
    EXPECT_EQ(reports, 3) << "frames 1 to 3";
}
