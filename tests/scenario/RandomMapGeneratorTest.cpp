/*
 * Runs the random map generator on fixture archives and checks the map, the block grid and the
 * features it leaves in global state. The fixture mounts a temporary folder, writes the archives
 * and publishes them through gArchives; Generate then builds a world, seeds the dice and calls
 * GenerateRandomMap, so a test reads gBlockGrid, gTemplateSlotsInUse, gGeneratedFeatures or the
 * map only after that call. The tests outside the fixture feed hand-made bytes and codes straight
 * to the helpers for block sets, block files and template slots, without archives or a world.
 */
#include "scenario/RandomMapGenerator.h"

#include "engine/archive/ArchiveManager.h"
#include "map/Map.h"
#include "rules/SideRecord.h"
#include "scenario/RandomMapBlocks.h"
#include "scenario/RandomMapDice.h"
#include "scenario/RandomMapTemplate.h"
#include "tests/scenario/RandomMapFixture.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using rmfixture::Code;

constexpr int32_t kGrass = 1;
constexpr int32_t kSand = 4;
constexpr int32_t kDirt = 6;

// Members are destroyed in reverse order, so mGameState goes last, after the world and the
// archives, and mFolder outlives mRoots, which was made from its path. Keep that order when adding
// a member.
class RandomMapGeneratorTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        // The roots come first because the fixture archives are written below them; Init follows
        // once the files exist, and gArchives is published only after Init succeeded.
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        ASSERT_TRUE(rmfixture::WriteFixtureArchives());
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
    }
    void TearDown() override {
        // The world goes while gArchives still points to the archives, and the roots go last. A
        // failed assertion in SetUp still leads here; resetting an empty pointer does nothing.
        mWorld.reset();
        gArchives = nullptr;
        mRoots.reset();
    }

    // A fresh world of the size, the dice seeded, then the generator.
    bool Generate(int32_t size, int32_t terrain, int32_t templateKind, uint16_t seed) {
        mWorld = std::make_unique<rmfixture::GeneratorWorld>();
        EXPECT_TRUE(mWorld->Build(size));
        // Seeded after Build and right before the generator, so the seed alone fixes the first
        // draw, whatever the building did.
        SetMapRandomSeed(seed);
        return GenerateRandomMap(2, terrain, size, templateKind, 9, 0, 1);
    }
    Map& TheMap() { return *mWorld->map; }

    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    ArchiveManager mArchives;
    std::unique_ptr<rmfixture::GeneratorWorld> mWorld;
};

TEST_F(RandomMapGeneratorTest, BlockMapNeighboursMeetAndPiecesFollowTheBlocks) {
    for (const int32_t size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(Generate(size, kGrass, 0, 321));
        const int32_t q = gBlockGridSize;
        // A block spans three pieces of 10 tiles each way, 30 tiles, so the grid is the size
        // divided by 30 and rounded up: 64 gives 3, 128 gives 5, 256 gives 9.
        EXPECT_EQ(q, size == 64 ? 3 : size == 128 ? 5 : 9);
        for (int32_t c = 0; c < q; ++c) {
            for (int32_t r = 0; r < q; ++r) {
                const GomBlockHeader& block = gBlockGrid[c][r];
                EXPECT_EQ(block.magic, kUsableBlockMagic);
                if (c + 1 < q) {
                    EXPECT_EQ(block.right, gBlockGrid[c + 1][r].left) << c << "," << r;
                }
                if (r + 1 < q) {
                    EXPECT_EQ(block.bottom, gBlockGrid[c][r + 1].top) << c << "," << r;
                }
                // The stored byte is the top edge with its lowest bit flipped: an edge of 4 is
                // stored as 5, and 5 as 4.
                EXPECT_EQ(gBlockData[c][r][1], static_cast<uint8_t>(1 ^ block.top));
                // Pieces in code order up to an unknown code; skipped ones keep the map's piece.
                for (int i = 0; i < kBlockPieceCount; ++i) {
                    if (block.pieces[i] == rmfixture::kUnknownPieceCode) break;
                    if (block.skip[i] != 0) continue;
                    // Piece i sits at column i % 3, row i / 3 of its block: piece 5 of block (2,
                    // 1) lands at x = (6 + 2) * 10 = 80, y = (3 + 1) * 10 = 40. In a grid of 9 the
                    // last piece column starts at 260, so cells past the layer are left out.
                    const int32_t x = (3 * c + i % 3) * 10;
                    const int32_t y = (3 * r + i / 3) * 10;
                    if (x >= kMapLayerTiles || y >= kMapLayerTiles) continue;
                    EXPECT_EQ(TheMap().BasePieceCodeAt(x, y), block.pieces[i]) << c << "," << r << " piece " << i;
                }
            }
        }
        for (const SideRecord& side : gSides) EXPECT_EQ(side.chooseStart, 1);
        EXPECT_EQ(gRandomMapSize, size);
        EXPECT_EQ(gRandomMapDensity, 9);
    }
}

TEST_F(RandomMapGeneratorTest, AnUnknownPieceEndsItsBlock) {
    // Grass block 7 names no piece at index 5: 0-4 are placed, 5-8 keep the map's pieces.
    mWorld = std::make_unique<rmfixture::GeneratorWorld>();
    ASSERT_TRUE(mWorld->Build(64));
    const GomBlockHeader header = DecodeGomBlockHeader(
        rmfixture::GomBytes(rmfixture::GrassBlock(rmfixture::kUnknownPieceGrass)).data(), kGomFeaturesAt);
    const int16_t marker = TheMap().FindPieceByCode(Code("TWX0"));
    // All nine cells get the same marker first, so a cell that PlaceBlockPieces never touched can
    // be told from one it filled.
    for (int i = 0; i < kBlockPieceCount; ++i) TheMap().PlacePiece(10 * (i % 3), 10 * (i / 3), marker);
    // False does not mean an unchanged map: the pieces ahead of the unknown code are already
    // placed.
    EXPECT_FALSE(PlaceBlockPieces(TheMap(), header, kGrass, 0, 0));
    for (int i = 0; i < kBlockPieceCount; ++i) {
        const uint32_t expected = i < 5 && header.skip[i] == 0 ? header.pieces[i] : Code("TWX0");
        EXPECT_EQ(TheMap().BasePieceCodeAt(10 * (i % 3), 10 * (i / 3)), expected) << i;
    }
}

TEST_F(RandomMapGeneratorTest, UnfillableSetsFailWithinTheirBounds) {
    // Sand has no usable block; dirt's blocks never meet their left neighbour.
    EXPECT_FALSE(Generate(128, kSand, 0, 5));
    // Sand fails without a single restart, while dirt uses up every permitted one: the restart
    // bound is what ends a search whose blocks can never fit together.
    EXPECT_EQ(gRandomMapRestarts, 0);
    EXPECT_FALSE(Generate(128, kDirt, 0, 5));
    EXPECT_EQ(gRandomMapRestarts, kMaxGenerationRestarts);
    for (const SideRecord& side : gSides) EXPECT_EQ(side.chooseStart, 1);
}

TEST_F(RandomMapGeneratorTest, MissingPartsFailTheGeneration) {
    const struct {
        const char* what;
        int32_t templateKind;
    } kCases[] = {
        {"no slot record", 2},
        {"a slot outside the grid", 3},
        {"no template of the kind", 7},
        {"a template chunk cut short", 6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Generate(256, kGrass, c.templateKind, 9));
    }
    // The archive is closed before its file is removed, as Windows normally refuses to delete an
    // open file. Generate still expects Build to succeed, so the fixture world must not depend on
    // this archive.
    mWorld.reset();
    mArchives.CloseArchive(kRandomDataArchive);
    ASSERT_TRUE(std::remove(mFolder.Native(kRandomDataArchive).c_str()) == 0);
    EXPECT_FALSE(Generate(128, kGrass, 0, 9)) << "no archive";
}

TEST_F(RandomMapGeneratorTest, TemplateMapFillsItsSlotsInOrder) {
    const struct {
        int32_t size;
        int32_t grid;
    } kCases[] = {{128, 5}, {192, 7}, {256, 9}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.size);
        // 128 and 256 share the "XLarge" prefix: the draw picks one of kind 1's two.
        ASSERT_TRUE(Generate(c.size, kGrass, 1, 1234));
        const int32_t q = gBlockGridSize;
        // Only 192 has a grid known in advance; a request for 128 may get the 256 template and the
        // other way round, so the width below follows the grid that was drawn.
        if (c.size == 192) {
            EXPECT_EQ(q, c.grid);
        }
        EXPECT_EQ(TheMap().WidthInTiles(), q == 5 ? 128 : q == 7 ? 192 : 256);
        const TemplateSlots& slots = gTemplateSlotsInUse;
        int previous = -1;
        for (int i = 0; i < kTemplateSlotCount && slots.fillInUse[i] != 0; ++i) {
            const GridSlot s = slots.fill[i];
            ASSERT_TRUE(s.column >= 0 && s.column < q && s.row >= 0 && s.row < q);
            // Columns stay below 100, so the key orders by row first: (4, 0) gives 4 and (0, 1)
            // gives 100. The strict comparison also rules out the same slot twice, and the initial
            // -1 lets (0, 0) pass as the first.
            EXPECT_LT(previous, s.row * 100 + s.column) << "sorted by row, then column";
            previous = s.row * 100 + s.column;
            const GomBlockHeader& b = gBlockGrid[s.column][s.row];
            EXPECT_EQ(b.magic, kUsableBlockMagic);
            const auto meets = [](int16_t neighbour, int16_t own) { return neighbour == kOpenEdge || neighbour == own; };
            if (s.column > 0) {
                EXPECT_TRUE(meets(gBlockGrid[s.column - 1][s.row].right, b.left));
            }
            if (s.column < q - 1) {
                EXPECT_TRUE(meets(gBlockGrid[s.column + 1][s.row].left, b.right));
            }
            if (s.row > 0) {
                EXPECT_TRUE(meets(gBlockGrid[s.column][s.row - 1].bottom, b.top));
            }
            if (s.row < q - 1) {
                EXPECT_TRUE(meets(gBlockGrid[s.column][s.row + 1].top, b.bottom));
            }
        }
        // Fails if no slot beyond (0, 0) was in use, when the loop would have checked next to
        // nothing.
        EXPECT_GT(previous, 0);
        for (const PlacedFeature& f : gGeneratedFeatures) {
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x < 32 * TheMap().WidthInTiles() && f.y < 24 * TheMap().HeightInTiles());
        }
    }
}

TEST_F(RandomMapGeneratorTest, TheTemplateSidesAreNotKept) {
    gSides[0].active = 1;
    gSides[0].startX = 17;
    gSides[3].startY = 40;
    ASSERT_TRUE(Generate(256, kGrass, 5, 77));
    EXPECT_EQ(gSides[0].active, 1);
    EXPECT_EQ(gSides[0].startX, 17);
    EXPECT_EQ(gSides[3].startY, 40);
}

TEST_F(RandomMapGeneratorTest, SameSeedSameMapOtherSeedOtherMap) {
    for (const int32_t templateKind : {0, 1}) {
        SCOPED_TRACE(templateKind);
        ASSERT_TRUE(Generate(192, kGrass, templateKind, 4242));
        const std::string first = rmfixture::MapDigest(TheMap());
        ASSERT_TRUE(Generate(192, kGrass, templateKind, 4242));
        EXPECT_EQ(rmfixture::MapDigest(TheMap()), first);
        ASSERT_TRUE(Generate(192, kGrass, templateKind, 4243));
        EXPECT_NE(rmfixture::MapDigest(TheMap()), first);
    }
}

TEST_F(RandomMapGeneratorTest, FeaturesOfASixtyFourMapKeepTheEdgeFilter) {
    // The cells of a block row whose features are kept, x / 10 + 30 c below 64.
    std::set<int32_t> kept;
    for (int32_t c = 0; c < 3; ++c) {
        for (int32_t x = 0; x < kGomPixelWidth; ++x) {
            // The pixel offset is divided by 10, not by the tile width: column 1 keeps x while x /
            // 10 + 30 < 64, thus up to 339, which is cell 30 + 339 / 32 = 40. Column 0 keeps x up
            // to 639, cell 19, and column 2 up to 39, cell 61.
            if (KeepBlockFeature(x, 0, c, 0, 64, 64)) kept.insert(30 * c + x / 32);
        }
    }
    std::set<int32_t> expected;
    for (int32_t cell = 0; cell <= 19; ++cell) expected.insert(cell);
    for (int32_t cell = 30; cell <= 40; ++cell) expected.insert(cell);
    expected.insert({60, 61});
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(KeepBlockFeature(0, 339, 1, 1, 64, 64));
    EXPECT_FALSE(KeepBlockFeature(0, 340, 1, 1, 64, 64));

    ASSERT_TRUE(Generate(64, kGrass, 0, 99));
    ASSERT_FALSE(gGeneratedFeatures.empty());
    for (const PlacedFeature& f : gGeneratedFeatures) {
        const int32_t c = f.x / kGomPixelWidth;
        const int32_t r = f.y / kGomPixelHeight;
        EXPECT_TRUE(KeepBlockFeature(f.x % kGomPixelWidth, f.y % kGomPixelHeight, c, r, 64, 64));
        EXPECT_LT(f.x / 32, 64);
        EXPECT_LT(f.y / 24, 64);
    }
    int32_t rowsWithSprites = 0;
    for (int32_t y = 0; y < gScene->RowCount(); ++y) rowsWithSprites += gScene->RowHead(y) != nullptr;
    EXPECT_GT(rowsWithSprites, 0) << "the features stand in the scene";
}

// Kind 3 turns an H into J in the second letter only; kinds 0 and 5 turn D into B or S in the
// second and third letters, keeping the case. The first and fourth letters stay: TGDD becomes
// TGBD.
TEST(RandomMapBlocksTest, PieceCodesFollowTheTerrainKind) {
    const struct {
        const char* code;
        int32_t terrain;
        const char* expected;
    } kCases[] = {
        {"THHA", 3, "TJHA"}, {"ThHA", 3, "TjHA"}, {"TGHA", 3, "TGHA"}, {"THHA", 2, "THHA"},
        {"TDDA", 0, "TBBA"}, {"TddA", 0, "TbbA"}, {"TGDD", 0, "TGBD"}, {"DGKA", 0, "DGKA"},
        {"TDDA", 5, "TSSA"}, {"TGdA", 5, "TGsA"}, {"TDDA", 1, "TDDA"}, {"TDDA", 6, "TDDA"},
        {"THDA", 4, "THDA"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(SubstitutePieceCode(Code(c.code), c.terrain), Code(c.expected)) << c.code << " kind " << c.terrain;
    }
}

TEST(RandomMapBlocksTest, BlockSetsByTerrainKind) {
    ScopedGameState state;
    const struct {
        int32_t terrain;
        const char* prefix;
        int32_t count;
    } kCases[] = {{0, "Grass", 197}, {1, "Grass", 197}, {5, "Grass", 197}, {2, "Hills", 156},
                  {3, "Hills", 156}, {4, "Sand", 54},   {6, "Dirt", 57},    {7, "Dirt", 57}};
    for (const auto& c : kCases) {
        EXPECT_TRUE(SelectBlockSet(c.terrain));
        EXPECT_STREQ(gBlockPrefix, c.prefix) << c.terrain;
        EXPECT_EQ(gBlockCount, c.count) << c.terrain;
    }
    gBlockPrefix[0] = '\0';
    gBlockCount = 0;
    EXPECT_FALSE(SelectBlockSet(9)) << "nothing chosen before";
    const struct {
        int32_t size;
        int32_t grid;
    } kGrids[] = {{64, 3}, {90, 3}, {91, 4}, {128, 5}, {192, 7}, {256, 9}, {4000, kBlockGridMax}};
    for (const auto& g : kGrids) EXPECT_EQ(BlockGridSizeFor(g.size), g.grid) << g.size;
}

TEST(RandomMapBlocksTest, GomReaderStopsAtTheEntryAndAtOtherTags) {
    rmfixture::BlockParts parts = rmfixture::GrassBlock(2);
    std::vector<uint8_t> bytes = rmfixture::GomBytes(parts);
    EXPECT_EQ(ReadGomFeatures(bytes.data(), bytes.size()).size(), 3u);
    const GomBlockHeader header = DecodeGomBlockHeader(bytes.data(), bytes.size());
    EXPECT_EQ(header.magic, kUsableBlockMagic);
    EXPECT_EQ(header.right, parts.right);
    EXPECT_EQ(header.pieces[8], parts.pieces[8]);
    const std::vector<GomFeature> all = ReadGomFeatures(bytes.data(), bytes.size());
    EXPECT_EQ(all[1].x, parts.features[1].x);
    EXPECT_EQ(all[2].values[1], 2);
    // A cut record is not read; a short entry has no usable header.
    EXPECT_EQ(ReadGomFeatures(bytes.data(), bytes.size() - 1).size(), 2u);
    EXPECT_EQ(ReadGomFeatures(bytes.data(), kGomFeaturesAt + 31).size(), 0u);
    EXPECT_EQ(DecodeGomBlockHeader(bytes.data(), kGomHeaderSize - 1).magic, -1);
    parts = rmfixture::GrassBlock(1);
    bytes = rmfixture::GomBytes(parts);
    EXPECT_EQ(ReadGomFeatures(bytes.data(), bytes.size()).size(), 3u) << "the other tag ends the list";
}

TEST(RandomMapTemplateTest, SlotsTurnWithTheGrid) {
    // Layout used below: fill slots from 0 and border slots from 400, four bytes each as column
    // and row; edge flags from 800, four per border slot; in-use bytes for borders from 1202 and
    // for fills from 1302.
    std::vector<uint8_t> bytes(kTemplateSlotsSize, 0);
    StoreI16(bytes.data() + 0, 0);   // fill 0 at (0, 0)
    StoreI16(bytes.data() + 2, 0);
    StoreI16(bytes.data() + 4, 3);   // fill 1 at (3, 1)
    StoreI16(bytes.data() + 6, 1);
    bytes[1302] = bytes[1303] = 1;
    StoreI16(bytes.data() + 400, 1);   // border 0 at (1, 2), top and left flags
    StoreI16(bytes.data() + 402, 2);
    bytes[800] = 1;
    bytes[803] = 7;
    bytes[1202] = 1;
    StoreI16(bytes.data() + 404, 4);   // border 1 not in use: stays
    TemplateSlots slots;
    ASSERT_FALSE(DecodeTemplateSlots(bytes.data(), bytes.size() - 1, slots));
    ASSERT_TRUE(DecodeTemplateSlots(bytes.data(), bytes.size(), slots));
    const struct {
        int turns;
        GridSlot fill0, fill1, border0;
        uint8_t edges[4];
    } kCases[] = {
        {1, {4, 0}, {3, 3}, {2, 1}, {1, 1, 0, 0}},
        {2, {4, 4}, {1, 3}, {3, 2}, {0, 1, 1, 0}},
        {4, {0, 0}, {3, 1}, {1, 2}, {1, 0, 0, 1}},
    };
    for (const auto& c : kCases) {
        TemplateSlots turned = slots;
        // A turn maps (c, r) to (4 - r, c) and moves each edge flag one place on, left to top.
        // Fill 1 goes (3, 1), (3, 3), (1, 3); four turns bring every slot back.
        for (int t = 0; t < c.turns; ++t) TurnTemplateSlots(turned, 5);
        SCOPED_TRACE(c.turns);
        EXPECT_EQ(turned.fill[0].column, c.fill0.column);
        EXPECT_EQ(turned.fill[0].row, c.fill0.row);
        EXPECT_EQ(turned.fill[1].column, c.fill1.column);
        EXPECT_EQ(turned.fill[1].row, c.fill1.row);
        EXPECT_EQ(turned.border[0].column, c.border0.column);
        EXPECT_EQ(turned.border[0].row, c.border0.row);
        for (int e = 0; e < 4; ++e) EXPECT_EQ(turned.borderEdges[0][e], c.edges[e]) << e;
        // An unused slot is not turned; at two turns a turned (4, 0) would stand in column 0.
        EXPECT_EQ(turned.border[1].column, 4);
        EXPECT_TRUE(TemplateSlotsInGrid(turned, 5));
    }
    // Sorted by row, then column; the slots not in use stay behind.
    TemplateSlots turned = slots;
    TurnTemplateSlots(turned, 5);
    // After one turn the fills are (4, 0) and (3, 3): row order keeps them, column order would
    // swap them. The unused slots still hold (0, 0) and would come first if the sort ignored the
    // in-use flags.
    SortFillSlots(turned);
    EXPECT_EQ(turned.fill[0].column, 4);
    EXPECT_EQ(turned.fill[0].row, 0);
    EXPECT_EQ(turned.fill[1].column, 3);
    EXPECT_EQ(turned.fill[1].row, 3);
    EXPECT_EQ(turned.fillInUse[2], 0);
    // A slot in use past the grid, as a larger template or a stray value gives.
    EXPECT_FALSE(TemplateSlotsInGrid(slots, 3));
    slots.fill[1].row = -1;
    EXPECT_FALSE(TemplateSlotsInGrid(slots, 5));
}

}  // namespace
