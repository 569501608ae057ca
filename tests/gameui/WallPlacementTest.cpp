// The wall ghost: its parity grid, the shapes its segments take, and its limits.

#include "tests/gameui/MouseWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test drags one or more wall lines with StartWallLine and PlaceWallSegment, then reads the
// ghost back by segment index, where 0 is the start. The fit test is replaced by one that answers
// from a flag, so a test decides for itself whether the ground takes a segment.
class WallPlacementTest : public mousetest::MouseWorld {
protected:
    void SetUp() override {
        MouseWorld::SetUp();
        // The lambda captures nothing, so the flag it reads has to be static. SetUp sets it again
        // because a test that clears it would pass the refusal on to the next one.
        SetWallFitTest([](uint32_t, int32_t, int32_t) { return fits; });
        fits = true;
    }
    static std::string CodeAt(int16_t index) {
        uint32_t code = 0;
        if (!GetWallGhostSegment(index, nullptr, nullptr, &code)) return "";
        return FourCharCodeText(code).c_str();
    }
    static std::pair<int, int> TileAt(int16_t index) {
        int16_t x = -1;
        int16_t y = -1;
        (void)GetWallGhostSegment(index, &x, &y, nullptr);
        return {x, y};
    }
    static inline bool fits = true;
};

TEST_F(WallPlacementTest, ADiagonalDragKeepsTheStartsParity) {
    StartWallLine(MakeFourCharCode("BWE0"), 10, 10);
    EXPECT_FALSE(PlaceWallSegment(11, 11)) << "snaps back onto the start";
    // Both coordinates snap down to the start's parity: from an even start 13,13 becomes 12,12 and
    // 15,14 becomes 14,14.
    EXPECT_TRUE(PlaceWallSegment(13, 13));
    EXPECT_TRUE(PlaceWallSegment(15, 14));
    ASSERT_EQ(GetWallGhostCount(), 3);
    EXPECT_EQ(TileAt(1), (std::pair<int, int>{12, 12}));
    EXPECT_EQ(TileAt(2), (std::pair<int, int>{14, 14}));
    EXPECT_EQ(gWallDragEnd[0], 14);

    StartWallLine(MakeFourCharCode("BWE0"), 11, 11);
    EXPECT_FALSE(PlaceWallSegment(12, 12)) << "odd grids snap down to the odd line";
    EXPECT_TRUE(PlaceWallSegment(14, 14));
    EXPECT_EQ(TileAt(1), (std::pair<int, int>{13, 13}));
    // On the odd grid column 0 would snap to -1, which is off the map.
    EXPECT_FALSE(PlaceWallSegment(0, 13)) << "no odd column left of 1";
    EXPECT_FALSE(PlaceWallSegment(-1, 13));
    EXPECT_FALSE(PlaceWallSegment(13, mMap->HeightInTiles()));
}

TEST_F(WallPlacementTest, NeighboursTwoTilesAwayChooseTheShape) {
    StartWallLine(MakeFourCharCode("BWG0"), 10, 10);
    ASSERT_TRUE(PlaceWallSegment(10, 12));
    ASSERT_TRUE(PlaceWallSegment(10, 14));
    EXPECT_EQ(CodeAt(0), "BWG0");
    EXPECT_EQ(CodeAt(1), "BWG2") << "neighbours above and below: the vertical piece";
    EXPECT_EQ(CodeAt(2), "BWG0");
    // The segment at 10,12 now has a neighbour to its right as well as above and below, so it
    // turns from BWG2 back into BWG0.
    ASSERT_TRUE(PlaceWallSegment(12, 12));
    EXPECT_EQ(CodeAt(1), "BWG0") << "a corner is a post";

    StartWallLine(MakeFourCharCode("BWN1"), 20, 20);
    ASSERT_TRUE(PlaceWallSegment(22, 20));
    ASSERT_TRUE(PlaceWallSegment(24, 20));
    EXPECT_EQ(CodeAt(1), "BWN1");
    // The line was started with BWN1, yet its end has a neighbour on one side only and becomes the
    // post.
    EXPECT_EQ(CodeAt(0), "BWN0");

    StartWallLine(MakeFourCharCode("BWRA"), 30, 30);
    ASSERT_TRUE(PlaceWallSegment(32, 30));
    ASSERT_TRUE(PlaceWallSegment(34, 30));
    EXPECT_EQ(CodeAt(1), "BWRA") << "keeps its code";
    EXPECT_TRUE(IsWallCode(MakeFourCharCode("BWRA")));
    EXPECT_TRUE(IsWallCode(MakeFourCharCode("BWE2")));
    EXPECT_FALSE(IsWallCode(MakeFourCharCode("BWE3")));
    EXPECT_FALSE(IsWallCode(MakeFourCharCode("BPSM")));
}

TEST_F(WallPlacementTest, TheSixtyFifthSegmentARepeatAndAMisfitAreRefused) {
    StartWallLine(MakeFourCharCode("BWG0"), 0, 0);
    // The start counts as the first segment, so 63 more fill the ghost. They stand two tiles apart
    // in rows of 16, for example i = 17 at 2,2, so no tile repeats.
    for (int i = 1; i < kMaxWallSegments; ++i) ASSERT_TRUE(PlaceWallSegment((i % 16) * 2, (i / 16) * 2)) << i;
    EXPECT_EQ(GetWallGhostCount(), 64);
    EXPECT_FALSE(PlaceWallSegment(40, 40));
    EXPECT_EQ(GetWallGhostCount(), 64);

    StartWallLine(MakeFourCharCode("BWG0"), 0, 0);
    EXPECT_TRUE(PlaceWallSegment(2, 0));
    // 3,1 snaps down to 2,0, which the line before has filled.
    EXPECT_FALSE(PlaceWallSegment(3, 1)) << "a tile that already holds a segment";
    fits = false;
    EXPECT_FALSE(PlaceWallSegment(4, 0));
    EXPECT_EQ(GetWallGhostCount(), 2);
    EXPECT_FALSE(GetWallGhostSegment(2, nullptr, nullptr, nullptr));
}

}  // namespace
