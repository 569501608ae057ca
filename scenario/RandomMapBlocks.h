#pragma once
// The blocks generated maps are built from: ".GOM" entries of "RandomData.xcr", each a 3 x 3
// arrangement of terrain pieces (30 x 30 tiles) with four edge codes and the features standing on
// it. A block set is chosen by the terrain kind; the placed blocks sit in a grid of up to 11 x 11.

#include <cstddef>
#include <cstdint>
#include <vector>

class Map;

inline constexpr char kRandomDataArchive[] = "RandomData.xcr";
inline constexpr int16_t kUsableBlockMagic = 123;
inline constexpr int kBlockPieceCount = 9;
inline constexpr int kBlockGridMax = 11;
inline constexpr size_t kGomHeaderSize = 68;
inline constexpr size_t kGomDataSize = 224;
inline constexpr size_t kGomFeaturesAt = kGomHeaderSize + kGomDataSize;
inline constexpr size_t kGomFeatureBodySize = 24;
inline constexpr int32_t kBlockTilesEach = 30;
inline constexpr int32_t kGomPixelWidth = 960;
inline constexpr int32_t kGomPixelHeight = 720;
// An edge code that matches every other.
inline constexpr int16_t kOpenEdge = 14;

struct GomBlockHeader {
    int16_t magic = -1;   // kUsableBlockMagic for a usable block; -1 for a missing or short entry
    uint32_t pieces[kBlockPieceCount] = {};   // piece row k, column j at 3k + j
    int16_t skip[kBlockPieceCount] = {};      // nonzero leaves the map's piece there as it is
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    int16_t left = 0;
};

// The header of an entry's bytes; magic -1 when fewer than 68 bytes are given.
GomBlockHeader DecodeGomBlockHeader(const uint8_t* bytes, size_t size);

struct GomFeature {
    uint32_t code = 0;
    int32_t values[3] = {};
    int32_t x = 0;   // pixels within the block
    int32_t y = 0;
};

// The "FTRH" records from offset 292 up to the first other tag, a short head or body, or the
// entry's end.
std::vector<GomFeature> ReadGomFeatures(const uint8_t* bytes, size_t size);

// The block set chosen last, and the grid of placed blocks ([column][row]).
extern char gBlockPrefix[16];
extern int32_t gBlockCount;
extern int32_t gBlockGridSize;
extern GomBlockHeader gBlockGrid[kBlockGridMax][kBlockGridMax];
extern int32_t gBlockNumbers[kBlockGridMax][kBlockGridMax];
extern uint8_t gBlockData[kBlockGridMax][kBlockGridMax][kGomDataSize];

// Sets the prefix and count by terrain kind (kinds above 6 keep the set chosen before); false when
// the set has no blocks.
bool SelectBlockSet(int32_t terrain);
// The piece code a block names, as the terrain kind's ground reads it.
uint32_t SubstitutePieceCode(uint32_t code, int32_t terrain);
// Blocks of the grid each way for a map size: the smallest n with 30 n >= size, at most 11.
int32_t BlockGridSizeFor(int32_t mapSize);
// Whether a block's feature at pixel (x, y) in block (column, row) is kept: x / 10 + 30 column
// below the width and y / 10 + 30 row below the height. Every machine must apply this same test.
bool KeepBlockFeature(int32_t x, int32_t y, int32_t column, int32_t row, int32_t mapWidth, int32_t mapHeight);

// Every entry of the chosen set read once from "RandomData.xcr" (open by then), so the many draws
// of a generation do not go back to the archive.
class RandomMapBlocks {
public:
    void Load();
    int32_t Count() const { return static_cast<int32_t>(mBlocks.size()); }
    // A block number outside the set reads as a missing block.
    const GomBlockHeader& Header(int32_t block) const;
    const std::vector<uint8_t>& Bytes(int32_t block) const;
    bool AnyUsable() const;
    // Stores the block in the grid cell: header, number and its 224 bytes of data.
    void StoreInGrid(int32_t block, int32_t column, int32_t row) const;

private:
    struct Entry {
        GomBlockHeader header;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> mBlocks;
    Entry mMissing;
};

// The pieces of a grid block, its top-left piece at tile (x, y); false when a code named no piece
// and the rest of the block was left as it was.
bool PlaceBlockPieces(Map& map, const GomBlockHeader& header, int32_t terrain, int32_t x, int32_t y);

// A feature the generator placed, in map pixels; the last generation's are kept for the digests.
struct PlacedFeature {
    uint32_t code = 0;
    int32_t x = 0;
    int32_t y = 0;
};
extern std::vector<PlacedFeature> gGeneratedFeatures;

// The kept features of grid block (column, row), moved by (offsetX, offsetY) pixels, as neutral
// map features (when a scene exists). Features that would fall outside the map are dropped too.
void PlaceBlockFeatures(Map& map, const std::vector<uint8_t>& bytes, int32_t column, int32_t row, int32_t offsetX,
                        int32_t offsetY, int32_t terrain);
