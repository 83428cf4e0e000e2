// The modules' state tables that the replay runner's dump is built from.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "frame/state_fields.h"

namespace {

const StateTable* const tables[] = {
    &frameStateFields, &saveStateFields,  &scriptStateFields,
    &charaStateFields, &rulesStateFields, &screensStateFields,
};

} // namespace

// The dump orders rows by place alone: two rows at one place, or two values under one name,
// would make the dump depend on the order the tables are listed in.
TEST(StateFieldsTest, EveryRowHasItsOwnPlaceAndName) {
    std::map<int, std::string> places;
    std::set<std::string> names;
    for (const StateTable* table : tables)
        for (int i = 0; i < table->count; i++) {
            const StateField& row = table->rows[i];
            EXPECT_TRUE(places.emplace(row.place, row.name).second)
                << row.name << " shares place " << row.place << " with " << places[row.place];
            EXPECT_TRUE(names.insert(row.name).second) << row.name;
        }
}
