// A finished scene's parameter row applied to the creature in play.
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "rules/follow_ups.h"
#include "rules/parameter_table.h"
#include "save/slots.h"
#include "script/interpreter.h"
#include "support/kit_fixture.h"

namespace {

class ApplyRowTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        Reset();
    }
    void Reset() {
        WriteFile("save/.keep", {});
        std::memset(ParameterTable, 0, sizeof ParameterTable);
        InitPlayState();
        InitFollowUps();
        InitInterpreter();
        InitFrameState();
        currentSlot = 0;
        slotRecords[0] = CharacterRecord{1, 100, 100, 0, 0, 0, 5000, 0, 0, 0};
    }
    void Row(int index, std::vector<int> values) {
        for (int j = 0; j < 7; j++)
            ParameterTable[index][j] = values[j];
    }
    std::vector<int> Stats() const {
        const CharacterRecord& r = slotRecords[0];
        return {r.level, r.hp, r.points, r.blackMarks, r.whiteMarks, r.hiddenPoints, r.alignment};
    }
    std::vector<int> Marks() const { return {statChangeMarks, statChangeMarks + 7}; }
};

TEST_F(ApplyRowTest, CapsClampsAndMarks) {
    struct Case {
        const char* name;
        CharacterRecord before;
        std::vector<int> row;
        int cost;
        std::vector<int> stats; // after
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"hp capped at level 1, cost subtracted",
         {1, 195, 100, 0, 0, 0, 5000, 0, 0, 0},
         {500, 10, -5, 0, 0, 0, 0},
         30,
         {1, 200, 65, 0, 0, 0, 5000},
         {0, 1, -1, 0, 0, 0, 0}},
        {"level 5 caps hp at 5000 first",
         {5, 9990, 0, 3000, 3000, 0, 5000, 0, 0, 0},
         {500, 100, 0, 0, 0, 0, 0},
         0,
         {5, 5000, 0, 3000, 3000, 0, 5000},
         {0, -1, 0, 0, 0, 0, 0}},
        {"points floored at 0",
         {1, 100, 20, 0, 0, 0, 5000, 0, 0, 0},
         {500, 0, 0, 0, 0, 0, 0},
         50,
         {1, 100, 0, 0, 0, 0, 5000},
         {0, 0, -1, 0, 0, 0, 0}},
        {"values clamp to 9999",
         {2, 100, 9990, 0, 0, 9990, 9990, 0, 0, 0},
         {500, 0, 100, 0, 0, 100, 100},
         0,
         {2, 100, 9999, 0, 0, 9999, 9999},
         {0, 0, 1, 0, 0, 1, 1}},
        {"the level-up: 190 + 200 + 10 white marks",
         {1, 150, 0, 190, 200, 0, 5000, 0, 0, 0},
         {500, 0, 0, 0, 10, 0, 0},
         0,
         {2, 500, 0, 190, 210, 0, 5000},
         {1, 0, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Reset();
        slotRecords[0] = c.before;
        Row(0, c.row);
        pendingPointCost = c.cost;
        lastSceneNumber = 500;
        ApplyParameterRow();
        EXPECT_EQ(Stats(), c.stats) << c.name;
        EXPECT_EQ(Marks(), c.marks) << c.name;
        EXPECT_EQ(statChangeTimer, c.marks == std::vector<int>(7, 0) ? 0 : 4) << c.name;
        EXPECT_EQ(lastSceneNumber, 0) << c.name;
        EXPECT_EQ(pendingPointCost, 0) << c.name << ": the cost is paid once";
        EXPECT_EQ(ReadFileText("save/save_0.dat").size(), 64u) << c.name;
    }
}

TEST_F(ApplyRowTest, LevelUpAndExhaustionStartScene982) {
    slotRecords[0] = CharacterRecord{1, 150, 0, 190, 200, 0, 5000, 0, 0, 0};
    Row(0, {500, 0, 0, 0, 10, 0, 0});
    lastSceneNumber = 500;
    ApplyParameterRow();
    EXPECT_EQ(levelUpKind, 2);
    EXPECT_EQ(sceneNumber, 982);
    EXPECT_EQ(std::vector<int>(statSnapshot, statSnapshot + 7),
              (std::vector<int>{1, 150, 0, 190, 200, 0, 5000}));

    // While a level change waits, the snapshot stays and no second level comes.
    slotRecords[0].whiteMarks = 900;
    lastSceneNumber = 500;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].level, 2);
    EXPECT_EQ(statSnapshot[0], 1);

    Reset();
    slotRecords[0] = CharacterRecord{3, 40, 0, 0, 0, 0, 5000, 0, 0, 0};
    Row(0, {600, -50, 0, 0, 0, 0, 0});
    lastSceneNumber = 600;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].hp, 0);
    EXPECT_EQ(levelUpKind, 10);
    EXPECT_EQ(sceneNumber, 982);
}

TEST_F(ApplyRowTest, FirstRowOfASceneCountsAndAMissingRowEndsTheGame) {
    Row(3, {500, 1, 0, 0, 0, 0, 0});
    Row(7, {500, 50, 0, 0, 0, 0, 0});
    lastSceneNumber = 500;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].hp, 101);

    lastSceneNumber = 501;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].hp, 101);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"event_error"});
    EXPECT_EQ(frameState.endRequested, 1);
    EXPECT_EQ(lastSceneNumber, 0);
}

TEST_F(ApplyRowTest, UnchangedValuesKeepTheirMarks) {
    Row(0, {500, 5, 0, 0, 0, 0, 0});
    Row(1, {501, 0, 0, 0, 0, 0, 0});
    lastSceneNumber = 500;
    ApplyParameterRow();
    statChangeTimer = 300;
    lastSceneNumber = 501;
    ApplyParameterRow();
    EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(statChangeTimer, 300) << "a row that changes nothing leaves the blink alone";
}

TEST_F(ApplyRowTest, APointCommandsCostIsChargedOnce) {
    // The command's scene, then the sleep scene started straight from the command view.
    Row(0, {700, 0, 10, 0, 0, 0, 0});
    Row(1, {999, 0, 0, 0, 0, 0, 0});
    pendingPointCost = 40;
    lastSceneNumber = 700;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].points, 70);
    lastSceneNumber = 999;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].points, 70) << "the sleep scene charges nothing";
}

} // namespace
