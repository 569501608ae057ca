#pragma once
// Writes "RandomData.xcr", the blocks and templates random maps are built from. A block entry
// ("Grass12.GOM") is a 68-byte header (magic, nine piece codes of its 3 x 3 pieces in rows, nine
// skip flags, the top, right, bottom and left edge codes), 224 bytes of block data (zero: nothing
// draws on them) and its trees as "FTRH" records with pixel places inside the 960 x 720 block. A
// template is a kit scenario ("Large10.SCN") and its 1402-byte slot record ("Large10.wrm"): the
// block positions to fill, then the kept positions beside them, whose edges blocks must meet with
// the set's plain edge.
// The kit refuses a set whose blocks could leave the generator without a block that fits, and a
// piece code that some terrain kind of the set turns into a piece "Terrain.xcr" does not hold.

#include "content/kit/GameDataWriter.h"
#include "content/kit/RandomBlockSource.h"
#include "content/kit/TerrainTable.h"
#include "map/MapTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ContentBuild;

inline constexpr const char* kRandomDataArchive = "RandomData.xcr";
inline constexpr size_t kGomHeaderSize = 68;
inline constexpr size_t kGomBlockDataSize = 224;
inline constexpr size_t kGomFeaturesAt = kGomHeaderSize + kGomBlockDataSize;
inline constexpr size_t kGomFeatureChunkSize = 32;   // "FTRH", length, then 24 bytes
inline constexpr int16_t kUsableBlockMagic = 123;
inline constexpr int16_t kUnusedBlockMagic = -1;
inline constexpr size_t kTemplateSlotsSize = 1402;
inline constexpr size_t kTemplateSlotCount = 100;
inline constexpr int32_t kBlockTilesWide = 30;   // a block is 3 x 3 pieces of 10 x 10 tiles

// The sets the generator draws from by terrain kind, with the edge code it gives the kept
// positions of a template.
struct RandomBlockSetInfo {
    const char* prefix;
    int32_t count;
    std::array<int8_t, 3> kinds;   // -1 where there are fewer
    int16_t plainEdge;
};
inline constexpr std::array<RandomBlockSetInfo, 4> kRandomBlockSets = {{
    {"Grass", 197, {0, 1, 5}, 0},
    {"Hills", 156, {2, 3, -1}, 0},
    {"Sand", 54, {4, -1, -1}, 5},
    {"Dirt", 57, {6, -1, -1}, 2},
}};

enum RandomEdge : size_t { kEdgeTop = 0, kEdgeRight = 1, kEdgeBottom = 2, kEdgeLeft = 3 };

struct RandomFeatureRecord {
    uint32_t code = 0;
    int32_t pixelX = 0;
    int32_t pixelY = 0;
};

struct RandomBlock {
    int16_t magic = kUnusedBlockMagic;
    std::array<uint32_t, 9> pieces = {};   // code 3k + j: column j of piece row k
    std::array<int16_t, 9> skip = {};
    std::array<int16_t, 4> edges = {};     // RandomEdge order
    std::vector<RandomFeatureRecord> features;
};

// The piece a terrain kind reads in place of a block's code: hills become dunes for kind 3,
// dirt becomes barrens for kind 0 and sand for kind 5.
uint32_t SubstituteRandomPieceCode(uint32_t code, int32_t terrainKind);

std::vector<uint8_t> EncodeRandomBlock(const RandomBlock& block);

// Every numbered block of the set: the unused numbers, the hand-made blocks at theirs, then the
// made ones in order. False with one message per problem (a letter that is no material, corners
// no piece joins, too few numbers for every edge combination).
[[nodiscard]] bool ExpandRandomBlockSet(const TerrainTable& table, const RandomBlockSetInfo& info,
                                        const RandomBlockSetSource& source, std::vector<RandomBlock>& blocks,
                                        std::vector<std::string>& errors);

// (right edge, bottom edge) pairs that usable blocks show, for which no usable block has that left
// and top edge: the block method would have to start again there.
std::vector<std::pair<int16_t, int16_t>> UncoveredEdgePairs(const std::vector<RandomBlock>& blocks);

// False with one message per problem: no usable block, an uncovered edge pair, a (left, top) pair
// without a block whose right and bottom edges are plain (a template slot beside kept ground),
// a piece code that some terrain kind of the set turns into no piece of the table.
[[nodiscard]] bool CheckRandomBlockSet(const TerrainTable& table, const RandomBlockSetInfo& info,
                                       const std::vector<RandomBlock>& blocks, std::vector<std::string>& errors);

// A grid position of a template's slot record.
struct TemplateSlot {
    int16_t column = 0;
    int16_t row = 0;
    std::array<uint8_t, 4> edgeFlags = {};   // border slots: 1 on a side that faces a fill slot
};

// The fill slots in use come first, in row order; so do the border slots.
std::vector<uint8_t> EncodeTemplateSlots(const std::vector<TemplateSlot>& fills,
                                         const std::vector<TemplateSlot>& borders);

// The border slots of a slot grid: every kept position beside a fill slot.
void TemplateSlotsOf(const std::vector<std::string>& grid, std::vector<TemplateSlot>& fills,
                     std::vector<TemplateSlot>& borders);

// Reads the sources, adds every entry to "RandomData.xcr" (declared here) and every piece the
// blocks and templates may show to pictured. records: the piece records in load order; types: the
// kit's type rows, which the templates' objects are checked against.
[[nodiscard]] bool WriteRandomData(ContentBuild& build, const TerrainTable& table,
                                   const std::vector<TerrainPiece>& records, const GameDataRecords& types,
                                   std::set<int16_t>& pictured);
