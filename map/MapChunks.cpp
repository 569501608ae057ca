// The map's chunks of scenario files and saved games: the size in the header, the two block
// layers ("MAPH") with their quarter turns, the features placed on the map ("FTRH"), and the
// editor's empty map. MapObjectChunks.cpp validates and dispatches every chunk body.

#include "map/Map.h"

#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"
#include "map/Scene.h"
#include "world/MapFeature.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeaderWidthOffset = 76;
constexpr size_t kHeaderHeightOffset = 80;
// The height field ends here: offset 80 plus its 4 bytes. A shorter buffer is refused before
// either size field is touched.
constexpr size_t kHeaderMinimumSize = 84;
constexpr size_t kChunkHeadSize = 8;
// Larger turn counts are cut to this, not wrapped round: a request for 4 turns the map three
// times, not zero.
constexpr int kMaxQuarterTurns = 3;
constexpr uint8_t kTemplateFeatureGround = 2;

// Shore and water-edge pieces 25-71 after one quarter turn; -1 where a piece turns into itself.
constexpr int16_t kTurnedPieceFirst = 25;
constexpr int16_t kTurnedPieceLast = 71;
// Indexed by piece minus 25, one quarter turn per lookup, so several turns mean looking the result
// up again. Piece 37 becomes 42, then 40, then 43, and a fourth turn would bring back 37.
constexpr int16_t kTurnedPieces[kTurnedPieceLast - kTurnedPieceFirst + 1] = {
    26, 27, 28, 25, 30, 31, 32, 29, 34, 35, 36, 33,   // 25-36
    42, 44, 41, 43, 38, 40, 37, 39,                   // 37-44
    45, 46, 47,                                       // 45-47
    49, 50, 51, 48, 53, 54, 55, 52, 57, 58, 59, 56,   // 48-59
    66, 65, 64, 67, 60, 63, 62, 61,                   // 60-67
    69, 70, 71, 68,                                   // 68-71
};

bool IsMapSize(int32_t tiles) { return tiles == 64 || tiles == 128 || tiles == 192 || tiles == 256; }

// Compares exactly four bytes, so the tag needs no terminator but must have four readable bytes.
bool TagIs(const char* tag, const char* name) { return tag != nullptr && std::memcmp(tag, name, 4) == 0; }

// A short read counts as failure; the file position has moved and the buffer may be partly filled
// by then.
bool ReadExactly(FILE* file, void* buffer, size_t size) {
    return file != nullptr && std::fread(buffer, 1, size, file) == size;
}

// A block as it comes out of a quarter turn: the half or quarter it shows moves with it, and a
// two-wide piece becomes two-tall and the other way round.
MapBlock TurnedBlock(MapBlock block) {
    // The turned block is due for animation at once, whatever clock value it carried.
    block.nextFrameTime = 0;
    switch (block.layout) {
        case 1: {
            // Follows one corner round the two-by-two piece: 0 goes to 1, 1 to 3, 3 to 2 and 2
            // back to 0. The mask keeps the index inside the four entries.
            static constexpr uint8_t kQuarter[4] = {1, 3, 0, 2};
            block.quadrant = kQuarter[block.quadrant & 3];
            break;
        }
        case 2:
            block.layout = 3;
            // The halves of a wide piece are numbered 0 and 1, those of a tall one 0 and 2. The
            // turn sends left to top (0 stays 0) and right to bottom (1 becomes 2).
            block.quadrant = block.quadrant == 1 ? 2 : 0;
            break;
        case 3:
            block.layout = 2;
            // Top goes to right (0 becomes 1) and bottom to left (2 becomes 0). Two turns
            // therefore swap the halves of a wide piece: 0, 0, 1.
            block.quadrant = block.quadrant == 2 ? 0 : 1;
            break;
        default:
            break;
    }
    return block;
}

}  // namespace

bool Map::IsValidBlock(const MapBlock& block, bool overlay) {
    // An empty overlay block passes with its other fields unchecked; the base layer must have a
    // piece everywhere.
    if (block.piece == -1) return overlay;
    if (block.piece < 0 || block.piece >= kMapPieceSlots) return false;
    if (block.layout > 3 || block.quadrant > 3) return false;
    switch (block.layout) {
        case 0:
            if (block.quadrant != 0) return false;
            break;
        case 2:
            if (block.quadrant > 1) return false;
            break;
        case 3:
            if (block.quadrant != 0 && block.quadrant != 2) return false;
            break;
        default:
            break;
    }
    if (block.animated != 0) {
        if (block.frameCount < 1 || block.frameCount > kWaterCycleFrameCount) return false;
        // The frame is held below the count except for blocks with the full water cycle count,
        // whose frame is accepted as stored.
        if (block.frameCount != kWaterCycleFrameCount && block.frame >= block.frameCount) return false;
    }
    return true;
}

// Both sizes are tested before either is stored, so a refused header changes nothing. Width and
// height may differ. The block chunk's size follows from these values, so the header has to be
// applied before "MAPH" is read or skipped.
int32_t Map::SetSizeFromHeader(const uint8_t* header, size_t size) {
    if (header == nullptr || size < kHeaderMinimumSize) return -1;
    const int32_t width = LoadI32(header + kHeaderWidthOffset);
    const int32_t height = LoadI32(header + kHeaderHeightOffset);
    // Larger maps would run past the fixed 256 x 256 tables of the path search and the scene.
    if (!IsMapSize(width) || !IsMapSize(height)) return -1;
    mMapWidth = width;
    mMapHeight = height;
    // Taken from the width alone: 64 gives 0, 128 gives 1, 256 gives 3.
    mSizeClass = static_cast<int16_t>(width / 64 - 1);
    return 0;
}

int32_t Map::WriteSizeToHeader(uint8_t* header, size_t size) const {
    if (header == nullptr || size < kHeaderMinimumSize) return -1;
    StoreI32(header + kHeaderWidthOffset, mMapWidth);
    StoreI32(header + kHeaderHeightOffset, mMapHeight);
    return 0;
}

// Writes the whole base layer, then the whole overlay, row by row, although the layers are stored
// column by column in memory. A map of 64 tiles each way has 7 x 7 blocks, so 49 records per
// layer. A failed write returns -1 and leaves the part already written in the file.
int32_t Map::WriteBlockChunk(FILE* file) const {
    if (file == nullptr) return -1;
    const int32_t columns = BlockColumns();
    const int32_t rows = BlockRows();
    uint8_t head[kChunkHeadSize];
    std::memcpy(head, "MAPH", 4);
    // The length counts the head and one layer although both follow; stored files rely on it.
    StoreU32(head + 4, static_cast<uint32_t>(kChunkHeadSize + kMapBlockSize * columns * rows));
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return -1;
    for (const MapBlock* layer : {mBaseLayer, mOverlayLayer}) {
        for (int32_t by = 0; by < rows; ++by) {
            for (int32_t bx = 0; bx < columns; ++bx) {
                uint8_t record[kMapBlockSize];
                EncodeMapBlock(layer[BlockIndex(bx, by)], record);
                if (std::fwrite(record, 1, sizeof record, file) != sizeof record) return -1;
            }
        }
    }
    return 0;
}

bool Map::ReadBlockLayers(const uint8_t* body, size_t size, int16_t quarterTurns, LayerBlocks& base,
                          LayerBlocks& overlay) const {
    const int32_t columns = BlockColumns();
    const int32_t rows = BlockRows();
    if (body == nullptr || size < static_cast<size_t>(2 * kMapBlockSize * columns * rows)) return false;
    // Blocks outside the map's columns and rows are not in the body, so they keep what the live
    // layer holds.
    std::memcpy(overlay.blocks, mOverlayLayer, sizeof overlay.blocks);
    if (quarterTurns <= 0) {
        std::memcpy(base.blocks, mBaseLayer, sizeof base.blocks);
    } else {
        // Turning works on a square that may reach past a map with unequal sides; starting from
        // blank blocks keeps the old ground from being turned into the new map.
        for (MapBlock& block : base.blocks) block = MapBlock{};
    }
    const uint8_t* record = body;
    for (int layer = 0; layer < 2; ++layer) {
        MapBlock* target = layer == 0 ? base.blocks : overlay.blocks;
        for (int32_t by = 0; by < rows; ++by) {
            for (int32_t bx = 0; bx < columns; ++bx, record += kMapBlockSize) {
                uint8_t stored[kMapBlockSize];
                std::memcpy(stored, record, sizeof stored);
                MapBlock block;
                DecodeMapBlock(stored, block);
                // One bad block rejects the whole body. Only the scratch grids have been written,
                // so the live layers are untouched.
                if (!IsValidBlock(block, layer == 1)) return false;
                // A stored clock value belongs to the machine that wrote it: the block is due now.
                block.nextFrameTime = 0;
                target[BlockIndex(bx, by)] = block;
            }
        }
    }
    return true;
}

void Map::ApplyBlockChunk(const uint8_t* body, size_t size, int16_t quarterTurns) {
    LayerBlocks base;
    LayerBlocks overlay;
    if (!ReadBlockLayers(body, size, quarterTurns, base, overlay)) return;
    if (quarterTurns > 0) {
        const int turns = std::min<int>(quarterTurns, kMaxQuarterTurns);
        // The longer side makes the grid square, so every turned position has a source block.
        const int32_t side = std::max(BlockColumns(), BlockRows());
        for (int t = 0; t < turns; ++t) {
            LayerBlocks turned = base;
            for (int32_t bx = 0; bx < side; ++bx) {
                for (int32_t by = 0; by < side; ++by) {
                    // The block at (x, y) moves to (side - 1 - y, x): with a side of 7, (0, 0)
                    // lands on (6, 0). Reading from base while writing to turned keeps blocks from
                    // being overwritten before they are moved.
                    turned.blocks[BlockIndex(bx, by)] = TurnedBlock(base.blocks[BlockIndex(by, side - 1 - bx)]);
                }
            }
            base = turned;
        }
        for (MapBlock& block : base.blocks) {
            for (int t = 0; t < turns; ++t) {
                if (block.piece >= kTurnedPieceFirst && block.piece <= kTurnedPieceLast) {
                    block.piece = kTurnedPieces[block.piece - kTurnedPieceFirst];
                }
            }
        }
    }
    std::memcpy(mBaseLayer, base.blocks, sizeof mBaseLayer);
    std::memcpy(mOverlayLayer, overlay.blocks, sizeof mOverlayLayer);
    // Must follow the copy, since the sight heights are worked out from the base layer.
    AllBaseHeightsChanged();
    (void)LoadPieceBitmaps();
}

void Map::ApplyFeatureChunk(const uint8_t* record, int16_t quarterTurns, bool templateFlag) {
    int32_t pixelX = LoadI32(record + 16);
    int32_t pixelY = LoadI32(record + 20);
    int32_t tileX = 0;
    int32_t tileY = 0;
    PixelToTile(pixelX, pixelY, &tileX, &tileY);
    if (quarterTurns > 0) {
        for (int t = 0; t < std::min<int>(quarterTurns, kMaxQuarterTurns); ++t) {
            // A feature turned off the map is dropped without an error.
            if (!TurnTile(&tileX, &tileY)) return;
        }
        // A turned feature stands at its tile's centre; an unturned one keeps its exact stored
        // pixel position.
        TileToPixelCenter(tileX, tileY, &pixelX, &pixelY);
    }
    // Tests the tile after turning, against the ground now in the layers, so the template's blocks
    // must be applied before its features.
    if (templateFlag && TerrainTypeAt(tileX, tileY) != kTemplateFeatureGround) return;
    // Checked before anything is allocated, so leaving here leaks nothing.
    if (gScene == nullptr) return;
    auto* sprite =
        new FeatureSprite(LoadU32(record), LoadI32(record + 4), LoadI32(record + 8), LoadI32(record + 12), -1);
    // The object manager's neutral list owns the feature; without one the sprite stands alone.
    MapFeature* feature = gObjects != nullptr ? new MapFeature(kNeutralOwner, sprite) : nullptr;
    sprite->SetPosition(pixelX, pixelY, feature);
    if (feature != nullptr) feature->LinkToPlayerList();
}

// The body is read whole into memory before it is judged, so a short file returns -1 with the map
// unchanged. For a tag the map does not read, 0 comes back with the file position unmoved.
int32_t Map::ReadScenarioChunk(const char* tag, FILE* file, int16_t quarterTurns, bool templateFlag) {
    const int32_t size = ScenarioChunkBodySize(tag);
    // Tags the map does not read are left to the caller, which skips them by their length.
    if (size < 0) return 0;
    std::vector<uint8_t> body(static_cast<size_t>(size));
    if (size > 0 && !ReadExactly(file, body.data(), body.size())) return -1;
    return ApplyScenarioChunk(tag, body.data(), body.size(), quarterTurns, templateFlag);
}

int32_t Map::SkipBlockChunk(const char* tag, FILE* file) {
    if (!TagIs(tag, "MAPH")) return 1;
    // Counts both layers from the current map size, because the chunk's own length covers only
    // one. A file that ends early just stops the loop, and the result is 1 either way.
    const int32_t records = 2 * BlockColumns() * BlockRows();
    for (int32_t i = 0; i < records; ++i) {
        uint8_t record[kMapBlockSize];
        if (!ReadExactly(file, record, sizeof record)) break;
    }
    return 1;
}

int32_t Map::ResetBlocks() {
    MapBlock empty{};
    empty.piece = 0;
    empty.frameCount = 1;
    for (MapBlock& block : mBaseLayer) block = empty;
    AllBaseHeightsChanged();
    // The same blank block is reused: piece 0 fills the base, -1 leaves the overlay empty.
    empty.piece = -1;
    for (MapBlock& block : mOverlayLayer) block = empty;
    mWorldLoaded = 1;
    mFullRedraw = 1;
    // The piece table is loaded afresh below, so palettes made for the old one are dropped first.
    for (auto& set : mPiecePalettes) set.reset();
    (void)InitPictureCache(mPictureBudget);
    // A failed load shows only in this flag; the function still returns 0, so callers have to ask
    // IsTerrainLoaded.
    mTerrainLoaded = LoadPieceTable() ? 1 : 0;
    (void)LoadPieceBitmaps();
    return 0;
}
