// The piece table, the tile queries through both block layers, placing pieces, and the team
// colour ramps the map builds for the sprite drawer.

#include "tests/map/MapFixture.h"

#include <algorithm>

namespace maptest {
namespace {

// Loads the piece table from a terrain archive the test can alter, then checks what the map
// answers about tiles and blocks. Changes to mTerrain have to come before BuildMap, while the
// tests for damaged files write and open Terrain.xcr themselves and construct a Map directly.
// PlacePiece fills only the base layer, so the tests bring in overlay blocks by reading a MAPH
// body made from both layers. The hooks class collects the progress values reported while a map
// loads.
class RecordingHooks : public InterfaceHooks {
public:
    void SetLoadingProgress(int16_t percent) override { progress.push_back(percent); }
    std::vector<int16_t> progress;
};

class MapPiecesTest : public MapFixture {
protected:
    // Clears the redraw request the way a frame does.
    void DrawAFrame() { (void)mMap->RenderFrame(0, -1, -1, -1, -1); }
};

TEST_F(MapPiecesTest, ThePieceTableLoadsEveryPieceInItsFixedOrder) {
    RecordingHooks hooks;
    // Set before BuildMap because progress is reported during the load; exactly one report, of 10,
    // is expected.
    SetInterfaceHooks(&hooks);
    BuildMap();
    EXPECT_EQ(mMap->PieceCount(), kMapPieceCount);
    EXPECT_EQ(hooks.progress, std::vector<int16_t>{10});
    EXPECT_EQ(mMap->FindPieceByCode(TerrainArchive::MakeCode("TGX0")), 0);
    EXPECT_EQ(mMap->FindPieceByCode(TerrainArchive::MakeCode("TWX0")), 46);
    EXPECT_EQ(mMap->FindPieceByCode(TerrainArchive::MakeCode("TF91")), 570);
    EXPECT_EQ(mMap->FindPieceByCode(TerrainArchive::MakeCode("TQQQ")), -1);
    // The first empty slot after the table.
    EXPECT_EQ(mMap->FindPieceByCode(0), kMapPieceCount);
    // The base layer starts as piece 0 everywhere, the overlay empty.
    EXPECT_EQ(mMap->BasePieceAt(200, 100), 0);
    EXPECT_EQ(mMap->OverlayPieceAt(200, 100), -1);
}

TEST_F(MapPiecesTest, ADamagedOrMissingPieceStopsTheLoadCleanly) {
    struct Case {
        const char* what;
        void (*damage)(TerrainArchive&);
    } cases[] = {
        {"missing entry", [](TerrainArchive& t) { t.OmitPiece(300); }},
        {"short entry", [](TerrainArchive& t) { t.SetPieceBytes(10, std::vector<uint8_t>(100, 0)); }},
        {"animated without frames", [](TerrainArchive& t) { t.Piece(46).animated = 1, t.Piece(46).frameCount = 0; }},
        {"ten frames", [](TerrainArchive& t) { t.Piece(46).animated = 1, t.Piece(46).frameCount = 10; }},
        {"layout 4", [](TerrainArchive& t) { t.Piece(12).layout = 4; }},
    };
    for (const Case& c : cases) {
        // A fresh archive for each case, so that one case's damage doesn't carry over into the
        // next.
        TerrainArchive terrain;
        c.damage(terrain);
        (void)mArchives.CloseArchive("Terrain.xcr");
        ASSERT_TRUE(terrain.WriteTo("Terrain.xcr"));
        ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
        Map map(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        EXPECT_FALSE(map.IsTerrainLoaded()) << c.what;
        // A failed load keeps nothing, not even the pieces that come before the damaged one, such
        // as the 300 ahead of the missing entry.
        EXPECT_EQ(map.PieceCount(), 0) << c.what;
    }
    // A static piece may carry no frame count at all.
    TerrainArchive terrain;
    terrain.Piece(12).frameCount = 0;
    (void)mArchives.CloseArchive("Terrain.xcr");
    ASSERT_TRUE(terrain.WriteTo("Terrain.xcr"));
    ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
    Map map(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    EXPECT_TRUE(map.IsTerrainLoaded());
}

TEST_F(MapPiecesTest, APieceWhoseChecksumFailsIsNotLoaded) {
    // A marker no other piece carries locates the record in the archive file.
    TerrainPiece& piece = mTerrain.Piece(200);
    // The search below looks for two such cells in a row, eight bytes, to find the record within
    // the file.
    for (PieceCell& cell : piece.cells) cell = PieceCell{0xAB, 0xCD, 0xEF, 0};
    ASSERT_TRUE(mTerrain.WriteTo("Terrain.xcr"));
    std::vector<uint8_t> bytes = ReadNativeFile(mFolder.Native("Terrain.xcr"));
    const uint8_t marker[] = {0xAB, 0xCD, 0xEF, 0, 0xAB, 0xCD, 0xEF, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(at, bytes.end());
    // Flips a single bit, turning 0xCD into 0xCC. The entry keeps its length and its header
    // fields, so only the checksum can give it away.
    at[1] ^= 0x01;
    // Building the string from two iterators keeps the zero bytes, at which a C string would end.
    mFolder.Write("Terrain.xcr", std::string(bytes.begin(), bytes.end()));
    // Opening still succeeds; the damage is found only when the map reads the piece.
    ASSERT_GE(mArchives.OpenArchive("Terrain.xcr", false, false), 0);
    Map map(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    EXPECT_FALSE(map.IsTerrainLoaded());
}

TEST_F(MapPiecesTest, WithoutTheTerrainArchiveTheMapStillKnowsItsView) {
    Map map(0, 0, 1024, 768, 0, 0, 1024, 618, 128, 64);
    EXPECT_FALSE(map.IsTerrainLoaded());
    // The view counts, not the window, and only whole tiles do: 1024 / 32 = 32, and 618 / 24 =
    // 25.75 gives 25.
    EXPECT_EQ(map.ViewWidthInTiles(), 32);
    EXPECT_EQ(map.ViewHeightInTiles(), 25);
    EXPECT_EQ(map.TerrainTypeAt(10, 10), 0);
    // Without terrain the origin does not move.
    map.SetViewOrigin(20, 20);
    map.CommitViewOrigin();
    EXPECT_EQ(map.ViewOriginX(0), 0);
}

TEST_F(MapPiecesTest, TileQueriesReadTheOverlayUnlessItsCellIsTransparent) {
    // A 2 x 2-block base piece whose cells tell their place: height = column, ground = row mod 8,
    // class = the quadrant; an overlay whose left half (columns 0-4) is transparent.
    TerrainPiece& base = mTerrain.Piece(5);
    base.layout = 1;
    for (int cx = 0; cx < 20; ++cx) {
        for (int cy = 0; cy < 20; ++cy) {
            // Cells are stored column by column, so (cx, cy) is at cx * 20 + cy. Cell (13, 5) gets
            // height 13, ground 5 and class 0 * 2 + 1 = 1.
            base.cells[cx * 20 + cy] = PieceCell{static_cast<uint8_t>(cx), static_cast<uint8_t>(cy % 8),
                                                 static_cast<uint8_t>((cy / 10) * 2 + cx / 10), 0};
        }
    }
    TerrainPiece& over = mTerrain.Piece(6);
    for (int cx = 0; cx < 20; ++cx) {
        for (int cy = 0; cy < 20; ++cy) {
            // The transparent cells carry 99 as height and class, so a query that read them
            // instead of falling through would stand out.
            over.cells[cx * 20 + cy] = cx < 5 ? PieceCell{99, kTransparentGroundType, 99, 0} : PieceCell{7, 4, 3, 0};
        }
    }
    BuildMap();
    ASSERT_TRUE(mMap->PlacePiece(20, 30, 5));
    // Both layers are copied after PlacePiece, so reading the body back keeps piece 5 in the base.
    // Row 3, column 2 is the block of tile (20, 30), which puts the overlay over quadrant 0.
    std::vector<MapBlock> overlay = LayerOf(true);
    overlay[3 * mMap->BlockColumns() + 2] = BlockOf(6);
    FILE* body = BlockBody(LayerOf(false), overlay);
    ASSERT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), 0);
    std::fclose(body);

    // Expected values follow from the distance to tile (20, 30). For (24, 47) that is column 4,
    // row 17: height 4, ground 17 mod 8 = 1, class 2. Tile (25, 35) is in overlay column 5, the
    // first opaque one.
    struct Case {
        int32_t x, y, type, terrainClass, height;
        const char* what;
    } cases[] = {
        {25, 35, 4, 3, 7, "opaque overlay cell"},
        {23, 35, 5, 0, 3, "transparent overlay cell falls through to quadrant 0"},
        {33, 35, 5, 1, 13, "quadrant 1: ten columns on"},
        {24, 47, 1, 2, 4, "quadrant 2: ten rows on"},
        {39, 49, 3, 3, 19, "quadrant 3"},
        {319, 319, 2, 1, 0, "last tile of the layer: the default base piece"},
        {-1, 5, 0, 0, 0, "left of the map"},
        {5, -1, 0, 0, 0, "above the map"},
        {320, 5, 0, 0, 0, "past the layer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mMap->TerrainTypeAt(c.x, c.y), c.type) << c.what;
        EXPECT_EQ(mMap->TerrainClassAt(c.x, c.y), c.terrainClass) << c.what;
        EXPECT_EQ(mMap->TerrainHeightAt(c.x, c.y), c.height) << c.what;
    }
    EXPECT_EQ(mMap->OverlayPieceAt(25, 35), 6);
    EXPECT_EQ(mMap->BaseQuadrantAt(33, 35), 1);
    EXPECT_EQ(mMap->BasePieceCodeAt(33, 35), TerrainArchive::MakeCode("TGKE"));
}

TEST_F(MapPiecesTest, PlacingFillsTheBlocksOfThePiecesLayoutInsideTheLayer) {
    mTerrain.Piece(8).layout = 1;
    mTerrain.Piece(9).layout = 2;
    mTerrain.Piece(10).layout = 3;
    mTerrain.Piece(11).animated = 1;
    mTerrain.Piece(11).frameCount = 4;
    BuildMap();
    struct Block {
        int32_t bx, by;
        uint8_t quadrant;
    };
    // Layout 1 fills 2 x 2 blocks, layout 2 two side by side and layout 3 two on top of each
    // other. Quadrant 1 is to the right of quadrant 0, 2 is below it and 3 is diagonal to it. Tile
    // (25, 35) gives block (2, 3).
    struct Case {
        int16_t piece;
        int32_t x, y;
        std::vector<Block> filled;
    } cases[] = {
        {7, 25, 35, {{2, 3, 0}}},
        {8, 25, 35, {{2, 3, 0}, {3, 3, 1}, {2, 4, 2}, {3, 4, 3}}},
        {9, 25, 35, {{2, 3, 0}, {3, 3, 1}}},
        {10, 25, 35, {{2, 3, 0}, {2, 4, 2}}},
        // The blocks right of and below the last block lie outside the 32 x 32 layer.
        {8, 315, 315, {{31, 31, 0}}},
        {9, 310, 5, {{31, 0, 0}}},
        {7, -1, 5, {}},
        {7, 5, 320, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mMap->ResetBlocks(), 0);
        // The frame clears any redraw request still standing, so the one seen after PlacePiece
        // must come from the placing.
        DrawAFrame();
        ASSERT_FALSE(mMap->IsFullRedrawRequested());
        // The answer is true even for a tile outside the layer, where no block is filled.
        EXPECT_TRUE(mMap->PlacePiece(c.x, c.y, c.piece));
        EXPECT_TRUE(mMap->IsFullRedrawRequested()) << "every placing asks for a full redraw";
        int placed = 0;
        // Walks the whole layer rather than the expected blocks, so a block written in the wrong
        // place is found too. Piece 0 marks a block the reset left alone.
        for (int32_t bx = 0; bx < kMapLayerBlocks; ++bx) {
            for (int32_t by = 0; by < kMapLayerBlocks; ++by) {
                const MapBlock& block = mMap->BaseBlock(bx, by);
                if (block.piece == 0) continue;
                ++placed;
                auto match = std::find_if(c.filled.begin(), c.filled.end(),
                                          [&](const Block& b) { return b.bx == bx && b.by == by; });
                ASSERT_NE(match, c.filled.end()) << "piece " << c.piece << " at block " << bx << "," << by;
                EXPECT_EQ(block.piece, c.piece);
                EXPECT_EQ(block.quadrant, match->quadrant);
                EXPECT_EQ(block.layout, mMap->PieceLayout(c.piece));
            }
        }
        // The search above catches only extra or wrong blocks; a block that was never filled shows
        // up here.
        EXPECT_EQ(placed, static_cast<int>(c.filled.size())) << "piece " << c.piece << " at " << c.x << "," << c.y;
    }

    // Animation fields come from the piece, with the block's own frame and clock reset.
    ASSERT_TRUE(mMap->PlacePiece(40, 40, 11));
    const MapBlock& animated = mMap->BaseBlock(4, 4);
    EXPECT_EQ(animated.animated, 1);
    EXPECT_EQ(animated.frameCount, 4);
    EXPECT_EQ(animated.frame, 0);
    EXPECT_EQ(animated.nextFrameTime, 0u);
    // An index outside the table changes nothing.
    ASSERT_TRUE(mMap->PlacePiece(40, 40, 640));
    ASSERT_TRUE(mMap->PlacePiece(40, 40, -1));
    EXPECT_EQ(mMap->BasePieceAt(40, 40), 11);
}

TEST_F(MapPiecesTest, TheClearingPieceEmptiesTheOverlayAndNeverTheBase) {
    BuildMap();
    const int16_t clear = mMap->FindPieceByCode(TerrainArchive::MakeCode("TOXX"));
    ASSERT_EQ(clear, 176);
    ASSERT_TRUE(mMap->PlacePiece(25, 35, 7));
    std::vector<MapBlock> overlay = LayerOf(true);
    overlay[3 * mMap->BlockColumns() + 2] = BlockOf(6);
    FILE* body = BlockBody(LayerOf(false), overlay);
    ASSERT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), 0);
    std::fclose(body);
    ASSERT_EQ(mMap->OverlayPieceAt(25, 35), 6);

    // With an overlay present, only the overlay is emptied and piece 7 below stays.
    ASSERT_TRUE(mMap->PlacePiece(25, 35, clear));
    EXPECT_EQ(mMap->OverlayPieceAt(25, 35), -1);
    EXPECT_EQ(mMap->BasePieceAt(25, 35), 7);
    // No overlay was laid on this tile, and the base still keeps piece 0 instead of taking piece
    // 176.
    ASSERT_TRUE(mMap->PlacePiece(45, 45, clear));
    EXPECT_EQ(mMap->BasePieceAt(45, 45), 0);
}

TEST_F(MapPiecesTest, TeamColourRampsAreBuiltOnceForTheSpriteDrawer) {
    // Ramp 7, shade 14 shows the two formats: 0xD6A0 holds red 26, green 53, blue 0 in 5-6-5 bits.
    // In 5-5-5 green drops to 26 and the top bit is set, giving 0xEB40; black in that format is
    // therefore 0x8000.
    struct Case {
        int ramp, shade;
        bool is555;
        uint16_t colour;
    } cases[] = {
        {0, 0, false, 0x2800}, {7, 14, false, 0xD6A0}, {7, 14, true, 0xEB40}, {1, 2, false, 0x00E8}, {4, 0, true, 0x8000},
    };
    for (const Case& c : cases) EXPECT_EQ(Map::TeamColour(c.ramp, c.shade, c.is555), c.colour) << c.ramp << "/" << c.shade;

    BuildMap();
    for (int r = 0; r < kTeamColourRampCount; ++r) {
        for (int k = 0; k < kTeamColourRampShades; ++k) ASSERT_EQ(gTeamColours[r][k], gTeamColourRamps[r][k]);
    }
    // A second map leaves the ramps as they are.
    gTeamColourRamps[3][3] = 0x1234;
    Map second(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    EXPECT_EQ(gTeamColourRamps[3][3], 0x1234);

    // The sprites' default clip is the view of the map in use.
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_NE(gSpriteMapViewSize, nullptr);
    ASSERT_TRUE(gSpriteMapViewSize(&width, &height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 450);
    // The size is asked of gMap at each call, so with no map in use the function must answer
    // false.
    gMap = nullptr;
    EXPECT_FALSE(gSpriteMapViewSize(&width, &height));
}

}  // namespace
}  // namespace maptest
