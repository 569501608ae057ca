// Line of sight: the precomputed rays (checked as paths, not against a second copy of the walk),
// the eye height and its cap, terrain and feature heights, the overlay left out, and the map edge.

#include "tests/map/MapFixture.h"

#include "rules/FeatureType.h"
#include "scenario/GameWorldState.h"
#include "world/GameObject.h"
#include "world/MapFeature.h"
#include "world/PathGrid.h"

#include <cmath>
#include <cstdlib>

namespace maptest {
namespace {

// Pieces 1-7 are flat at their own index's height; piece 0, the default block, is flat at 0.
constexpr int16_t kHighestPiece = 7;

class FogSightTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        gFogSetting = 2;
        for (int16_t h = 1; h <= kHighestPiece; ++h) {
            for (PieceCell& cell : mTerrain.Piece(h).cells) cell.height = static_cast<uint8_t>(h);
        }
        BuildMap(64, 64);
        ASSERT_TRUE(mGrid.Create(gMap, 64, 64));
        gPathGrid = &mGrid;
        mFog = std::make_unique<FogOfWar>(true, false);
        mFog->BuildSightRays();
        ASSERT_EQ(mFog->MapWidth(), 64);
    }
    void TearDown() override {
        mFog.reset();
        gPathGrid = nullptr;
        mGrid.Free();
        MapFixture::TearDown();
    }

    // Sets the height of the 10 x 10 block holding the cell.
    void SetBlockHeight(int32_t x, int32_t y, int16_t height) { ASSERT_TRUE(mMap->PlacePiece(x, y, height)); }
    void PutOccupant(int32_t x, int32_t y, GameObject* object) { mGrid.Occupy(x, y, kGroundLayer, object); }

    // A feature whose type carries the code (only its second and third letters count).
    std::unique_ptr<MapFeature> Feature(const char* code) {
        gFeatureTypes[0].code = TerrainArchive::MakeCode(code);
        gFeatureTypeCount = 1;
        return std::make_unique<MapFeature>(6, nullptr);
    }

    bool Sees(int32_t tx, int32_t ty, int32_t ox, int32_t oy, int16_t eyeBonus = 0) const {
        return mFog->HasLineOfSight(tx, ty, ox, oy, eyeBonus);
    }

    PathGrid mGrid;
    std::unique_ptr<FogOfWar> mFog;
};

TEST_F(FogSightTest, EveryRayRunsCellByCellFromTheObserverToItsTarget) {
    int32_t longest = 0;
    int32_t longestWithinRadius = 0;
    for (int32_t dx = -kSightRayCenter; dx <= kSightRayCenter; ++dx) {
        for (int32_t dy = -kSightRayCenter; dy <= kSightRayCenter; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const SightRay& ray = mFog->Ray(dx, dy);
            SCOPED_TRACE(testing::Message() << "ray to (" << dx << ", " << dy << ")");
            ASSERT_GE(ray.count, 2);
            ASSERT_LE(ray.count, kSightRayMaxCells);
            EXPECT_EQ(ray.cells[0].x, kSightRayCenter);
            EXPECT_EQ(ray.cells[0].y, kSightRayCenter);
            EXPECT_EQ(ray.cells[ray.count - 1].x, kSightRayCenter + dx);
            EXPECT_EQ(ray.cells[ray.count - 1].y, kSightRayCenter + dy);
            for (int32_t k = 1; k < ray.count; ++k) {
                const int32_t sx = ray.cells[k].x - ray.cells[k - 1].x;
                const int32_t sy = ray.cells[k].y - ray.cells[k - 1].y;
                // One cell on (sides or corners), never back, never standing still.
                EXPECT_TRUE(sx != 0 || sy != 0);
                EXPECT_LE(std::abs(sx), 1);
                EXPECT_LE(std::abs(sy), 1);
                EXPECT_GE(sx * dx, 0);
                EXPECT_GE(sy * dy, 0);
            }
            // A ray crosses at least one cell per step along its major axis.
            EXPECT_GE(ray.count, std::max(std::abs(dx), std::abs(dy)) + 1);
            longest = std::max(longest, ray.count);
            if (static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) <= kFogMaxRadius) {
                longestWithinRadius = std::max(longestWithinRadius, ray.count);
            }
        }
    }
    EXPECT_EQ(longest, kSightRayMaxCells);
    EXPECT_LE(longestWithinRadius, 37);
    EXPECT_EQ(mFog->Ray(-25, -25).count, 51);
}

TEST_F(FogSightTest, AShortRayWalksThePixelsBetweenTheCellCentres) {
    // From (816, 612) to (880, 636): the row changes at x = 848, between the column changes.
    const SightRay& ray = mFog->Ray(2, 1);
    ASSERT_EQ(ray.count, 4);
    const int16_t expected[4][2] = {{25, 25}, {26, 25}, {26, 26}, {27, 26}};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(ray.cells[k].x, expected[k][0]) << k;
        EXPECT_EQ(ray.cells[k].y, expected[k][1]) << k;
    }
}

TEST_F(FogSightTest, WithoutLineOfSightEveryCellPasses) {
    SetBlockHeight(15, 5, 7);
    for (int16_t setting : {0, 1}) {
        gFogSetting = setting;
        EXPECT_TRUE(Sees(25, 5, 5, 5)) << setting;
    }
    gFogSetting = 2;
    EXPECT_FALSE(Sees(25, 5, 5, 5));
}

TEST_F(FogSightTest, WithNeitherFogNorShroudNothingIsAskedOrSeen) {
    FogOfWar off(false, false);
    off.BuildSightRays();
    EXPECT_FALSE(off.HasLineOfSight(6, 5, 5, 5, 0));
    EXPECT_EQ(off.SightHeightAt(5, 5), -1);
    EXPECT_TRUE(off.RayStepClear(0, 0, 2, 1, -1, -1));
}

TEST_F(FogSightTest, TheObserversOwnCellAlwaysPasses) {
    SetBlockHeight(5, 5, 7);
    std::unique_ptr<MapFeature> tall = Feature("FPB0");
    PutOccupant(5, 5, tall.get());
    EXPECT_TRUE(Sees(5, 5, 5, 5));
    PutOccupant(5, 5, nullptr);
    EXPECT_TRUE(Sees(-3, -3, -3, -3)) << "even off the map";
}

TEST_F(FogSightTest, AnAdjacentCellTestsOnlyTheObserverAgainstTheHalfwayHeight) {
    // Observer at (9, 5) on one block, target at (10, 5) on the next; the eye is the observer's
    // height + bonus + 2, at most 7, and the line halfway is eye + (target - eye) / 2 toward zero.
    struct Case {
        int16_t observer, target, bonus;
        bool seen;
        const char* why;
    } cases[] = {
        {0, 0, 0, true, "flat ground"},
        {0, 7, 0, true, "looking up the observer's cell stays below the line"},
        {4, 0, 0, false, "eye 6, line 6 - 3 = 3 below the observer's 4"},
        {4, 0, 6, true, "a raised eye is capped at 7: line 7 - 3 = 4"},
        {4, 1, 0, true, "eye 6, line 6 + (-5) / 2 = 4: the half drops toward zero"},
        {5, 3, 0, true, "eye 7, line 7 - 2 = 5"},
        {6, 3, 0, false, "eye capped at 7, not 8: line 7 - 2 = 5 below 6"},
        {6, 3, 6, false, "the bonus cannot lift the eye past 7 either"},
        {6, 5, 0, true, "eye 7, line 7 - 1 = 6"},
    };
    for (const Case& c : cases) {
        SetBlockHeight(9, 5, c.observer);
        SetBlockHeight(10, 5, c.target);
        EXPECT_EQ(mFog->SightHeightAt(9, 5), c.observer);
        EXPECT_EQ(mMap->BaseHeightAt(10, 5), c.target);
        EXPECT_EQ(Sees(10, 5, 9, 5, c.bonus), c.seen) << c.why;
    }
}

TEST_F(FogSightTest, HighGroundBetweenBlocksAndLowGroundDoesNot) {
    // 20 cells along row 5 across block (1, 0); the line from eye 2 down to 0 stands at 2, then 1.
    struct Case {
        int16_t height;
        bool seen;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {7, false}};
    for (const Case& c : cases) {
        SetBlockHeight(15, 5, c.height);
        EXPECT_EQ(Sees(25, 5, 5, 5), c.seen) << c.height;
        EXPECT_EQ(Sees(5, 5, 25, 5), c.seen) << c.height << " looking back";
    }
    // A target standing on the high ground itself is seen: the target is never tested.
    SetBlockHeight(15, 5, 7);
    EXPECT_FALSE(Sees(16, 5, 5, 5));
    EXPECT_TRUE(Sees(10, 5, 9, 5)) << "from the foot of the rise";
}

TEST_F(FogSightTest, OverlayHeightsDoNotBlockSight) {
    std::vector<MapBlock> overlay = LayerOf(true);
    overlay[static_cast<size_t>(0 * mMap->BlockColumns() + 1)] = BlockOf(kHighestPiece);
    FILE* body = BlockBody(LayerOf(false), overlay);
    ASSERT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), 0);
    std::fclose(body);
    ASSERT_EQ(mMap->TerrainHeightAt(15, 5), kHighestPiece) << "the overlay is there for the other queries";
    EXPECT_EQ(mFog->SightHeightAt(15, 5), 0);
    EXPECT_EQ(mMap->BaseHeightAt(15, 5), 0);
    EXPECT_TRUE(Sees(25, 5, 5, 5));
}

TEST_F(FogSightTest, TerrainReadAfterTheGridWasMadeMovesItsSightHeights) {
    std::vector<MapBlock> base = LayerOf(false);
    base[static_cast<size_t>(0 * mMap->BlockColumns() + 1)] = BlockOf(kHighestPiece);
    FILE* body = BlockBody(base, LayerOf(true));
    ASSERT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), 0);
    std::fclose(body);
    EXPECT_EQ(mGrid.SightHeightAt(15, 5), kHighestPiece);
    EXPECT_EQ(mGrid.SightHeightAt(25, 5), 0);
    EXPECT_FALSE(Sees(25, 5, 5, 5));
    // A piece placed over the rise takes it down again; a feature on it stays counted.
    std::unique_ptr<MapFeature> rock = Feature("FRB0");
    PutOccupant(16, 5, rock.get());
    SetBlockHeight(15, 5, 0);
    EXPECT_EQ(mGrid.SightHeightAt(15, 5), 0);
    EXPECT_EQ(mGrid.SightHeightAt(16, 5), 4);
    EXPECT_FALSE(Sees(25, 5, 5, 5));
    PutOccupant(16, 5, nullptr);
    EXPECT_TRUE(Sees(25, 5, 5, 5));
}

TEST_F(FogSightTest, AFeatureRaisesItsCellByItsSightHeight) {
    struct Case {
        const char* code;
        int32_t height;
    } cases[] = {{"FPB0", 6}, {"FPW0", 6}, {"FPM0", 5}, {"FPP0", 5}, {"FSH0", 5},
                 {"FSA0", 5}, {"FRB0", 4}, {"FTR0", 0}, {"FBP0", 0}};
    SetBlockHeight(15, 5, 1);
    for (const Case& c : cases) {
        std::unique_ptr<MapFeature> feature = Feature(c.code);
        PutOccupant(15, 5, feature.get());
        EXPECT_EQ(mFog->SightHeightAt(15, 5), 1 + c.height) << c.code;
        EXPECT_EQ(mFog->SightHeightAt(16, 5), 1) << "the cell beside it";
        EXPECT_EQ(Sees(25, 5, 5, 5), c.height == 0) << c.code;
        PutOccupant(15, 5, nullptr);
    }
}

TEST_F(FogSightTest, UnitsAndBuildingsInTheWayDoNotBlockSight) {
    GameObject unit(0, nullptr, 1);
    PutOccupant(15, 5, &unit);
    EXPECT_EQ(mFog->SightHeightAt(15, 5), 0);
    EXPECT_TRUE(Sees(25, 5, 5, 5));
}

TEST_F(FogSightTest, ARayLeavingTheMapIsNotSeen) {
    struct Case {
        int32_t ox, oy, tx, ty;
        bool seen;
    } cases[] = {
        {0, 5, -2, 5, false},   // crosses column -1
        {63, 5, 65, 5, false},  // crosses column 64
        {2, 2, -2, -2, false},  // crosses (-1, -1)
        {5, 0, 5, -3, false},
        {0, 5, -1, 5, true},    // only the observer's own cell is tested
        {0, 5, 2, 5, true},     // the same distance inward
        {63, 63, 60, 60, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sees(c.tx, c.ty, c.ox, c.oy), c.seen) << c.ox << "," << c.oy << " -> " << c.tx << "," << c.ty;
    }
    EXPECT_FALSE(mFog->RayStepClear(7, 7, 2, 1, -1, 0));
    EXPECT_FALSE(mFog->RayStepClear(7, 7, 2, 1, 0, 64));
}

TEST_F(FogSightTest, TheCornerRayTestsEveryCellButItsTarget) {
    const int32_t ox = 30;
    const int32_t oy = 30;
    const SightRay& ray = mFog->Ray(-25, -25);
    ASSERT_EQ(ray.count, 51);
    std::unique_ptr<MapFeature> tall = Feature("FPB0");
    EXPECT_TRUE(Sees(5, 5, ox, oy));
    // The cell just before the target blocks; the target itself does not.
    const int32_t bx = ray.cells[49].x + ox - kSightRayCenter;
    const int32_t by = ray.cells[49].y + oy - kSightRayCenter;
    PutOccupant(bx, by, tall.get());
    EXPECT_FALSE(Sees(5, 5, ox, oy));
    PutOccupant(bx, by, nullptr);
    PutOccupant(5, 5, tall.get());
    EXPECT_TRUE(Sees(5, 5, ox, oy));
    PutOccupant(5, 5, nullptr);
    // The observer's own cell is tested too: a tall feature under it stands above the line.
    SetBlockHeight(ox, oy, 5);
    PutOccupant(ox, oy, tall.get());
    EXPECT_FALSE(Sees(5, 5, ox, oy));
    PutOccupant(ox, oy, nullptr);
}

TEST_F(FogSightTest, TargetsBeyondTheRayTableAreNotSeen) {
    EXPECT_FALSE(Sees(31, 5, 5, 5));
    EXPECT_TRUE(Sees(30, 5, 5, 5));
}

}  // namespace
}  // namespace maptest
