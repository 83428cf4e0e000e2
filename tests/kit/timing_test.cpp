/*
 * Tests the kit's random draws, virtual clock and close box. RandomUpTo(n) draws from 0 to n
 * inclusive and gives 0 for n of 0 or below. The same seed in HeadlessConfig repeats the draws.
 * The tick count and the local date move only with WaitMs, from a start date the config sets. The
 * last test shows how SetCloseButtonQuits decides whether a close event ends the loop or becomes a
 * request.
 */
#include <map>

#include "support/kit_fixture.h"

using TimingTest = KitTest;

TEST_F(TimingTest, RandomUpToIsUniformOverZeroToN) {
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(RandomUpTo(0), 0);
        EXPECT_EQ(RandomUpTo(-3), 0);
    }
    int ones = 0;
    for (int i = 0; i < 10000; i++)
        ones += RandomUpTo(1);
    // Ten thousand draws of 0 or 1 should sum to 5000, within 300.
    EXPECT_NEAR(ones, 5000, 300);

    std::map<int, int> counts;
    for (int i = 0; i < 60000; i++)
        counts[RandomUpTo(5)]++;
    // All six values 0 to 5 appear, each about 10000 of the 60000 draws.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 5);
    for (const auto& [value, count] : counts)
        EXPECT_NEAR(count, 10000, 500) << value;
}

TEST_F(TimingTest, SameSeedSameDrawsOtherSeedOtherDraws) {
    auto draws = [this](uint64_t seed) {
        HeadlessConfig config;
        config.seed = seed;
        RestartKit(config);
        std::vector<int> out;
        for (int i = 0; i < 20; i++)
            out.push_back(RandomUpTo(1000000));
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST_F(TimingTest, VirtualClockMovesOnlyByWaitingAndCarriesTheDate) {
    HeadlessConfig config;
    // Two seconds before the year ends, so the 2000 ms wait crosses into the next year, month, day
    // and hour.
    config.start = DateTime{2026, 12, 31, 23, 59, 58};
    RestartKit(config);
    const int start = GetTickMs();
    EXPECT_GE(start, 0);
    EXPECT_EQ(GetTickMs(), start);
    WaitMs(16);
    EXPECT_EQ(GetTickMs() - start, 16);
    DateTime now;
    GetLocalDateTime(&now);
    EXPECT_EQ(now.second, 58);
    WaitMs(2000);
    GetLocalDateTime(&now);
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.second, 0);
}

TEST_F(TimingTest, CloseBoxRaisesOneRequestOrEndsWhenItQuits) {
    HeadlessConfig config;
    config.input = {HeadlessInput{0, HeadlessInputType::Close, 0, 0, 0, ""}};
    // Set before the restart and reset at the end, so tests that follow start with the close box
    // not quitting.
    SetCloseButtonQuits(0);
    RestartKit(config);
    EXPECT_EQ(ProcessWindowMessages(), 0);
    // One close event gives one request; the second call finds it already taken.
    EXPECT_EQ(GetCloseRequest(1), 1);
    EXPECT_EQ(GetCloseRequest(1), 0);
    EXPECT_EQ(ProcessWindowMessages(), 0);

    SetCloseButtonQuits(1);
    RestartKit(config);
    // With quitting on, the pump returns -1 and leaves no request behind.
    EXPECT_EQ(ProcessWindowMessages(), -1);
    EXPECT_EQ(GetCloseRequest(1), 0);
    SetCloseButtonQuits(0);
}
