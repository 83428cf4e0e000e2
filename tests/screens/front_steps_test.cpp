// The front screens' step functions called one by one on the headless kit: the day table,
// the search for a note of today, and the reports of steps that do not exist.
#include <cstring>
#include <set>

#include "frame/frame_state.h"
#include "save/settings.h"
#include "save/slots.h"
#include "screens/day_greeting.h"
#include "screens/launch_notice.h"
#include "screens/slot_rows.h"
#include "screens/title.h"
#include "script/interpreter.h"
#include "support/kit_fixture.h"

namespace {

// Fixture for the front-screen step tests. SetUp does nothing, so the kit starts only when a test
// calls StartOn with its own date and seed. TearDown zeroes the globals the steps write: the scene
// number, the end request and the board note dates. This keeps one test's leftovers out of the
// next.
class FrontStepsTest : public KitTest {
  protected:
    void SetUp() override {}
    // The globals are cleared before KitTest::TearDown so that the next test starts from zero even
    // if the kit stays alive between tests.
    void TearDown() override {
        sceneNumber = 0;
        frameState.endRequested = 0;
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        KitTest::TearDown();
    }
    // Starts the headless kit with a fixed clock and random seed, or restarts it when started_ is
    // already set. It then zeroes sceneNumber, so that after a step the value can only come from
    // that step's choice.
    void StartOn(DateTime now, uint64_t seed) {
        HeadlessConfig config;
        config.start = now;
        config.seed = seed;
        if (started_)
            RestartKit(config);
        else
            StartKit(config);
        sceneNumber = 0;
    }
    // Gathers the text of every message box the kit has recorded, in the order shown, so back() is
    // the most recent one.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const HeadlessRecord& r : HeadlessRecords())
            if (r.type == HeadlessRecordType::MessageBox)
                texts.push_back(r.text);
        return texts;
    }
};

} // namespace

// Each fixed date must give one scene for all 30 seeds. An ordinary day (12/26) must draw among
// 940 to 942 and show all three within those seeds. Step 0 returns 1 in every case.
TEST_F(FrontStepsTest, SpecialDaysHaveTheirGreetingOthersOneOfThree) {
    struct Case {
        int month, day;
        std::set<int> scenes;
    };
    for (const Case& c : {Case{12, 25, {965}}, Case{1, 1, {943}}, Case{12, 31, {966}},
                          Case{7, 7, {955}}, Case{12, 26, {940, 941, 942}}}) {
        // Comparing the whole set checks two things at once: no scene outside the expected ones
        // appears, and every expected one appears at least once.
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 30; seed++) {
            StartOn(DateTime{2026, c.month, c.day, 8, 0, 0}, seed);
            ASSERT_EQ(DayGreetingStep(0), 1);
            seen.insert(sceneNumber);
        }
        EXPECT_EQ(seen, c.scenes) << c.month << "/" << c.day;
    }
}

// Every dated greeting of the year, each on its own day whatever the draw; the days beside
// them are everyday ones.
TEST_F(FrontStepsTest, EveryDatedGreetingHasItsDay) {
    struct Day {
        int month, day, scene;
    };
    const Day days[] = {{1, 1, 943},   {1, 2, 944},   {2, 3, 945},   {2, 11, 946}, {2, 14, 947},
                        {3, 3, 948},   {3, 14, 949},  {3, 20, 950},  {4, 1, 951},  {5, 5, 952},
                        {5, 11, 953},  {6, 15, 954},  {7, 7, 955},   {7, 21, 956}, {8, 15, 957},
                        {9, 15, 958},  {9, 23, 959},  {10, 31, 960}, {11, 3, 961}, {11, 15, 962},
                        {11, 23, 963}, {12, 24, 964}, {12, 25, 965}, {12, 31, 966}};
    for (const Day& d : days) {
        // Three seeds per dated day show that the draw cannot replace a dated greeting.
        for (uint64_t seed = 1; seed <= 3; seed++) {
            StartOn(DateTime{2026, d.month, d.day, 8, 0, 0}, seed);
            ASSERT_EQ(DayGreetingStep(0), 1);
            EXPECT_EQ(sceneNumber, d.scene) << d.month << "/" << d.day << " seed " << seed;
        }
        // The next day, unless it is itself in the table, is an everyday greeting.
        const int next = d.day + 1;
        // A day number past 30 is skipped rather than rolled into the next month. For example,
        // 10/31 gives 32, so that check is left out.
        bool special = next > 30;
        for (const Day& other : days)
            special = special || (other.month == d.month && other.day == next);
        if (special)
            continue;
        StartOn(DateTime{2026, d.month, next, 8, 0, 0}, 1);
        ASSERT_EQ(DayGreetingStep(0), 1);
        EXPECT_TRUE(sceneNumber >= 940 && sceneNumber <= 942) << d.month << "/" << next;
    }
}

// Two notes carry today's date at 00:00 and at 23:59, and one carries the same day a year earlier.
// For all 40 seeds, step 1 must find a note of today and pick scene 970, whichever index the
// random start reaches first. So the time of day is ignored but the year must match.
TEST_F(FrontStepsTest, ANoteOfTodayIsFoundFromARandomStart) {
    const DateTime today = {2026, 6, 1, 8, 0, 0};
    for (uint64_t seed = 1; seed <= 40; seed++) {
        StartOn(today, seed);
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        boardNoteDates[2] = DateTime{2026, 6, 1, 0, 0, 0};
        boardNoteDates[7] = DateTime{2026, 6, 1, 23, 59, 0};
        boardNoteDates[4] = DateTime{2025, 6, 1, 0, 0, 0};
        EXPECT_EQ(DayGreetingStep(1), 1);
        EXPECT_EQ(sceneNumber, 970);
        sceneNumber = 0;
    }
    // Without a note of today (another year, or a cleared date) the sequence ends.
    StartOn(today, 3);
    std::memset(boardNoteDates, 0, sizeof boardNoteDates);
    boardNoteDates[4] = DateTime{2025, 6, 1, 0, 0, 0};
    // With only last year's note present, the step returns 3 and leaves sceneNumber untouched at
    // 0.
    EXPECT_EQ(DayGreetingStep(1), 3);
    EXPECT_EQ(sceneNumber, 0);
    // While a scene runs the step waits.
    sceneNumber = 941;
    EXPECT_EQ(DayGreetingStep(1), 0);
}

// An unknown step number shows a message box and returns 0. The launch notice and the title also
// set endRequested to 1, while the day greeting leaves it at 0. For the title, both a high number
// (25) and a negative one (-1) count as unknown.
TEST_F(FrontStepsTest, StepsThatDoNotExistAreReported) {
    StartOn(DateTime{2026, 1, 15, 12, 0, 0}, 1);
    struct Case {
        int (*step)(int);
        int number;
        const char* text;
        int ends;
    };
    for (const Case& c :
         {Case{LaunchNoticeStep, 5, "LANCH ERROR", 1}, Case{TitleStep, 25, "TITLE ERROR", 1},
          Case{TitleStep, -1, "TITLE ERROR", 1}, Case{DayGreetingStep, 4, "ALARM ERROR", 0}}) {
        // Cleared for each case so one case's end request cannot satisfy the next case's check.
        frameState.endRequested = 0;
        EXPECT_EQ(c.step(c.number), 0);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), c.text);
        EXPECT_EQ(frameState.endRequested, c.ends) << c.text;
    }
}

// A filled slot's line: number, sex word, level, creature name, then the date from year to
// second, in that order.
TEST(SlotRowText, NumberSexLevelNameAndDateInOrder) {
    // SlotRowText test. The slot number is shown from one, so slot 0 reads "No.1" and slot 5 reads
    // "No.6". Sex 0 and 1 give words, while 2 and -1 both give "error". Kind 3 gives "error" in
    // place of the name.
    struct Case {
        int slot, sex, kind, level;
        const char* text;
    };
    // "No.1 male  LV3　みるふぇ　　2026年2月3日4時5分6秒" and its neighbours.
    const Case cases[] = {
        {0, 0, 0, 3,
         "No.1 male  LV3\x81\x40\x82\xDD\x82\xE9\x82\xD3\x82\xA5\x81\x40\x81\x40"
         "2026\x94\x4E"
         "2\x8C\x8E"
         "3\x93\xFA"
         "4\x8E\x9E"
         "5\x95\xAA"
         "6\x95\x62"},
        {5, 1, 1, 5,
         "No.6 famle LV5\x81\x40 \x82\xDB\x82\xD5\x82\xE9\x81\x40\x81\x40"
         "2026\x94\x4E"
         "2\x8C\x8E"
         "3\x93\xFA"
         "4\x8E\x9E"
         "5\x95\xAA"
         "6\x95\x62"},
        {2, 2, 2, 1,
         "No.3 error LV1\x81\x40 \x82\xCA\x82\xA2\x82\xE9\x81\x40\x81\x40"
         "2026\x94\x4E"
         "2\x8C\x8E"
         "3\x93\xFA"
         "4\x8E\x9E"
         "5\x95\xAA"
         "6\x95\x62"},
        {3, -1, 3, 2,
         "No.4 error LV2\x81\x40"
         "error\x81\x40\x81\x40"
         "2026\x94\x4E"
         "2\x8C\x8E"
         "3\x93\xFA"
         "4\x8E\x9E"
         "5\x95\xAA"
         "6\x95\x62"},
    };
    // Each case writes into the global slot tables, so the record and date are saved first and put
    // back after the check, leaving the tables as other tests expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const CharacterRecord keptRecord = slotRecords[c.slot];
        const DateTime keptDate = slotDates[c.slot];
        slotRecords[c.slot].sex = c.sex;
        slotRecords[c.slot].kind = c.kind;
        slotRecords[c.slot].level = c.level;
        slotDates[c.slot] = DateTime{2026, 2, 3, 4, 5, 6};
        // The buffer's size is passed along with it, so SlotRowText is given the room it may write
        // into.
        char text[1000];
        SlotRowText(c.slot, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        slotRecords[c.slot] = keptRecord;
        slotDates[c.slot] = keptDate;
    }
}
