// One play frame's follow-ups with a known draw and hour: which idle id the draw and the
// clock give, what the room looks like after a level change, and what a guest leaves behind.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "frame/hover.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "frame/play_state.h"
#include "rules/event_table.h"
#include "rules/follow_ups.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "script/motion.h"
#include "script/stage.h"
#include "script/view_modes.h"
#include "support/draws.h"
#include "support/kit_fixture.h"

namespace {

// Reset gives each id 60–72 one row at index id − 60, with scene equal to id, level 0–9 and weight
// 100, so whichever idle id RunFollowUps picks shows up directly as sceneNumber. TearDown clears
// the globals these tests set, so later tests don't inherit them.
class FollowUpStepsTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        WriteFile("save/.keep", {});
        Reset();
    }
    void TearDown() override {
        currentSlot = -1;
        boardOut = 0;
        optionsOpen = 0;
        InitFollowUps();
        InitPlayState();
        InitFrameState();
        stage = StageState{};
        KitTest::TearDown();
    }
    // Play in the room view with no scene; every id from 60 to 72 starts the scene of its
    // own number.
    void Reset() {
        std::memset(EventTable, 0, sizeof EventTable);
        for (int id = 60; id <= 72; id++) {
            // Columns 13–16 are zero-filled by the initializer, so the rows have no coefficients,
            // and weight 100 covers every draw.
            const int row[17] = {id, id, 0, 9, 0, 9999, 0, 9999, 0, 9999, 0, 9999, 100};
            std::memcpy(EventTable[id - 60], row, sizeof row);
        }
        InitFollowUps();
        InitPlayState();
        InitFrameState();
        stage = StageState{};
        // sceneState 3 is play.
        frameState.sceneState = 3;
        stage.viewMode = RoomView;
        sceneNumber = 0;
        boardOut = 0;
        optionsOpen = 0;
        // Level 3 lies inside every row's level range of 0–9.
        slotRecords[0] = CharacterRecord{3, 200, 50, 100, 100, 0, 5000, 1, 0, 0};
        currentSlot = 0;
    }
};

TEST_F(FollowUpStepsTest, AnExpiredIdleTimerPicksItsIdByDrawAndHour) {
    struct Case {
        int guest, hour, draw;
        int id;
    };
    // Draws run from 0 to 100. An odd draw gives 60, an even draw below 50 gives 61, and any other
    // even draw gives the hour's id: 6–9 → 62, 10–13 → 63, 14–16 → 64, 17–20 → 65, 21–23 → 66, 0–5
    // → 67. A guest from 1 to 3 gives 69 plus the guest, so 70 to 72.
    const Case cases[] = {
        // Odd draws 60, even draws below 50 61, the rest the hour's id.
        {0, 12, 0, 61},
        {0, 12, 1, 60},
        {0, 12, 48, 61},
        {0, 12, 49, 60},
        {0, 12, 50, 63},
        {0, 12, 51, 60},
        {0, 12, 98, 63},
        {0, 12, 99, 60},
        {0, 12, 100, 63},
        // The hours on both sides of each edge.
        {0, 5, 50, 67},
        {0, 6, 50, 62},
        {0, 9, 50, 62},
        {0, 10, 50, 63},
        {0, 13, 50, 63},
        {0, 14, 50, 64},
        {0, 16, 50, 64},
        {0, 17, 50, 65},
        {0, 20, 50, 65},
        {0, 21, 50, 66},
        {0, 23, 50, 66},
        {0, 0, 50, 67},
        // With a guest the id is the guest's, whatever the draw and the hour.
        {1, 12, 50, 70},
        {2, 7, 1, 71},
        {3, 23, 0, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "guest " << c.guest << " at " << c.hour << ":30, draw " << c.draw);
        HeadlessConfig config;
        config.start = {2026, 1, 15, c.hour, 30, 0};
        RestartKit(config);
        Reset();
        stage.guestId = c.guest;
        // Far from any guest's body.
        input.mouseX = input.mouseY = -1000;
        // One millisecond in the past, so the timer has already expired on this frame.
        idleDeadline = GetTickMs() - 1;
        NextDrawIs(100, c.draw);
        RunFollowUps();
        EXPECT_EQ(sceneNumber, c.id);
        EXPECT_EQ(idleDeadline, 0) << "the timer is disarmed";
        EXPECT_EQ(commandId, -1);
        EXPECT_TRUE(MessageTexts().empty());
    }
}

TEST_F(FollowUpStepsTest, ATimerNotYetDueWaits) {
    // One millisecond ahead. The final check needs GetTickMs to return the same value both times,
    // and it shows the deadline is left exactly as set.
    idleDeadline = GetTickMs() + 1;
    RunFollowUps();
    EXPECT_EQ(sceneNumber, 0);
    EXPECT_EQ(idleDeadline, GetTickMs() + 1);
}

// Level-up kinds 2, 3 and 4 start scenes 1021 to 1023. Only level 2 and epilogue state 3 reload
// the background, from bg01 in the room or from bg04 when outdoors is set. Both files are removed
// each round and only the expected one is written, so a load of any other name finds nothing.
TEST_F(FollowUpStepsTest, LevelChangesAndTheContinueEpilogueLoadThePlacesBackground) {
    struct Case {
        const char* name;
        int levelUpKind, epilogueState, outdoors;
        int scene;      // started
        const char* bg; // the only background file there; nullptr: none loaded
    };
    const Case cases[] = {
        {"level 2 in the room", 2, 0, 0, 1021, "bg01"},
        {"level 2 outdoors", 2, 0, 1, 1021, "bg04"},
        {"level 3", 3, 0, 1, 1022, nullptr},
        {"level 4", 4, 0, 0, 1023, nullptr},
        {"after the continue epilogue, in the room", 0, 3, 0, 0, "bg01"},
        {"after the continue epilogue, outdoors", 0, 3, 1, 0, "bg04"},
    };
    // bgImage starts at 4321 in every case, so any load replaces it and no load leaves it as it
    // was.
    const int untouched = 4321;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        std::remove("PAMU/bg/bg01.jpg");
        std::remove("PAMU/bg/bg04.jpg");
        if (c.bg)
            WriteFile(std::string("PAMU/bg/") + c.bg + ".jpg",
                      MakePng(4, 4, [](int, int) { return 0xFF808080u; }));
        slotRecords[0].outdoors = c.outdoors;
        levelUpKind = c.levelUpKind;
        epilogueState = c.epilogueState;
        // Level changes start from the command view and the epilogue cases from the room.
        stage.viewMode = c.levelUpKind ? CommandView : RoomView;
        stage.bgImage = untouched;
        RunFollowUps();
        EXPECT_EQ(sceneNumber, c.scene);
        if (c.bg) {
            EXPECT_NE(stage.bgImage, untouched) << "loaded again";
            EXPECT_GT(stage.bgImage, 0) << "loaded from " << c.bg;
        } else {
            EXPECT_EQ(stage.bgImage, untouched);
        }
        // Every case ends with levelUpKind cleared, so the change is handled once.
        EXPECT_EQ(levelUpKind, 0);
    }
}

// Each piece of state a level change restores is set away from its default first. The checks then
// show each one put back, including the room view, a cleared idle timer and marks, the board and
// layer 21's name removed, scale 1 and a walking host.
TEST_F(FollowUpStepsTest, TheRoomComesBackAfterALevelChange) {
    slotRecords[0] = CharacterRecord{3, 200, 50, 800, 800, 0, 5000, 1, 0, 0};
    levelUpKind = 4;
    stage.viewMode = CommandView;
    idleDeadline = 12345;
    statChangeTimer = 3;
    for (int& mark : statChangeMarks)
        mark = 1;
    boardOut = 1;
    // Layer 21 has a name but image 0, so the name must be cleared even when no picture is loaded.
    stage.layers[21].image = 0;
    std::snprintf(stage.layers[21].imageName, sizeof stage.layers[21].imageName, "board.png");
    stage.bgScale = 2.0;
    stage.motionStopLevel = 3;
    stage.sidePanelShown = 1;
    hostMotionCountdown = 50;
    hostWalkOn = 0;
    // Every layer starts at x 7, so layer 10 back at 330 shows the room layout was applied again.
    for (StageLayer& layer : stage.layers)
        layer.x = 7;
    RunFollowUps();
    EXPECT_EQ(sceneNumber, 1023);
    EXPECT_EQ(stage.viewMode, RoomView);
    EXPECT_EQ(idleDeadline, 0);
    EXPECT_EQ(statChangeTimer, 0);
    EXPECT_EQ(std::vector<int>(statChangeMarks, statChangeMarks + 7), std::vector<int>(7, 0));
    EXPECT_EQ(boardOut, 0);
    EXPECT_STREQ(stage.layers[21].imageName, "");
    EXPECT_EQ(stage.bgScale, 1.0);
    EXPECT_EQ(stage.motionStopLevel, 1);
    EXPECT_EQ(stage.sidePanelShown, 0);
    EXPECT_EQ(hostMotionCountdown, 0) << "a fresh idle cycle";
    EXPECT_EQ(hostWalkOn, 1);
    EXPECT_EQ(stage.layers[10].x, 330) << "the room layout";
}

// A leaving guest starts scene 980 and clears the guest fields and selectedCommand. It also puts
// the host's popuru_defo_01 picture in layer 10 and loops bgm_3 at a gain of √(volume / 255).
// Volume 6 gives about 0.153, and volume 0 gives silence.
TEST_F(FollowUpStepsTest, AGuestLeavesTheHostItsTuneAndPictures) {
    WriteFile("PAMU/bgm/bgm_3.mp3", MakeMp3(500));
    WriteFile("PAMU/ch/popuru/popuru_defo_01.png",
              MakePng(4, 4, [](int, int) { return 0xFF808080u; }));
    for (const int volume : {6, 0}) {
        SCOPED_TRACE(testing::Message() << "music volume " << volume);
        RestartKit(HeadlessConfig());
        Reset();
        MusicVolume = volume;
        stage.guestId = 3;
        stage.guestSeated = 1;
        stage.guestMotionStopLevel = 2;
        stage.guestLeaving = 1;
        stage.motionStopLevel = 1;
        selectedCommand = 72;
        std::snprintf(stage.layers[16].imageName, sizeof stage.layers[16].imageName, "g.png");
        // The player's motion switches outlast the visit.
        const int flap = volume ? 0 : 1, vertical = 1 - flap;
        hostFlapOn = flap;
        hostVerticalOn = vertical;
        hostWalkOn = flap;
        hostMotionCountdown = 50;
        RunFollowUps();
        EXPECT_EQ(sceneNumber, 980);
        EXPECT_EQ(stage.guestId, 0);
        EXPECT_EQ(stage.guestSeated, 0);
        EXPECT_EQ(stage.guestMotionStopLevel, 0);
        EXPECT_EQ(stage.guestLeaving, 0);
        EXPECT_EQ(selectedCommand, 0);
        EXPECT_EQ(hostMotionCountdown, 0);
        EXPECT_EQ(hostFlapOn, flap);
        EXPECT_EQ(hostVerticalOn, vertical);
        EXPECT_EQ(hostWalkOn, flap);
        EXPECT_STREQ(stage.layers[16].imageName, "") << "the guest's pictures are gone";
        EXPECT_STREQ(stage.layers[10].imageName, "popuru\\popuru_defo_01.png");
        EXPECT_GT(stage.layers[10].image, 0);
        EXPECT_EQ(stage.layers[10].x, 330);
        std::vector<std::string> tunes;
        // Collects every music record, reading playType 3 as looping. Exactly one looping bgm_3
        // must have been started.
        for (const HeadlessRecord& r : HeadlessRecords())
            if (r.type == HeadlessRecordType::Music)
                tunes.push_back(r.path + (r.playType == 3 ? " looping" : " once"));
        EXPECT_EQ(tunes, std::vector<std::string>{"PAMU\\bgm\\bgm_3.mp3 looping"});
        EXPECT_NEAR(HeadlessMusicGain(), volume ? std::sqrt(volume / 255.0) : 0.0, 1e-9);
    }
    // MusicVolume is global, so the last case's 0 is undone before other tests run.
    MusicVolume = 6;
}

} // namespace
