// Drawing a scene for a command id from the event table.
#include <cstring>
#include <string>
#include <vector>

#include "rules/event_table.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "support/kit_fixture.h"

namespace {

class ChooseSceneTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        Reset();
    }
    void Reset() {
        std::memset(EventTable, 0, sizeof EventTable);
        currentSlot = 0;
        slotRecords[0] = CharacterRecord{3, 100, 100, 0, 300, 0, 5000, 0, 0, 0};
        sceneNumber = 0;
    }
    // scene, command id, level range, then base weight and the four coefficients; the marks
    // ranges hold everything.
    void Row(int index, int scene, int id, int lowLevel, int highLevel, int weight,
             std::vector<int> coefficients = {0, 0, 0, 0}) {
        const int row[17] = {scene,
                             id,
                             lowLevel,
                             highLevel,
                             0,
                             9999,
                             0,
                             9999,
                             0,
                             9999,
                             0,
                             9999,
                             weight,
                             coefficients[0],
                             coefficients[1],
                             coefficients[2],
                             coefficients[3]};
        std::memcpy(EventTable[index], row, sizeof row);
    }
    // The scene chosen for id with the draw that the seed gives, and that draw.
    int Choose(uint64_t seed, int id, int* draw) {
        HeadlessConfig config;
        config.seed = seed;
        RestartKit(config);
        *draw = RandomUpTo(99);
        RestartKit(config);
        sceneNumber = 0;
        commandId = id;
        ChooseScene();
        return sceneNumber;
    }
};

TEST_F(ChooseSceneTest, WeightsAreChancesOutOf100InTableOrder) {
    struct Case {
        const char* name;
        std::vector<int> weights;  // rows for id 105, scenes 1, 2, ...
        std::vector<int> lastDraw; // the highest draw choosing each scene
    };
    const Case cases[] = {
        {"30 and 70", {30, 70}, {29, 99}},
        {"30 and 20: the last passing row takes the rest", {30, 20}, {29, 99}},
        {"base weight 0 is never drawn but is the fallback", {0, 30, 0}, {-1, 29, 99}},
        {"a negative weight leaves more of the draw to the rows after it",
         {-20, 50, 10},
         {-1, 29, 99}},
    };
    for (const Case& c : cases) {
        Reset();
        for (size_t i = 0; i < c.weights.size(); i++)
            Row(static_cast<int>(i) + 2, static_cast<int>(i) + 1, 105, 1, 5, c.weights[i]);
        Row(0, 77, 106, 1, 5, 100); // another id never answers
        std::vector<bool> seen(c.weights.size(), false);
        for (uint64_t seed = 1; seed <= 150; seed++) {
            int draw = 0;
            const int scene = Choose(seed, 105, &draw);
            size_t expected = 0;
            while (draw > c.lastDraw[expected])
                expected++;
            EXPECT_EQ(scene, static_cast<int>(expected) + 1) << c.name << ", draw " << draw;
            seen[expected] = true;
        }
        for (size_t i = 0; i < seen.size(); i++)
            EXPECT_EQ(seen[i], c.lastDraw[i] >= (i ? c.lastDraw[i - 1] + 1 : 0))
                << c.name << ": scene " << i + 1 << " drawn";
    }
}

TEST_F(ChooseSceneTest, CoefficientsAndRanges) {
    // 10 + 50 × 300 / 10000 = 11: draws 0 to 10 choose scene 1.
    Row(0, 1, 105, 1, 5, 10, {0, 50, 0, 0});
    Row(1, 2, 105, 1, 5, 0);
    // Level 2 to 2 does not pass at level 3; each quotient is truncated on its own.
    Row(2, 3, 105, 2, 2, 100);
    int draws[2] = {0, 0};
    for (uint64_t seed = 1; seed <= 120; seed++) {
        int draw = 0;
        const int scene = Choose(seed, 105, &draw);
        EXPECT_EQ(scene, draw <= 10 ? 1 : 2) << "draw " << draw;
        draws[scene - 1]++;
    }
    EXPECT_GT(draws[0], 0);
    EXPECT_GT(draws[1], 0);

    Reset();
    // 1 × 9999 / 10000 is 0, twice: the weight stays 1.
    Row(0, 1, 105, 1, 5, 1, {1, 0, 0, 1});
    Row(1, 2, 105, 1, 5, 99);
    slotRecords[0].blackMarks = 9999;
    slotRecords[0].alignment = 9999;
    for (uint64_t seed = 1; seed <= 120; seed++) {
        int draw = 0;
        const int scene = Choose(seed, 105, &draw);
        EXPECT_EQ(scene, draw == 0 ? 1 : 2) << "draw " << draw;
    }
}

TEST_F(ChooseSceneTest, NoPassingRowIsReported) {
    Row(0, 1, 105, 4, 5, 100);
    int draw = 0;
    EXPECT_EQ(Choose(1, 105, &draw), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ev_check error command_id=105"});
    // A scene already running keeps its number and nothing is reported.
    HeadlessConfig config;
    RestartKit(config);
    sceneNumber = 44;
    ChooseScene();
    EXPECT_EQ(sceneNumber, 44);
    EXPECT_TRUE(MessageTexts().empty());
}

} // namespace
