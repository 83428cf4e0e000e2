// The command ids the program can produce for each creature at each level: body regions ×
// the commands the level unlocks, the idle ids, and the guests that can visit at the level.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rules/producible_ids.h"

namespace {

std::set<int> Ids(int kind, int level, int* count) {
    int ids[MostProducibleIds];
    *count = ProducibleIds(kind, level, ids);
    return std::set<int>(ids, ids + *count);
}

TEST(ProducibleIdsTest, BodyIdleAndGuestIdsByKindAndLevel) {
    struct Case {
        int kind, level, count;
        std::vector<int> present, absent;
    };
    const Case cases[] = {
        // Three regions for the winged creature, ten free and four point commands at level 1,
        // the idle ids and no guest yet.
        {0,
         1,
         3 * 14 + 8,
         {101, 110, 131, 134, 301, 334, 60, 61, 62, 67},
         {111, 135, 401, 68, 70, 71, 81, 471, 571}},
        // Level 2 unlocks five more free and two more point commands, and the tall guest
        // (2) visits: idle with it, arrival, sent home, host clicked and three parts.
        {0,
         2,
         3 * 21 + 8 + 7,
         {115, 136, 315, 336, 71, 81, 91, 471, 571, 671, 871},
         {116, 137, 70, 72, 80, 82, 570, 572, 1572}},
        // Two regions; at level 3 guest 3 joins, with its seated part clicks.
        {1,
         3,
         2 * 28 + 8 + 7 + 12,
         {120, 238, 72, 82, 92, 472, 572, 872, 1572, 1872},
         {301, 121, 239, 70, 570}},
        {2, 1, 2 * 14 + 8, {101, 234, 60, 67}, {301, 111, 71}},
        // Every command and every guest at level 5.
        {2,
         5,
         2 * 42 + 8 + 7 + 7 + 12,
         {130, 142, 242, 70, 80, 90, 470, 570, 670, 770, 1772},
         {301, 143, 68, 69}},
    };
    for (const Case& c : cases) {
        int count = 0;
        const std::set<int> ids = Ids(c.kind, c.level, &count);
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(static_cast<int>(ids.size()), count) << "an id is listed twice";
        for (int id : c.present)
            EXPECT_TRUE(ids.count(id)) << id;
        for (int id : c.absent)
            EXPECT_FALSE(ids.count(id)) << id;
    }
}

TEST(ProducibleIdsTest, UnknownKindOrGuestGivesNothing) {
    int ids[MostProducibleIds];
    EXPECT_EQ(ProducibleIds(3, 5, ids), 0);
    EXPECT_EQ(ProducibleIds(-1, 1, ids), 0);
    EXPECT_EQ(GuestVisitIds(0, ids), 0);
    EXPECT_EQ(GuestVisitIds(4, ids), 0);
}

} // namespace
