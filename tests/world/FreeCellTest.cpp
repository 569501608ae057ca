// ObjectManager::FindFreeCell: the cell itself when free, else the cheapest candidate of the
// spiral (straight steps before diagonal ones, height differences dear), taken cells skipped,
// regions out of reach refused, nothing within 300 steps.

#include "tests/world/PathTestWorld.h"

namespace pathtest {
namespace {

std::vector<std::string> Field(int32_t width, int32_t height, char fill = '.') {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
}

class FreeCellTest : public PathTestWorld {
protected:
    std::pair<int32_t, int32_t> Find(int32_t x, int32_t y, int32_t kind, int32_t size, bool regions = false,
                                     const FreeCell* origin = nullptr, const std::vector<FreeCell>& taken = {}) {
        const FreeCell cell = mObjects.FindFreeCell(x, y, kind, taken.empty() ? nullptr : taken.data(),
                                                    static_cast<int32_t>(taken.size()), regions ? 1 : 0, origin, size);
        return {cell.x, cell.y};
    }
};

using Cell = std::pair<int32_t, int32_t>;

TEST_F(FreeCellTest, TheCellItselfWhenFree) {
    BuildWorld(Field(24, 24));
    EXPECT_EQ(Find(10, 10, kMoveWalk, 1), Cell(10, 10));
    EXPECT_EQ(Find(10, 10, kMoveWalk, -1), Cell(10, 10)) << "size -1 means 1";
    AddUnit(kWalker1, 0, 10, 10);
    EXPECT_NE(Find(10, 10, kMoveWalk, 1), Cell(10, 10)) << "a unit standing there counts";
    EXPECT_EQ(Find(10, 10, kMoveFly, 1), Cell(10, 10)) << "the air above it is free";
}

// From inside a 3x3 building the spiral meets (12, 9) first; (12, 10), one straight step
// further out, costs less; diagonal and farther cells never do.
TEST_F(FreeCellTest, TheCheapestCellOfTheSpiral) {
    BuildWorld(Field(24, 24));
    AddBuilding(1, 10, 9, 3, 3);
    EXPECT_EQ(Find(10, 10, kMoveWalk, 1), Cell(12, 10));
    // Taken cells are skipped; the next cheapest in spiral order follows.
    EXPECT_EQ(Find(10, 10, kMoveWalk, 1, false, nullptr, {FreeCell{12, 10}}), Cell(10, 12));
    // A size-2 footprint must clear the building too.
    const Cell big = Find(10, 10, kMoveWalk, 2);
    OccupantList list;
    EXPECT_TRUE(mGrid->CanStandAt(big.first, big.second, 2, kMoveWalk, list, nullptr, nullptr));
}

TEST_F(FreeCellTest, HeightDifferencesCostEightALevel) {
    BuildWorld({
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "..........^.....",
        "........^^^.....",
        "........^.^.....",
        ".........^^.....",
        "................",
        "................",
        "................",
        "................",
        "................",
    });
    // Every straight neighbour is a level up (2 + 8); the one level diagonal (8, 10) costs 3.
    AddBuilding(1, 9, 9, 1, 1);
    EXPECT_EQ(Find(9, 9, kMoveWalk, 1), Cell(8, 10));
}

TEST_F(FreeCellTest, NothingWithinThreeHundredSteps) {
    std::vector<std::string> rows = Field(40, 40, '~');
    BuildWorld(rows);
    EXPECT_EQ(Find(20, 20, kMoveWalk, 1), Cell(-1, -1));
    EXPECT_EQ(Find(20, 20, kMoveWater, 1), Cell(20, 20));
    rows[2][2] = '.';
    BuildWorld(rows);
    EXPECT_EQ(Find(20, 20, kMoveWalk, 1), Cell(-1, -1)) << "land far beyond the spiral's reach";
    EXPECT_EQ(Find(4, 4, kMoveWalk, 1), Cell(2, 2));
}

// An island's cells are nearest, but with regions a mover from the shore cannot reach them: the
// flood gives them -1 and they are refused, so the shore's cells win.
TEST_F(FreeCellTest, RegionsOutOfReachAreRefused) {
    BuildWorld({
        "........................",
        "........................",
        "........................",
        "........................",
        "....~~~~~~~~~~~~~~~.....",
        "....~~~~~~~~~~~~~~~.....",
        "....~~~~~~~~~~~~~~~.....",
        "....~~~~~......~~~~.....",
        "....~~~~~......~~~~.....",
        "....~~~~~......~~~~.....",
        "....~~~~~......~~~~.....",
        "....~~~~~~~~~~~~~~~.....",
        "....~~~~~~~~~~~~~~~.....",
        "....~~~~~~~~~~~~~~~.....",
        "........................",
        "........................",
    });
    AddBuilding(1, 11, 8, 2, 2);
    const FreeCell shore{2, 8};
    const Cell island = Find(11, 8, kMoveWalk, 1);
    EXPECT_GE(island.first, 9);
    EXPECT_LE(island.first, 14);
    EXPECT_GE(island.second, 7);
    EXPECT_LE(island.second, 10);
    const Cell reachable = Find(11, 8, kMoveWalk, 1, true, &shore);
    ASSERT_NE(reachable, Cell(-1, -1));
    const SectorRegion* region = mGrid->GetRegionSlot(reachable.first, reachable.second, 1);
    ASSERT_NE(region, nullptr);
    EXPECT_NE(region->distance, kUnreached);
    EXPECT_TRUE(reachable.first < 4 || reachable.first > 18 || reachable.second < 4 || reachable.second > 13);
    EXPECT_EQ(gSectorMap->GetFloodTarget(), -1);
}

}  // namespace
}  // namespace pathtest
