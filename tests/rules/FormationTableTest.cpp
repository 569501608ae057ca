// The formation table: the rows every game must agree on, and for every shape and size a row of
// exactly n slots on n different cells, one unit standing on the target.

#include "rules/FormationTable.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs RowOf(int32_t shape, int32_t size) {
    Pairs row;
    for (int32_t slot = 0; slot < size; ++slot) {
        const FormationOffset o = GetFormationOffset(shape, size, slot);
        row.emplace_back(o.dx, o.dy);
    }
    return row;
}

TEST(FormationTableTest, TheGivenRows) {
    struct Case {
        int32_t shape;
        Pairs row;
    } cases[] = {
        {kFormationBlock, {{0, 0}}},
        {kFormationBlock, {{1, 0}, {-1, 0}}},
        {kFormationBlock, {{0, -1}, {1, 1}, {-1, 1}}},
        {kFormationBlock, {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}}},
        {kFormationBlock, {{2, -2}, {-2, -2}, {0, -2}, {2, 0}, {-2, 0}, {0, 0}, {2, 2}, {-2, 2}, {0, 2}}},
        {kFormationWedge, {{1, -2}, {-1, -2}, {0, 0}}},
        {kFormationWedge, {{0, -4}, {2, -4}, {-2, -4}, {1, -2}, {-1, -2}, {0, 0}}},
        {kFormationColumn, {{0, -6}, {0, -4}, {0, -2}, {0, 0}}},
        {kFormationColumn, {{0, -16}, {0, -14}, {1, -12}, {-1, -12}, {1, -10}, {-1, -10}, {1, -8}, {-1, -8},
                            {1, -6}, {-1, -6}, {1, -4}, {-1, -4}, {1, -2}, {-1, -2}, {1, 0}, {-1, 0}}},
        {kFormationLine, {{4, 0}, {-4, 0}, {2, 0}, {-2, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // The size is taken from the length of the expected row. The comparison keeps slot order,
        // so the same cells in another order would fail.
        const auto size = static_cast<int32_t>(c.row.size());
        EXPECT_EQ(RowOf(c.shape, size), c.row) << "shape " << c.shape << " size " << size;
    }
}

TEST(FormationTableTest, EveryRowHoldsItsGroupOnDistinctCells) {
    for (int32_t shape = 0; shape < kFormationShapeCount; ++shape) {
        for (int32_t size = 1; size <= kFormationMaxSize; ++size) {
            const FormationOffset* row = GetFormationRow(shape, size);
            ASSERT_NE(row, nullptr);
            std::set<std::pair<int, int>> cells;
            // The set drops repeated cells, so two slots sharing a cell would leave it one short
            // of the size.
            for (int32_t slot = 0; slot < size; ++slot) cells.emplace(row[slot].dx, row[slot].dy);
            EXPECT_EQ(static_cast<int32_t>(cells.size()), size) << "shape " << shape << " size " << size;
            // The slots past the group are empty.
            for (int32_t slot = size; slot < kFormationMaxSize; ++slot) {
                // An empty slot reads 0, 0, the same as a slot on the target, so its value does
                // not tell them apart; a reader of the row has to go by the group size.
                EXPECT_EQ(row[slot].dx, 0);
                EXPECT_EQ(row[slot].dy, 0);
            }
        }
        // A lone unit stands on the target in each shape. Larger groups need not have a unit
        // there: a block of two stands at 1 and -1, on either side of it.
        const FormationOffset alone = GetFormationOffset(shape, 1, 0);
        EXPECT_EQ(alone.dx, 0) << "shape " << shape;
        EXPECT_EQ(alone.dy, 0) << "shape " << shape;
    }
}

TEST(FormationTableTest, StoredOrderAndBounds) {
    // The row of size n is row 32 - n of its shape's block.
    EXPECT_EQ(GetFormationRow(kFormationLine, 5), gFormationTable.blocks[kFormationLine][27]);
    // The largest size comes first: 32 gives row 0, as 5 gave row 27. These checks compare
    // addresses, so the lookup has to return the table's own row and not a copy.
    EXPECT_EQ(GetFormationRow(kFormationBlock, 32), gFormationTable.blocks[kFormationBlock][0]);
    EXPECT_EQ(GetFormationRow(-1, 4), nullptr);
    EXPECT_EQ(GetFormationRow(kFormationShapeCount, 4), nullptr);
    EXPECT_EQ(GetFormationRow(0, 0), nullptr);
    EXPECT_EQ(GetFormationRow(0, kFormationMaxSize + 1), nullptr);
    // Slots count from 0, so slot 5 is one past a group of five. The answer is a zero offset,
    // unlike the row lookup, which gives null outside its range.
    const FormationOffset past = GetFormationOffset(kFormationLine, 5, 5);
    EXPECT_EQ(past.dx, 0);
    EXPECT_EQ(past.dy, 0);
}

}  // namespace
