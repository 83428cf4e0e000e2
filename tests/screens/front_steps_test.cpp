// The front screens' step functions called one by one on the headless kit: the day table,
// the search for a note of today, and the reports of steps that do not exist.
#include <cstring>
#include <set>

#include "frame/frame_state.h"
#include "save/settings.h"
#include "screens/day_greeting.h"
#include "screens/launch_notice.h"
#include "screens/title.h"
#include "script/interpreter.h"
#include "support/kit_fixture.h"

namespace {

class FrontStepsTest : public KitTest {
  protected:
    void SetUp() override {}
    void TearDown() override {
        sceneNumber = 0;
        frameState.endRequested = 0;
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        KitTest::TearDown();
    }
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
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const HeadlessRecord& r : HeadlessRecords())
            if (r.type == HeadlessRecordType::MessageBox)
                texts.push_back(r.text);
        return texts;
    }
};

} // namespace

TEST_F(FrontStepsTest, SpecialDaysHaveTheirGreetingOthersOneOfThree) {
    struct Case {
        int month, day;
        std::set<int> scenes;
    };
    for (const Case& c : {Case{12, 25, {965}}, Case{1, 1, {943}}, Case{12, 31, {966}},
                          Case{7, 7, {955}}, Case{12, 26, {940, 941, 942}}}) {
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 30; seed++) {
            StartOn(DateTime{2026, c.month, c.day, 8, 0, 0}, seed);
            ASSERT_EQ(DayGreetingStep(0), 1);
            seen.insert(sceneNumber);
        }
        EXPECT_EQ(seen, c.scenes) << c.month << "/" << c.day;
    }
}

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
    EXPECT_EQ(DayGreetingStep(1), 3);
    EXPECT_EQ(sceneNumber, 0);
    // While a scene runs the step waits.
    sceneNumber = 941;
    EXPECT_EQ(DayGreetingStep(1), 0);
}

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
        frameState.endRequested = 0;
        EXPECT_EQ(c.step(c.number), 0);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), c.text);
        EXPECT_EQ(frameState.endRequested, c.ends) << c.text;
    }
}
