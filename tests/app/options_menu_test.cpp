// The options menu in play on the headless twin: when it opens, what it pauses and the
// volume of its confirming sound.
#include <gtest/gtest.h>

#include <string>

#include "frame/media.h"
#include "frame/overlays.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/play_harness.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// The menu's lines, 60 pixels apart from the first at y 145.
constexpr int MenuX = 300;
int MenuLineY(int item) {
    return 85 + 60 * item;
}

std::vector<HeadlessInput> RightClick(int frame) {
    return {Move(frame, 300, 300), Press(frame, 2), Release(frame + 1, 2)};
}

std::vector<HeadlessInput> Click(int frame, int x, int y) {
    return {Move(frame, x, y), Press(frame, 1), Release(frame + 1, 1)};
}

class OptionsMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("save/.keep", {});
        WriteRuleTables();
        WriteFile("PAMU/others/wi110_30.bmp",
                  MakeBmp(110, 30, [](int, int) { return 0xFFFFFF00u; }));
        WriteFile("PAMU/others/menu400_50.bmp",
                  MakeBmp(400, 50, [](int, int) { return 0xFFFF8080u; }));
        for (int n : {4, 13})
            WriteFile("PAMU/se/se_" + std::to_string(n) + ".wav", MakeWav(50));
        WriteTextFile("KEMU/event_pafu/ev_500.txt", "@@wa 3;@@ee");
    }
    void TearDown() override {
        currentSlot = -1;
        optionsOpen = 0;
        soundEffectsOff = 0;
        musicOff = 0;
        SoundEffectVolume = 255;
        MusicVolume = 6;
        sceneNumber = 0;
    }
    static void Start() {
        slotRecords[0] = CharacterRecord{1, 200, 0, 100, 100, 0, 5000, 0, 0, 0};
        currentSlot = 0;
    }
    TempGameFolder folder;
};

std::vector<HeadlessInput> Join(std::initializer_list<std::vector<HeadlessInput>> parts) {
    std::vector<HeadlessInput> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

// A right click opens the menu only when no black fade is under way.
TEST_F(OptionsMenuTest, OpensOnlyAtFullBrightness) {
    for (const int brightness : {255, 254, 0}) {
        SCOPED_TRACE(brightness);
        int open = -1;
        RunPlay(1, 8,
                {{0,
                  [&] {
                      Start();
                      stage.brightness = brightness;
                  }},
                 {5, [&] { open = optionsOpen; }}},
                RightClick(3));
        EXPECT_EQ(open, brightness == 255 ? 1 : 0);
        TearDown();
    }
}

// While the menu is open the running scene stands still.
TEST_F(OptionsMenuTest, TheSceneWaitsWhileTheMenuIsOpen) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        int scene = -1;
        RunPlay(1, 12,
                {{0,
                  [&] {
                      Start();
                      optionsOpen = open;
                      sceneNumber = 500;
                  }},
                 {10, [&] { scene = sceneNumber; }}});
        EXPECT_EQ(scene, open ? 500 : 0);
        TearDown();
    }
}

// Turning the effects off confirms at the old volume, then silences them; turning them on
// confirms silently, then brings them back to full.
TEST_F(OptionsMenuTest, TheConfirmingSoundKeepsTheOldVolume) {
    RunPlay(1, 30, {{0, [] { Start(); }}},
            Join({RightClick(3), Click(8, MenuX, MenuLineY(2)), Click(16, MenuX, MenuLineY(2))}));
    std::vector<double> confirms;
    double opening = -1;
    for (const HeadlessRecord& r : HeadlessRecords()) {
        if (r.type != HeadlessRecordType::Sound)
            continue;
        if (r.path == "PAMU\\se\\se_4.wav")
            confirms.push_back(r.gain);
        if (r.path == "PAMU\\se\\se_13.wav" && opening < 0)
            opening = r.gain;
    }
    EXPECT_EQ(opening, 1.0);
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_EQ(confirms[0], 1.0);
    EXPECT_EQ(confirms[1], 0.0);
    EXPECT_EQ(soundEffectsOff, 0);
    EXPECT_EQ(SoundEffectVolume, 255);
    EXPECT_EQ(optionsOpen, 1) << "the menu stays open";
}
