// Drawing a scene for a command id from the event table.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "rules/event_table.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "support/draws.h"
#include "support/kit_fixture.h"

namespace {

// Every test starts from Reset: an all-zero event table, and slot 0 as the current slot at level 3
// with white marks 300 and alignment 5000, the values the rows below are sized against.
class ChooseSceneTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        Reset();
    }
    // Zeroing EventTable clears every row, so an unwritten row has id 0 and never answers ids 105
    // or 106. sceneNumber 0 lets ChooseScene pick, because a scene number that is already set is
    // kept as it is.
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
        // Columns 0 and 1 are scene and id, and 2–3 the level range. Columns 4–11 are the black
        // marks, white marks, hidden points and alignment ranges in pairs, each 0 to 9999 here.
        // Column 12 is the base weight, and 13–16 are the coefficients in that same field order.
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
        // Reading the seed's first draw and then restarting with the same seed replays the
        // sequence, so the draw ChooseScene takes is the one returned through draw. Without the
        // second restart, ChooseScene would see the next draw instead.
        HeadlessConfig config;
        config.seed = seed;
        RestartKit(config);
        *draw = RandomUpTo(99);
        RestartKit(config);
        // Cleared because ChooseScene keeps a scene number that is already set, as
        // NoPassingRowIsReported checks.
        sceneNumber = 0;
        commandId = id;
        ChooseScene();
        return sceneNumber;
    }
};

// The cases check that rows are tried in table order against a running sum of weights. The first
// row whose sum exceeds the draw (0 to 99) is chosen, and the last passing row takes every draw
// past the total.
TEST_F(ChooseSceneTest, WeightsAreChancesOutOf100InTableOrder) {
    struct Case {
        const char* name;
        std::vector<int> weights;  // rows for id 105, scenes 1, 2, ...
        std::vector<int> lastDraw; // the highest draw choosing each scene
    };
    // In the last case the running sums are −20, 30 and 40. No draw is below −20, draws 0–29 are
    // below 30 and choose scene 2, and draws 30–99 fall to scene 3 as the last passing row. A
    // lastDraw of −1 marks a scene no draw reaches.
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
        // The id 105 rows start at index 2, while row 0 holds id 106 with weight 100. A scan that
        // ignored the id would choose scene 77, and row 1 stays zeroed between them.
        for (size_t i = 0; i < c.weights.size(); i++)
            Row(static_cast<int>(i) + 2, static_cast<int>(i) + 1, 105, 1, 5, c.weights[i]);
        Row(0, 77, 106, 1, 5, 100); // another id never answers
        std::vector<bool> seen(c.weights.size(), false);
        for (uint64_t seed = 1; seed <= 150; seed++) {
            int draw = 0;
            const int scene = Choose(seed, 105, &draw);
            // expected becomes the first scene whose lastDraw is at least the draw. Every case
            // ends in 99, the highest draw, so the index stays in range.
            size_t expected = 0;
            while (draw > c.lastDraw[expected])
                expected++;
            EXPECT_EQ(scene, static_cast<int>(expected) + 1) << c.name << ", draw " << draw;
            seen[expected] = true;
        }
        // Over 150 seeds, every scene with a nonempty draw range must have come up. A scene whose
        // lastDraw is not above the previous one's (or below 0 for the first) must never have come
        // up.
        for (size_t i = 0; i < seen.size(); i++)
            EXPECT_EQ(seen[i], c.lastDraw[i] >= (i ? c.lastDraw[i - 1] + 1 : 0))
                << c.name << ": scene " << i + 1 << " drawn";
    }
}

TEST_F(ChooseSceneTest, CoefficientsAndRanges) {
    // 10 + 50 × 300 / 10000 = 11: draws 0 to 10 choose scene 1.
    Row(0, 1, 105, 1, 5, 10, {0, 50, 0, 0});
    // Weight 0, but as the last passing row it takes draws 11–99.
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
    // Both sides of the draw-10 boundary must be hit within the 120 seeds.
    EXPECT_GT(draws[0], 0);
    EXPECT_GT(draws[1], 0);

    Reset();
    // 1 × 9999 / 10000 is 0, twice: the weight stays 1.
    Row(0, 1, 105, 1, 5, 1, {1, 0, 0, 1});
    Row(1, 2, 105, 1, 5, 99);
    // With both values at 9999, each term is 9999 / 10000 = 0 on its own. Adding the products
    // first would give 19998 / 10000 = 1 and a weight of 2, which would let draw 1 choose scene 1
    // too.
    slotRecords[0].blackMarks = 9999;
    slotRecords[0].alignment = 9999;
    for (uint64_t seed = 1; seed <= 120; seed++) {
        int draw = 0;
        const int scene = Choose(seed, 105, &draw);
        EXPECT_EQ(scene, draw == 0 ? 1 : 2) << "draw " << draw;
    }
}

TEST_F(ChooseSceneTest, EachRangeHoldsBothItsBounds) {
    // Row 0 (scene 1, weight 100) is taken whenever it passes; else the fallback, scene 2.
    struct Case {
        const char* name;
        int column; // lowest bound; the highest is the next column
        int value;  // of the tested field
        int scene;
    };
    const Case cases[] = {
        {"level below", 2, 1, 2},
        {"level lowest", 2, 2, 1},
        {"level highest", 2, 3, 1},
        {"level above", 2, 4, 2},
        {"black marks below", 4, 9, 2},
        {"black marks lowest", 4, 10, 1},
        {"black marks highest", 4, 20, 1},
        {"black marks above", 4, 21, 2},
        {"white marks below", 6, 9, 2},
        {"white marks lowest", 6, 10, 1},
        {"white marks highest", 6, 20, 1},
        {"white marks above", 6, 21, 2},
        {"hidden points below", 8, 9, 2},
        {"hidden points lowest", 8, 10, 1},
        {"hidden points highest", 8, 20, 1},
        {"hidden points above", 8, 21, 2},
        {"alignment below", 10, 9, 2},
        {"alignment lowest", 10, 10, 1},
        {"alignment highest", 10, 20, 1},
        {"alignment above", 10, 21, 2},
    };
    for (const Case& c : cases) {
        Reset();
        // Every field in the middle of the wide ranges, then the tested one.
        slotRecords[0] = CharacterRecord{3, 100, 100, 15, 15, 15, 15, 0, 0, 0};
        // Indexed by column / 2: column 2 gives level, 4 black marks, 6 white marks, 8 hidden
        // points and 10 alignment. Index 0 matches no column.
        int* fields[] = {nullptr,
                         &slotRecords[0].level,
                         &slotRecords[0].blackMarks,
                         &slotRecords[0].whiteMarks,
                         &slotRecords[0].hiddenPoints,
                         &slotRecords[0].alignment};
        *fields[c.column / 2] = c.value;
        Row(0, 1, 105, 1, 5, 100);
        Row(1, 2, 105, 1, 5, 0);
        // Narrows only row 0's tested range, to 2–3 for level or 10–20 for the others, and leaves
        // every other range wide.
        EventTable[0][c.column] = c.column == 2 ? 2 : 10;
        EventTable[0][c.column + 1] = c.column == 2 ? 3 : 20;
        commandId = 105;
        // A draw of 99 is still below row 0's weight of 100, so the chosen scene depends only on
        // whether row 0 passes its ranges.
        NextDrawIs(99, 99);
        ChooseScene();
        EXPECT_EQ(sceneNumber, c.scene) << c.name;
    }
}

// Worked weights: black marks give 1 + 10000 × 10 / 10000 = 11, and all four give 1 + 1 + 2 + 3 +
// 4 = 11. The last case gives 11 + (−5000 × 3 / 10000) = 11 − 1 = 10. Truncation toward zero
// yields −1 there, where flooring would yield −2 and a weight of 9.
TEST_F(ChooseSceneTest, EachCoefficientWeighsItsOwnValue) {
    // Row 0 (scene 1) has the case's weight, row 1 (scene 2) 100: the draw one below the
    // weight still takes scene 1, the draw equal to it goes on to scene 2.
    struct Case {
        const char* name;
        int base;
        std::vector<int> coefficients; // black, white, hidden, alignment
        std::vector<int> values;       // the same four fields
        int weight;
    };
    const Case cases[] = {
        {"black marks", 1, {10000, 0, 0, 0}, {10, 20, 30, 40}, 11},
        {"white marks", 1, {0, 10000, 0, 0}, {10, 20, 30, 40}, 21},
        {"hidden points", 1, {0, 0, 10000, 0}, {10, 20, 30, 40}, 31},
        {"alignment", 1, {0, 0, 0, 10000}, {10, 20, 30, 40}, 41},
        {"all four", 1, {10000, 10000, 10000, 10000}, {1, 2, 3, 4}, 11},
        {"-1.5 is truncated to -1", 11, {0, 0, -5000, 0}, {10, 20, 3, 40}, 10},
    };
    for (const Case& c : cases) {
        Reset();
        const std::vector<int>& v = c.values;
        slotRecords[0] = CharacterRecord{3, 100, 100, v[0], v[1], v[2], v[3], 0, 0, 0};
        Row(0, 1, 105, 1, 5, c.base, c.coefficients);
        Row(1, 2, 105, 1, 5, 100);
        // Tries the draw just below the weight and the weight itself, skipping any draw above 99.
        for (int draw = c.weight - 1; draw <= c.weight && draw <= 99; draw++) {
            commandId = 105;
            // Cleared each round, because ChooseScene keeps the scene chosen in the previous
            // round.
            sceneNumber = 0;
            NextDrawIs(99, draw);
            ChooseScene();
            EXPECT_EQ(sceneNumber, draw < c.weight ? 1 : 2) << c.name << ", draw " << draw;
        }
    }
}

TEST_F(ChooseSceneTest, BaseWeight0OutweighsLargeCoefficients) {
    // If the coefficients counted, 4 × 10000 × 5000 / 10000 = 20000 would cover every draw. Scene
    // 2 at draws 0, 50 and 99 shows that a base weight of 0 keeps the row's weight at 0.
    Row(0, 1, 105, 1, 5, 0, {10000, 10000, 10000, 10000});
    Row(1, 2, 105, 1, 5, 100);
    slotRecords[0] = CharacterRecord{3, 100, 100, 5000, 5000, 5000, 5000, 0, 0, 0};
    for (const int draw : {0, 50, 99}) {
        commandId = 105;
        sceneNumber = 0;
        NextDrawIs(99, draw);
        ChooseScene();
        EXPECT_EQ(sceneNumber, 2) << "draw " << draw;
    }
}

// LoadEventTable reads the file for the slot's kind as files[kind]: kind 1 loads the popuru file,
// whose row starts with scene 2. Any reported message also sets endRequested, and a failed load
// leaves the table as it was.
TEST_F(ChooseSceneTest, LoadingReportsAnUnknownKindAndAMissingFile) {
    struct Case {
        const char* name;
        int kind;
        bool filesThere;
        std::vector<std::string> messages;
        int scene; // column 0 of row 0 after the load; 77 is the old table
    };
    const Case cases[] = {
        {"kind 1's file", 1, true, {}, 2},
        {"an unknown kind", 3, true, {"ev_sys_read_error", "FILE OPEN ERROR3"}, 77},
        {"a missing file", 2, false, {"FILE OPEN ERROR3"}, 77},
    };
    const char* const files[3] = {"pafu", "popuru", "nuiru"};
    for (const Case& c : cases) {
        RestartKit(HeadlessConfig());
        Reset();
        InitFrameState();
        for (int k = 0; k < 3; k++) {
            const std::string path = std::string("KEMU/par/ev_") + files[k] + ".csv";
            if (c.filesThere)
                WriteTextFile(path, "h\nh\n" + std::to_string(k + 1) + ",105,1~5,\n");
            else
                std::remove(path.c_str());
        }
        // 77 marks the table before loading, so it stays 77 when the load fails.
        EventTable[0][0] = 77;
        slotRecords[0].kind = c.kind;
        LoadEventTable();
        EXPECT_EQ(MessageTexts(), c.messages) << c.name;
        EXPECT_EQ(frameState.endRequested, c.messages.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(EventTable[0][0], c.scene) << c.name;
    }
}

TEST_F(ChooseSceneTest, NoPassingRowIsReported) {
    // The level range 4 to 5 excludes the level 3 set by Reset, so no row passes. sceneNumber
    // stays 0 and the command id is reported.
    Row(0, 1, 105, 4, 5, 100);
    int draw = 0;
    EXPECT_EQ(Choose(1, 105, &draw), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ev_check error command_id=105"});
    // A scene already running keeps its number and nothing is reported.
    HeadlessConfig config;
    RestartKit(config);
    // commandId is still 105 from Choose and its row still fails, so the absence of a message
    // shows the set scene number is checked before the rows are.
    sceneNumber = 44;
    ChooseScene();
    EXPECT_EQ(sceneNumber, 44);
    EXPECT_TRUE(MessageTexts().empty());
}

} // namespace
