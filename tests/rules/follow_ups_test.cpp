// What play does after a scene: level changes, endings, and idle scenes, run through the
// replay runner on small game folders written here.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "chara/sprite_sets.h"
#include "frame/observer.h"
#include "frame/overlays.h"
#include "kit/headless.h"
#include "rules/follow_ups.h"
#include "support/game_folder.h"

namespace {

// Every scene the flows below can play ends at once, after a few frames.
// 911 sets up the title after a farewell.
const int flowScenes[] = {500, 600, 911, 982, 990, 991, 1010, 1021, 1022, 1023, 1024, 1025};

// SetUp writes a save folder marker and a short script for each flow scene under event_pafu, the
// folder used for the kind 0 creature that Creature writes.
class FollowUpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile("game/save/.keep", {});
        for (int scene : flowScenes)
            WriteTextFile("game/KEMU/event_pafu/ev_" + std::to_string(scene) + ".txt",
                          "@@wa 3;@@ee");
    }
    // Slot 0 as a kind 0 creature with these stats (level to alignment), in or out.
    void Creature(std::vector<int> stats, int outdoors = 0) {
        // The slot is 64 bytes. The seven stats, level to alignment, are stored little-endian in
        // four bytes each from offset 28 to 55, so hp 150 becomes bytes 32–35 = 150, 0, 0, 0. Byte
        // 56 holds outdoors, and every other byte stays 0.
        std::vector<unsigned char> slot(64, 0);
        for (int j = 0; j < 7; j++)
            for (int b = 0; b < 4; b++)
                slot[28 + 4 * j + b] = static_cast<unsigned char>(stats[j] >> (8 * b));
        slot[56] = static_cast<unsigned char>(outdoors);
        WriteFile("game/save/save_0.dat", slot);
    }
    // Runs the scene in the command view; returns the scenes started, in order.
    std::vector<int> Play(int scene, int frames, const std::string& options = "") {
        // RunReplay returns 0 on success; on failure the contents of replay.err are printed with
        // the expectation.
        EXPECT_EQ(RunReplay("--dir game --scene " + std::to_string(scene) +
                            " --slot 0 --view command --frames " + std::to_string(frames) +
                            " --trace t.jsonl --state s.json " + options),
                  0)
            << ReadFileText("replay.err");
        std::vector<int> scenes;
        const std::string trace = ReadFileText("t.jsonl");
        // Each scene start is a trace entry with this key. stoi reads the number that follows, and
        // searching again from at + 1 finds each entry once.
        const std::string key = "\"event\":\"scene\",\"scene\":";
        for (size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1))
            scenes.push_back(std::stoi(trace.substr(at + key.size())));
        return scenes;
    }
    bool StateHas(const std::string& text) {
        return ReadFileText("s.json").find(text) != std::string::npos;
    }
    // The stats block of slot 0 at the end of the run (a preview saves to a scratch copy).
    std::vector<int> SavedStats() {
        const std::string state = ReadFileText("s.json");
        // Reads the first record in slotRecords. Each field is searched for after the previous
        // one, so the keys must appear in this order and all come from slot 0.
        const size_t at = state.find("\"slotRecords\":[{");
        std::vector<int> stats;
        // Without slotRecords the vector is empty, which fails any comparison with seven stats.
        if (at == std::string::npos)
            return stats;
        size_t from = at;
        for (const char* field :
             {"level", "hp", "points", "blackMarks", "whiteMarks", "hiddenPoints", "alignment"}) {
            const std::string key = std::string("\"") + field + "\":";
            from = state.find(key, from) + key.size();
            stats.push_back(std::stoi(state.substr(from)));
        }
        return stats;
    }
    TempGameFolder folder;
};

TEST_F(FollowUpsTest, LevelUpPlays982ThenTheLevelsSceneInTheRoom) {
    // Scene 500's row adds 10 in its fifth column, taking white marks from 200 to 210. The run
    // then plays 982 and level 2's scene 1021, and saves level 2 with hp 500.
    WriteRuleTables("game/", "500,0,0,0,10,0,0,\n982,0,0,0,0,0,0,\n");
    Creature({1, 150, 0, 190, 200, 0, 5000});
    EXPECT_EQ(Play(500, 40), (std::vector<int>{500, 982, 1021}));
    EXPECT_TRUE(StateHas("\"viewMode\":1"));
    EXPECT_TRUE(StateHas("\"levelUpKind\":0"));
    EXPECT_EQ(SavedStats(), (std::vector<int>{2, 500, 0, 190, 210, 0, 5000}));
}

TEST_F(FollowUpsTest, LevelTwoTakesAnyOutdoorsValueForTheGarden) {
    // The room and the garden told apart by colour; a slot edited to outdoors 2 is outdoors.
    WriteFile("game/PAMU/bg/bg01.jpg", MakePng(640, 480, [](int, int) { return 0xFFC04040u; }));
    WriteFile("game/PAMU/bg/bg04.jpg", MakePng(640, 480, [](int, int) { return 0xFF40C040u; }));
    WriteRuleTables("game/", "500,0,0,0,10,0,0,\n982,0,0,0,0,0,0,\n");
    // Each outdoors value 0, 1 and 2 is played and shot at frame 39. The shot for 0 must differ
    // from the one for 1, and the shot for 2 must match it.
    std::string shots[3];
    for (int outdoors = 0; outdoors < 3; outdoors++) {
        Creature({1, 150, 0, 190, 200, 0, 5000}, outdoors);
        EXPECT_EQ(Play(500, 40, "--shot 39:level.png"), (std::vector<int>{500, 982, 1021}));
        shots[outdoors] = ReadFileText("level.png");
    }
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_EQ(shots[2], shots[1]);
}

// In the first case, white marks 1490 + 10 = 1500 and 101 points lead to 1025 and 990, and the
// save keeps level 5 with hp 5000. The second case differs only in having 100 points and ends with
// 1024, 991 and 911, saving the stats as they were before. The third drops hp 40 by 50 and ends
// with 1010, 991 and 911, also saving the old stats.
TEST_F(FollowUpsTest, EndingsAndExhaustion) {
    struct Case {
        const char* name;
        std::vector<int> before;
        const char* row;
        std::vector<int> scenes;
        std::vector<int> saved;
        int sceneState; // 3 play goes on, 1 back to the title (whose set-up starts 911)
    };
    const Case cases[] = {
        {"level 5 with more than 100 points: the good ending and play goes on",
         {4, 1000, 101, 1500, 1490, 0, 5000},
         "500,0,0,0,10,0,0,",
         {500, 982, 1025, 990},
         {5, 5000, 101, 1500, 1500, 0, 5000},
         3},
        {"level 5 with 100 points and even marks: the bad ending rolls back",
         {4, 1000, 100, 1500, 1490, 0, 5000},
         "500,0,0,0,10,0,0,",
         {500, 982, 1024, 991, 911},
         {4, 1000, 100, 1500, 1490, 0, 5000},
         1},
        {"health running out rolls back and says farewell",
         {3, 40, 7, 0, 0, 0, 5000},
         "500,-50,3,0,0,0,0,",
         {500, 982, 1010, 991, 911},
         {3, 40, 7, 0, 0, 0, 5000},
         1},
    };
    for (const Case& c : cases) {
        // Each case rewrites the tables and the slot, because a previous run may have saved new
        // stats.
        WriteRuleTables("game/", std::string(c.row) + "\n982,0,0,0,0,0,0,\n");
        Creature(c.before);
        EXPECT_EQ(Play(500, 80), c.scenes) << c.name;
        EXPECT_EQ(SavedStats(), c.saved) << c.name;
        EXPECT_TRUE(StateHas("\"sceneState\":" + std::to_string(c.sceneState))) << c.name;
        EXPECT_TRUE(StateHas("\"epilogueState\":0")) << c.name;
    }
}

// Idle scenes in the room view: scene 60 + (id - 60) answers each idle id.
class IdleTest : public ::testing::Test {
  protected:
    // The rows give ids 60–67 scene = id, level 0–9, weight 100 and no coefficients. Each scene's
    // script ends at once, and the observer records the frame at which every scene loads.
    void SetUp() override {
        std::string rows;
        for (int id = 60; id <= 67; id++) {
            rows += std::to_string(id) + "," + std::to_string(id) +
                    ",0,9,0,9999,0,9999,0,9999,0,9999,100,0,0,0,0,\n";
            WriteTextFile("KEMU/event_pafu/ev_" + std::to_string(id) + ".txt", "@@ee");
        }
        WriteFile("save/.keep", {});
        WriteRuleTables("", "", rows);
        gameObserver.sceneLoaded = [](int scene) { started[HeadlessFrameCount()] = scene; };
        started.clear();
    }
    void TearDown() override {
        // gameObserver is global, so clearing it keeps later tests from writing into started.
        gameObserver.sceneLoaded = nullptr;
        boardOut = 0;
    }
    // Static, so the captureless observer lambda can reach it.
    static std::map<int, int> started; // frame → scene
    TempGameFolder folder;
};
std::map<int, int> IdleTest::started;

// Six seeds per hour over 5200 frames. At 16 ms a frame, 20 s is 1250 frames and 40 s is 2500,
// with 2 frames of slack on the upper bound. Every scene must be 60, 61 or the hour's id, and the
// hour's id must turn up under at least one seed.
TEST_F(IdleTest, AnIdleSceneComes20To40SecondsAfterTheLastByChanceAndHour) {
    struct Hour {
        int hour, id;
    };
    for (const Hour h :
         {Hour{7, 62}, Hour{12, 63}, Hour{16, 64}, Hour{17, 65}, Hour{23, 66}, Hour{0, 67}}) {
        bool hourSeen = false;
        for (uint64_t seed = 1; seed <= 6; seed++) {
            started.clear();
            HeadlessConfig config;
            config.seed = seed;
            config.start = {2026, 1, 15, h.hour, 30, 0};
            config.frameLimit = 5200;
            // Only the scenes' timing is looked at, not the pixels.
            config.drawEvery = config.frameLimit;
            UseHeadlessKit(config);
            const PlayStart start = {0, -1, 1};
            RunGame(&start);
            UseWindowKit();
            ASSERT_GE(started.size(), 2u) << "seed " << seed;
            // last starts at 0, so the first idle scene is measured from the start of the run.
            int last = 0;
            for (const auto& [frame, scene] : started) {
                // 16 ms a frame: at least 1250 frames and at most 2500 after the last scene.
                EXPECT_GE(frame - last, 1250) << "seed " << seed;
                EXPECT_LE(frame - last, 2502) << "seed " << seed;
                EXPECT_TRUE(scene == 60 || scene == 61 || scene == h.id)
                    << "seed " << seed << ": scene " << scene << " at " << h.hour << ":30";
                hourSeen = hourSeen || scene == h.id;
                last = frame;
            }
        }
        EXPECT_TRUE(hourSeen) << h.hour << ":30";
    }
}

TEST_F(IdleTest, TheBlackboardHoldsTheTimer) {
    // The board is out from frame 10 to frame 4000, so no idle scene may start in between. The
    // first one must come 1250 to 2502 frames after the board is put away.
    const int boardAway = 4000;
    HeadlessConfig config;
    config.frameLimit = 6000;
    config.drawEvery = config.frameLimit;
    config.onPresent = [](int frame, const uint32_t*) {
        if (frame == 10)
            boardOut = 1;
        if (frame == boardAway)
            boardOut = 0;
    };
    UseHeadlessKit(config);
    const PlayStart start = {0, -1, 1};
    RunGame(&start);
    UseWindowKit();
    ASSERT_FALSE(started.empty());
    EXPECT_GE(started.begin()->first, boardAway + 1250);
    EXPECT_LE(started.begin()->first, boardAway + 2502);
}

} // namespace
