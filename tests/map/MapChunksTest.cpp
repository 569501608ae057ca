// The map's scenario chunks: the size in the header, the "MAPH" block layers written and read
// back (turned for templates), damaged chunks refused whole, the end mark, the editor's empty
// map, and the features of "FTRH".

#include "tests/map/MapFixture.h"

#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"

#include <cstring>

namespace maptest {
namespace {

// The helpers here deal with two forms of a chunk. The writer puts out a tag and a length, eight
// bytes, before the body, while ReadScenarioChunk gets the tag as an argument and expects the file
// to stand at the body. Anything fed from one to the other must drop those eight bytes. The
// helpers work on mMap, so a map has to be in place before they are called.
class MapChunksTest : public MapFixture {
protected:
    std::vector<uint8_t> WrittenChunk() {
        FILE* file = std::tmpfile();
        EXPECT_EQ(mMap->WriteBlockChunk(file), 0);
        // The size is taken from the file position, so it must be read before the rewind and
        // relies on the writer stopping at the end of what it wrote.
        std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }
    // Reads a body of the given layers; the answer of the reader.
    int32_t ReadBody(const std::vector<MapBlock>& base, const std::vector<MapBlock>& overlay, int16_t turns = 0) {
        FILE* body = BlockBody(base, overlay);
        const int32_t result = mMap->ReadScenarioChunk("MAPH", body, turns, false);
        std::fclose(body);
        return result;
    }
    // Both layers come back by value. A test can therefore edit one as the input of the next read,
    // or keep one as a snapshot that a later read does not change.
    std::vector<MapBlock> Base() const { return LayerOf(false); }
    std::vector<MapBlock> Overlay() const { return LayerOf(true); }
    // Indexes a layer row by row in block coordinates, not tiles. A map 128 tiles wide has 13
    // columns, so block (5, 2) is entry 2 * 13 + 5 = 31. The answer changes with the width of the
    // current map.
    int32_t At(int32_t bx, int32_t by) const { return by * mMap->BlockColumns() + bx; }
};

// Compares the encoded records instead of the structs, so padding in memory cannot make equal
// blocks differ. The stored clock is part of the record and counts as well. Two empty layers are
// equal.
bool SameBlocks(const std::vector<MapBlock>& a, const std::vector<MapBlock>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        uint8_t x[kMapBlockSize];
        uint8_t y[kMapBlockSize];
        EncodeMapBlock(a[i], x);
        EncodeMapBlock(b[i], y);
        if (std::memcmp(x, y, sizeof x) != 0) return false;
    }
    return true;
}

// A block covers 10 x 10 tiles and the block count is rounded up, so 64 x 64 tiles need 7 x 7 = 49
// blocks of 12 bytes, 588 a layer. The file holds 8 + 2 * 588 = 1184 bytes, yet the length field
// says 8 + 588 = 596. The field therefore cannot be used to step over the whole chunk.
TEST_F(MapChunksTest, TheLengthFieldCountsTheHeadAndOneLayer) {
    struct Case {
        int32_t width, height;
        size_t bytes;
        uint32_t length;
    } cases[] = {
        {64, 64, 1184, 596},
        {128, 64, 8 + 2 * 91 * 12, 8 + 91 * 12},
        {256, 256, 8 + 2 * 676 * 12, 8 + 676 * 12},
    };
    OpenTerrain();
    for (const Case& c : cases) {
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, c.width, c.height);
        const std::vector<uint8_t> chunk = WrittenChunk();
        // Stops the test on a wrong size, so the two checks below do not read beyond a chunk
        // shorter than its head.
        ASSERT_EQ(chunk.size(), c.bytes) << c.width << "x" << c.height;
        EXPECT_EQ(std::memcmp(chunk.data(), "MAPH", 4), 0);
        EXPECT_EQ(LoadU32(chunk.data() + 4), c.length);
    }
}

TEST_F(MapChunksTest, ReadingBackGivesTheSameLayersWithTheirClocksDue) {
    mTerrain.Piece(8).layout = 1;
    mTerrain.Piece(46).animated = 1;
    mTerrain.Piece(46).frameCount = kWaterCycleFrameCount;
    mTerrain.Piece(11).animated = 1;
    mTerrain.Piece(11).frameCount = 3;
    BuildMap(128, 64);
    // PlacePiece takes tiles while At and BaseBlock take blocks: tile (50, 30) lies in block (5,
    // 3), and tile (120, 60) in block (12, 6), the last one of this map.
    mMap->PlacePiece(0, 0, 8);
    mMap->PlacePiece(50, 30, 46);
    mMap->PlacePiece(120, 60, 11);
    std::vector<MapBlock> overlay = Overlay();
    overlay[At(5, 2)] = BlockOf(6);
    overlay[At(12, 6)] = BlockOf(7);
    std::vector<MapBlock> base = Base();
    // Piece 11 has three frames, so 2 is the highest frame the reader accepts. Being other than 0,
    // it also shows that the stored frame is kept while the clock is not.
    base[At(12, 6)].frame = 2;
    base[At(12, 6)].nextFrameTime = 123456;
    ASSERT_EQ(ReadBody(base, overlay), 0);
    EXPECT_EQ(mMap->BaseBlock(12, 6).nextFrameTime, 0u) << "a stored clock value is not this machine's";
    // The reader sets the clock to 0, so the expected layer has to follow before the whole records
    // are compared.
    base[At(12, 6)].nextFrameTime = 0;
    EXPECT_TRUE(SameBlocks(Base(), base));
    EXPECT_TRUE(SameBlocks(Overlay(), overlay));
}

TEST_F(MapChunksTest, AWrittenChunkReadsBackByteForByte) {
    mTerrain.Piece(9).layout = 2;
    BuildMap(64, 64);
    mMap->PlacePiece(10, 20, 9);
    const std::vector<uint8_t> first = WrittenChunk();
    auto copy = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    FILE* file = std::tmpfile();
    // Leaves out the tag and the length, because the reader takes the file from the first block
    // record on.
    std::fwrite(first.data() + 8, 1, first.size() - 8, file);
    std::rewind(file);
    ASSERT_EQ(copy->ReadScenarioChunk("MAPH", file, 0, false), 0);
    std::fclose(file);
    // The assignment destroys the map held until now, so gMap has to be pointed at the new one
    // next. WrittenChunk then writes from the copy, which makes the comparison one between two
    // different maps.
    mMap = std::move(copy);
    gMap = mMap.get();
    EXPECT_EQ(WrittenChunk(), first);
}

// Each case puts one bad record into an otherwise good body and expects -1 with both layers as
// they were. A reader that stored records while still checking them would fail on block (0, 0),
// which already carries a changed piece.
TEST_F(MapChunksTest, ADamagedChunkIsRefusedWholeAndTheLayersStay) {
    BuildMap(64, 64);
    mMap->PlacePiece(30, 30, 7);
    const std::vector<MapBlock> before = Base();
    const std::vector<MapBlock> overlayBefore = Overlay();
    struct Case {
        const char* what;
        bool overlay;
        MapBlock block;
    };
    MapBlock animated = BlockOf(11);
    animated.animated = 1;
    // Copies the animated block on each call, so the cases do not affect one another. Frames count
    // from 0: with a count of 3 the last good frame is 2, and 3 is refused.
    auto withFrames = [&](uint8_t count, uint8_t frame) {
        MapBlock b = animated;
        b.frameCount = count;
        b.frame = frame;
        return b;
    };
    // BlockOf takes the piece, the quadrant and the layout. A single block has quadrant 0 alone, a
    // two-wide piece 0 and 1, a two-tall piece 0 and 2, which is why quadrant 2 under layout 2 is
    // refused. Piece -1 means no piece and is good in the overlay, but not in the base layer.
    const Case cases[] = {
        {"piece past the table", false, BlockOf(640)},
        {"negative piece", false, BlockOf(-2)},
        {"no piece in the base layer", false, BlockOf(-1)},
        {"overlay piece past the table", true, BlockOf(700)},
        {"quadrant 4", false, BlockOf(7, 4, 1)},
        {"quadrant the layout has not", false, BlockOf(7, 1, 0)},
        {"lower half of a two-wide piece", false, BlockOf(7, 2, 2)},
        {"layout 5", false, BlockOf(7, 0, 5)},
        {"animated without frames", false, withFrames(0, 0)},
        {"ten frames", false, withFrames(10, 0)},
        {"frame past the count", false, withFrames(3, 3)},
    };
    for (const Case& c : cases) {
        std::vector<MapBlock> base = Base();
        std::vector<MapBlock> overlay = Overlay();
        // The bad record comes last, after good ones that must not be applied either.
        base[At(0, 0)] = BlockOf(9);
        (c.overlay ? overlay : base)[At(6, 6)] = c.block;
        EXPECT_EQ(ReadBody(base, overlay), -1) << c.what;
        EXPECT_TRUE(SameBlocks(Base(), before)) << c.what;
        EXPECT_TRUE(SameBlocks(Overlay(), overlayBefore)) << c.what;
    }
    // A short body is refused the same way.
    FILE* body = BlockBody(Base(), {});
    // The base layer is complete here and the overlay has no records, so the body ends halfway.
    // Good base records alone are not enough for the read to succeed.
    EXPECT_EQ(mMap->ReadScenarioChunk("MAPH", body, 0, false), -1);
    std::fclose(body);
    // Static pieces may carry any frame count, water any frame.
    std::vector<MapBlock> base = Base();
    MapBlock still = BlockOf(7);
    still.frameCount = 0;
    base[At(1, 1)] = still;
    base[At(2, 2)] = withFrames(kWaterCycleFrameCount, 12);
    EXPECT_EQ(ReadBody(base, Overlay()), 0);
}

// On this grid of 13 x 13 blocks one turn takes (x, y) to (12 - y, x), so (3, 5) goes to (7, 3)
// and (4, 5) to (7, 4). Layouts 2 and 3 change places, and the quadrants are given anew so that 0
// is again the left or upper half: block (3, 9), once the lower half, lands on (3, 3) as quadrant
// 0.
TEST_F(MapChunksTest, OneQuarterTurnMovesBlocksPiecesAndHalves) {
    mTerrain.Piece(9).layout = 2;
    mTerrain.Piece(10).layout = 3;
    BuildMap(128, 128);
    // The expected places below are worked out from 13 columns, so they mean nothing if the grid
    // has another size.
    ASSERT_EQ(mMap->BlockColumns(), 13);
    std::vector<MapBlock> base = Base();
    base[At(0, 0)] = BlockOf(25);
    base[At(3, 5)] = BlockOf(9, 0, 2);
    base[At(4, 5)] = BlockOf(9, 1, 2);
    base[At(3, 8)] = BlockOf(10, 0, 3);
    base[At(3, 9)] = BlockOf(10, 2, 3);
    std::vector<MapBlock> overlay = Overlay();
    MapBlock over = BlockOf(6);
    over.nextFrameTime = 99;
    overlay[At(1, 2)] = over;
    ASSERT_EQ(ReadBody(base, overlay, 1), 0);

    EXPECT_EQ(mMap->BaseBlock(12, 0).piece, 26) << "block (0, 0) turns to (12, 0) and its shore piece with it";
    // The two-wide piece at (3, 5)-(4, 5) becomes two-tall at (7, 3)-(7, 4).
    EXPECT_EQ(mMap->BaseBlock(7, 3).piece, 9);
    EXPECT_EQ(mMap->BaseBlock(7, 3).quadrant, 0);
    EXPECT_EQ(mMap->BaseBlock(7, 3).layout, 3);
    EXPECT_EQ(mMap->BaseBlock(7, 4).quadrant, 2);
    // The two-tall piece at (3, 8)-(3, 9) becomes two-wide with its lower block on the left.
    EXPECT_EQ(mMap->BaseBlock(3, 3).piece, 10);
    EXPECT_EQ(mMap->BaseBlock(3, 3).quadrant, 0);
    EXPECT_EQ(mMap->BaseBlock(3, 3).layout, 2);
    EXPECT_EQ(mMap->BaseBlock(4, 3).quadrant, 1);
    // What the turn moved nothing onto starts as the default block; the overlay is not turned.
    EXPECT_EQ(mMap->BaseBlock(0, 0).piece, 0);
    // Had the overlay been turned too, this block would be at (10, 1).
    EXPECT_EQ(mMap->OverlayBlock(1, 2).piece, 6);
    EXPECT_EQ(mMap->OverlayBlock(1, 2).nextFrameTime, 0u);

    // Three turns take block (0, 0) to (0, 12) and its shore piece three steps on; a count
    // above three turns three times.
    std::vector<MapBlock> fresh(static_cast<size_t>(13 * 13), BlockOf(0));
    // Starts from a fresh layer, since the map now holds blocks that are already turned.
    fresh[At(0, 0)] = BlockOf(25);
    ASSERT_EQ(ReadBody(fresh, Overlay(), 3), 0);
    EXPECT_EQ(mMap->BaseBlock(0, 12).piece, 28);
    const std::vector<MapBlock> threeTurns = Base();
    // Nine tells a limit of three from a remainder: 9 modulo 4 would be a single turn and would
    // leave the shore piece at (12, 0).
    ASSERT_EQ(ReadBody(fresh, Overlay(), 9), 0);
    EXPECT_TRUE(SameBlocks(Base(), threeTurns));
}

// Width is a 32-bit value at offset 76 and height one at offset 80, so a header needs 84 bytes and
// one of 80 lacks the height. The two are judged apart, which lets 128 x 64 pass. The refused
// sizes must stay after 192 x 192 in the table, because the checks after the loop expect that last
// good size.
TEST_F(MapChunksTest, TheHeaderGivesOnlyTheFourMapSizes) {
    BuildMap(64, 64);
    uint8_t header[84] = {};
    struct Case {
        int32_t width, height, result;
    } cases[] = {{128, 64, 0}, {256, 256, 0}, {192, 192, 0}, {320, 320, -1}, {100, 64, -1}, {64, 0, -1}, {-64, 64, -1}};
    for (const Case& c : cases) {
        StoreI32(header + 76, c.width);
        StoreI32(header + 80, c.height);
        EXPECT_EQ(mMap->SetSizeFromHeader(header, sizeof header), c.result) << c.width << "x" << c.height;
    }
    EXPECT_EQ(mMap->WidthInTiles(), 192) << "a refused size leaves the last good one";
    EXPECT_EQ(mMap->SizeClass(), 2);
    EXPECT_EQ(mMap->SetSizeFromHeader(header, 80), -1) << "too short for the size fields";
    uint8_t out[84] = {};
    EXPECT_EQ(mMap->WriteSizeToHeader(out, sizeof out), 0);
    EXPECT_EQ(LoadI32(out + 76), 192);
    EXPECT_EQ(LoadI32(out + 80), 192);
}

TEST_F(MapChunksTest, TheEndMarkTheEditorsMapAndTheSkippingRestart) {
    BuildMap(64, 64);
    EXPECT_FALSE(mMap->IsWorldLoaded());
    (void)mMap->RenderFrame(0, -1, -1, -1, -1);
    // The end mark is read without a file, so handling it must not touch the pointer. The frame
    // rendered just before clears any earlier redraw request, so the one seen below comes from
    // this call.
    EXPECT_EQ(mMap->ReadScenarioChunk("ENDX", nullptr, 0, false), 0);
    EXPECT_TRUE(mMap->IsWorldLoaded());
    EXPECT_TRUE(mMap->IsFullRedrawRequested());

    // Tags the map does not read consume nothing of the file; a short record of one it reads is
    // refused.
    FILE* file = std::tmpfile();
    std::fputs("0123456789", file);
    std::rewind(file);
    EXPECT_EQ(mMap->ReadScenarioChunk("QQQQ", file, 0, false), 0);
    EXPECT_EQ(std::ftell(file), 0);
    for (const char* tag : {"BLDH", "ARMH", "ITMH", "SIDH", "GBDH", "GAMH"}) {
        // Goes back to the start for each tag, as a refused read may already have used up some of
        // the ten bytes.
        std::rewind(file);
        EXPECT_EQ(mMap->ReadScenarioChunk(tag, file, 0, false), -1) << tag;
    }
    std::rewind(file);
    // The answer is 1 both here, where nothing is skipped, and for "MAPH" below, so it does not
    // tell whether the file moved. The position does.
    EXPECT_EQ(mMap->SkipBlockChunk("BLDH", file), 1);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
    // A restart skips both layers of "MAPH" and keeps the map.
    mMap->PlacePiece(12, 12, 7);
    file = BlockBody(Base(), Overlay());
    std::fputs("next", file);
    std::rewind(file);
    // The body was made while piece 7 stood here. Piece 8 must still be found after the skip; a 7
    // would mean that the layers had been read in.
    mMap->PlacePiece(12, 12, 8);
    EXPECT_EQ(mMap->SkipBlockChunk("MAPH", file), 1);
    EXPECT_EQ(std::ftell(file), 2 * 49 * 12);
    EXPECT_EQ(mMap->BasePieceAt(12, 12), 8);
    std::fclose(file);

    // Tile (12, 12) lies in block (1, 1), which goes back to piece 0 with one frame in the base
    // layer and to no piece, -1, in the overlay. The terrain pieces stay loaded.
    ASSERT_EQ(mMap->ResetBlocks(), 0);
    EXPECT_EQ(mMap->BasePieceAt(12, 12), 0);
    EXPECT_EQ(mMap->BaseBlock(1, 1).frameCount, 1);
    EXPECT_EQ(mMap->OverlayPieceAt(12, 12), -1);
    EXPECT_TRUE(mMap->IsTerrainLoaded());
    EXPECT_EQ(mMap->PieceCount(), kMapPieceCount);
}

TEST_F(MapChunksTest, FeatureRecordsMakeSpritesAndTemplatesKeepThemOnGrass) {
    AddSprite("FTRA", 1, 16, 16, 20);
    // Gives the first tile of piece 3 ground type 5. Once the piece is placed at (0, 0), that tile
    // serves as the ground on which a template feature is dropped.
    mTerrain.Piece(3).cells[0] = PieceCell{0, 5, 1, 0};
    BuildMap(64, 64);
    BuildSpriteSet({"FTRA"}, {});
    FeatureSprite written(MakeSpriteCode("FTRA"), 0, 0, 0, -1);
    // A tile is 32 x 24 pixels, so this is the middle of tile (10, 20): 336, 492.
    written.SetPosition(10 * 32 + 16, 20 * 24 + 12, nullptr);
    FILE* file = std::tmpfile();
    written.WriteRecord(file);
    // Takes the written sprite out of the scene, so that the one found at its tile later can only
    // come from the record read back.
    written.LeaveScene();
    ASSERT_EQ(std::ftell(file), 32);
    std::rewind(file);
    char tag[4];
    uint8_t length[4];
    ASSERT_EQ(std::fread(tag, 1, 4, file), 4u);
    ASSERT_EQ(std::fread(length, 1, 4, file), 4u);
    EXPECT_EQ(std::memcmp(tag, "FTRH", 4), 0);
    EXPECT_EQ(LoadU32(length), 32u);
    // Remembers where the 24-byte body starts, after the tag and the length, so the same record
    // can be read a second time as part of a template. Unlike in "MAPH", the length of 32 here
    // covers the whole record.
    const long body = std::ftell(file);
    ASSERT_EQ(mMap->ReadScenarioChunk("FTRH", file, 0, false), 0);
    MapSprite* made = mScene->SpriteAtTile(10, 20);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, kSpriteKindFeature);
    EXPECT_EQ(made->pixelX, 336);
    EXPECT_EQ(made->pixelY, 492);
    EXPECT_EQ(made->typeIndex, 0);

    // In a template a feature stands only on ground type 2; tile (0, 0) is 5 there.
    mMap->PlacePiece(0, 0, 3);
    std::fseek(file, body, SEEK_SET);
    EXPECT_EQ(mMap->ReadScenarioChunk("FTRH", file, 0, true), 0);
    EXPECT_NE(mScene->SpriteAtTile(10, 20), made) << "kept on grass: a second feature in front of the first";
    std::fclose(file);

    // Builds a record body without its head: the sprite code at 0, the pixel position at 16 and
    // 20, zeros elsewhere. The file comes back rewound and the caller has to close it.
    auto featureRecord = [](int32_t x, int32_t y) {
        FILE* f = std::tmpfile();
        uint8_t record[24] = {};
        StoreU32(record, MakeSpriteCode("FTRA"));
        StoreI32(record + 16, x);
        StoreI32(record + 20, y);
        std::fwrite(record, 1, sizeof record, f);
        std::rewind(f);
        return f;
    };
    file = featureRecord(16, 12);
    // Dropping a feature is not a failure: the answer stays 0, so the rest of a template can still
    // be read.
    ASSERT_EQ(mMap->ReadScenarioChunk("FTRH", file, 0, true), 0);
    std::fclose(file);
    EXPECT_EQ(mScene->SpriteAtTile(0, 0), nullptr) << "a template feature on other ground is dropped";
    // Turned once about the 70 tiles of the block grid, tile (5, 0) goes to (69, 5): off the map,
    // dropped.
    file = featureRecord(5 * 32 + 16, 12);
    // The seven blocks span 70 tiles but the map has 64, so column 69 exists in the grid and not
    // on the map. This record too is dropped with the answer 0, whereas the five-byte one below
    // gives -1.
    ASSERT_EQ(mMap->ReadScenarioChunk("FTRH", file, 1, false), 0);
    std::fclose(file);
    EXPECT_EQ(mScene->SpriteAtTile(5, 0), nullptr);
    // A short record is refused.
    file = std::tmpfile();
    std::fputs("short", file);
    std::rewind(file);
    EXPECT_EQ(mMap->ReadScenarioChunk("FTRH", file, 0, false), -1);
    std::fclose(file);
}

}  // namespace
}  // namespace maptest
