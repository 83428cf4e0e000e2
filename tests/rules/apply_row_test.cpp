// A finished scene's parameter row applied to the creature in play.
#include <cstdio>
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

// Each case starts from this fixture's state: slot 0 holds a level 1 creature with 100 hp, 100
// points, no marks and 5000 alignment, and the parameter table is all zeros.
class ApplyRowTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        Reset();
    }
    // Writing save/.keep makes the save folder exist, since every apply writes save/save_0.dat.
    // Zeroing the table leaves every row's scene column at 0, so only the rows a case writes can
    // match a scene such as 500.
    void Reset() {
        WriteFile("save/.keep", {});
        std::memset(ParameterTable, 0, sizeof ParameterTable);
        InitPlayState();
        InitFollowUps();
        InitInterpreter();
        InitFrameState();
        currentSlot = 0;
        // The record's first seven fields are level, hp, points, black marks, white marks, hidden
        // points and alignment; Stats reads them in that order.
        slotRecords[0] = CharacterRecord{1, 100, 100, 0, 0, 0, 5000, 0, 0, 0};
    }
    // Column 0 is the scene number that selects the row; columns 1 to 6 add to hp, points, black,
    // white, hidden and alignment. The values vector must hold at least seven entries.
    void Row(int index, std::vector<int> values) {
        for (int j = 0; j < 7; j++)
            ParameterTable[index][j] = values[j];
    }
    std::vector<int> Stats() const {
        const CharacterRecord& r = slotRecords[0];
        return {r.level, r.hp, r.points, r.blackMarks, r.whiteMarks, r.hiddenPoints, r.alignment};
    }
    // Entry i marks stat i as Stats lists it: 1 when it ended higher, -1 when lower (a cap counts
    // too), and 0 when unchanged. Entry 0 is the level.
    std::vector<int> Marks() const { return {statChangeMarks, statChangeMarks + 7}; }
};

// Caps follow the level: 200 at 1, 500 at 2, 1000 at 3, 2000 at 4 and 5000 at 5. Level 0, level 6
// and every other value get only the 0 to 9999 range. In the first case hp is 195 + 10 = 205,
// capped to 200, and points are 100 - 5 - 30 = 70 - 5 = 65.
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
        {"hp capped at 500 at level 2",
         {2, 495, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 6, 0, 0, 0, 0, 0},
         0,
         {2, 500, 0, 0, 0, 0, 5000},
         {0, 1, 0, 0, 0, 0, 0}},
        {"hp up to 500 at level 2 is kept",
         {2, 495, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 5, 0, 0, 0, 0, 0},
         0,
         {2, 500, 0, 0, 0, 0, 5000},
         {0, 1, 0, 0, 0, 0, 0}},
        {"hp capped at 1000 at level 3",
         {3, 990, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 11, 0, 0, 0, 0, 0},
         0,
         {3, 1000, 0, 0, 0, 0, 5000},
         {0, 1, 0, 0, 0, 0, 0}},
        {"hp capped at 2000 at level 4",
         {4, 1990, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 11, 0, 0, 0, 0, 0},
         0,
         {4, 2000, 0, 0, 0, 0, 5000},
         {0, 1, 0, 0, 0, 0, 0}},
        {"a cap lowers hp already above it",
         {3, 1500, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 1, 0, 0, 0, 0, 0},
         0,
         {3, 1000, 0, 0, 0, 0, 5000},
         {0, -1, 0, 0, 0, 0, 0}},
        {"no cap at level 0, only 9999",
         {0, 9000, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 2000, 0, 0, 0, 0, 0},
         0,
         {0, 9999, 0, 0, 0, 0, 5000},
         {0, 1, 0, 0, 0, 0, 0}},
        {"no cap at level 6",
         {6, 5000, 0, 0, 0, 0, 5000, 0, 0, 0},
         {500, 100, 0, 0, 0, 0, 0},
         0,
         {6, 5100, 0, 0, 0, 0, 5000},
         {0, 1, 0, 0, 0, 0, 0}},
        {"marks and alignment floored at 0 and clamped at 9999",
         {5, 100, 0, 5, 9995, 3, 1, 0, 0, 0},
         {500, 0, 0, -10, 10, -4, -2},
         0,
         {5, 100, 0, 0, 9999, 0, 0},
         {0, 0, 0, -1, 1, -1, -1}},
        {"the level-up: 190 + 200 + 10 white marks",
         {1, 150, 0, 190, 200, 0, 5000, 0, 0, 0},
         {500, 0, 0, 0, 10, 0, 0},
         0,
         {2, 500, 0, 190, 210, 0, 5000},
         {1, 0, 0, 0, 1, 0, 0}},
    };
    // Reset runs before each case so that marks, the timer, a waiting level-up and the cost from
    // the previous case never carry over.
    for (const Case& c : cases) {
        Reset();
        slotRecords[0] = c.before;
        Row(0, c.row);
        pendingPointCost = c.cost;
        // This must equal the row's column 0, or no row matches and the game is told to end.
        lastSceneNumber = 500;
        ApplyParameterRow();
        EXPECT_EQ(Stats(), c.stats) << c.name;
        EXPECT_EQ(Marks(), c.marks) << c.name;
        // Any nonzero mark restarts the blink timer at 4. A row that changes nothing leaves it as
        // it was, which is 0 after Reset.
        EXPECT_EQ(statChangeTimer, c.marks == std::vector<int>(7, 0) ? 0 : 4) << c.name;
        EXPECT_EQ(lastSceneNumber, 0) << c.name;
        EXPECT_EQ(pendingPointCost, 0) << c.name << ": the cost is paid once";
        // Each apply saves the slot, and the file is 64 bytes long.
        EXPECT_EQ(ReadFileText("save/save_0.dat").size(), 64u) << c.name;
    }
}

// Black plus white reaching 400 raises level 1 to 2. levelUpKind becomes the new level, scene 982
// is queued, and statSnapshot keeps the seven stats from before the row.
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
    // With a level change still waiting, 190 + 900 white marks would pass 800, yet the level stays
    // at 2 and the snapshot still shows level 1.
    lastSceneNumber = 500;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].level, 2);
    EXPECT_EQ(statSnapshot[0], 1);

    // Hp 40 - 50 is floored at 0, which sets levelUpKind to 10 and also queues scene 982.
    Reset();
    slotRecords[0] = CharacterRecord{3, 40, 0, 0, 0, 0, 5000, 0, 0, 0};
    Row(0, {600, -50, 0, 0, 0, 0, 0});
    lastSceneNumber = 600;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].hp, 0);
    EXPECT_EQ(levelUpKind, 10);
    EXPECT_EQ(sceneNumber, 982);
}

// The thresholds on black plus white are 400, 800, 1500 and 3000 for levels 1 to 4. A level-up
// sets hp to the new level's cap without marking it. For example, 200 + 199 + 1 = 400 at level 1
// gives level 2 and 500 hp, with hp's mark at 0.
TEST_F(ApplyRowTest, OneLevelPerRowAtEachThreshold) {
    struct Case {
        const char* name;
        int level, blackMarks, whiteMarks; // before; the row adds 1 white mark
        int levelAfter, hp, kind;          // kind 0: no level change
    };
    // Even marks past every threshold raise the level by only one per row. Levels 0 and 5 never
    // rise.
    const Case cases[] = {
        {"level 1 short of 400", 1, 200, 198, 1, 100, 0},
        {"level 1 at 400", 1, 200, 199, 2, 500, 2},
        {"level 2 short of 800", 2, 400, 398, 2, 100, 0},
        {"level 2 at 800", 2, 400, 399, 3, 1000, 3},
        {"level 3 short of 1500", 3, 700, 798, 3, 100, 0},
        {"level 3 at 1500", 3, 700, 799, 4, 2000, 4},
        {"level 4 short of 3000", 4, 1500, 1498, 4, 100, 0},
        {"level 4 at 3000", 4, 1500, 1499, 5, 5000, 5},
        {"level 1 past every threshold rises once", 1, 4000, 4000, 2, 500, 2},
        {"level 2 past every threshold rises once", 2, 4000, 4000, 3, 1000, 3},
        {"level 5 rises no more", 5, 4000, 4000, 5, 100, 0},
        {"level 0 is not raised", 0, 4000, 4000, 0, 100, 0},
    };
    for (const Case& c : cases) {
        Reset();
        slotRecords[0] =
            CharacterRecord{c.level, 100, 0, c.blackMarks, c.whiteMarks, 0, 5000, 0, 0, 0};
        Row(0, {500, 0, 0, 0, 1, 0, 0});
        lastSceneNumber = 500;
        ApplyParameterRow();
        EXPECT_EQ(slotRecords[0].level, c.levelAfter) << c.name;
        EXPECT_EQ(slotRecords[0].hp, c.hp) << c.name;
        EXPECT_EQ(levelUpKind, c.kind) << c.name;
        EXPECT_EQ(sceneNumber, c.kind ? 982 : 0) << c.name;
        EXPECT_EQ(Marks(), (std::vector<int>{c.kind ? 1 : 0, 0, 0, 0, 1, 0, 0})) << c.name;
    }
}

// 400 + 400 already meets level 2's threshold of 800, so a row of zeros still raises the level.
// The earlier marks are cleared, leaving only the level's mark, and the timer goes from 200 to 4.
TEST_F(ApplyRowTest, ALevelUpFromARowThatChangesNothing) {
    // The marks already reach 800 at level 2: the row changes no value, yet the level rises.
    slotRecords[0] = CharacterRecord{2, 100, 50, 400, 400, 7, 5000, 0, 0, 0};
    for (int j = 0; j < 7; j++)
        statChangeMarks[j] = j % 2 ? 1 : -1;
    statChangeTimer = 200;
    Row(0, {500, 0, 0, 0, 0, 0, 0});
    lastSceneNumber = 500;
    ApplyParameterRow();
    EXPECT_EQ(Stats(), (std::vector<int>{3, 1000, 50, 400, 400, 7, 5000}));
    EXPECT_EQ(Marks(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0})) << "only the level shows";
    EXPECT_EQ(statChangeTimer, 4);
    EXPECT_EQ(levelUpKind, 3);
    EXPECT_EQ(sceneNumber, 982);
}

// A waiting level-up, kind 3 or 5, is replaced by exhaustion (10), and scene 982 starts again. A
// waiting exhaustion is kept but not restarted. In every case statSnapshot keeps the values from
// the first change (11).
TEST_F(ApplyRowTest, HealthRunningOutWhileALevelUpWaits) {
    struct Case {
        int pending; // levelUpKind before the row
        int scene;   // started by this row
    };
    // Exhaustion replaces a waiting level-up; a waiting exhaustion is not started twice.
    for (const Case& c : {Case{3, 982}, Case{5, 982}, Case{10, 0}}) {
        Reset();
        slotRecords[0] = CharacterRecord{3, 40, 0, 0, 0, 0, 5000, 0, 0, 0};
        levelUpKind = c.pending;
        for (int j = 0; j < 7; j++)
            statSnapshot[j] = 11;
        Row(0, {600, -50, 0, 0, 0, 0, 0});
        lastSceneNumber = 600;
        sceneNumber = 0;
        ApplyParameterRow();
        EXPECT_EQ(levelUpKind, 10) << c.pending;
        EXPECT_EQ(sceneNumber, c.scene) << c.pending;
        EXPECT_EQ(statSnapshot[0], 11) << "the snapshot of the first change is kept";
    }
    // Health that stays above 0 leaves a waiting level-up alone.
    Reset();
    // 40 - 39 leaves 1 hp, so the waiting level-up of kind 3 and the empty scene number stay as
    // they were.
    slotRecords[0] = CharacterRecord{3, 40, 0, 0, 0, 0, 5000, 0, 0, 0};
    levelUpKind = 3;
    Row(0, {600, -39, 0, 0, 0, 0, 0});
    lastSceneNumber = 600;
    ApplyParameterRow();
    EXPECT_EQ(levelUpKind, 3);
    EXPECT_EQ(sceneNumber, 0);
}

// Kinds 0, 1 and 2 read par_pafu, par_popuru and par_nuiru. Each file has two header lines and
// then a row for scene 500 whose hp column is the kind plus 1, so column 1 of row 0 shows which
// file was loaded.
TEST_F(ApplyRowTest, LoadingReportsAnUnknownKindAndAMissingFile) {
    struct Case {
        const char* name;
        int slot, kind;
        bool filesThere;
        std::vector<std::string> messages;
        int hp; // column 1 of row 0 after the load; 77 is the old table
    };
    const Case cases[] = {
        {"no slot: the first kind's file", -1, 2, true, {}, 1},
        {"kind 1's file", 0, 1, true, {}, 2},
        {"kind 2's file", 0, 2, true, {}, 3},
        {"an unknown kind", 0, 3, true, {"KEMU\\par_sys_read_error", "FILE OPEN ERROR2"}, 77},
        {"a missing file", 0, 1, false, {"FILE OPEN ERROR2"}, 77},
    };
    const char* const files[3] = {"pafu", "popuru", "nuiru"};
    for (const Case& c : cases) {
        // The kit is restarted headless for each case before the state is reset, so MessageTexts
        // holds only the messages from this load.
        RestartKit(HeadlessConfig());
        Reset();
        for (int k = 0; k < 3; k++) {
            const std::string path = std::string("KEMU/par/par_") + files[k] + ".csv";
            if (c.filesThere)
                WriteTextFile(path, "h\nh\n500," + std::to_string(k + 1) + ",0,0,0,0,0,\n");
            else
                std::remove(path.c_str());
        }
        // The 77 remains only when the load failed. Then the old table is kept, the messages are
        // shown, and an end is requested.
        ParameterTable[0][1] = 77;
        // A slot of -1 means no creature is in play, so the first kind's file is read even though
        // the record says kind 2.
        currentSlot = c.slot;
        slotRecords[0].kind = c.kind;
        LoadParameterTable();
        EXPECT_EQ(MessageTexts(), c.messages) << c.name;
        EXPECT_EQ(frameState.endRequested, c.messages.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(ParameterTable[0][1], c.hp) << c.name;
    }
}

// Rows 3 and 7 both name scene 500, but only the first matching row applies: hp becomes 100 + 1 =
// 101, not 151.
TEST_F(ApplyRowTest, FirstRowOfASceneCountsAndAMissingRowEndsTheGame) {
    Row(3, {500, 1, 0, 0, 0, 0, 0});
    Row(7, {500, 50, 0, 0, 0, 0, 0});
    lastSceneNumber = 500;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].hp, 101);

    // No row names scene 501. The apply shows event_error, requests the end, clears
    // lastSceneNumber and changes no stat.
    lastSceneNumber = 501;
    ApplyParameterRow();
    EXPECT_EQ(slotRecords[0].hp, 101);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"event_error"});
    EXPECT_EQ(frameState.endRequested, 1);
    EXPECT_EQ(lastSceneNumber, 0);
}

// After the first row, hp 100 + 5 shows a +1 mark. The second row changes nothing, so that mark
// stays and the timer keeps the 300 set by hand.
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

// Points are 100 + 10 - 40 = 70. Once charged, the pending cost is cleared, so the scene 999 row
// that follows takes nothing more.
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
