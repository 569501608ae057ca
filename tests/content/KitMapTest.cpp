// The kit maps: scenario files whose header, block layers and trees the map reads as a game would,
// with water where the map's source puts it and walkers kept out of it; and sources that do not
// fit the pieces are refused with a reason.

#include "content/kit/KitMapLayout.h"
#include "content/kit/KitMapWriter.h"
#include "engine/core/FourCharCode.h"
#include "rules/TerrainMoveCost.h"
#include "rules/TypeCodeTables.h"
#include "tests/content/KitTerrainFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

namespace {

using kitterrain::KitTerrainTest;

// Movement classes as GetTerrainMoveCost takes them.
constexpr int kWalkers = 0;
constexpr int kBoats = 2;

// One chunk as found in the file. The length includes the 8-byte head, so offset + length is where
// the next chunk starts.
struct ScenarioChunk {
    std::string tag;
    uint32_t length = 0;
    size_t offset = 0;   // of the head
};

// Adds to the terrain fixture the ways these tests look at a map: through the map's own reader, by
// flooding it with a movement class, and through the decoded piece records.
class KitMapTest : public KitTerrainTest {
protected:
    // The map with a kit map's header and layers read through the map's own reader.
    std::unique_ptr<Map> ReadMap(const KitMapSource& source) {
        const std::vector<uint8_t> file = ReadNativeFile(MapFile(source));
        EXPECT_GE(file.size(), kScenarioHeaderSize + kScenarioChunkHeadSize) << source.gamePath;
        // An expectation does not stop the function, so a short file has to be turned away here
        // before the header is read. Callers assert that the result is not null.
        if (file.size() < kScenarioHeaderSize + kScenarioChunkHeadSize) return nullptr;
        auto map = MakeMap(source.width, source.height);
        EXPECT_EQ(map->SetSizeFromHeader(file.data(), kScenarioHeaderSize), 0);
        FILE* in = std::fopen(MapFile(source).c_str(), "rb");
        EXPECT_NE(in, nullptr);
        if (in == nullptr) return nullptr;
        // The reader is given the tag as an argument and starts at the chunk's body, so the file
        // is moved past the scenario header and the chunk's own head first.
        std::fseek(in, static_cast<long>(kScenarioHeaderSize + kScenarioChunkHeadSize), SEEK_SET);
        EXPECT_EQ(map->ReadScenarioChunk("MAPH", in, 0, false), 0) << source.gamePath;
        std::fclose(in);
        return map;
    }

    const KitMapSource& Source(const std::string& gamePath) {
        for (const KitMapSource& source : Maps()) {
            if (source.gamePath == gamePath) return source;
        }
        // A missing map fails the test but still needs something to return, so the first map
        // stands in. That requires at least one map in the list.
        ADD_FAILURE() << "no kit map " << gamePath;
        return Maps().front();
    }

    // Every tile a unit of the movement class reaches from the start, by the terrain alone.
    static std::vector<uint8_t> Reach(const Map& map, int movementClass, int32_t x, int32_t y) {
        const int32_t width = map.WidthInTiles();
        const int32_t height = map.HeightInTiles();
        // A tile of terrain class 0 is costed as the last terrain kind instead of by its own type.
        auto passable = [&](int32_t tx, int32_t ty) {
            const int kind = map.TerrainClassAt(tx, ty) == 0 ? kTerrainClassCount - 1 : map.TerrainTypeAt(tx, ty);
            return GetTerrainMoveCost(movementClass, kind) <= kMaxEnterableMoveCost;
        };
        std::vector<uint8_t> reached(static_cast<size_t>(width) * height, 0);
        std::deque<std::pair<int32_t, int32_t>> open;
        // From a start the class cannot enter, nothing is marked and the result is all zeros. A
        // test that expects zeros should therefore check its start tile too.
        if (passable(x, y)) {
            reached[static_cast<size_t>(y) * width + x] = 1;
            open.emplace_back(x, y);
        }
        while (!open.empty()) {
            const auto [cx, cy] = open.front();
            open.pop_front();
            // Only the four straight neighbours count, so a path cannot slip diagonally between
            // two water tiles that touch at a corner.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int32_t nx = cx + dx, ny = cy + dy;
                // The bounds are tested before the index is formed; otherwise x = -1 would land on
                // the last tile of the row above.
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                uint8_t& seen = reached[static_cast<size_t>(ny) * width + nx];
                if (seen != 0 || !passable(nx, ny)) continue;
                // Marked when queued, not when taken out, so a tile enters the queue at most once.
                seen = 1;
                open.emplace_back(nx, ny);
            }
        }
        return reached;
    }

    // Decodes the pieces in the order of kTerrainPieceCodes, so an index here means the same piece
    // as in that list. Expectations are used because an assertion cannot return from a function
    // that has a result.
    std::vector<TerrainPiece> Records() {
        std::vector<TerrainPiece> pieces(kMapPieceCount);
        for (int32_t i = 0; i < kMapPieceCount; ++i) {
            const std::vector<uint8_t> bytes = Entry(std::string(kTerrainPieceCodes[i]) + ".ter");
            EXPECT_TRUE(DecodeTerrainPiece(bytes.data(), bytes.size(), pieces[i])) << kTerrainPieceCodes[i];
        }
        return pieces;
    }
};

std::vector<ScenarioChunk> ChunksAfterTheBlocks(const std::vector<uint8_t>& file, size_t from) {
    std::vector<ScenarioChunk> chunks;
    for (size_t at = from; at + kScenarioChunkHeadSize <= file.size();) {
        ScenarioChunk chunk{std::string(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4),
                            LoadU32(file.data() + at + 4), at};
        chunks.push_back(chunk);
        // A length below the head size would keep the walk on the spot or inside the same head,
        // forever if it were 0. The chunk is already in the list by then, so the caller's checks
        // still see it.
        if (chunk.length < kScenarioChunkHeadSize) break;
        at += chunk.length;
    }
    return chunks;
}

TEST_F(KitMapTest, EachKitMapIsAScenarioFileTheMapReads) {
    struct Expected {
        const char* gamePath;
        int32_t width;
        int32_t height;
    };
    const Expected expected[] = {
        {"SCENARIO\\KitMap64.SCN", 64, 64}, {"SCENARIO\\KitMap128x64.SCN", 128, 64}, {"SCENARIO\\KitMap256.SCN", 256, 256}};
    // The counts must match, so a kit map added without a line in this table fails here instead of
    // going unchecked.
    ASSERT_EQ(Maps().size(), std::size(expected));
    for (const Expected& size : expected) {
        const KitMapSource& source = Source(size.gamePath);
        std::vector<uint8_t> file = ReadNativeFile(MapFile(source));
        ASSERT_GE(file.size(), kScenarioHeaderSize) << size.gamePath;
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "SCNH");
        EXPECT_EQ(LoadU32(file.data() + 4), kScenarioHeaderSize);
        EXPECT_EQ(LoadI32(file.data() + 76), size.width) << size.gamePath;
        EXPECT_EQ(LoadI32(file.data() + 80), size.height) << size.gamePath;
        // The checksum is taken with its own field set to zero, so the stored value is read out
        // first and the field cleared in this copy of the file.
        const uint32_t stored = LoadU32(file.data() + kScenarioChecksumOffset);
        StoreU32(file.data() + kScenarioChecksumOffset, 0);
        EXPECT_EQ(ScenarioChecksum(file), stored) << size.gamePath;

        // "MAPH": the length counts the head and one layer, and both layers follow.
        const int32_t blocks = ((size.width - 1) / 10 + 1) * ((size.height - 1) / 10 + 1);
        const size_t at = kScenarioHeaderSize;
        ASSERT_GE(file.size(), at + 8 + 24u * blocks);
        EXPECT_EQ(std::string(file.begin() + at, file.begin() + at + 4), "MAPH");
        // For 49 blocks the length reads 8 + 12 * 49 = 596, although 24 * 49 bytes of records
        // follow the head. Stepping by this length would end at the overlay layer.
        EXPECT_EQ(LoadU32(file.data() + at + 4), 8u + 12u * blocks) << size.gamePath;
        for (int32_t r = 0; r < 2 * blocks; ++r) {
            uint8_t record[kMapBlockSize];
            std::memcpy(record, file.data() + at + 8 + 12u * r, sizeof record);
            MapBlock block;
            DecodeMapBlock(record, block);
            // The ground layer comes first and the overlay layer second, each with one record per
            // block.
            const bool overlay = r >= blocks;
            const std::string where = std::string(size.gamePath) + " record " + std::to_string(r);
            ASSERT_TRUE(Map::IsValidBlock(block, overlay)) << where;
            // A negative piece number means that the block holds no piece, so there is no design
            // to compare with.
            if (block.piece < 0) continue;
            ASSERT_LT(block.piece, kMapPieceCount) << where;
            // The record repeats facts of the piece's design, and the two must agree. Animation
            // has to start at frame 0 with no time set.
            const TerrainPieceDesign& piece = Table().pieces[block.piece];
            EXPECT_EQ(piece.overlay, overlay) << where << ": " << piece.code << " in the wrong layer";
            EXPECT_EQ(block.layout, piece.layout) << where;
            EXPECT_EQ(block.animated != 0, piece.animated) << where;
            EXPECT_EQ(block.frameCount, piece.frameCount) << where;
            EXPECT_EQ(block.frame, 0) << where;
            EXPECT_EQ(block.nextFrameTime, 0u) << where;
        }

        const std::unique_ptr<Map> map = ReadMap(source);
        ASSERT_NE(map, nullptr);
        // Starts after both layers, not at the end that the MAPH length gives.
        const std::vector<ScenarioChunk> chunks = ChunksAfterTheBlocks(file, at + 8 + 24u * blocks);
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.back().tag, "ENDX");
        EXPECT_EQ(chunks.back().length, 8u);
        // The closing chunk ends exactly at the end of the file, so no bytes trail behind it.
        EXPECT_EQ(chunks.back().offset + 8, file.size());
        // These values let a first tree at tile 0,0 pass. The order is strict, so two trees on one
        // tile fail as well.
        int32_t lastRow = 0, lastColumn = -1;
        for (size_t c = 0; c + 1 < chunks.size(); ++c) {
            ASSERT_EQ(chunks[c].tag, "FTRH");
            ASSERT_EQ(chunks[c].length, 8 + kFeatureRecordSize);
            const uint8_t* body = file.data() + chunks[c].offset + 8;
            const uint32_t code = LoadU32(body);
            EXPECT_NE(std::find(kFeatureCodes.begin(), kFeatureCodes.end(), code), kFeatureCodes.end());
            int32_t tileX = 0, tileY = 0;
            // Features store their position in pixels, at bytes 16 and 20 of the body. The tile is
            // checked against the map's size before the map is asked about it.
            Map::PixelToTile(LoadI32(body + 16), LoadI32(body + 20), &tileX, &tileY);
            ASSERT_TRUE(tileX >= 0 && tileY >= 0 && tileX < size.width && tileY < size.height);
            EXPECT_EQ(map->TerrainTypeAt(tileX, tileY), kTreeGroundType) << "a tree off the grass at " << tileX << ","
                                                                        << tileY;
            // Scene order: row by row from the top, along each row from the left.
            EXPECT_TRUE(tileY > lastRow || (tileY == lastRow && tileX > lastColumn));
            lastRow = tileY;
            lastColumn = tileX;
        }
        // More than 30 chunks with the closing ENDX among them means at least 30 trees.
        EXPECT_GT(chunks.size(), 30u) << size.gamePath << ": woods need trees";
    }
}

TEST_F(KitMapTest, WaterLiesWhereTheCornersSayAndWalkersStayOut) {
    int32_t waterBlocks = 0;
    for (const KitMapSource& source : Maps()) {
        const std::unique_ptr<Map> map = ReadMap(source);
        ASSERT_NE(map, nullptr);
        // Pieces placed by hand bring water of their own (a pond, a spring); their blocks are left out.
        std::vector<uint8_t> placed(static_cast<size_t>(source.Columns() * source.Rows()), 0);
        for (const KitMapPlacement& placement : source.placements) {
            const uint8_t layout = Table().pieces[Table().PieceIndex(placement.code)].layout;
            // A piece can span several blocks, so all those its layout covers are marked, going
            // right and down from the placed one.
            for (int32_t dy = 0; dy < LayoutBlocksHigh(layout); ++dy) {
                for (int32_t dx = 0; dx < LayoutBlocksWide(layout); ++dx) {
                    placed[static_cast<size_t>(placement.blockY + dy) * source.Columns() + placement.blockX + dx] = 1;
                }
            }
        }
        // Type, class and walking cost must all agree before a tile counts as water.
        auto isWater = [&](int32_t x, int32_t y) {
            return map->TerrainTypeAt(x, y) == 3 && map->TerrainClassAt(x, y) == 2 &&
                   GetTerrainMoveCost(kWalkers, map->TerrainTypeAt(x, y)) > kMaxEnterableMoveCost;
        };
        // The bounds come first because -1 / 10 is 0 in C++, which would pass a tile off the map
        // as part of the first block.
        auto free = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < source.width && y < source.height &&
                   placed[static_cast<size_t>(y / 10) * source.Columns() + x / 10] == 0;
        };
        // The four tiles about every corner are water exactly where the corner is.
        for (int32_t cy = 0; cy <= source.Rows(); ++cy) {
            // Corners are one more than the blocks each way, and corner (6, 3) touches tiles 59
            // and 60 across, 29 and 30 down. At the rim some of these tiles lie off the map and
            // are skipped.
            for (int32_t cx = 0; cx <= source.Columns(); ++cx) {
                const bool wet = source.corners[cy][cx] == 'w';
                for (const auto& [x, y] : {std::pair{cx * 10 - 1, cy * 10 - 1}, std::pair{cx * 10, cy * 10 - 1},
                                           std::pair{cx * 10 - 1, cy * 10}, std::pair{cx * 10, cy * 10}}) {
                    if (!free(x, y)) continue;
                    EXPECT_EQ(isWater(x, y), wet) << source.gamePath << " tile " << x << "," << y;
                }
            }
        }
        // Blocks wholly of water, and blocks with no water corner, hold nothing else.
        for (int32_t by = 0; by < source.Rows(); ++by) {
            for (int32_t bx = 0; bx < source.Columns(); ++bx) {
                int32_t wet = 0;
                // c / 2 picks the upper or lower corner row and c % 2 the left or right column, so
                // the four values visit the block's four corners.
                for (int32_t c = 0; c < 4; ++c) wet += source.corners[by + c / 2][bx + c % 2] == 'w' ? 1 : 0;
                // Blocks with one to three water corners hold a shore, whose line depends on the
                // piece, so they are left out. The top left tile answers for the whole block.
                if ((wet != 0 && wet != 4) || !free(bx * 10, by * 10)) continue;
                waterBlocks += wet == 4 ? 1 : 0;
                // The last blocks may be cut off by the map's edge: at 64 tiles, block 6 has only
                // tiles 60 to 63.
                for (int32_t y = by * 10; y < std::min(by * 10 + 10, source.height); ++y) {
                    for (int32_t x = bx * 10; x < std::min(bx * 10 + 10, source.width); ++x) {
                        ASSERT_EQ(isWater(x, y), wet == 4) << source.gamePath << " tile " << x << "," << y;
                    }
                }
            }
        }
    }
    // Without wholly wet blocks the loops above would prove little, so the maps must have at least
    // six of them.
    EXPECT_GT(waterBlocks, 5);
}

// The wide map's river runs from edge to edge with one sandy ford, where its corner grid has sand
// in the river's column (tiles 20 to 40 down).
TEST_F(KitMapTest, TheRiverIsCrossedOnFootAtTheFordAlone) {
    const KitMapSource& source = Source("SCENARIO\\KitMap128x64.SCN");
    // Corner row 3, column 6 is tile 60,30, the middle of the ford. If the source moves the ford,
    // the rows and columns below must move too.
    ASSERT_EQ(source.corners[3][6], 's');
    const std::unique_ptr<Map> map = ReadMap(source);
    ASSERT_NE(map, nullptr);
    const std::vector<uint8_t> walkers = Reach(*map, kWalkers, 5, 5);
    EXPECT_EQ(walkers[static_cast<size_t>(60) * 128 + 120], 1) << "the far bank is out of reach";
    for (int32_t y = 0; y < 64; ++y) {
        // Rows 21 to 39 belong to the ford and its banks. Elsewhere column 60 must stay out of
        // reach, so the far bank can only have been reached by the ford.
        if (y > 20 && y < 40) continue;
        EXPECT_EQ(walkers[static_cast<size_t>(y) * 128 + 60], 0) << "walkers cross the river at row " << y;
    }
    const std::vector<uint8_t> boats = Reach(*map, kBoats, 60, 2);
    // Makes sure the boat's start is water. From a blocked start the result would be all zeros,
    // and the loop below would pass without testing anything.
    EXPECT_EQ(boats[static_cast<size_t>(2) * 128 + 60], 1);
    for (int32_t y = 40; y < 64; ++y) {
        EXPECT_EQ(boats[static_cast<size_t>(y) * 128 + 60], 0) << "a boat passes the ford to row " << y;
    }
}

TEST_F(KitMapTest, SourcesThatNoPiecesFitAreRefused) {
    const std::vector<TerrainPiece> pieces = Records();
    // A size of 64 by 64 means 7 by 7 blocks, so the source needs eight corner rows of eight
    // letters and seven forest rows of seven.
    const std::string head = "name\tTest\nfile\tSCENARIO\\Test.SCN\nsize\t64\t64\ntrees\tFPB0\n";
    const std::string forest = "forest\n.......\n.......\n.......\n.......\n.......\n.......\n.......\n";
    // Grass all over except for the second corner row, which the case supplies.
    auto corners = [](const std::string& second) {
        return "corners\ngggggggg\n" + second + "\ngggggggg\ngggggggg\ngggggggg\ngggggggg\ngggggggg\ngggggggg\n";
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    // Two of the cases rest on the size of TC00. Placed at 1,1 it also covers block 2,2, where
    // TC20 wants to go, and at column 6, the last of seven, it has no room to the right.
    const Case cases[] = {
        {head + corners("gswggggg") + forest, "no piece joins"},               // three materials meet
        {head + "corners\nssssgggg\nswssgggg\nsswsgggg\nssssgggg\ngggggggg\ngggggggg\ngggggggg\ngggggggg\n" + forest,
         "no piece joins water and sand"},                                     // water and sand cross
        {head + corners("ggqggggg") + forest, "no material letter"},
        {head + corners("ggsggggg") + forest + "place\tTC00\t1\t0\n", "does not match the corners"},
        {head + corners("gggggggg") + forest + "place\tTC00\t1\t1\nplace\tTC20\t2\t2\n", "covers a block placed"},
        {head + corners("gggggggg") + forest + "overlay\tTGX0\t1\t1\n", "is no overlay piece"},
        {head + corners("gggggggg") + forest + "place\tTC00\t6\t1\n", "reaches past"},
        {"name\tTest\nfile\tSCENARIO\\Test.SCN\nsize\t64\t64\ntrees\tAEIX\n" + corners("gggggggg") + forest,
         "no feature code"},
    };
    for (const Case& test : cases) {
        KitMapSource source;
        std::vector<std::string> errors;
        // These sources are well formed and must parse. The refusal has to come from the layout
        // step, where the pieces are known.
        ASSERT_TRUE(ParseKitMapSource(test.text, "Test.txt", source, errors)) << (errors.empty() ? "" : errors[0]);
        KitMapLayout layout;
        EXPECT_FALSE(LayOutKitMap(Table(), pieces, source, layout, errors)) << test.reason;
        ASSERT_FALSE(errors.empty()) << test.reason;
        EXPECT_NE(errors.front().find(test.reason), std::string::npos) << errors.front();
    }

    // A source the game could not use is refused before any piece is looked at.
    KitMapSource source;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseKitMapSource(head.substr(0, head.find("size")) + "size\t100\t64\n" + corners("gggggggg") + forest,
                                   "Test.txt", source, errors));
    errors.clear();
    // Seven letters in a corner row where a width of 64 tiles needs eight.
    EXPECT_FALSE(ParseKitMapSource(head + corners("ggggggg") + forest, "Test.txt", source, errors));
}

}  // namespace
