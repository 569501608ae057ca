// Fog of war and shroud following a unit on the kit's small map (64 x 64): the map starts hidden
// with both on, a walker of the local player crosses it through the real frame path (the scene's
// fog pass reveals and hides, the frame updates the blocks and draws both layers), and the view
// follows it. Once it stands at its goal for a whole pass cycle, exactly its sight circle is
// visible, the ground it passed is explored but greyed, and the rest is black on the screen. The
// frame is kept as build/artifacts/fog.bmp.

#include "map/FogOfWar.h"
#include "rules/ResearchState.h"
#include "scenario/GameWorldState.h"
#include "tests/worldruns/UnitWorldFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace worldtest {
namespace {

constexpr int kFrameLimit = 4000;
// A whole cycle of forty fog passes, one every fourth frame, with room to spare.
constexpr int kSettleFrames = 200;

bool InDisc(int32_t dx, int32_t dy, int32_t radius) {
    return static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) <= radius;
}

// 565 pixels whose three channels agree, as the fog's and the terrain's greys leave them.
bool IsGrey(uint16_t p) {
    const int r = (p >> 11) & 31;
    const int g = (p >> 5) & 63;
    const int b = p & 31;
    return std::abs(2 * r - g) <= 2 && std::abs(r - b) <= 1;
}

class FogTest : public UnitWorldFixture {
protected:
    void TearDown() override {
        gFogOfWar = nullptr;
        if (mFog) mFog->FreeImages();
        mFog.reset();
        gInGame = 0;
        gFogSetting = 0;
        gShroudSetting = 0;
        UnitWorldFixture::TearDown();
    }
    static int16_t FindWalkerType() {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& type = gUnitTypes[i];
            if (type.movementClass == kMoveWalk && type.footprintWidth <= 1 && type.footprintHeight <= 1) return i;
        }
        return -1;
    }
    // The view pixels of the fog block (bx, by), which must lie wholly in view.
    std::vector<uint16_t> BlockPixels(const std::vector<uint16_t>& view, int32_t bx, int32_t by) const {
        int32_t vx = 0;
        int32_t vy = 0;
        mMap->TileToViewPixel(bx * kFogBlockTiles, by * kFogBlockTiles, &vx, &vy);
        std::vector<uint16_t> out;
        const int32_t width = mMap->ViewWidthInPixels();
        for (int32_t y = vy; y < vy + kFogBlockPixelHeight; ++y) {
            for (int32_t x = vx; x < vx + kFogBlockPixelWidth; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= mMap->ViewHeightInPixels()) continue;
                out.push_back(view[static_cast<size_t>(y) * width + x]);
            }
        }
        return out;
    }
    std::unique_ptr<FogOfWar> mFog;
};

TEST_F(FogTest, TheFogFollowsAUnitAcrossAHiddenMap) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    gFogSetting = 1;
    gShroudSetting = 1;
    gInGame = 1;
    mFog = std::make_unique<FogOfWar>(true, true);
    gFogOfWar = mFog.get();
    for (int32_t x = 0; x < 64; ++x) {
        for (int32_t y = 0; y < 64; ++y) ASSERT_EQ(mFog->CurrentCell(x, y)->explored, 0) << "the map starts hidden";
    }
    const int16_t type = FindWalkerType();
    ASSERT_GE(type, 0);

    const FreeCell west = mObjects.FindFreeCell(8, 28, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(west.x, -1);
    const std::vector<uint32_t> reachable = ReachableFrom(PackCell(west.x, west.y));
    const uint32_t start = PackCell(west.x, west.y);
    const uint32_t goal = NearestCells(reachable, 30, 28, 1).at(0);
    ASSERT_GE(CellX(goal) - CellX(start), 18) << "a walk long enough to leave its start behind";
    Unit* unit = AddUnit(type, 0, start);
    const MapSprite* sprite = unit->GetSprite();
    const int32_t radius = std::clamp<int32_t>(sprite->sight + gSightBonus[0], kFogMinRadius, kFogMaxRadius);
    mObjects.ResetUpdateTimers(gGameTimeMs);
    ASSERT_TRUE(unit->OrderMove(CellX(goal), CellY(goal), -1, 0, false, QueuePlacement::Replace, false));

    std::vector<uint32_t> stood{start};
    bool aheadShown = false;
    int frame = 0;
    auto arrived = [&] { return CellOf(unit) == goal && unit->Orders().IsEmpty() && sprite->action == 0; };
    for (; frame < kFrameLimit && !arrived(); ++frame) {
        if (frame % 40 == 0) {
            mMap->PlaceView(sprite->tileX - mMap->ViewWidthInTiles() / 2, sprite->tileY - mMap->ViewHeightInTiles() / 2);
        }
        RunWorldFrame();
        if (CellOf(unit) != stood.back()) stood.push_back(CellOf(unit));
        // Half-way, the ground ahead has opened while the goal's far side is still hidden.
        if (!aheadShown && CellX(CellOf(unit)) >= (CellX(start) + CellX(goal)) / 2) {
            aheadShown = true;
            const int32_t ux = CellX(CellOf(unit));
            const int32_t uy = CellY(CellOf(unit));
            RunWorldFrame();
            for (int i = 0; i < 24; ++i) RunWorldFrame();  // a pass of count five or more
            EXPECT_EQ(mFog->CurrentCell(ux + radius - 2, uy)->explored, 1) << "ahead of the walker";
            EXPECT_EQ(mFog->CurrentCell(CellX(goal) + radius + 4, uy)->explored, 0) << "beyond its reach";
        }
    }
    ASSERT_TRUE(arrived()) << "after " << frame << " frames";
    EXPECT_TRUE(aheadShown);
    // Blocks on the goal's block row: one in sight beside the goal, one left behind whose ring
    // and neighbours are all out of sight; below the goal, one beyond the reach of every cell
    // stood on.
    const int32_t gy = CellY(goal) / kFogBlockTiles;
    const int32_t seenX = CellX(goal) / kFogBlockTiles - 1;
    const int32_t behindX = (CellX(goal) - radius - 4) / kFogBlockTiles;
    int32_t lowest = 0;
    for (uint32_t c : stood) lowest = std::max(lowest, CellY(c));
    const int32_t farY = (lowest + radius + 2 + kFogBlockTiles - 1) / kFogBlockTiles;
    const int32_t farX = CellX(goal) / kFogBlockTiles;
    const int32_t viewY = farY * kFogBlockTiles + kFogBlockTiles + 1 - mMap->ViewHeightInTiles();
    ASSERT_GE(farY * kFogBlockTiles + kFogBlockTiles + 1, mMap->ViewHeightInTiles());
    ASSERT_LE(farY * kFogBlockTiles + kFogBlockTiles + 1, 64);
    ASSERT_LE(viewY, gy * kFogBlockTiles - 1) << "the goal's row and the far block in one view";
    mMap->PlaceView(behindX * kFogBlockTiles - 1, viewY);
    ASSERT_EQ(mMap->ViewOriginX(0), behindX * kFogBlockTiles - 1);
    ASSERT_EQ(mMap->ViewOriginY(0), viewY);
    for (int i = 0; i < kSettleFrames; ++i) RunWorldFrame();

    // The grids: what is seen now is the circle around the goal; what was seen on the way is
    // explored; nothing farther than sight from every cell stood on was ever explored.
    for (int32_t x = 0; x < 64; ++x) {
        for (int32_t y = 0; y < 64; ++y) {
            const FogCell& cell = *mFog->CurrentCell(x, y);
            ASSERT_EQ(cell.visible, InDisc(x - CellX(goal), y - CellY(goal), radius) ? 1 : 0) << x << ", " << y;
            auto seenFrom = [&](uint32_t c) { return InDisc(x - CellX(c), y - CellY(c), radius); };
            // The walk may start before the first pass; every later cell takes a step of several
            // passes.
            if (std::any_of(stood.begin() + 1, stood.end(), seenFrom)) {
                ASSERT_EQ(cell.explored, 1) << x << ", " << y;
            }
            if (!std::any_of(stood.begin(), stood.end(), seenFrom)) {
                ASSERT_EQ(cell.explored, 0) << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(mFog->IsTileVisible(CellX(goal), CellY(goal)));
    EXPECT_FALSE(mFog->IsTileVisible(CellX(start), CellY(start)));
    EXPECT_TRUE(mFog->IsTileExplored(CellX(start), CellY(start)));
    for (int32_t k = 0; k < 9; ++k) {
        ASSERT_EQ(mFog->CurrentCell(behindX * 3 + k / 3, gy * 3 + k % 3)->explored, 1) << "the walk passed it";
    }

    const std::vector<uint16_t> fogged = ViewPixels(true);
    WriteArtifact("fog.bmp");
    mFog->SetFog(false);
    mFog->SetShroud(false);
    mMap->RequestFullRedraw();
    RunFrame();
    const std::vector<uint16_t> clear = ViewPixels(true);

    // Trees and water may move a frame on; nearly all of the block is the same.
    const std::vector<uint16_t> seenNow = BlockPixels(fogged, seenX, gy);
    const std::vector<uint16_t> seenClear = BlockPixels(clear, seenX, gy);
    ASSERT_EQ(seenNow.size(), static_cast<size_t>(kFogBlockPixelWidth * kFogBlockPixelHeight));
    size_t same = 0;
    for (size_t i = 0; i < seenNow.size(); ++i) same += seenNow[i] == seenClear[i] ? 1 : 0;
    EXPECT_GE(same * 100, seenNow.size() * 90) << "ground in sight is drawn as without fog";

    const std::vector<uint16_t> behind = BlockPixels(fogged, behindX, gy);
    const std::vector<uint16_t> behindClear = BlockPixels(clear, behindX, gy);
    ASSERT_EQ(behind.size(), seenNow.size());
    size_t grey = 0;
    size_t changed = 0;
    for (size_t i = 0; i < behind.size(); ++i) {
        grey += IsGrey(behind[i]) ? 1 : 0;
        changed += behind[i] != behindClear[i] ? 1 : 0;
    }
    EXPECT_EQ(std::count(behind.begin(), behind.end(), 0), 0) << "explored ground is not black";
    EXPECT_GE(grey * 100, behind.size() * 95) << "ground left behind is greyed";
    EXPECT_GE(changed * 2, behind.size());

    const std::vector<uint16_t> far = BlockPixels(fogged, farX, farY);
    const std::vector<uint16_t> farClear = BlockPixels(clear, farX, farY);
    ASSERT_EQ(far.size(), seenNow.size());
    EXPECT_EQ(std::count(far.begin(), far.end(), 0), static_cast<std::ptrdiff_t>(far.size()))
        << "ground never explored is black";
    EXPECT_LT(std::count(farClear.begin(), farClear.end(), 0), static_cast<std::ptrdiff_t>(far.size()));
}

}  // namespace
}  // namespace worldtest
