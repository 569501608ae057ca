// The placement preview: the ghost under the mouse snapped to its tile and tinted by the fit and
// the range circle, nothing over the panel, the wall line's ghosts, the rectangle it invalidates,
// the footprint grid's lines and strokes, and the piece grid switch.

#include "map/PlacementPreview.h"

#include "net/PlayerState.h"
#include "platform/win/PlatformWindow.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "tests/map/MapFixture.h"

#include <array>

namespace maptest {
namespace {

constexpr int32_t kSpriteWidth = 20;
constexpr int32_t kSpriteHeight = 30;

class WallHooks : public InterfaceHooks {
public:
    bool IsPlacingWall() override { return placing; }
    int16_t GetWallGhostCount() override { return static_cast<int16_t>(segments.size()); }
    bool GetWallGhostSegment(int16_t index, uint32_t* code, int16_t* tileX, int16_t* tileY) override {
        if (index < 0 || index >= static_cast<int16_t>(segments.size())) return false;
        *code = MakeSpriteCode("BWG1");
        *tileX = segments[static_cast<size_t>(index)].first;
        *tileY = segments[static_cast<size_t>(index)].second;
        return true;
    }
    bool placing = false;
    std::vector<std::pair<int16_t, int16_t>> segments;
};

class PlacementPreviewTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        gInGame = 1;
        StartDevice();
        AddSprite("BQAA", 1, kSpriteWidth, kSpriteHeight, 40);
        AddSprite("BWG1", 1, 16, 16, 90);
        BuildMap(64, 64);
        BuildSpriteSet({}, {});
        mSprites->ReserveCategory(kSpriteCategoryBuildings, 2);
        mSprites->LoadAni(kSpriteCategoryBuildings, 0, MakeSpriteCode("BQAA"));
        mSprites->LoadAni(kSpriteCategoryBuildings, 1, MakeSpriteCode("BWG1"));
        gBuildingTypeCount = 2;
        gBuildingTypes[0] = BuildingType{};
        gBuildingTypes[0].code = MakeSpriteCode("BQAA");
        gBuildingTypes[1] = BuildingType{};
        gBuildingTypes[1].code = MakeSpriteCode("BWG1");
        gLocalPlayer = 0;
        gSides[0].colour = 3;
        // A frame with nothing on clears the whole-view request the map starts with.
        (void)mMap->RenderFrame(0, -1, -1, -1, -1);
    }


    static void MoveMouse(int32_t x, int32_t y) { ASSERT_TRUE(PlatformSetCursorPos(x, y)); }

    int16_t Sprite(const char* code) { return mSprites->FindCode(MakeSpriteCode(code)); }

    // The view as the preview draws it over black, with the mouse at (mx, my).
    std::vector<uint16_t> Drawn(int32_t mx, int32_t my) {
        MoveMouse(mx, my);
        FillBack(0);
        EXPECT_TRUE(mMap->DrawPlacementPreview());
        return ViewPixels();
    }

    // The oracle: the sprite drawn straight with the ghost's mode and an effect.
    std::vector<uint16_t> Expected(const char* code, int32_t x, int32_t y, int32_t team, int32_t effect) {
        FillBack(0);
        mSprites->DrawFrame(Sprite(code), 0, team, 0, 0, x, y, -1, -1, -1, -1, 11, effect, -1);
        return ViewPixels();
    }

};

// No footprint cells, so only the ghost is drawn: at the centre of the mouse's tile, with
// effect 8 where it fits and 10 on the border column or outside the range circle.
TEST_F(PlacementPreviewTest, TheGhostIsSnappedAndTintedByTheFit) {
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    const int32_t x = 5 * 32 + 16;
    const int32_t y = 5 * 24 + 12;
    const auto fits = Expected("BQAA", x, y, 3, 8);
    const auto refused = Expected("BQAA", x, y, 3, 10);
    ASSERT_NE(fits, refused) << "the two tints must differ for the test to tell them apart";
    EXPECT_EQ(Drawn(5 * 32 + 3, 5 * 24 + 20), fits);
    EXPECT_EQ(Drawn(0 * 32 + 5, 5 * 24 + 1), Expected("BQAA", 16, y, 3, 10)) << "anchor on the border";

    ASSERT_TRUE(mMap->SetPlacementRange(2, 20, 20));
    EXPECT_EQ(Drawn(5 * 32 + 3, 5 * 24 + 20), refused) << "outside the circle";
    ASSERT_TRUE(mMap->SetPlacementRange(30, 20, 20));
    EXPECT_EQ(Drawn(5 * 32 + 3, 5 * 24 + 20), fits);

    gInGame = 0;
    EXPECT_EQ(Drawn(5 * 32 + 3, 5 * 24 + 20), Expected("BQAA", x, y, 6, 8)) << "the editor's colour";
}

// A world not yet loaded leaves the view blank, but the frame still draws the ghost over it.
TEST_F(PlacementPreviewTest, TheFrameDrawsTheGhostOverABlankView) {
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    const auto ghost = Expected("BQAA", 5 * 32 + 16, 5 * 24 + 12, 3, 8);
    ASSERT_NE(ghost, std::vector<uint16_t>(ghost.size(), 0));
    MoveMouse(5 * 32 + 3, 5 * 24 + 20);
    mMap->RequestFullRedraw();
    FillBack(0x7FFF);
    ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1));
    EXPECT_EQ(ViewPixels(), ghost) << "the blank view with the ghost on it";
}

TEST_F(PlacementPreviewTest, NothingOverThePanelBelowTheView) {
    gBuildingTypes[0].footprintWidth = 2;
    gBuildingTypes[0].footprintHeight = 2;
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    const std::vector<uint16_t> black(static_cast<size_t>(mMap->ViewWidthInPixels() * mMap->ViewHeightInPixels()), 0);
    // The view is 450 pixels high: the tile row from 456 has its centre in the panel, the one
    // from 432 (reaching under the view's bottom) does not.
    EXPECT_EQ(Drawn(200, 456), black);
    EXPECT_EQ(Drawn(200, 500), black);
    EXPECT_NE(Drawn(200, 455), black);
    EXPECT_FALSE(mMap->IsFullRedrawRequested());
}

// The ghost marks its frame box widened by 64 pixels each side and 48 up and down; the next frame
// marks it again so that the layers under it are drawn over.
TEST_F(PlacementPreviewTest, TheGhostInvalidatesItsWidenedBox) {
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    const PlacementPreview& preview = mMap->GetPlacementPreview();
    EXPECT_EQ(preview.width, kSpriteWidth + 128);
    EXPECT_EQ(preview.height, kSpriteHeight + 96);
    (void)Drawn(10 * 32 + 1, 8 * 24 + 1);
    const int32_t x = 10 * 32 + 16;
    const int32_t y = 8 * 24 + 12;
    EXPECT_EQ(preview.x, x - kSpriteWidth / 2 - 64);
    EXPECT_EQ(preview.y, y - kSpriteHeight - 48);
    ASSERT_TRUE(mMap->IsDirtyPending());
    bool covered = false;
    for (int16_t i = 0; i < mMap->DirtyCount(); ++i) {
        const DirtyRect& r = mMap->DirtyEntry(i);
        covered = covered || (mMap->DirtyEntryInUse(i) && r.left <= preview.x && r.top <= preview.y &&
                              r.right >= preview.x + preview.width && r.bottom >= preview.y + preview.height);
    }
    EXPECT_TRUE(covered);
}

TEST_F(PlacementPreviewTest, WallGhostsAreDrawnAndForceAWholeRedraw) {
    WallHooks hooks;
    SetInterfaceHooks(&hooks);
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    hooks.segments = {{3, 12}, {4, 12}};
    (void)Drawn(10 * 32, 5 * 24);
    EXPECT_FALSE(mMap->IsFullRedrawRequested()) << "not while no wall is being placed";

    hooks.placing = true;
    const auto drawn = Drawn(10 * 32, 5 * 24);
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
    FillBack(0);
    mSprites->DrawFrame(Sprite("BQAA"), 0, 3, 0, 0, 10 * 32 + 16, 5 * 24 + 12, -1, -1, -1, -1, 11, 8, -1);
    for (auto [tx, ty] : hooks.segments) {
        mSprites->DrawFrame(Sprite("BWG1"), 0, 3, 0, 0, tx * 32 + 16, ty * 24 + 12, -1, -1, -1, -1, 11, 9, -1);
    }
    EXPECT_EQ(drawn, ViewPixels());
}

// Radius 5 around (20, 20): 16 + 9 = 25 is in, 16 + 16 is not; the origin moves the view
// point's tile; a new preview switches the circle off.
TEST_F(PlacementPreviewTest, TheRangeCircle) {
    EXPECT_TRUE(mMap->IsInPlacementRange(0, 0)) << "no circle";
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    ASSERT_TRUE(mMap->SetPlacementRange(5, 20, 20));
    struct Case {
        int32_t tx, ty;
        bool in;
    } cases[] = {{24, 23, true}, {24, 24, false}, {20, 15, true}, {15, 20, true}, {20, 26, false}, {17, 16, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(mMap->IsInPlacementRange(c.tx * 32 + 31, c.ty * 24), c.in) << c.tx << "," << c.ty;
    }
    mMap->PlaceView(10, 10);
    EXPECT_TRUE(mMap->IsInPlacementRange(14 * 32, 13 * 24)) << "tile (24, 23)";
    EXPECT_FALSE(mMap->IsInPlacementRange(14 * 32, 14 * 24)) << "tile (24, 24)";
    ASSERT_TRUE(mMap->SetPlacementPreview(true, MakeSpriteCode("BQAA"), 0, 0, nullptr));
    EXPECT_TRUE(mMap->IsInPlacementRange(14 * 32, 14 * 24));
    EXPECT_FALSE(mMap->SetPlacementPreview(false, 0, 0, 0, nullptr));
    EXPECT_FALSE(mMap->IsPlacementPreviewActive());
}

PlacementFootprint Footprint(uint8_t width, uint8_t height, std::vector<uint16_t> masks = {}) {
    PlacementFootprint footprint{};
    footprint.width = width;
    footprint.height = height;
    for (size_t i = 0; i < masks.size(); ++i) footprint.rows.rows[i] = masks[i];
    return footprint;
}

struct GridCounts {
    int plain = 0;
    std::array<int, 4> strokes{};  // by length code 1-3
};

GridCounts Count(const PlacementFootprint& footprint) {
    PlacementGridVertex v[kPlacementGridVertices][kPlacementGridVertices];
    ComputePlacementGrid(footprint, v);
    GridCounts counts;
    for (auto& row : v) {
        for (auto& vertex : row) {
            for (uint8_t code : {vertex.up, vertex.down, vertex.left, vertex.right}) {
                if (code == 4) ++counts.plain;
                if (code >= 1 && code <= 3) ++counts.strokes[code];
            }
        }
    }
    return counts;
}

// Plain lines along every covered cell's edges; strokes of 8 pixels at the corners, 12 next to
// them along the sides and 16 further in.
TEST_F(PlacementPreviewTest, GridCodesOfFootprints) {
    struct Case {
        const char* what;
        PlacementFootprint footprint;
        int plain;
        std::array<int, 4> strokes;
    } cases[] = {
        {"3 x 3", Footprint(3, 3), 24, {0, 8, 8, 0}},
        {"1 x 1", Footprint(1, 1), 4, {0, 8, 0, 0}},
        {"5 x 1", Footprint(5, 1), 16, {0, 8, 4, 4}},
        {"every cell masked", Footprint(3, 2, {0b111, 0b111}), 0, {0, 0, 0, 0}},
        {"nothing", Footprint(0, 0), 0, {0, 0, 0, 0}},
        {"an L of three cells", Footprint(2, 2, {0b10}), 10, {0, 10, 2, 0}},
    };
    for (const Case& c : cases) {
        const GridCounts counts = Count(c.footprint);
        EXPECT_EQ(counts.plain, c.plain) << c.what;
        EXPECT_EQ(counts.strokes, c.strokes) << c.what;
    }
    PlacementGridVertex v[kPlacementGridVertices][kPlacementGridVertices];
    ComputePlacementGrid(Footprint(3, 3), v);
    EXPECT_EQ(v[0][0].up, 1);
    EXPECT_EQ(v[0][0].left, 1);
    EXPECT_EQ(v[0][1].up, 2);
    EXPECT_EQ(v[0][2].up, 2);
    EXPECT_EQ(v[3][3].down, 1);
    EXPECT_EQ(v[3][3].right, 1);
    EXPECT_EQ(v[1][3].right, 2);
    EXPECT_EQ(v[1][1].up, 5) << "inner vertices draw only their down and right lines";
    EXPECT_EQ(v[1][1].down, 4);
}

// The drawn grid of a 2 x 2 building around a tile centre: plain lines in the grid colour on all
// cell edges, the cells' insides untouched, strokes brightest next to the vertex and no longer
// than their length.
TEST_F(PlacementPreviewTest, GridPixelsAroundTheSnappedPoint) {
    const int32_t x = 10 * 32 + 16;
    const int32_t y = 8 * 24 + 12;
    FillBack(0);
    ASSERT_TRUE(mMap->DrawPlacementGrid(Footprint(2, 2), x, y, false));
    mDevice->SetDrawColour(100, 125, 150);
    const uint16_t colour = mDevice->GetDrawColour();
    const int32_t left = 10 * 32;  // (2 - 1) / 2 = 0 cells to the left
    const int32_t top = 8 * 24;
    for (int32_t i = 0; i <= 2; ++i) {
        for (int32_t p = 0; p < 64; ++p) EXPECT_EQ(BackPixel(left + p, top + 24 * i), colour) << i << " " << p;
        for (int32_t p = 0; p < 48; ++p) EXPECT_EQ(BackPixel(left + 32 * i, top + p), colour) << i << " " << p;
    }
    EXPECT_EQ(BackPixel(left + 16, top + 12), 0);
    EXPECT_EQ(BackPixel(left + 48, top + 36), 0);
    EXPECT_NE(BackPixel(left - 1, top), 0) << "the corner's stroke to the left";
    EXPECT_EQ(BackPixel(left - 9, top), 0);
    EXPECT_NE(BackPixel(left, top - 1), 0) << "and upwards";
    EXPECT_EQ(BackPixel(left, top - 9), 0);
    EXPECT_NE(BackPixel(left + 64 + 1, top + 48), 0) << "the far corner's stroke to the right";
    EXPECT_EQ(BackPixel(left + 64 + 9, top + 48), 0);
    EXPECT_GE(BackPixel(left - 1, top) & 0x1F, BackPixel(left - 6, top) & 0x1F) << "brightest at the vertex";

    // A unit of width 2 or 3 draws its grid a tile higher.
    FillBack(0);
    ASSERT_TRUE(mMap->DrawPlacementGrid(Footprint(2, 2), x, y, true));
    EXPECT_EQ(BackPixel(left + 16, top - 24), colour);
    EXPECT_EQ(BackPixel(left + 16, top + 48), 0);
}

TEST_F(PlacementPreviewTest, ThePieceGridSwitchRedrawsTheView) {
    EXPECT_FALSE(mMap->IsFullRedrawRequested());
    mMap->SetTileGridVisible(true);
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
    (void)mMap->RenderFrame(0, -1, -1, -1, -1);
    mMap->SetTileGridVisible(false);
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
}

}  // namespace
}  // namespace maptest
