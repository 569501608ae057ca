// Terrain drawing with its palettes and fog modes, the terrain animation, the scroll step, and the
// map frame, on a headless device.

#include "tests/map/MapFixture.h"

#include "engine/sprites/PixelEffects.h"
#include "map/FeatureSprite.h"
#include "platform/display/DisplayFaults.h"

namespace maptest {
namespace {

// The result stays within 0 to 254, so a pattern picture has no pixel of index 255, the index
// CheckerOverlay uses for holes. Three neighbouring pixels share an index, a row down adds 7 and
// each seed step adds 29: (7, 3) with seed 0 gives 2 + 21 = 23.
int PatternIndex(int x, int y, int seed = 0) { return (x / 3 + y * 7 + seed * 29) % 255; }

// Cuts the 8-bit channels to 5, 6 and 5 bits by dropping their low bits, so that expected values
// can be compared with back buffer pixels exactly, without a tolerance.
uint16_t Colour565(int index) {
    const std::array<uint8_t, 3> c = SpreadColour(index);
    return static_cast<uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3);
}

// Palette k of a colour, by the transforms of the terrain palette table.
uint16_t Shade(uint16_t colour, int palette) {
    uint16_t c = colour;
    // The transforms work in place on the one pixel, so each call in a case takes the result of
    // the call before it and their order is part of the expected value. Palette 0 leaves the
    // colour unchanged.
    switch (palette) {
        case 1: DarkenPixel565(&c, 0, 6); break;
        case 2: WhitenPixel565(&c, 0, 6); break;
        case 3: DarkenPixel565(&c, 0, 5), CoolPixel565(&c, 0, 3); break;
        case 4: DarkenPixel565(&c, 0, 7), WarmPixel565(&c, 0, 3); break;
        case 5: DarkenPixel565(&c, 0, 6), WarmPixel565(&c, 0, 2), CoolPixel565(&c, 0, 2); break;
        case 6: GreyPixel565(&c, 0, 4); break;
        case 7: DarkenPixel565(&c, 0, 5), CoolPixel565(&c, 0, 3), GreyPixel565(&c, 0, 4); break;
        default: break;
    }
    return c;
}

// Full red and blue without green. Filled in before a draw, it marks the pixels that the draw left
// alone.
constexpr uint16_t kSentinel = 0xF81F;
constexpr uint16_t kGreen565 = 0x07E0;

class DragHooks : public InterfaceHooks {
public:
    bool GetDragSelectRect(int16_t (&out)[4]) override {
        // While the box is hidden, out is left unwritten, so a caller may read it only after a
        // true result.
        if (!shown) return false;
        std::memcpy(out, box, sizeof box);
        return true;
    }
    bool shown = false;
    // Left, top, width and height, not two corners: the box {100, 100, 200, 100} has its last
    // column at 299 and its last row at 199.
    int16_t box[4] = {};
};

// A shroud whose drawing, the last layer of the map, makes every later surface call fail.
class FailingAfterShroud : public FogOfWar {
public:
    FailingAfterShroud() : FogOfWar(false, true) {}
    void UpdateShroudBlocks(int32_t, int32_t, int32_t, int32_t, bool) override {}
    // Arming the fault here lets the layers below draw normally and makes the calls after them
    // fail. The count is large so that repeated attempts within the frame fail too; what is left
    // of it stays armed until gDisplayFaults.Clear().
    void DrawShroudLayer(const ViewRect*) override { gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1000); }
};

// Fog whose passes note whether the screen mutex is held while they run.
class LockProbeFog : public FogOfWar {
public:
    // Every tile counts as visible, and both passes are replaced by probes, so a frame with this
    // fog records lock states instead of drawing fog.
    LockProbeFog() : FogOfWar(true, false) {}
    bool IsTileVisible(int32_t, int32_t) const override { return true; }
    void UpdateFogBlocks(int32_t, int32_t, int32_t, int32_t, bool) override { held.push_back(Held()); }
    void DrawFogLayer(const ViewRect*) override { held.push_back(Held()); }
    // Asks about the calling thread, so a mutex held by some other thread does not count as held.
    static bool Held() { return gScreenMutex != nullptr && gScreenMutex->IsOwnedByCaller(); }
    std::vector<bool> held;
};

class MapDrawTest : public MapFixture {
protected:
    // The device has to run before a test calls BuildMap, because the terrain palettes follow its
    // pixel layout.
    void SetUp() override {
        MapFixture::SetUp();
        StartDevice();
    }
    void TearDown() override {
        // Faults go first, so that none left over from a test hits the cleanup. The fog images are
        // freed while the device still exists, since MapFixture::TearDown destroys it.
        gDisplayFaults.Clear();
        for (auto& fog : mFogs) fog->FreeImages();
        mFogs.clear();
        MapFixture::TearDown();
    }
    // Fog over the map with the tiles of a rectangle (both corners included) seen, its blocks
    // brought up to date.
    FogOfWar* SeenFog(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        // mFogs owns the fog, so the returned pointer stays good until TearDown. A later SeenFog
        // call may move the vector's pointers, but not the fogs they point to.
        mFogs.push_back(std::make_unique<FogOfWar>(true, false));
        FogOfWar* fog = mFogs.back().get();
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) fog->CurrentCell(x, y)->visible = 1;
        }
        // The cells were written directly, so the blocks over the whole map are marked as changed
        // before the update that works from them.
        fog->MarkFogBlocksChanged(0, 0, mMap->WidthInTiles(), mMap->HeightInTiles());
        fog->UpdateFogBlocks(0, 0, mMap->WidthInTiles(), mMap->HeightInTiles(), true);
        return fog;
    }
    std::vector<std::unique_ptr<FogOfWar>> mFogs;
    // Tests that expect terrain on the screen call this before their first Frame, as a frame drawn
    // before the end mark shows black.
    void EndOfChunks() { ASSERT_EQ(mMap->ReadScenarioChunk("ENDX", nullptr, 0, false), 0); }
    void Frame() { ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1)); }
    void PutOverlay(int32_t bx, int32_t by, int16_t piece) {
        // The chunk carries both layers, so the current base goes back unchanged beside the edited
        // overlay. Pieces must therefore be placed before this call for it to preserve them.
        // Blocks are indexed row by row, and bx and by count blocks of 10 x 10 tiles, not tiles.
        std::vector<MapBlock> overlay = LayerOf(true);
        overlay[static_cast<size_t>(by * mMap->BlockColumns() + bx)] = BlockOf(piece);
        FILE* body = BlockBody(LayerOf(false), overlay);
        ASSERT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), 0);
        std::fclose(body);
    }
    // An overlay picture with holes (index 255) on every other pixel, index 17 between them.
    void CheckerOverlay(int index) {
        mTerrain.SetPicture(kTerrainPieceCodes[index],
                            TerrainBmp(
                                640, 240, [](int x, int y) { return static_cast<uint8_t>((x + y) % 2 ? 255 : 17); },
                                SpreadColour));
    }
};

TEST_F(MapDrawTest, ADirtyStripDrawsFromTheRightPlaceOfItsQuadrant) {
    mTerrain.Piece(8).layout = 1;
    mTerrain.SetPatternPicture(8, 1);
    BuildMap();
    mMap->PlacePiece(0, 0, 8);
    struct Case {
        int32_t originX, originY;
        // Layout 1 spreads the piece over 2 x 2 blocks of 320 x 240 pixels. The first strip
        // crosses from the upper left quadrant into the one below it at y = 240, the second lies
        // wholly in the lower right one, and the third is drawn with a shifted view origin.
        ViewRect rect;
    } cases[] = {{0, 0, {8, 0, 16, 450}}, {0, 0, {328, 250, 336, 260}}, {3, 2, {40, 8, 56, 40}}};
    for (const Case& c : cases) {
        mMap->PlaceView(c.originX, c.originY);
        FillBack(kSentinel);
        mMap->DrawTerrain(&c.rect);
        int wrong = 0;
        for (int32_t y = 0; y < 450; ++y) {
            for (int32_t x = 0; x < 400; ++x) {
                // Right and bottom are exclusive. Pixels outside must keep the sentinel, so
                // drawing too much fails as surely as drawing the wrong part.
                const bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
                // A tile is 32 x 24 pixels. With origin (3, 2), screen pixel (40, 8) shows picture
                // pixel (136, 56), whose index is (45 + 392 + 29) % 255 = 211.
                const uint16_t expected =
                    inside ? Colour565(PatternIndex(x + c.originX * 32, y + c.originY * 24, 1)) : kSentinel;
                if (BackPixel(x, y) != expected) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.rect.left << "," << c.rect.top;
    }
}

TEST_F(MapDrawTest, OverlayHolesShowTheBaseInEveryFogMode) {
    mTerrain.SetPatternPicture(7);
    CheckerOverlay(6);
    BuildMap();
    mMap->PlacePiece(0, 0, 7);
    PutOverlay(0, 0, 6);
    // Tiles (0, 0) to (2, 2) seen: fog block (2, 2) and its tile (7, 7) stay wholly hidden.
    FogOfWar* mixed = SeenFog(0, 0, 2, 2);
    // The last corner lies before the first, so the loops in SeenFog mark no tile and the whole
    // map stays hidden.
    FogOfWar* hidden = SeenFog(0, 0, -1, -1);
    struct Case {
        const char* what;
        FogOfWar* fog;
        int32_t x, y;
        int palette;
    } cases[] = {
        {"no fog", nullptr, 40, 40, 0},
        {"everything hidden", hidden, 40, 40, 6},
        {"mixed, a seen tile", mixed, 40, 40, 0},
        {"mixed, a hidden tile", mixed, 240, 180, 6},
    };
    for (const Case& c : cases) {
        gFogOfWar = c.fog;
        FillBack(kSentinel);
        mMap->DrawTerrain(nullptr);
        // (x + y) even: the overlay's index 17; odd: a hole onto the base.
        EXPECT_EQ(BackPixel(c.x, c.y), Shade(Colour565(17), c.palette)) << c.what;
        EXPECT_EQ(BackPixel(c.x + 1, c.y), Shade(Colour565(PatternIndex(c.x + 1, c.y)), c.palette)) << c.what;
    }
}

TEST_F(MapDrawTest, MixedFogGreysTheHiddenFogBlocksInTheDayOrNightGrey) {
    mTerrain.SetPatternPicture(7);
    BuildMap();
    mMap->PlacePiece(0, 0, 7);
    // The current palette is kept in the sprite set, so this test needs one even though it draws
    // no sprites.
    mSprites = std::make_unique<SpriteSet>(4, 1 << 20);
    gSprites = mSprites.get();
    // Fog blocks (0, 0) to (1, 1) hold a seen tile; tiles from (6, 6) on lie in hidden blocks.
    gFogOfWar = SeenFog(0, 0, 4, 4);
    for (int palette : {0, 3}) {
        mSprites->SetCurrentPalette(static_cast<int16_t>(palette));
        mMap->DrawTerrain(nullptr);
        // Bit 0 of the current palette picks the grey: palette 0 gives 6 and palette 3 gives 7.
        const int grey = (palette & 1) | 6;
        // A fog block is 3 x 3 tiles, or 96 x 72 pixels. Seeing tile (4, 4) opens block (1, 1),
        // which reaches tile (5, 5) and so pixel (191, 143); (192, 144) is the first pixel of the
        // next, hidden block.
        for (const auto& [x, y, hidden] : std::vector<std::tuple<int, int, bool>>{
                 {5, 5, false}, {100, 60, false}, {191, 143, false}, {192, 144, true}, {250, 200, true}, {0, 150, true}}) {
            EXPECT_EQ(BackPixel(x, y), Shade(Colour565(PatternIndex(x, y)), hidden ? grey : palette))
                << "palette " << palette << " at " << x << "," << y;
        }
    }
}

TEST_F(MapDrawTest, PiecesWithoutTheirOwnPalettesShareTheFirstLoaded) {
    auto reversed = [](int i) { return SpreadColour(255 - i); };
    auto flat = [](int, int) { return static_cast<uint8_t>(40); };
    mTerrain.SetPicture("TGKF", TerrainBmp(640, 240, flat, SpreadColour));
    mTerrain.SetPicture("TGKD", TerrainBmp(640, 240, flat, reversed));
    // If the table gave this piece no palettes of its own, it would share the first one and the
    // last expectation would have no ground.
    ASSERT_TRUE(kTerrainPieceOwnPalettes[86]);
    mTerrain.SetPicture(kTerrainPieceCodes[86], TerrainBmp(640, 240, flat, reversed));
    BuildMap();
    mMap->PlacePiece(0, 0, 6);     // drawn first: its palette becomes the shared one
    mMap->PlacePiece(10, 0, 4);    // its own file's palette is not used
    mMap->PlacePiece(0, 10, 86);   // a piece with a palette set of its own
    mMap->DrawTerrain(nullptr);
    EXPECT_EQ(BackPixel(5, 5), Colour565(40));
    // With its own file's palette this pixel would show Colour565(215), the reversed entry for
    // index 40.
    EXPECT_EQ(BackPixel(325, 5), Colour565(40));
    EXPECT_EQ(BackPixel(5, 245), Colour565(255 - 40));
}

TEST_F(MapDrawTest, WaterBlocksStepTogetherThroughTheThirteenStepCycle) {
    TerrainPiece& water = mTerrain.Piece(46);
    water.animated = 1;
    water.frameCount = kWaterCycleFrameCount;
    mTerrain.SetPatternPicture(46);
    BuildMap();
    mMap->PlacePiece(0, 0, 46);
    mMap->PlacePiece(10, 0, 46);
    EndOfChunks();
    // Uses up what building the map left pending, so the first check in the loop sees only what
    // AnimateTerrain invalidated.
    Frame();
    auto shownFrame = [&](int32_t x) {
        // The picture stacks its frames 240 rows apart. At x = 0 the four frames start with the
        // indices 0, 150, 45 and 195, so they can be told apart; the second pixel confirms the
        // match, and -1 means that no frame fits.
        for (int f = 0; f < 4; ++f) {
            if (BackPixel(x, 0) == Colour565(PatternIndex(0, f * 240)) &&
                BackPixel(x + 7, 3) == Colour565(PatternIndex(7, f * 240 + 3))) {
                return f;
            }
        }
        return -1;
    };
    std::vector<int> frames;
    for (int step = 0; step < 13; ++step) {
        mMap->AnimateTerrain();
        ASSERT_TRUE(mMap->IsDirtyPending()) << "a step invalidates the water";
        Frame();
        const int left = shownFrame(0);
        EXPECT_EQ(shownFrame(320), left) << "both blocks follow the one cycle";
        frames.push_back(left);
        // The two advances add up to 201 for each step. The call after the first 100 must change
        // nothing, and the one after the remaining 101 must step again.
        mClock.Advance(100);
        mMap->AnimateTerrain();
        EXPECT_FALSE(mMap->IsDirtyPending()) << "between steps nothing is invalidated";
        mClock.Advance(101);
    }
    // One full cycle. It is not a plain count through the frames, as frame 0 is held for two steps
    // near the end.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 1, 0, 0, 1, 0}));
}

TEST_F(MapDrawTest, AnAnimatedPieceKeepsEachFrameForItsDelay) {
    TerrainPiece& piece = mTerrain.Piece(11);
    piece.animated = 1;
    piece.frameCount = 3;
    piece.layout = 2;
    piece.frameDelay[0] = 50;
    piece.frameDelay[1] = 100;
    piece.frameDelay[2] = 300;
    mTerrain.SetPatternPicture(11);
    BuildMap();
    mMap->PlacePiece(0, 0, 11);
    EndOfChunks();
    Frame();
    struct Step {
        uint32_t advance;
        // The first call advances at once, without any time passing. After that each frame lasts
        // its own delay: frame 1 stays through 99 and gives way at 100, frame 2 at 300 and frame 0
        // at 50.
        int frame;
    } steps[] = {{0, 1}, {99, 1}, {1, 2}, {299, 2}, {1, 0}, {49, 0}, {1, 1}};
    for (const Step& s : steps) {
        mClock.Advance(s.advance);
        mMap->AnimateTerrain();
        EXPECT_EQ(mMap->BaseBlock(0, 0).frame, s.frame) << "after " << s.advance;
        EXPECT_EQ(mMap->BaseBlock(1, 0).frame, 0) << "only the block that carries quadrant 0 advances";
        Frame();
    }
    // Its whole two-block footprint is redrawn, each block reading its own frame.
    EXPECT_EQ(BackPixel(0, 0), Colour565(PatternIndex(0, 240)));
    // The second block still reads frame 0, index 320 / 3 = 106. Had it followed the first block
    // to frame 1, the index would be (106 + 1680) % 255 = 1.
    EXPECT_EQ(BackPixel(320, 0), Colour565(PatternIndex(320, 0)));
}

TEST_F(MapDrawTest, TheEditorsGridMarksTheTopAndLeftEdgesOfPieces) {
    mTerrain.Piece(8).layout = 1;
    mTerrain.SetPatternPicture(8);
    mTerrain.SetPatternPicture(7);
    BuildMap();
    mMap->PlacePiece(0, 0, 8);
    mMap->PlacePiece(20, 0, 7);
    mMap->SetTileGridVisible(true);
    mMap->DrawTerrain(nullptr);
    struct Case {
        int32_t x, y;
        // Piece 8 covers 640 x 480 pixels, so x = 320 and y = 240 are seams between its own blocks
        // and get no line, while x = 640 is the left edge of piece 7.
        bool line;
    } cases[] = {{5, 0, true},   {600, 0, true},  {0, 100, true},  {0, 449, true},  {640, 100, true},
                 {320, 100, false}, {5, 240, false}, {330, 250, false}, {650, 30, false}};
    for (const Case& c : cases) {
        // Both pieces use the same pattern, and the remainder turns a screen column over piece 7
        // into its picture column, such as 650 into 10.
        const uint16_t colour = Colour565(PatternIndex(c.x % 640, c.y));
        if (!c.line) {
            // On a black pixel a wrongly drawn line would go unnoticed.
            ASSERT_NE(colour, 0) << "the test needs a pixel that is not black";
        }
        EXPECT_EQ(BackPixel(c.x, c.y), c.line ? 0 : colour) << c.x << "," << c.y;
    }
}

TEST_F(MapDrawTest, ScrollingByUpToFiveTilesGivesTheSamePixelsAsAFreshDraw) {
    // Each piece gets its own seed, and the placing below never puts the same piece in blocks next
    // to each other, so a strip taken from the wrong block shows up as wrong pixels.
    for (int i = 1; i <= 6; ++i) mTerrain.SetPatternPicture(i, i);
    CheckerOverlay(20);
    AddSprite("FTRA", 1, 20, 30, 60);
    BuildMap(64, 64);
    BuildSpriteSet({"FTRA"}, {});
    for (int32_t by = 0; by < 7; ++by) {
        for (int32_t bx = 0; bx < 7; ++bx) mMap->PlacePiece(bx * 10, by * 10, static_cast<int16_t>(1 + (bx * 3 + by * 5) % 6));
    }
    PutOverlay(3, 3, 20);
    for (int i = 0; i < 60; ++i) {
        // Not deleted here: sprites placed in the scene belong to it, and TearDown deletes them
        // through DeleteAllSprites.
        auto* tree = new FeatureSprite(MakeSpriteCode("FTRA"), 0, 0, 0, -1);
        tree->PlaceAtTile((i * 17) % 60 + 2, (i * 23) % 55 + 4, nullptr);
    }
    auto* probe = new TestSprite(0, kSpriteKindMarker);
    // The view is 25 tiles wide and over 18 high, so tile (30, 30) stays inside it for each origin
    // used below, from (15, 15) to (25, 25).
    probe->PlaceAtTile(30, 30, nullptr);
    EndOfChunks();
    struct Case {
        int32_t dx, dy;
    } cases[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {5, 5}, {-5, -5}, {4, -3}, {-2, 4}, {1, 1}, {5, -5}};
    for (const Case& c : cases) {
        // Each case starts from a complete draw at the same origin, so an error left by one scroll
        // cannot pass into the next.
        mMap->PlaceView(20, 20);
        mMap->RequestFullRedraw();
        Frame();
        mMap->SetViewOrigin(20 + c.dx, 20 + c.dy);
        mMap->CommitViewOrigin();
        const int wholeBefore = probe->wholeViewDraws;
        const int drawsBefore = probe->draws;
        Frame();
        EXPECT_EQ(probe->wholeViewDraws, wholeBefore) << "the scroll redraws strips, not the view";
        EXPECT_GT(probe->draws, drawsBefore);
        // Both surfaces are copied out now, because the full redraw below overwrites them.
        const std::vector<uint16_t> scrolled = ViewPixels();
        const std::vector<uint16_t> shown = ViewPixels(true);
        mMap->RequestFullRedraw();
        Frame();
        const std::vector<uint16_t> fresh = ViewPixels();
        EXPECT_TRUE(scrolled == fresh) << "scroll by " << c.dx << "," << c.dy;
        EXPECT_TRUE(shown == fresh) << "the screen after a scroll by " << c.dx << "," << c.dy;
    }
}

TEST_F(MapDrawTest, TheScrollStepCopiesOnlyShortMovesWithoutADragBox) {
    BuildMap(64, 64);
    EndOfChunks();
    DragHooks hooks;
    SetInterfaceHooks(&hooks);
    // Hidden counters keep their places out of the list, which then holds the strip alone.
    mMap->SetResourceCounterLayout(0);
    mMap->PlaceView(10, 10);
    Frame();
    mMap->SetViewOrigin(15, 10);
    mMap->CommitViewOrigin();
    // ScrollView is called directly, ahead of the frame, so that its result and the strip it adds
    // can be looked at before Frame uses them up.
    EXPECT_TRUE(mMap->ScrollView());
    ASSERT_EQ(mMap->DirtyCount(), 1);
    const DirtyRect strip = mMap->DirtyEntry(0);
    // Five tiles to the right expose 5 * 32 = 160 columns, so the strip starts at 800 - 160 = 640
    // and takes the full view height.
    EXPECT_EQ(strip.left, 640);
    EXPECT_EQ(strip.right, 800);
    EXPECT_EQ(strip.top, 0);
    EXPECT_EQ(strip.bottom, 450);
    Frame();

    mMap->SetViewOrigin(21, 10);
    mMap->CommitViewOrigin();
    EXPECT_FALSE(mMap->ScrollView());
    EXPECT_TRUE(mMap->IsFullRedrawRequested()) << "six tiles";
    Frame();

    hooks.shown = true;
    hooks.box[0] = 10, hooks.box[1] = 10, hooks.box[2] = 40, hooks.box[3] = 40;
    // The box has to be drawn by a frame first. After that even a move of one tile is refused,
    // since a copy would carry the box's pixels along.
    Frame();
    mMap->SetViewOrigin(22, 10);
    mMap->CommitViewOrigin();
    EXPECT_FALSE(mMap->ScrollView());
    EXPECT_TRUE(mMap->IsFullRedrawRequested()) << "a drag box was drawn";
    hooks.shown = false;
    Frame();
    Frame();

    // A copy that finds the back buffer lost redraws the whole view instead.
    mMap->SetViewOrigin(24, 10);
    mMap->CommitViewOrigin();
    // The move is only two tiles and no box is shown any more, so the lost surface is what makes
    // the copy fail.
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1);
    EXPECT_FALSE(mMap->ScrollView());
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
}

TEST_F(MapDrawTest, AHeldDisplayOnlyBlanksTheViewAndKeepsWhatIsPending) {
    BuildMap();
    EndOfChunks();
    Frame();
    mMap->InvalidateRect(0, 0, 8, 8, false);
    // Without the fill, a view that was black already could pass for one that the held frame
    // blanked.
    FillBack(kSentinel);
    mDevice->SetScreenHold(true);
    Frame();
    EXPECT_EQ(BackPixel(400, 200), 0);
    // The rectangle from before the hold must survive the frame, so that it can still be drawn
    // after the release.
    EXPECT_EQ(mMap->DirtyCount(), 1);
    EXPECT_TRUE(mMap->IsDirtyPending());
    mDevice->SetScreenHold(false);
}

TEST_F(MapDrawTest, BeforeTheEndMarkAFrameShowsBlackAndTicksNothing) {
    mTerrain.SetPatternPicture(0);
    BuildMap();
    FillBack(kSentinel);
    Frame();
    EXPECT_EQ(BackPixel(100, 100), 0);
    // The scene's count starts at 1000, so this shows that the frame before the end mark did not
    // tick it.
    EXPECT_EQ(mScene->tickCount, 1000);
    EndOfChunks();
    Frame();
    EXPECT_EQ(BackPixel(100, 100), Colour565(PatternIndex(100, 100)));
    EXPECT_EQ(mScene->tickCount, 1001);
}

TEST_F(MapDrawTest, TheDragBoxIsDrawnGreenAndItsOldEdgesAreRedrawn) {
    mTerrain.SetPatternPicture(0);
    BuildMap();
    EndOfChunks();
    DragHooks hooks;
    SetInterfaceHooks(&hooks);
    Frame();
    auto ground = [](int x, int y) { return Colour565(PatternIndex(x, y)); };
    hooks.shown = true;
    hooks.box[0] = 100, hooks.box[1] = 100, hooks.box[2] = 200, hooks.box[3] = 100;
    Frame();
    EXPECT_EQ(BackPixel(100, 100), kGreen565);
    EXPECT_EQ(BackPixel(299, 150), kGreen565);
    EXPECT_EQ(BackPixel(150, 199), kGreen565);
    // Only the edges are drawn; the inside keeps the ground.
    EXPECT_EQ(BackPixel(150, 150), ground(150, 150));
    EXPECT_EQ(Primary()->PixelAt(100, 100), kGreen565) << "the edges reach the screen";

    hooks.box[0] = 120, hooks.box[1] = 120, hooks.box[2] = 50, hooks.box[3] = 50;
    Frame();
    // The new box lies inside the old one and shares no edge with it, so these old edge pixels
    // show ground only if the frame restored them.
    EXPECT_EQ(BackPixel(100, 100), ground(100, 100));
    EXPECT_EQ(BackPixel(299, 150), ground(299, 150));
    EXPECT_EQ(BackPixel(120, 120), kGreen565);

    hooks.shown = false;
    Frame();
    EXPECT_EQ(BackPixel(120, 120), ground(120, 120));
    EXPECT_EQ(Primary()->PixelAt(120, 120), ground(120, 120));
}

TEST_F(MapDrawTest, ACopyThatKeepsFailingIsGivenUpAndTheNextFrameCopiesAll) {
    mTerrain.SetPatternPicture(0);
    BuildMap();
    EndOfChunks();
    FailingAfterShroud shroud;
    gFogOfWar = &shroud;
    Frame();
    // Frame has already asserted that RenderFrame returned true, so a failed copy is reported here
    // and not by the frame's result.
    EXPECT_FALSE(mMap->LastCopySucceeded());
    EXPECT_TRUE(mMap->IsFullRedrawRequested());
    // The remaining faults must go before the next frame, or its copy would fail as well.
    gDisplayFaults.Clear();
    gFogOfWar = nullptr;
    Frame();
    EXPECT_TRUE(mMap->LastCopySucceeded());
    EXPECT_TRUE(ViewPixels(true) == ViewPixels());
}

TEST_F(MapDrawTest, TheFrameHoldsTheScreenMutexWhileItDraws) {
    BuildMap();
    EndOfChunks();
    LockProbeFog fog;
    gFogOfWar = &fog;
    ASSERT_NE(gScreenMutex, nullptr);
    // The mutex is free beforehand, so the values recorded below come from the frame's own lock.
    ASSERT_FALSE(LockProbeFog::Held());
    Frame();
    // One entry from the fog update and one from the fog drawing, in either case with the mutex
    // held.
    EXPECT_EQ(fog.held, (std::vector<bool>{true, true}));
    EXPECT_FALSE(LockProbeFog::Held()) << "released at the end of the frame";
}

// Frames drawn while the refresh thread presents on its own: the frame's mutex keeps the two
// apart, which the thread sanitizer build checks.
using MapRefreshTest = MapFixture;

TEST_F(MapRefreshTest, FramesAndPresentsOfTheRefreshThreadTakeTurns) {
    // Here the last argument keeps the refresh thread running, presenting at an interval of 1 ms.
    StartDevice(1, 565, 1);
    mTerrain.SetPatternPicture(0);
    BuildMap();
    ASSERT_EQ(mMap->ReadScenarioChunk("ENDX", nullptr, 0, false), 0);
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 3 == 0) mMap->RequestFullRedraw();
        mMap->InvalidateRect((frame * 40) % 760, 100, 40, 40, true);
        // Columns run from 0 to 5 and rows from 0 to 3, so no move, wrapping back to 0 included,
        // exceeds the five tiles that can scroll by copying. Full redraws, strips and single
        // rectangles thus all meet the refresh thread.
        mMap->SetViewOrigin(frame % 6, frame % 4);
        mMap->CommitViewOrigin();
        ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1));
    }
    // Stopped before the comparison, so that no present runs while the two surfaces are read.
    mDevice->StopRefreshThread();
    EXPECT_TRUE(ViewPixels(true) == ViewPixels());
}

TEST_F(MapDrawTest, NinetyOneRectanglesInAFrameRedrawTheWholeView) {
    BuildMap();
    EndOfChunks();
    auto* probe = new TestSprite(0, kSpriteKindMarker);
    probe->PlaceAtTile(10, 10, nullptr);
    Frame();
    const int whole = probe->wholeViewDraws;
    // Squares of 8 pixels at a spacing of 16, 45 to a row, so none touch or overlap. The last, i =
    // 90, starts a third row at (0, 32).
    for (int i = 0; i < 91; ++i) mMap->InvalidateRect((i % 45) * 16, (i / 45) * 16, 8, 8, false);
    Frame();
    EXPECT_EQ(probe->wholeViewDraws, whole + 1);
    mMap->InvalidateRect(0, 0, 8, 8, false);
    mMap->InvalidateRect(400, 300, 8, 8, false);
    const int draws = probe->draws;
    Frame();
    // The overflow must not linger: the next frame is back to drawing by rectangle.
    EXPECT_EQ(probe->draws, draws + 2) << "one draw per rectangle";
    EXPECT_EQ(probe->wholeViewDraws, whole + 1);
}

}  // namespace
}  // namespace maptest
