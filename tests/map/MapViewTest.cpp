// The view's origin and conversions, and the dirty rectangle list: widening, containment,
// merging and the full-redraw limit.

#include "tests/map/MapFixture.h"

namespace maptest {
namespace {

// Exercises the map's view without a device: the limits of the origin and the coordinate
// conversions, then the list of rectangles waiting to be redrawn. Tests queue InvalidateRect
// calls, some of them kept as records of this type, and compare the entries still in use with the
// expected ones as text. Rendering a frame empties the list, which is how a case starts afresh.
struct Call {
    int32_t x, y, w, h;
    bool merge;
};

class MapViewTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        BuildMap(64, 64);
        Clear();
    }
    // A frame without a device draws nothing and empties the list.
    void Clear() { (void)mMap->RenderFrame(0, -1, -1, -1, -1); }
    // Collects the live entries in list order. A slot below DirtyCount can be out of use, so its
    // flag is asked before it is read.
    std::vector<DirtyRect> InUse() const {
        std::vector<DirtyRect> out;
        for (int16_t i = 0; i < mMap->DirtyCount(); ++i) {
            if (mMap->DirtyEntryInUse(i)) out.push_back(mMap->DirtyEntry(i));
        }
        return out;
    }
    static std::string Text(const std::vector<DirtyRect>& rects) {
        std::string out;
        for (const DirtyRect& r : rects) {
            out += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom) + ")";
        }
        return out;
    }
};

TEST_F(MapViewTest, TheOriginStaysInsideTheMap) {
    ASSERT_EQ(mMap->ViewWidthInTiles(), 25);
    ASSERT_EQ(mMap->ViewHeightInTiles(), 18);
    struct Case {
        // The largest origin is map size minus view size minus one: 64 - 25 - 1 = 38 across and 64
        // - 18 - 1 = 45 down. Negative values become 0, and a clamped request still returns true.
        int32_t x, y, pendingX, pendingY;
    } cases[] = {{50, 0, 38, 0}, {39, 0, 38, 0}, {38, 0, 38, 0}, {-3, -7, 0, 0}, {10, 46, 10, 45}, {0, 45, 0, 45}};
    for (const Case& c : cases) {
        EXPECT_TRUE(mMap->SetViewOrigin(c.x, c.y));
        EXPECT_EQ(mMap->PendingOriginX(), c.pendingX) << c.x;
        EXPECT_EQ(mMap->PendingOriginY(), c.pendingY) << c.y;
    }
    // Only committing moves the origin.
    mMap->SetViewOrigin(10, 20);
    EXPECT_EQ(mMap->ViewOriginX(0), 0);
    mMap->CommitViewOrigin();
    EXPECT_EQ(mMap->ViewOriginX(0), 10);
    EXPECT_EQ(mMap->ViewOriginY(0), 20);
    // The argument picks the unit: 0 gives tiles, 1 gives pixels across (10 * 32 = 320) and 2
    // gives pixels down (20 * 24 = 480).
    EXPECT_EQ(mMap->ViewOriginX(1), 320);
    EXPECT_EQ(mMap->ViewOriginY(2), 480);
    EXPECT_EQ(mMap->ViewCenterX(), 22);
    EXPECT_EQ(mMap->ViewCenterY(), 29);
    // Half the view, rounded down, is 12 by 9 tiles, so centring on (30, 30) asks for origin (18,
    // 21). It is pending until committed, like any other origin.
    mMap->CenterViewOn(30, 30);
    EXPECT_EQ(mMap->PendingOriginX(), 18);
    EXPECT_EQ(mMap->PendingOriginY(), 21);
}

TEST_F(MapViewTest, ConversionsTruncateAndCentreOnTiles) {
    mMap->PlaceView(10, 20);
    int32_t x = 0;
    int32_t y = 0;
    mMap->ScreenToTile(31, 23, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    mMap->ScreenToTile(32, 24, &x, &y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 21);
    // The answer is the centre of the tile under the view pixel, not the pixel itself, so the
    // view's corner gives (336, 492).
    mMap->ViewPixelToWorldPixel(0, 0, &x, &y);
    EXPECT_EQ(x, 10 * 32 + 16);
    EXPECT_EQ(y, 20 * 24 + 12);
    Map::TileToPixelCenter(3, 4, &x, &y);
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 108);
    // This gives the tile's top left corner relative to the view and does not clamp: tile 9 is one
    // column left of origin 10, hence -32.
    mMap->TileToViewPixel(9, 22, &x, &y);
    EXPECT_EQ(x, -32);
    EXPECT_EQ(y, 48);
    Map::PixelToTile(95, 71, &x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
}

TEST_F(MapViewTest, InvalidatedRectanglesAreWidenedClippedContainedAndMerged) {
    // Right and bottom edges are exclusive, and widening touches the columns alone: x 13 to 23
    // becomes 8 to 24. A rectangle covering several listed ones replaces the first it meets, and
    // the others stay listed.
    struct Case {
        const char* what;
        std::vector<Call> calls;
        std::vector<DirtyRect> listed;
    } cases[] = {
        {"widened to 8-pixel columns", {{3, 10, 5, 5, false}}, {{0, 10, 8, 15}}},
        {"widened on both sides", {{13, 0, 10, 4, false}}, {{8, 0, 24, 4}}},
        {"clipped at the top left", {{-5, -5, 20, 20, false}}, {{0, 0, 16, 15}}},
        {"clipped at the bottom right", {{790, 440, 50, 50, false}}, {{784, 440, 800, 450}}},
        {"outside the view", {{800, 0, 10, 10, false}, {0, 450, 10, 10, false}, {-20, 0, 20, 10, false}}, {}},
        {"zero width or height", {{10, 10, 0, 10, false}, {10, 10, 10, 0, false}}, {}},
        {"inside a listed one", {{0, 0, 64, 64, false}, {8, 8, 8, 8, true}}, {{0, 0, 64, 64}}},
        {"covering a listed one replaces it in place",
         {{100, 0, 8, 8, false}, {0, 0, 8, 8, false}, {0, 0, 200, 200, false}},
         {{0, 0, 200, 200}, {0, 0, 8, 8}}},
        {"near ones merge when asked", {{0, 0, 8, 8, true}, {40, 40, 8, 8, true}}, {{0, 0, 48, 48}}},
        {"near ones stay apart without merging", {{0, 0, 8, 8, false}, {40, 40, 8, 8, false}},
         {{0, 0, 8, 8}, {40, 40, 48, 48}}},
        {"far ones stay apart", {{0, 0, 8, 8, true}, {200, 200, 8, 8, true}}, {{0, 0, 8, 8}, {200, 200, 208, 208}}},
        {"near on one axis only", {{0, 0, 8, 8, true}, {40, 300, 8, 8, true}}, {{0, 0, 8, 8}, {40, 300, 48, 308}}},
    };
    for (const Case& c : cases) {
        Clear();
        for (const Call& call : c.calls) mMap->InvalidateRect(call.x, call.y, call.w, call.h, call.merge);
        EXPECT_EQ(Text(InUse()), Text(c.listed)) << c.what;
        EXPECT_TRUE(mMap->IsDirtyPending()) << c.what << ": asked, so pending even when nothing was listed";
        EXPECT_FALSE(mMap->IsFullRedrawRequested()) << c.what;
    }
}

TEST_F(MapViewTest, TheNinetyFirstRectangleTurnsIntoAFullRedraw) {
    // The rectangles are 8 wide and 16 apart, 45 to a row, so none contains another. Merging has
    // to be off, or neighbours would join and the limit would not be reached.
    for (int i = 0; i < kMapDirtyLimit; ++i) mMap->InvalidateRect((i % 45) * 16, (i / 45) * 16, 8, 8, false);
    EXPECT_EQ(mMap->DirtyCount(), kMapDirtyLimit);
    EXPECT_FALSE(mMap->IsFullRedrawRequested());
    mMap->InvalidateRect(700, 400, 8, 8, false);
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
    // The rectangle past the limit is not stored; it just sets the full redraw request.
    EXPECT_EQ(mMap->DirtyCount(), kMapDirtyLimit);
    // Once the whole view is redrawn, later requests add nothing.
    mMap->InvalidateRect(600, 300, 8, 8, false);
    EXPECT_EQ(mMap->DirtyCount(), kMapDirtyLimit);
    Clear();
    EXPECT_FALSE(mMap->IsFullRedrawRequested());
    EXPECT_EQ(mMap->DirtyCount(), 0);
}

TEST_F(MapViewTest, MergingIsOnePassOverTheList) {
    // Listed apart, then merged: the third joins the first, the fourth then lies inside it and
    // the last is far. The second, near only to what the first became, is not tested again.
    const std::vector<Call> calls = {
        {0, 0, 8, 8, false}, {104, 0, 8, 8, false}, {56, 0, 8, 8, false}, {16, 0, 8, 8, false}, {400, 300, 8, 8, false}};
    for (const Call& call : calls) mMap->InvalidateRect(call.x, call.y, call.w, call.h, call.merge);
    ASSERT_EQ(mMap->DirtyCount(), 5);
    mMap->MergeDirtyRects();
    // A gap of 48 pixels joins (8 to 56) and one of 96 does not (8 to 104). Once the first entry
    // reaches 64 the gap to the second is 40, but the pass has already gone by it.
    EXPECT_EQ(Text(InUse()), Text({{0, 0, 64, 8}, {104, 0, 112, 8}, {400, 300, 408, 308}}));
}

}  // namespace
}  // namespace maptest
