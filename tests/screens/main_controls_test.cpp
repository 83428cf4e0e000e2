// The controls of the two views and the modal windows, clicked on the headless twin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/options_menu.h"
#include "chara/sprite_sets.h"
#include "frame/frame_state.h"
#include "frame/overlays.h"
#include "kit/kit.h"
#include "play_harness.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "screens/main_controls.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// Colour that fills the test background picture. The Lit checks are given it along with a region,
// to look for drawing over the plain grey.
constexpr uint32_t Grey = 0x404040u;

// Moves the pointer and presses button 1 on the given frame, then releases it on the next frame,
// so a click spans two frames.
std::vector<HeadlessInput> ClickAt(int frame, int x, int y) {
    return {Move(frame, x, y), Press(frame, 1), Release(frame + 1, 1)};
}

// Fixture that writes a minimal game folder: one sound, a grey background, button and window
// pictures, and one picture of the same name in each view folder. Those two pictures differ only
// in colour (red and blue), so the folder a layer was loaded from can be read back from its
// pixels.
class MainControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        WriteFile("PAMU/se/se_4.wav", MakeWav(100));
        auto solid = [](int w, int h, uint32_t argb) {
            return MakePng(w, h, [argb](int, int) { return argb; });
        };
        WriteFile("PAMU/others/black_back.png", solid(640, 480, 0xFF000000u | Grey));
        // Alpha 0 makes this picture draw nothing, so it cannot cover the captions or the layers
        // being checked.
        WriteFile("PAMU/bu/btn_cir_all.png", solid(300, 90, 0x00000000u));
        // Adding i to the low byte gives the four button pictures four different colours.
        for (int i = 1; i <= 4; i++)
            WriteFile("PAMU/bu/btn_cir_" + std::to_string(i) + ".png",
                      solid(60, 60, 0xFF00FF00u + i));
        WriteFile("PAMU/co/de_all.bmp", MakeBmp(8, 8, [](int, int) { return 0xFF00FF00u; }));
        WriteFile("PAMU/co/win_40_50_b.bmp", MakeBmp(40, 50, [](int, int) { return 0xFF8080FFu; }));
        WriteFile("PAMU/others/menu400_50.bmp",
                  MakeBmp(4, 4, [](int, int) { return 0xFF00FF00u; }));
        WriteFile("PAMU/others/wi_question.bmp",
                  MakeBmp(4, 4, [](int, int) { return 0xFF00FF00u; }));
        WriteFile("PAMU/others/wi110_30.bmp",
                  MakeBmp(110, 30, [](int, int) { return 0xFFFFFF00u; }));
        // One picture per view folder, told apart by colour.
        WriteFile("PAMU/ch/t/a.png", solid(20, 20, 0xFFFF0000u));
        WriteFile("PAMU/ch/convert/t/a.png", solid(20, 20, 0xFF0000FFu));
    }
    // Resets the globals these tests set, so a later test does not inherit an open menu, a chosen
    // command or a current slot.
    void TearDown() override {
        currentSlot = -1;
        selectedCommand = 0;
        optionsOpen = 0;
        optionsChoice = 0;
    }
    // Puts a record with the given level into slot 0 and makes slot 0 current. The other fields
    // are fixed.
    static void PlayLevel(int level) {
        slotRecords[0] = CharacterRecord{level, 200, 0, 100, 100, 0, 5000, 0, 0, 0};
        currentSlot = 0;
    }
    TempGameFolder folder;
};

} // namespace

// Level 1 shows the board and mode captions but not friends. Level 2 shows all three. With a guest
// present (guestId 1), friends stays while board and mode go. Each flag is checked by looking for
// drawing inside that caption's rectangle.
TEST_F(MainControlsTest, CaptionsByLevelAndVisit) {
    struct Case {
        int level, guestId;
        bool board, friends, mode;
    };
    for (const Case& c : {Case{1, 0, true, false, true}, Case{2, 0, true, true, true},
                          Case{2, 1, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " guest " << c.guestId);
        // View mode 1 for two frames. The stage is set before frame 0, and frames[1] is checked.
        const auto frames = RunPlay(1, 2, {{0, [&] {
                                                PlayLevel(c.level);
                                                stage.controlsShown = 1;
                                                stage.guestId = c.guestId;
                                            }}});
        EXPECT_EQ(Lit(frames[1], 30, 33, 70, 52, Grey) > 0, c.board);
        EXPECT_EQ(Lit(frames[1], 164, 33, 215, 52, Grey) > 0, c.friends);
        EXPECT_EQ(Lit(frames[1], 231, 33, 285, 52, Grey) > 0, c.mode);
        // guestId is reset here because TearDown does not reset it.
        stage.guestId = 0;
    }
}

// The mode button is clicked at (250, 40) on frame 2 and the back button at (590, 440) on frame 6.
TEST_F(MainControlsTest, ModeAndBackReloadTheLayersFromEachViewFolder) {
    auto events = ClickAt(2, 250, 40);
    for (const HeadlessInput& e : ClickAt(6, 590, 440))
        events.push_back(e);
    std::vector<int> viewModes, sidePanels;
    std::vector<double> bgScales;
    std::map<int, std::function<void()>> setUps = {
        {0, [] {
             PlayLevel(1);
             stage.controlsShown = 1;
             stage.layersShown = 1;
             std::strcpy(stage.layers[10].imageName, "t\\a.png");
             stage.layers[10].image = LoadImageFile("PAMU\\ch\\t\\a.png");
         }}};
    // Each of frames 1 to 9 records the view mode, side panel and background scale, so entry i
    // belongs to frame i+1.
    for (int f = 1; f < 10; f++)
        setUps[f] = [&] {
            viewModes.push_back(stage.viewMode);
            sidePanels.push_back(stage.sidePanelShown);
            bgScales.push_back(stage.bgScale);
        };
    const auto frames = RunPlay(1, 10, setUps, events);
    // Frame 3 takes the click on "モード"; frame 7 the click on "←".
    EXPECT_EQ(viewModes, (std::vector<int>{1, 1, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(sidePanels, (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0, 0}));
    // In view 0 the scale is 4/3 rounded to a float and then widened. 1.3333333730697632 is
    // exactly that float's value, so the scale is evidently kept in single precision.
    EXPECT_EQ(bgScales[2], 1.3333333730697632);
    EXPECT_EQ(bgScales[7], 1.0);
    // Layer 10 sits at the layout's anchor with the picture of the view's folder.
    EXPECT_EQ(At(frames[2], 330 - 150 + 5, 220 - 75 + 5), 0xFF0000u);
    EXPECT_EQ(At(frames[4], 400 - 200 + 5, 200 - 100 + 5), 0x0000FFu);
    EXPECT_EQ(At(frames[8], 330 - 150 + 5, 220 - 75 + 5), 0xFF0000u);
}

// While selectedCommand is 5, the "Ｘ" click on frame 2 and the "←" click on frame 4 must both be
// ignored. Frame 6 drops the command, and the "Ｘ" click on frame 8 then hides the interface, first
// seen on frame 9.
TEST_F(MainControlsTest, SidePanelButtonsWaitForTheCommandToBeDropped) {
    auto events = ClickAt(2, 590, 390);
    for (int frame : {4, 8})
        for (const HeadlessInput& e : ClickAt(frame, 590, frame == 4 ? 440 : 390))
            events.push_back(e);
    int hiddenAt = -1;
    std::map<int, std::function<void()>> setUps = {{0,
                                                    [] {
                                                        stage.sidePanelShown = 1;
                                                        stage.controlsShown = 1;
                                                        selectedCommand = 5;
                                                    }},
                                                   {6, [] { selectedCommand = 0; }}};
    for (int f = 1; f < 12; f++)
        setUps[f == 6 ? 100 : f] = [&hiddenAt, f] {
            if (hiddenAt < 0 && frameState.interfaceHidden)
                hiddenAt = f;
        };
    // This replaces the earlier frame 6 entry. It still drops the command, and it also checks that
    // neither earlier click took effect.
    setUps[6] = [&hiddenAt] {
        selectedCommand = 0;
        EXPECT_EQ(stage.viewMode, 0) << "\"←\" refused while a command is chosen";
        EXPECT_EQ(hiddenAt, -1) << "\"Ｘ\" refused while a command is chosen";
    };
    RunPlay(0, 12, setUps, events);
    EXPECT_EQ(hiddenAt, 9) << "\"Ｘ\" hides the controls once no command is chosen";
    EXPECT_EQ(stage.controlsShown, 0);
}

TEST_F(MainControlsTest, OptionsLinesAreHitInsideTheirRightEdgeOnly) {
    struct Case {
        int x, y, choice;
    };
    // x 520 is the last column that hits and 521 misses. x 120 is outside on the left. At x 300, y
    // 170 hits the first menu item, 175 falls in the gap, and 181 hits the second.
    for (const Case& c : {Case{520, 150, 1}, Case{120, 150, 0}, Case{300, 170, 1},
                          Case{300, 175, 0}, Case{300, 181, 2}, Case{521, 150, 0}}) {
        // Each case starts without a saved settings file, so turning sound effects off in one case
        // cannot leak into the next.
        std::remove("system.dat");
        const auto frames = RunPlay(1, 4,
                                    {{0,
                                      [] {
                                          optionsOpen = 1;
                                          for (int i = 0; i < 5; i++)
                                              std::strcpy(optionsItemText[i], "MENU");
                                      }}},
                                    ClickAt(1, c.x, c.y));
        // The menu acts on the line in the same frame: the first goes back to the title, the
        // second turns the sound effects off.
        const int chosen = frameState.sceneState == 1 ? 1 : soundEffectsOff ? 2 : 0;
        EXPECT_EQ(chosen, c.choice) << c.x << "," << c.y;
    }
}

TEST_F(MainControlsTest, AnswerButtonsAndTheMenuUnderAQuestion) {
    struct Case {
        int x, y, answer;
    };
    // (318, 290) answers 1. (323, 275) and (432, 290) answer 2, with x 432 being the last hit
    // column. (208, 260) and (433, 290) miss and leave the answer at 0.
    for (const Case& c : {Case{318, 290, 1}, Case{208, 260, 0}, Case{323, 275, 2},
                          Case{432, 290, 2}, Case{433, 290, 0}}) {
        // The box takes clicks once it has been up for 12 frames.
        RunPlay(1, 18,
                {{0,
                  [] {
                      stage.questionPending = 1;
                      stage.answer = 0;
                      std::strcpy(stage.questionText, "Q?");
                  }}},
                ClickAt(14, c.x, c.y));
        EXPECT_EQ(stage.answer, c.answer) << c.x << "," << c.y;
        // Only a real answer clears the pending question; a miss leaves it waiting.
        EXPECT_EQ(stage.questionPending, c.answer == 0 ? 1 : 0);
    }
    // With a question pending the menu lines are drawn but dead.
    const auto frames = RunPlay(1, 4,
                                {{0,
                                  [] {
                                      optionsOpen = 1;
                                      stage.questionPending = 1;
                                      for (int i = 0; i < 5; i++)
                                          std::strcpy(optionsItemText[i], "MENU");
                                  }}},
                                ClickAt(1, 300, 150));
    // The click lands inside the first menu item, yet no choice is made.
    EXPECT_EQ(optionsChoice, 0);
    EXPECT_GT(Lit(frames[3], 132, 377, 200, 395, Grey), 0) << "line 5 drawn";
    // Counts pure red pixels over the whole frame; none may appear, so no menu item is
    // highlighted.
    int red = 0;
    for (uint32_t p : frames[3])
        red += p == 0xFF0000u;
    EXPECT_EQ(red, 0) << "nothing highlighted";
    stage.questionPending = 0;
}

// With the board out, returning to view 1 swaps layer 10 to the pafu board picture and sets
// motionStopLevel to 1. Without it, the layer keeps its picture name and the level stays 0.
TEST_F(MainControlsTest, BackToTheRoomKeepsTheBoardPoseOfTheWingedCreature) {
    // The board picture is written first so it can be loaded when the back click swaps it in.
    WriteFile("PAMU/ch/pafu/pafu_defo_02.png",
              MakePng(20, 20, [](int, int) { return 0xFF00FF00u + 7; }));
    for (const bool board : {true, false}) {
        RunPlay(0, 6,
                {{0,
                  [board] {
                      PlayLevel(1);
                      boardOut = board ? 1 : 0;
                      stage.sidePanelShown = 1;
                      std::strcpy(stage.layers[10].imageName, "t\\a.png");
                  }}},
                ClickAt(2, 590, 440));
        EXPECT_EQ(stage.viewMode, 1);
        EXPECT_STREQ(stage.layers[10].imageName, board ? "pafu\\pafu_defo_02.png" : "t\\a.png");
        EXPECT_EQ(stage.motionStopLevel, board ? 1 : 0);
        boardOut = 0;
    }
}
