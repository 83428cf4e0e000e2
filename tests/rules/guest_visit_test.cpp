// A friend's visit as the player starts and ends it with the circle button "お友達" /
// "お別れ" in the room view, on the headless twin.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chara/sprite_sets.h"
#include "frame/command_ids.h"
#include "frame/overlays.h"
#include "frame/scene_numbers.h"
#include "kit/kit.h"
#include "rules/event_table.h"
#include "save/slots.h"
#include "screens/command_menu.h"
#include "screens/play_harness.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "support/game_folder.h"

namespace {

// The third circle button.
constexpr int FriendX = 17 + 140 + 30, FriendY = 40;
// Arrival scenes are 8000 + command id 80 to 82, farewell scenes 8000 + 90 to 92.
constexpr int SceneBase = 8000;

// Builds one event-table row that ties scene SceneBase + id to command id, so id 81 gives a row
// opening "8081,81,". The columns after the second are the same in every row.
std::string EventRow(int id) {
    return std::to_string(SceneBase + id) + "," + std::to_string(id) +
           ",0,9,-99999,99999,-99999,99999,-99999,99999,-99999,99999,100,0,0,0,0,\n";
}

// Each frame f gives a pointer move and a button-1 press in frame f and the release in frame f +
// 1, so a click at frame 2 is released in frame 3.
std::vector<HeadlessInput> ClicksAt(std::vector<int> frames, int x, int y) {
    std::vector<HeadlessInput> events;
    for (int f : frames)
        for (const HeadlessInput& e : {Move(f, x, y), Press(f, 1), Release(f + 1, 1)})
            events.push_back(e);
    return events;
}

// Counts the se_4.wav sound records made so far; the tests compare this with the number of times
// the friend button took effect.
int EffectFourCount() {
    int n = 0;
    for (const HeadlessRecord& r : HeadlessRecords())
        n += r.type == HeadlessRecordType::Sound && r.path == "PAMU\\se\\se_4.wav";
    return n;
}

class GuestVisitTest : public ::testing::Test {
  protected:
    // Gives the program the arrival and farewell event rows, the button sound, and the
    // circle-button images the room view loads.
    void SetUp() override {
        WriteFile("save/.keep", {});
        std::string rows;
        for (int id : {80, 81, 82, 90, 91, 92})
            rows += EventRow(id);
        WriteRuleTables("", "", rows);
        WriteFile("PAMU/se/se_4.wav", MakeWav(50));
        WriteFile("PAMU/bu/btn_cir_all.png", MakePng(300, 90, [](int, int) { return 0u; }));
        for (int i = 1; i <= 4; i++)
            WriteFile("PAMU/bu/btn_cir_" + std::to_string(i) + ".png",
                      MakePng(60, 60, [](int, int) { return 0xFF00FF00u + 1; }));
    }
    // currentSlot and boardOut are program-wide, so they are reset here or the next test would
    // start with them set.
    void TearDown() override {
        currentSlot = -1;
        boardOut = 0;
    }
    // Puts a character of the given level in slot 0, makes that slot current and shows the
    // controls, so the circle buttons answer clicks.
    static void PlayLevel(int level) {
        slotRecords[0] = CharacterRecord{level, 200, 0, 0, 0, 0, 0, 0, 0, 0};
        currentSlot = 0;
        stage.controlsShown = 1;
    }
    TempGameFolder folder;
};

} // namespace

TEST_F(GuestVisitTest, GuestsComeByLevel) {
    struct Case {
        int level;
        std::set<int> guests;
    };
    // Level 1 calls nobody, level 2 only guest 2, level 3 adds guest 3, and from level 4 on all
    // three can come.
    for (const Case& c : {Case{1, {}}, Case{2, {2}}, Case{3, {2, 3}}, Case{4, {1, 2, 3}},
                          Case{5, {1, 2, 3}}, Case{9, {1, 2, 3}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // Forty calls, each taken back at once before its arrival scene loads.
        std::vector<int> clickFrames;
        std::set<int> guests;
        int visits = 0;
        std::map<int, std::function<void()>> setUps = {{0, [c] { PlayLevel(c.level); }}};
        for (int i = 0; i < 40; i++) {
            clickFrames.push_back(2 + 4 * i);
            // Runs in the frame each click is released, and a zero guestId means the click called
            // nobody. Otherwise it records the guest, then clears the guest, the host's stop and
            // the scene so the next click can call again.
            setUps[3 + 4 * i] = [&] {
                if (stage.guestId == 0)
                    return;
                visits++;
                guests.insert(stage.guestId);
                // Guest 2 arrives in scene 8081, so guest 1 arrives in 8080 and guest 3 in 8082.
                EXPECT_EQ(sceneNumber, SceneBase + GuestArrivesBase + stage.guestId);
                EXPECT_EQ(stage.speakingGuest, stage.guestId);
                EXPECT_EQ(stage.motionStopLevel, 1) << "the host stays put";
                EXPECT_EQ(stage.guestMotionStopLevel, 0);
                EXPECT_EQ(commandId, -1);
                stage.guestId = 0;
                stage.motionStopLevel = 0;
                sceneNumber = 0;
            };
        }
        // 4 × 40 + 4 = 164 leaves room after the last click, which is pressed at frame 158 and
        // released at 159.
        RunPlayFrames(1, 4 * 40 + 4, setUps, ClicksAt(clickFrames, FriendX, FriendY), false);
        EXPECT_EQ(guests, c.guests);
        // Forty clicks give forty visits from level 2 on, because each check sends the guest away
        // before the next click.
        EXPECT_EQ(visits, c.level >= 2 ? 40 : 0);
        EXPECT_EQ(EffectFourCount(), visits) << "the button sounds only when it acts";
    }
}

TEST_F(GuestVisitTest, ArrivalVisitAndFarewell) {
    WriteTextFile("KEMU/event_pafu/ev_8081.txt", "@@ge_come 2;@@wa 5;@@ee");
    WriteTextFile("KEMU/event_pafu/ev_8091.txt", "@@wa 5;@@ee");
    WriteTextFile("KEMU/event_pafu/ev_980.txt", "@@wa 5;@@ee");
    // One sample per frame from frame 1, so index i holds frame i + 1.
    std::vector<int> guestIds, scenes, leaving, stopLevels;
    std::map<int, std::function<void()>> setUps = {{0, [] { PlayLevel(2); }}};
    for (int f = 1; f < 50; f++)
        setUps[f] = [&] {
            guestIds.push_back(stage.guestId);
            scenes.push_back(sceneNumber);
            leaving.push_back(stage.guestLeaving);
            stopLevels.push_back(stage.motionStopLevel);
        };
    // Call at frame 3, "お散歩" while the guest is there at 15, send home at 20.
    auto input = ClicksAt({2, 19}, FriendX, FriendY);
    for (const HeadlessInput& e : ClicksAt({14}, 17 + 70 + 30, FriendY))
        input.push_back(e);
    RunPlayFrames(1, 50, setUps, input, false);
    // Samples start after frame 1.
    EXPECT_EQ(guestIds[2], 2);
    // Index 2 is frame 3, the frame in which the first click is released.
    EXPECT_EQ(scenes[2], SceneBase + 81);
    EXPECT_EQ(scenes[12], 0) << "the arrival scene has ended";
    // Index 14 is frame 15, the frame in which the walk button's click is released.
    EXPECT_EQ(stopLevels[14], 1) << "the other buttons do nothing during a visit";
    EXPECT_EQ(leaving[18], 0);
    EXPECT_EQ(scenes[19], SceneBase + 91);
    EXPECT_EQ(leaving[19], 1) << "leaving is asked at once, the farewell scene runs first";
    // In the frame the farewell ends the guest is gone and scene 980 follows.
    const auto left = std::find(scenes.begin(), scenes.end(), GuestLeftScene) - scenes.begin();
    // left is the first frame showing GuestLeftScene, and the assert catches find returning the
    // end.
    ASSERT_LT(left, static_cast<long>(scenes.size()));
    EXPECT_EQ(scenes[left - 1], SceneBase + 91);
    EXPECT_EQ(guestIds[left - 1], 2);
    EXPECT_EQ(guestIds[left], 0);
    EXPECT_EQ(leaving[left], 0);
    EXPECT_EQ(stopLevels[left], 0) << "the host walks again";
    // Two sounds, one for the call and one for sending the guest home; the walk click during the
    // visit adds none.
    EXPECT_EQ(EffectFourCount(), 2);
}

TEST_F(GuestVisitTest, NoCallWhileTheBoardIsOut) {
    RunPlayFrames(1, 6,
                  {{0,
                    [] {
                        PlayLevel(4);
                        // Even at level 4, where every guest can come, a raised board blocks the
                        // call: no guest, no scene and no sound.
                        boardOut = 1;
                    }}},
                  ClicksAt({2}, FriendX, FriendY), false);
    EXPECT_EQ(stage.guestId, 0);
    EXPECT_EQ(sceneNumber, 0);
    EXPECT_EQ(EffectFourCount(), 0);
}

TEST_F(GuestVisitTest, IdleScenesDuringAVisitAreTheGuests) {
    std::string rows;
    for (int id = 60; id <= 72; id++) {
        rows += EventRow(id);
        WriteTextFile("KEMU/event_pafu/ev_" + std::to_string(SceneBase + id) + ".txt",
                      "@@wa 1;@@ee");
    }
    WriteRuleTables("", "", rows);
    std::set<int> scenes;
    // Guest 3 is already visiting and the host is stopped from frame 0, with scenes written for
    // every id from 60 to 72.
    std::map<int, std::function<void()>> setUps = {{0, [] {
                                                        PlayLevel(5);
                                                        stage.guestId = 3;
                                                        stage.motionStopLevel = 1;
                                                    }}};
    // Two idle scenes at most 40 s apart: 2 × 2500 frames of 16 ms.
    for (int f = 1; f < 5000; f++)
        setUps[f] = [&scenes] {
            if (sceneNumber != 0)
                scenes.insert(sceneNumber);
        };
    RunPlayFrames(1, 5000, setUps, {}, false);
    // Only guest 3's idle scene plays, and none of the other idle ids do.
    EXPECT_EQ(scenes, std::set<int>{SceneBase + IdleWithGuestBase + 3});
}
