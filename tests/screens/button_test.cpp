// The shared button behaviour: its two hit rules, and who gets a click it does not take.
#include <gtest/gtest.h>

#include <vector>

#include "app/main_loop.h"
#include "kit/headless.h"
#include "screens/button.h"
#include "support/game_folder.h"

namespace {

// The button under test, and what it and a silent catch-all button drawn after it saw.
Button tested;
bool testedTakesClick;
int hoveredFrames, testedClicks, laterClicks;

int TwoButtonTitle(int) {
    const ButtonState state = ButtonBehavior(tested, testedTakesClick);
    hoveredFrames += state.hovered;
    testedClicks += state.clicked;
    laterClicks += ButtonBehavior({-1, -1, 640, 480, 0, HitRule::ModalBand}).clicked;
    return 0;
}

struct Case {
    HitRule rule;
    int x, y;
    bool takesClick;
    bool hovered, clicked;
};

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gameScreens = screenSteps;
        screenSteps.title = TwoButtonTitle;
        WriteFile("save/.keep", {});
        WriteRuleTables();
        WriteFile("system.dat", std::vector<unsigned char>(1334, 0));
        WriteFile("PAMU/se/se_3.wav", MakeWav(50));
    }
    void TearDown() override { screenSteps = gameScreens; }

    int HoverSounds() {
        int n = 0;
        for (const HeadlessRecord& r : HeadlessRecords())
            n += r.type == HeadlessRecordType::Sound && r.path == "PAMU\\se\\se_3.wav";
        return n;
    }

    ScreenSteps gameScreens;
    TempGameFolder folder;
};

} // namespace

// The rectangle is [100, 200) x [50, 80) for the hover rule and (100, 200] x (50, 80] for the
// modal band; the pointer moves there at frame 1 and clicks at frame 3.
TEST_F(ButtonTest, HitRulesEdgesAndTheClickLeftForLaterControls) {
    const Case cases[] = {
        {HitRule::Hover, 100, 50, true, true, true},
        {HitRule::Hover, 199, 79, true, true, true},
        {HitRule::Hover, 200, 60, true, false, false},
        {HitRule::Hover, 150, 80, true, false, false},
        {HitRule::Hover, 150, 60, false, true, false},
        {HitRule::ModalBand, 100, 60, true, false, false},
        {HitRule::ModalBand, 150, 50, true, false, false},
        {HitRule::ModalBand, 200, 80, true, true, true},
        {HitRule::ModalBand, 101, 51, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rule == HitRule::Hover ? "hover " : "band ") << c.x
                                        << "," << c.y << (c.takesClick ? "" : " not taking"));
        tested = {100, 50, 200, 80, 0, c.rule};
        testedTakesClick = c.takesClick;
        hoveredFrames = testedClicks = laterClicks = 0;
        HeadlessConfig config;
        config.input = {Move(1, c.x, c.y), Press(2, 1), Release(3, 1)};
        RunHeadlessGame(config, 5);
        EXPECT_EQ(hoveredFrames, c.hovered ? 4 : 0);
        EXPECT_EQ(testedClicks, c.clicked ? 1 : 0);
        EXPECT_EQ(laterClicks, c.clicked ? 0 : 1) << "a click not taken stays for later controls";
        // Only the hover rule sounds, once on entering.
        EXPECT_EQ(HoverSounds(), c.hovered && c.rule == HitRule::Hover ? 1 : 0);
    }
}

TEST_F(ButtonTest, NothingIsOverWhileTheWindowIsInactive) {
    for (HitRule rule : {HitRule::Hover, HitRule::ModalBand}) {
        tested = {100, 50, 200, 80, 0, rule};
        testedTakesClick = true;
        hoveredFrames = testedClicks = laterClicks = 0;
        HeadlessConfig config;
        config.input = {Focus(1, false), Move(1, 150, 60), Press(2, 1), Release(3, 1)};
        RunHeadlessGame(config, 5);
        EXPECT_EQ(hoveredFrames + testedClicks + laterClicks, 0);
    }
}
