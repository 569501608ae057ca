// Start cells: the score of the distance to an earlier side, side 0 judged on the centre alone,
// the same cells from the same map dice whatever the shared dice drew, and the searches that end
// with a cell on maps where nothing qualifies or every candidate is crowded.

#include "tests/scenario/NeutralPlacementWorld.h"

#include <cstdlib>

namespace neutraltest {
namespace {

int32_t CellXOf(uint32_t cell) { return static_cast<int32_t>(cell & 0xffff); }
int32_t CellYOf(uint32_t cell) { return static_cast<int32_t>(cell >> 16); }

TEST(StartDistanceScoreTest, BandsByManhattanDistance) {
    struct Case {
        int32_t distance;
        int32_t score;
    } cases[] = {{0, -10000}, {24, -10000}, {25, -1000}, {49, -1000}, {50, -500}, {63, -500},
                 {64, 64},    {79, 79},     {80, 120},   {81, 121},   {200, 300}};
    for (const Case& c : cases) EXPECT_EQ(StartDistanceScore(c.distance), c.score) << c.distance;
}

class StartPositionsTest : public NeutralPlacementWorld {};

TEST_F(StartPositionsTest, TheFirstSideIsJudgedOnTheCentreAlone) {
    // The other sides' cells change nothing for side 0; side 1 keeps clear of side 0.
    SetMapRandomSeed(321);
    const uint32_t alone = ChooseStartPosition(0, 1);
    for (int side = 1; side < kPlayerSideCount; ++side) ActivateSide(side, 20 + side, 20);
    SetMapRandomSeed(321);
    EXPECT_EQ(ChooseStartPosition(0, 1), alone);

    const int32_t x = CellXOf(alone);
    const int32_t y = CellYOf(alone);
    EXPECT_GE(x, 11);
    EXPECT_LE(x, 54);
    EXPECT_GE(y, 11);
    EXPECT_LE(y, 54);
    for (SideRecord& side : gSides) side = SideRecord{};
    ActivateSide(0, x, y);
    for (uint16_t seed : {1, 77, 4000}) {
        SetMapRandomSeed(seed);
        const uint32_t second = ChooseStartPosition(1, 1);
        EXPECT_GE(std::abs(CellXOf(second) - x) + std::abs(CellYOf(second) - y), 25) << seed;
    }
}

TEST_F(StartPositionsTest, TheSameMapDiceGiveTheSameStartCellsWhateverTheSharedDiceDrew) {
    for (int side = 0; side < 4; ++side) gSides[side].active = 1;
    auto place = [](int32_t sharedDraws) {
        std::vector<uint32_t> cells;
        SetMapRandomSeed(9001);
        for (int side = 0; side < 4; ++side) {
            for (int32_t i = 0; i < sharedDraws; ++i) (void)RollDice(1, 100, 0);
            const uint32_t cell = ChooseMapStartPosition(static_cast<int16_t>(side));
            gSides[side].startX = CellXOf(cell);
            gSides[side].startY = CellYOf(cell);
            cells.push_back(cell);
        }
        return cells;
    };
    const std::vector<uint32_t> first = place(0);
    EXPECT_EQ(place(13), first);
    // Four sides on a 64 map: no two closer than 25.
    for (size_t a = 0; a < first.size(); ++a) {
        for (size_t b = a + 1; b < first.size(); ++b) {
            EXPECT_GE(std::abs(CellXOf(first[a]) - CellXOf(first[b])) + std::abs(CellYOf(first[a]) - CellYOf(first[b])),
                      25);
        }
    }
}

TEST_F(StartPositionsTest, AMapWhereNoCellQualifiesStillGivesACell) {
    BuildSquare(64, '~');
    SetMapRandomSeed(5);
    const uint16_t before = gMapRandomState;
    EXPECT_EQ(ChooseStartPosition(0, 1), PackCell(32, 32));
    // Every try spent its whole bound of probes, two draws each.
    EXPECT_NE(gMapRandomState, before);
}

TEST_F(StartPositionsTest, CrowdedStartsStillGiveTheBestCandidate) {
    // Grass only in the middle, where five earlier sides stand: every candidate scores below
    // -30000, and one of them is still taken.
    std::vector<std::string> rows = Square(64, '~');
    for (int y = 20; y < 44; ++y) {
        for (int x = 20; x < 44; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    }
    Build(rows);
    for (int side = 0; side < 5; ++side) ActivateSide(side, 32, 32);
    SetMapRandomSeed(11);
    const uint32_t cell = ChooseStartPosition(5, 1);
    EXPECT_GE(CellXOf(cell), 28);
    EXPECT_LE(CellXOf(cell), 35);
    EXPECT_GE(CellYOf(cell), 28);
    EXPECT_LE(CellYOf(cell), 35);
}

TEST_F(StartPositionsTest, AStartCellFarOffTheMapIsOnlyFar) {
    ActivateSide(0, INT32_MIN, INT32_MAX);
    SetMapRandomSeed(8);
    const uint32_t cell = ChooseStartPosition(1, 1);
    EXPECT_LT(CellXOf(cell), 64);
    EXPECT_LT(CellYOf(cell), 64);
}

TEST_F(StartPositionsTest, HigherGroundIsAvoidedWhileFlatCellsAreFound) {
    // Hills everywhere but one flat square: the early probes keep to it.
    std::vector<std::string> rows = Square(64, '^');
    for (int y = 10; y < 40; ++y) {
        for (int x = 10; x < 40; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    }
    Build(rows);
    SetMapRandomSeed(42);
    const uint32_t cell = ChooseStartPosition(0, 1);
    EXPECT_GE(CellXOf(cell), 17);
    EXPECT_LE(CellXOf(cell), 32);
    EXPECT_GE(CellYOf(cell), 17);
    EXPECT_LE(CellYOf(cell), 32);
}

}  // namespace
}  // namespace neutraltest
