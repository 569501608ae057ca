// The random-map data: every numbered block of the four sets is stored, with its edges such that
// the generator's block and template methods always find a block that fits (played out here with
// the generator's own dice); every piece code, as each terrain kind of its set reads it, names a
// piece of "Terrain.xcr" with its picture; the hill sets leave level places to start on; the
// templates come with slot records that name open grid positions. Also what the generator and the
// start placement rely on elsewhere in the kit: the progress panel, the resource sites' and heroes'
// places in the type tables.

#include "content/kit/ContentBuild.h"
#include "content/kit/GameDataWriter.h"
#include "content/kit/InterfaceCompiler.h"
#include "content/kit/RandomDataWriter.h"
#include "engine/core/FourCharCode.h"
#include "engine/ui/XciFormat.h"
#include "rules/TypeCodeTables.h"
#include "tests/content/KitTerrainFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

using kitterrain::KitTerrainTest;

// Marks a template grid position whose edges are not settled yet, so that it meets whatever is
// laid beside it. No usable block may carry 14 as a real edge, or the fill would take that edge
// for a wildcard.
constexpr int16_t kAnyEdge = 14;

std::string CodeText(uint32_t code) { return FourCharCodeText(code).c_str(); }

// The generator's dice, as every machine rolls them.
struct MapDice {
    // Holds the seed first and the last rolled number afterwards. Its 16 bits are part of the
    // sequence, because each step is cut to them.
    uint16_t state = 0;
    int32_t Roll(int32_t sides) {   // 0 .. sides - 1
        state = static_cast<uint16_t>(state * 25173u + 13849u);
        // The product is taken in 64 bits so that a large number of sides cannot overflow. With 6
        // sides, state 13849 gives 83094 / 65535 + 1 = 2 and returns 1; state 65535 gives 7, which
        // the clamp brings down to 6, and returns 5. There must be at least one side, since
        // std::clamp needs its lower bound not to exceed the upper.
        const int32_t d = std::clamp(static_cast<int32_t>(int64_t{sides} * state / 65535) + 1, 1, sides);
        return d - 1;
    }
};

// Adds the random-map archive to the kit terrain fixture. GoogleTest builds a new fixture object
// for each test, so the pieces kept in mPieces are shared within one test and not between tests.
class RandomDataTest : public KitTerrainTest {
protected:
    // The base goes first because mArchives comes from it. A fatal failure in SetUp makes
    // GoogleTest skip the test body, so the tests can read entries without checking that the
    // archive opened.
    void SetUp() override {
        KitTerrainTest::SetUp();
        ASSERT_GE(mArchives.OpenArchive(kRandomDataArchive, false, false), 0);
    }

    std::vector<uint8_t> RandomEntry(const std::string& name) { return Entry(name, kRandomDataArchive); }

    // The set as the generator reads it: a missing or short entry reads as magic -1.
    std::vector<RandomBlock> ReadSet(const RandomBlockSetInfo& info) {
        // Sized up front so that a block's index stays its number in the set. A skipped entry
        // keeps its default record and still takes its place among the numbers the dice can roll.
        std::vector<RandomBlock> blocks(static_cast<size_t>(info.count));
        for (int32_t n = 0; n < info.count; ++n) {
            const std::vector<uint8_t> bytes = RandomEntry(info.prefix + std::to_string(n) + ".GOM");
            // The loads below use fixed offsets without checking them, so an entry shorter than
            // the fixed part must not reach them.
            if (bytes.size() < kGomFeaturesAt) continue;
            RandomBlock& block = blocks[static_cast<size_t>(n)];
            block.magic = LoadI16(bytes.data());
            // Nine piece codes of 4 bytes fill bytes 4 to 39 and nine 2-byte skip values fill 40
            // to 57. For i = 8 the code is at 36 and the skip value at 56; the four edges follow
            // at 58 to 65.
            for (size_t i = 0; i < 9; ++i) {
                block.pieces[i] = LoadU32(bytes.data() + 4 + 4 * i);
                block.skip[i] = LoadI16(bytes.data() + 40 + 2 * i);
            }
            for (size_t i = 0; i < 4; ++i) block.edges[i] = LoadI16(bytes.data() + 58 + 2 * i);
            // Stops before a chunk that would run past the end, so leftover bytes are dropped
            // silently here; the test of the stored blocks checks the remainder itself.
            for (size_t at = kGomFeaturesAt; at + kGomFeatureChunkSize <= bytes.size(); at += kGomFeatureChunkSize) {
                if (std::memcmp(bytes.data() + at, "FTRH", 4) != 0) break;
                block.features.push_back(
                    {LoadU32(bytes.data() + at + 8), LoadI32(bytes.data() + at + 24), LoadI32(bytes.data() + at + 28)});
            }
        }
        return blocks;
    }

    // Decodes a piece the first time it is asked for and hands out the kept one afterwards.
    // Returns null when the entry is empty or does not decode; that result is not kept, so asking
    // again reads the entry again. The pointer belongs to mPieces and must not be deleted.
    const TerrainPiece* Piece(uint32_t code) {
        auto found = mPieces.find(code);
        if (found == mPieces.end()) {
            auto piece = std::make_unique<TerrainPiece>();
            const std::vector<uint8_t> bytes = Entry(CodeText(code) + ".ter");
            if (bytes.empty() || !DecodeTerrainPiece(bytes.data(), bytes.size(), *piece)) return nullptr;
            found = mPieces.emplace(code, std::move(piece)).first;
        }
        return found->second.get();
    }

    std::map<uint32_t, std::unique_ptr<TerrainPiece>> mPieces;
};

// The block method on a grid x grid map: false when it would have to start again.
bool FillsWithoutRestart(const std::vector<RandomBlock>& blocks, int32_t grid, uint16_t seed) {
    MapDice dice{seed};
    const int32_t count = static_cast<int32_t>(blocks.size());
    std::vector<int32_t> placed(static_cast<size_t>(grid * grid), -1);
    int32_t first = -1;
    // Rolls until a usable block turns up for the top left corner. The limit on draws ends the
    // loop for a set that has no usable block.
    for (int32_t draws = 0; first < 0 || blocks[static_cast<size_t>(first)].magic != kUsableBlockMagic; ++draws) {
        if (draws > 2000) return false;
        first = dice.Roll(count);
    }
    placed[0] = first;
    // Positions are filled row by row, so the left and upper neighbours are already laid and the
    // right and lower ones are still empty. On a grid of 3, position 5 is column 2, row 1, with
    // position 4 on its left and position 2 above it.
    for (int32_t at = 1; at < grid * grid; ++at) {
        const int32_t c = at % grid;
        const int32_t r = at / grid;
        // Starts empty for each position, because a block that fails here may fit beside other
        // neighbours.
        std::set<int32_t> rejected;
        int32_t draws = 0;
        for (;;) {
            // A block marked unused is skipped below without being counted as rejected, so in a
            // set that has one, rejected never grows to count. The limit on draws is then what
            // ends a hopeless search.
            if (static_cast<int32_t>(rejected.size()) == count || rejected.size() > 1000 || ++draws > 2000) return false;
            const int32_t b = dice.Roll(count);
            // A repeat still uses up a draw, as the counter has already been raised.
            if (rejected.count(b) != 0) continue;
            const RandomBlock& block = blocks[static_cast<size_t>(b)];
            if (block.magic != kUsableBlockMagic) continue;
            const bool fits =
                (c == 0 || block.edges[kEdgeLeft] == blocks[static_cast<size_t>(placed[at - 1])].edges[kEdgeRight]) &&
                (r == 0 || block.edges[kEdgeTop] == blocks[static_cast<size_t>(placed[at - grid])].edges[kEdgeBottom]);
            if (!fits) {
                rejected.insert(b);
                continue;
            }
            placed[static_cast<size_t>(at)] = b;
            break;
        }
    }
    return true;
}

// The template method's fill with a slot record turned `turns` times: false when it would start again.
bool FillsTemplateWithoutRestart(const std::vector<RandomBlock>& blocks, int16_t plain, const std::vector<uint8_t>& wrm,
                                 int32_t grid, int32_t turns, uint16_t seed) {
    std::vector<std::pair<int32_t, int32_t>> fills;
    std::vector<std::pair<int32_t, int32_t>> borders;
    // Slot i keeps its fill position at byte 4 * i (column, then row) and its in-use flag at 1302
    // + i; border positions start at 400 and their flags at 1202. For i = 2 that is bytes 8, 10
    // and 1304 for the fill, and 408, 410 and 1204 for the border.
    for (size_t i = 0; i < kTemplateSlotCount; ++i) {
        if (wrm[1302 + i] != 0) fills.emplace_back(LoadI16(wrm.data() + 4 * i), LoadI16(wrm.data() + 4 * i + 2));
        if (wrm[1202 + i] != 0) borders.emplace_back(LoadI16(wrm.data() + 400 + 4 * i), LoadI16(wrm.data() + 402 + 4 * i));
    }
    for (int32_t t = 0; t < turns; ++t) {
        for (auto* slots : {&fills, &borders}) {
            // A quarter turn clockwise: on a grid of 7, column 2, row 1 goes to column 5, row 2.
            // The pair is built from the old values before std::tie writes them back, so c is not
            // overwritten before it is read.
            for (auto& [c, r] : *slots) std::tie(c, r) = std::make_pair(grid - 1 - r, c);
        }
    }
    // Sorting has to follow the turning, which breaks the row by row order. The order decides
    // which neighbours are settled at each step, and with that which rolls are accepted.
    std::sort(fills.begin(), fills.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second, a.first) < std::tie(b.second, b.first);
    });
    // Edges by position: top, right, bottom, left.
    std::vector<std::array<int16_t, 4>> edges(static_cast<size_t>(grid * grid),
                                              {kAnyEdge, kAnyEdge, kAnyEdge, kAnyEdge});
    // Kept ground shows the plain edge on all four sides, so its edges need no turning along with
    // the slots.
    for (const auto& [c, r] : borders) edges[static_cast<size_t>(r * grid + c)] = {plain, plain, plain, plain};
    MapDice dice{seed};
    const int32_t count = static_cast<int32_t>(blocks.size());
    for (const auto& [c, r] : fills) {
        std::set<int32_t> rejected;
        for (int32_t draws = 0;; ) {
            if (++draws > 2000 || rejected.size() > 200) return false;
            const int32_t b = dice.Roll(count);
            if (rejected.count(b) != 0) continue;
            const RandomBlock& block = blocks[static_cast<size_t>(b)];
            if (block.magic != kUsableBlockMagic) continue;
            // Compares one side of the drawn block (mine) with the side of a neighbour that faces
            // it (theirs). A neighbour off the grid or still at kAnyEdge sets no condition.
            auto meets = [&](int32_t nc, int32_t nr, size_t theirs, size_t mine) {
                if (nc < 0 || nr < 0 || nc >= grid || nr >= grid) return true;
                const int16_t edge = edges[static_cast<size_t>(nr * grid + nc)][theirs];
                return edge == kAnyEdge || edge == block.edges[mine];
            };
            // All four sides are checked, unlike in the block method, because kept ground to the
            // right or below is settled before the first block is drawn.
            if (meets(c - 1, r, kEdgeRight, kEdgeLeft) && meets(c + 1, r, kEdgeLeft, kEdgeRight) &&
                meets(c, r - 1, kEdgeBottom, kEdgeTop) && meets(c, r + 1, kEdgeTop, kEdgeBottom)) {
                // Recorded at once so that the fills drawn later have to meet these edges.
                edges[static_cast<size_t>(r * grid + c)] = block.edges;
                break;
            }
            rejected.insert(b);
        }
    }
    return true;
}

}  // namespace

// Checks the raw entries first, since ReadSet would hide a missing block or a cut-off feature
// chunk, and then the features as ReadSet returns them.
TEST_F(RandomDataTest, EveryNumberedBlockOfTheFourSetsIsStoredAndAFewAreNotToBeUsed) {
    for (const RandomBlockSetInfo& info : kRandomBlockSets) {
        SCOPED_TRACE(info.prefix);
        int32_t unused = 0;
        for (int32_t n = 0; n < info.count; ++n) {
            const std::vector<uint8_t> bytes = RandomEntry(info.prefix + std::to_string(n) + ".GOM");
            // Must be fatal: with a shorter entry the unsigned subtraction below would wrap round
            // and LoadI16 could read past the end.
            ASSERT_GE(bytes.size(), kGomFeaturesAt) << n;
            EXPECT_EQ((bytes.size() - kGomFeaturesAt) % kGomFeatureChunkSize, 0u) << n;
            const int16_t magic = LoadI16(bytes.data());
            EXPECT_TRUE(magic == kUsableBlockMagic || magic == kUnusedBlockMagic) << n;
            unused += magic == kUnusedBlockMagic ? 1 : 0;
        }
        // Blocks are numbered from 0, so an entry numbered count would be one more than the table
        // of sets knows about.
        EXPECT_TRUE(RandomEntry(info.prefix + std::to_string(info.count) + ".GOM").empty());
        EXPECT_GE(unused, 1);
        EXPECT_LE(unused, 3);
        for (const RandomBlock& block : ReadSet(info)) {
            for (const RandomFeatureRecord& feature : block.features) {
                // A block is three pieces of ten cells along each side. At 32 by 24 pixels a cell,
                // that makes 30 * 32 = 960 by 30 * 24 = 720 pixels.
                EXPECT_TRUE(feature.pixelX >= 0 && feature.pixelX < 960 && feature.pixelY >= 0 && feature.pixelY < 720);
                EXPECT_EQ(CodeText(feature.code)[0], 'F');
            }
        }
    }
}

// Checks the edges twice: UncoveredEdgePairs looks at the set as a whole, then both fill methods
// are played out with fixed seeds, so a failure can be repeated exactly. Each set gets 5 * 4 = 20
// block fills and 5 * 4 * 4 = 80 template fills.
TEST_F(RandomDataTest, EveryEdgeMetHasABlockSoNeitherMethodStartsAgain) {
    const std::map<std::string, int32_t> templateGrid = {{"Large10", 7}, {"Large20", 7}, {"XLarge20", 9}, {"XLarge30", 9}};
    for (const RandomBlockSetInfo& info : kRandomBlockSets) {
        SCOPED_TRACE(info.prefix);
        const std::vector<RandomBlock> blocks = ReadSet(info);
        EXPECT_TRUE(UncoveredEdgePairs(blocks).empty());
        std::set<int16_t> edges;
        for (const RandomBlock& block : blocks) {
            if (block.magic == kUsableBlockMagic) edges.insert(block.edges.begin(), block.edges.end());
        }
        EXPECT_GE(edges.size(), 2u) << "blocks differ at their edges";
        EXPECT_EQ(edges.count(kAnyEdge), 0u);
        for (uint16_t seed : {0, 1, 77, 4242, 65535}) {
            for (int32_t grid : {3, 5, 7, 9}) EXPECT_TRUE(FillsWithoutRestart(blocks, grid, seed)) << seed << " " << grid;
            for (const auto& [name, grid] : templateGrid) {
                const std::vector<uint8_t> wrm = RandomEntry(name + ".wrm");
                // The fill reads the slot record at fixed offsets without checking its length, so
                // a wrong size has to end the test here.
                ASSERT_EQ(wrm.size(), kTemplateSlotsSize) << name;
                // Four quarter turns lead back to the start, so 0 to 3 covers each way a template
                // can lie.
                for (int32_t turns = 0; turns < 4; ++turns) {
                    EXPECT_TRUE(FillsTemplateWithoutRestart(blocks, info.plainEdge, wrm, grid, turns, seed))
                        << name << " turned " << turns << " seed " << seed;
                }
            }
        }
    }
}

// Gathers the codes in a set first, so that a piece used by many blocks is checked and reported
// once for each set of blocks. A negative kind is an empty place in the list of kinds and is
// passed over.
TEST_F(RandomDataTest, EveryPieceCodeAsEachTerrainKindReadsItIsADrawnPiece) {
    for (const RandomBlockSetInfo& info : kRandomBlockSets) {
        SCOPED_TRACE(info.prefix);
        std::set<uint32_t> read;
        for (const RandomBlock& block : ReadSet(info)) {
            if (block.magic != kUsableBlockMagic) continue;
            for (uint32_t code : block.pieces) {
                for (int8_t kind : info.kinds) {
                    if (kind >= 0) read.insert(SubstituteRandomPieceCode(code, kind));
                }
            }
        }
        for (uint32_t code : read) {
            EXPECT_NE(Piece(code), nullptr) << CodeText(code);
            EXPECT_FALSE(Entry(CodeText(code) + ".BMP").empty()) << CodeText(code) << " has a picture";
        }
    }
    EXPECT_FALSE(Entry("TSX0.BMP").empty()) << "the sand maps' fill piece";
}

TEST(RandomDataCodes, TheTerrainKindTurnsHillsDunesAndDirtBarrensOrSand) {
    // The rows pin down which letters change. Kind 3 turns H into J in the second place but not in
    // the third; kinds 0 and 5 turn D into B or S in the second and third places but not in the
    // fourth. Case is kept, and the other kinds listed leave the code alone.
    const struct {
        const char* code;
        int32_t kind;
        const char* read;
    } kCases[] = {
        {"THGA", 3, "TJGA"}, {"ThGA", 3, "TjGA"}, {"THGA", 2, "THGA"}, {"TGHA", 3, "TGHA"},
        {"TGDA", 0, "TGBA"}, {"TDX0", 0, "TBX0"}, {"TdDX", 0, "TbBX"}, {"TGDA", 5, "TGSA"},
        {"TDdX", 5, "TSsX"}, {"TGXD", 0, "TGXD"}, {"TGDA", 1, "TGDA"}, {"TDX0", 6, "TDX0"},
        {"TDX0", 4, "TDX0"}, {"TDX0", 7, "TDX0"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(CodeText(SubstituteRandomPieceCode(MakeFourCharCode(c.code), c.kind)), c.read)
            << c.code << " kind " << c.kind;
    }
}

// Gives CheckRandomBlockSet small hand-made sets that each break one rule, next to one it must
// accept. A null message marks the set to be accepted.
TEST_F(RandomDataTest, ASetThatLeavesTheGeneratorStuckOrNamesNoPieceIsRefused) {
    const RandomBlockSetInfo info{"Test", 3, {0, 5, -1}, 0};
    // Edges are given as top, right, bottom, left. All nine pieces get the same code, so a case
    // depends on a single code.
    auto block = [](std::array<int16_t, 4> edges, const char* code) {
        RandomBlock b;
        b.magic = kUsableBlockMagic;
        b.edges = edges;
        b.pieces.fill(MakeFourCharCode(code));
        return b;
    };
    // In the sound set the second block's right edge 1 is met by the third block's left edge 1,
    // and the third block's own right edge is 0 again. That satisfies both edge rules which the
    // later cases break.
    const struct {
        const char* what;
        std::vector<RandomBlock> blocks;
        const char* message;
    } kCases[] = {
        {"sound", {block({0, 0, 0, 0}, "TGDA"), block({0, 1, 0, 0}, "TGX0"), block({0, 0, 0, 1}, "TDX0")}, nullptr},
        {"nothing usable", {RandomBlock{}, RandomBlock{}}, "no usable block"},
        // A right edge 1 with nothing starting with it: the next block never fits.
        {"uncovered", {block({0, 0, 0, 0}, "TGX0"), block({0, 1, 0, 0}, "TGX0")}, "no block has left edge 1"},
        // Only a block that leads on with edge 1 follows a left edge 1: no plain end beside kept ground.
        {"no plain end", {block({0, 0, 0, 0}, "TGX0"), block({0, 1, 0, 1}, "TGX0")}, "ends in plain edges"},
        // Dirt flats with pebbles have no barrens or sand twin.
        {"no twin", {block({0, 0, 0, 0}, "TDF5")}, "reads as TBF5 on terrain kind 0"},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> errors;
        const bool ok = CheckRandomBlockSet(Table(), info, c.blocks, errors);
        std::string joined;
        // All messages are joined, so the expected one is found wherever it stands among others.
        for (const std::string& e : errors) joined += e + "\n";
        if (c.message == nullptr) {
            EXPECT_TRUE(ok) << c.what << ": " << joined;
        } else {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_NE(joined.find(c.message), std::string::npos) << c.what << ": " << joined;
        }
    }
}

TEST_F(RandomDataTest, TheHillSetsKeepLevelGroundToStartOn) {
    const RandomBlockSetInfo& hills = kRandomBlockSets[1];
    // Guards the fixed index above: if the table of sets is reordered, the test stops here and
    // does not measure another set.
    ASSERT_STREQ(hills.prefix, "Hills");
    // A start cell in the middle of a block with its cross of cells 7 and 8 away.
    std::vector<std::pair<int32_t, int32_t>> cells = {{15, 15}};
    // Adds eight cells to the middle one, for instance (7, 15) and (22, 15), all inside the
    // block's 30 by 30 cells.
    for (int32_t d : {7, 8}) cells.insert(cells.end(), {{15 - d, 15}, {15 + d, 15}, {15, 15 - d}, {15, 15 + d}});
    for (int8_t kind : hills.kinds) {
        if (kind < 0) continue;
        int32_t usable = 0;
        int32_t level = 0;
        bool hilly = false;
        for (const RandomBlock& block : ReadSet(hills)) {
            if (block.magic != kUsableBlockMagic) continue;
            ++usable;
            bool flat = true;
            for (int32_t i = 0; i < 9; ++i) {
                const TerrainPiece* piece = Piece(SubstituteRandomPieceCode(block.pieces[static_cast<size_t>(i)], kind));
                ASSERT_NE(piece, nullptr);
                for (int32_t cy = 0; cy < 10; ++cy) {
                    for (int32_t cx = 0; cx < 10; ++cx) {
                        // Turns a piece's own cell into a cell of the block. Piece 5 is column 2,
                        // row 1, so its cell (2, 5) is (22, 15), which is on the cross.
                        const bool crossed = std::find(cells.begin(), cells.end(),
                                                       std::make_pair(i % 3 * 10 + cx, i / 3 * 10 + cy)) != cells.end();
                        const uint8_t height = piece->Cell(cx, cy).height;
                        // Heights anywhere in the block count as hills, while the line below lets
                        // only heights on the cross spoil the start place.
                        hilly = hilly || height != 0;
                        if (crossed && height != 0) flat = false;
                    }
                }
            }
            level += flat ? 1 : 0;
        }
        // Without this, a set with no heights at all, or with no usable block, would pass the
        // share check below.
        EXPECT_TRUE(hilly) << "kind " << int{kind} << " has hills";
        // At least six in ten usable blocks must be level, compared in whole numbers: 20 usable
        // blocks need 12.
        EXPECT_GE(level * 10, usable * 6) << "kind " << int{kind} << ": " << level << " of " << usable;
    }
}

// Reads each slot record back by its raw offsets and works out the border flags anew from the fill
// positions, so the stored flags are checked against the layout itself.
TEST_F(RandomDataTest, TemplatesOfEachKindHaveSlotRecordsNamingOpenGridPositions) {
    const struct {
        const char* base;
        int32_t mapSize;
        // Blocks along one side of the map. Seven blocks of 30 cells make 210 and cover 192, where
        // six would reach 180; nine make 270 and cover 256.
        int32_t grid;
    } kTemplates[] = {{"Large10", 192, 7}, {"Large20", 192, 7}, {"XLarge20", 256, 9}, {"XLarge30", 256, 9}};
    for (const auto& t : kTemplates) {
        SCOPED_TRACE(t.base);
        const std::vector<uint8_t> scn = RandomEntry(std::string(t.base) + ".SCN");
        ASSERT_GE(scn.size(), 328u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(scn.data()), 4), "SCNH");
        EXPECT_EQ(LoadI32(scn.data() + 76), t.mapSize);
        EXPECT_EQ(LoadI32(scn.data() + 80), t.mapSize);
        const std::vector<uint8_t> wrm = RandomEntry(std::string(t.base) + ".wrm");
        ASSERT_EQ(wrm.size(), kTemplateSlotsSize);
        std::set<std::pair<int32_t, int32_t>> fills;
        bool ended = false;
        for (size_t i = 0; i < kTemplateSlotCount; ++i) {
            if (wrm[1302 + i] == 0) {
                // From the first free slot on, a slot in use is an error, so the used fill slots
                // form one run from the start.
                ended = true;
                continue;
            }
            EXPECT_FALSE(ended) << "fill slots in use come first";
            const int32_t c = LoadI16(wrm.data() + 4 * i);
            const int32_t r = LoadI16(wrm.data() + 4 * i + 2);
            EXPECT_TRUE(c >= 0 && r >= 0 && c < t.grid && r < t.grid) << c << ", " << r;
            EXPECT_TRUE(fills.insert({c, r}).second);
        }
        EXPECT_FALSE(fills.empty());
        for (size_t i = 0; i < kTemplateSlotCount; ++i) {
            if (wrm[1202 + i] == 0) continue;
            const int32_t c = LoadI16(wrm.data() + 400 + 4 * i);
            const int32_t r = LoadI16(wrm.data() + 402 + 4 * i);
            EXPECT_EQ(fills.count({c, r}), 0u) << "a border slot is kept ground";
            // Same order as a block's edges: top, right, bottom, left. The flags are stored in
            // this order too.
            const std::array<std::pair<int32_t, int32_t>, 4> sides = {{{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}}};
            for (size_t side = 0; side < 4; ++side) {
                // The count is 1 when that neighbour is a fill slot and 0 otherwise. A neighbour
                // off the grid cannot be in fills, so its flag must be 0.
                EXPECT_EQ(wrm[800 + 4 * i + side], fills.count(sides[side])) << c << ", " << r << " side " << side;
            }
        }
    }
    // The kit's template keeps its loose copy too, byte for byte.
    EXPECT_EQ(RandomEntry("Large10.SCN"), ReadNativeFile(kitterrain::Built().folder.Native("RANDOM\\KitTemplate192.SCN")));
}

// Follows a 3 by 3 layout from text to slots to bytes. The fills at (0, 0) and (2, 2) give four
// borders; the middle touches them at corners only and the two other corners not at all, so none
// of these three becomes a slot.
TEST(RandomDataSlots, KeptPositionsBesideFillSlotsBecomeBorderSlotsFlaggedTowardsThem) {
    std::vector<TemplateSlot> fills;
    std::vector<TemplateSlot> borders;
    TemplateSlotsOf({"f..", "...", "..f"}, fills, borders);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(std::make_pair(fills[1].column, fills[1].row), std::make_pair(int16_t{2}, int16_t{2}));
    const std::map<std::pair<int16_t, int16_t>, std::array<uint8_t, 4>> expected = {
        {{1, 0}, {0, 0, 0, 1}}, {{0, 1}, {1, 0, 0, 0}}, {{2, 1}, {0, 0, 1, 0}}, {{1, 2}, {0, 1, 0, 0}}};
    // Keyed by position so that the comparison does not depend on the order of the borders.
    std::map<std::pair<int16_t, int16_t>, std::array<uint8_t, 4>> found;
    for (const TemplateSlot& slot : borders) found[{slot.column, slot.row}] = slot.edgeFlags;
    EXPECT_EQ(found, expected);
    const std::vector<uint8_t> bytes = EncodeTemplateSlots(fills, borders);
    ASSERT_EQ(bytes.size(), kTemplateSlotsSize);
    EXPECT_EQ(bytes[1302], 1);
    EXPECT_EQ(bytes[1303], 1);
    EXPECT_EQ(bytes[1304], 0);
    // Byte 4 begins the second fill slot, so this is the column of the fill at (2, 2).
    EXPECT_EQ(LoadI16(bytes.data() + 4), 2);
    // Four borders use the flags 1202 to 1205, which leaves 1206 as the first free one.
    EXPECT_EQ(bytes[1205], 1);
    EXPECT_EQ(bytes[1206], 0);
    EXPECT_EQ(bytes[800 + 3], 1) << "border (1, 0) faces the fill on its left";
}

TEST(RandomDataPanel, TheProgressPanelIsDialog292WithItsTitle) {
    InterfaceFiles files;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileInterfaceFolder(ContentSourceFolder() + "/interface", files, errors));
    const XciHeaderRecord header = DecodeXciHeader(files.definition.data());
    // Dialogs are counted from 0, so number 292 needs at least 293 of them. The check is fatal
    // because the offset below would otherwise point past the dialog records.
    ASSERT_GT(header.dialogCount, 292);
    const XciDialogTemplateRecord panel = DecodeXciDialogTemplate(
        files.definition.data() + kXciHeaderSize + static_cast<size_t>(header.templateCount) * kXciControlTemplateSize +
        292 * kXciDialogTemplateSize);
    EXPECT_EQ(panel.number, 292);
    EXPECT_GE(panel.controlCount, 2);
    const std::string strings(files.strings.begin(), files.strings.end());
    EXPECT_NE(strings.find("Generating the map..."), std::string::npos);
}

TEST(RandomDataTypes, ResourceSitesAndHeroesStandWhereTheStartPlacementLooks) {
    const struct {
        const char* prefix;
        // Place of the smallest site in kBuildingCodes. The three sizes follow one another, so
        // BRG0, BRG1 and BRG2 must stand at 15, 16 and 17.
        size_t index;
    } kSites[] = {{"BRG", 15}, {"BRC", 32}, {"BRM", 42}, {"BRS", 48}};
    GameDataRecords records;
    std::vector<std::string> errors;
    auto text = [](const char* path) {
        const std::vector<uint8_t> bytes = ReadNativeFile(ContentSourceFolder() + "/" + path);
        return std::string(bytes.begin(), bytes.end());
    };
    ASSERT_TRUE(ParseBuildingTable(text(kBuildingTableSource), kBuildingTableSource, records.buildings, errors));
    ASSERT_TRUE(ParseUnitTable(text(kUnitTableSource), kUnitTableSource, records.units, errors));
    std::set<uint32_t> buildings;
    for (const BuildingType& type : records.buildings) buildings.insert(type.code);
    for (const auto& site : kSites) {
        for (size_t size = 0; size < 3; ++size) {
            const std::string code = site.prefix + std::to_string(size);
            EXPECT_EQ(CodeText(kBuildingCodes[site.index + size]), code);
            EXPECT_EQ(buildings.count(MakeFourCharCode(code.c_str())), 1u) << code << " is a kit building";
        }
    }
    const char* kHeroes[] = {"AHHX", "ADHX", "AEHX", "AWHX", "AKHX", "ABHX", "AUHX", "AOHX"};
    // Fatal because the loop below indexes the hero rows, which come after all the standard units.
    ASSERT_EQ(records.units.size(), static_cast<size_t>(kStandardUnitTypeCount + kHeroTypeCount));
    for (size_t race = 0; race < std::size(kHeroes); ++race) {
        EXPECT_EQ(CodeText(kHeroUnitCodes[race]), kHeroes[race]);
        // The hero of race n must be row kStandardUnitTypeCount + n of the parsed table, in the
        // same order as kHeroUnitCodes.
        EXPECT_EQ(CodeText(records.units[kStandardUnitTypeCount + race].code), kHeroes[race]) << "race " << race;
    }
}
