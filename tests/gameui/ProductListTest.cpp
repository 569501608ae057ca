// A worker's build lists copied from its command lists into the production panel's cells.

#include "gameui/ProductList.h"

#include "engine/core/FourCharCode.h"
#include "rules/BuildOptions.h"
#include "tests/support/ScopedGameState.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

namespace {

// A worker whose category 2 offers two buildings and category 8 a tower and a wall; any other
// category is empty, as a real unit's category 4 is.
class ListedWorker : public Unit {
public:
    ListedWorker() : Unit(42, 0, UnitStats{}) {}
    // The third parameter is ignored and two entries are written for category 2 or 8, so the
    // caller's list needs room for at least two.
    int16_t GetCommands(int16_t categories, BuildOption* list, int32_t) override {
        const char* codes2[] = {"BKP0", "BPSB"};
        const char* codes8[] = {"BWTM", "BWAL"};
        // A category other than 2 or 8 leaves codes null, and the method then returns 0 before it
        // touches the list.
        const char** codes = categories == 2 ? codes2 : categories == 8 ? codes8 : nullptr;
        if (codes == nullptr) return 0;
        for (int16_t i = 0; i < 2; ++i) {
            list[i] = BuildOption{};
            list[i].code = MakeFourCharCode(codes[i]);
            // The numbers differ by entry (costs 100 and 101, 7 and 8, times 30 and 31), so
            // swapped cells or mixed-up cost slots would show.
            list[i].costs[0] = static_cast<int16_t>(100 + i);
            list[i].costs[3] = static_cast<int16_t>(7 + i);
            list[i].buildTime = static_cast<int16_t>(30 + i);
        }
        return 2;
    }
};

TEST(ProductListTest, EachCategoryFillsCellsInOrderAndClearsTheBuildingFields) {
    ScopedGameState state;
    ListedWorker worker;
    struct Case {
        bool (*collect)(Unit&, ProductList&);
        const char* first;
        const char* second;
    };
    const Case cases[] = {{CollectCommandsKind2, "BKP0", "BPSB"}, {CollectCommandsKind8, "BWTM", "BWAL"},
                          {CollectCommandsKind4, nullptr, nullptr}};
    for (const Case& c : cases) {
        ProductList list;
        // Stale values go in first: the building id and cell 5, which lies past the two filled
        // cells, end at 0 only if the collector clears them.
        list.buildingId = 9;
        list.used[5] = 1;
        // Category 4 has to succeed too: an empty list is a valid result, not a failure.
        ASSERT_TRUE(c.collect(worker, list));
        EXPECT_EQ(list.builderId, worker.GetId());
        EXPECT_EQ(list.builder, &worker);
        EXPECT_EQ(list.buildingId, 0);
        EXPECT_EQ(list.building, nullptr);
        // A null first code marks the empty category; filled is then 0, so every cell must be
        // unused and the second loop does not run.
        const int filled = c.first != nullptr ? 2 : 0;
        for (int cell = 0; cell < kProductCellCount; ++cell) {
            EXPECT_EQ(list.used[cell], cell < filled ? 1 : 0) << cell;
        }
        for (int cell = 0; cell < filled; ++cell) {
            EXPECT_EQ(list.codes[cell], MakeFourCharCode(cell == 0 ? c.first : c.second));
            EXPECT_EQ(list.pictureSource[cell], kProductFromCommandList);
            EXPECT_EQ(list.costs[cell][0], 100 + cell);
            EXPECT_EQ(list.costs[cell][3], 7 + cell);
            EXPECT_EQ(list.times[cell], 30 + cell);
            EXPECT_EQ(list.greyed[cell], 0);
        }
    }
}

}  // namespace
