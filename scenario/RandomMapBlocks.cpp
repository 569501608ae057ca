/*
 * Builds a random map's ground and features from numbered .GOM blocks of the random-data archive.
 * SelectBlockSet picks the name prefix and count for a terrain, and must run before
 * RandomMapBlocks::Load, which reads both to open the entries. The loaded blocks are then copied
 * to the shared grid by StoreInGrid, or laid on the map by PlaceBlockPieces and
 * PlaceBlockFeatures. Damaged or absent data is tolerated: a block that cannot be read keeps its
 * number but has no bytes and a default header.
 */
#include "scenario/RandomMapBlocks.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "map/FeatureSprite.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/Scene.h"
#include "world/GameObject.h"
#include "world/MapFeature.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

char gBlockPrefix[16] = {};
GAME_STATE(gBlockPrefix);
int32_t gBlockCount = 0;
GAME_STATE(gBlockCount);
int32_t gBlockGridSize = 0;
GAME_STATE(gBlockGridSize);
GomBlockHeader gBlockGrid[kBlockGridMax][kBlockGridMax];
GAME_STATE(gBlockGrid);
int32_t gBlockNumbers[kBlockGridMax][kBlockGridMax] = {};
GAME_STATE(gBlockNumbers);
uint8_t gBlockData[kBlockGridMax][kBlockGridMax][kGomDataSize] = {};
GAME_STATE(gBlockData);
std::vector<PlacedFeature> gGeneratedFeatures;
GAME_STATE(gGeneratedFeatures);

namespace {

struct BlockSetRow {
    const char* prefix;
    int32_t count;
};
// Terrain kinds 0-6.
constexpr BlockSetRow kBlockSets[] = {
    {"Grass", 197}, {"Grass", 197}, {"Hills", 156}, {"Hills", 156}, {"Sand", 54}, {"Grass", 197}, {"Dirt", 57},
};
constexpr int32_t kTerrainHills = 3;
constexpr int32_t kTerrainGrassland = 0;
constexpr int32_t kTerrainSwamp = 5;
// Larger entries are not blocks: they are read as missing.
constexpr int32_t kMaxBlockEntrySize = 1 << 20;

// Replaces one byte of the code only when it equals from, byte 0 being the lowest: with byte 1 and
// 'H' to 'J', 0x4800 becomes 0x4A00 and 0x4100 stays.
uint32_t SwapByte(uint32_t code, int byte, char from, char to) {
    const int shift = 8 * byte;
    if (static_cast<char>((code >> shift) & 0xFFu) != from) return code;
    return (code & ~(0xFFu << shift)) | (static_cast<uint32_t>(static_cast<uint8_t>(to)) << shift);
}

}  // namespace

GomBlockHeader DecodeGomBlockHeader(const uint8_t* bytes, size_t size) {
    GomBlockHeader header;
    // Bytes too short for a header, including the empty ones of a failed read, give the default
    // header instead of reading past the end.
    if (bytes == nullptr || size < kGomHeaderSize) return header;
    header.magic = LoadI16(bytes);
    // Piece codes take 4 bytes each from offset 4 and skip flags 2 bytes each from offset 40:
    // piece 5 has its code at 24 and its flag at 50.
    for (int i = 0; i < kBlockPieceCount; ++i) {
        header.pieces[i] = LoadU32(bytes + 4 + 4 * i);
        header.skip[i] = LoadI16(bytes + 40 + 2 * i);
    }
    header.top = LoadI16(bytes + 58);
    header.right = LoadI16(bytes + 60);
    header.bottom = LoadI16(bytes + 62);
    header.left = LoadI16(bytes + 64);
    return header;
}

std::vector<GomFeature> ReadGomFeatures(const uint8_t* bytes, size_t size) {
    std::vector<GomFeature> out;
    if (bytes == nullptr) return out;
    constexpr size_t kRecordSize = 8 + kGomFeatureBodySize;
    // Only whole records are read; a cut-off tail is dropped, and the first record without the
    // FTRH mark ends the list.
    for (size_t at = kGomFeaturesAt; at + kRecordSize <= size; at += kRecordSize) {
        const uint8_t* head = bytes + at;
        if (std::memcmp(head, "FTRH", 4) != 0) break;
        const uint8_t* body = head + 8;
        GomFeature feature;
        feature.code = LoadU32(body);
        for (int i = 0; i < 3; ++i) feature.values[i] = LoadI32(body + 4 + 4 * i);
        feature.x = LoadI32(body + 16);
        feature.y = LoadI32(body + 20);
        out.push_back(feature);
    }
    return out;
}

bool SelectBlockSet(int32_t terrain) {
    // An unknown terrain leaves the earlier selection in place, so the result tells whether some
    // set is selected, not whether this terrain was known.
    if (terrain >= 0 && terrain < static_cast<int32_t>(std::size(kBlockSets))) {
        std::snprintf(gBlockPrefix, sizeof gBlockPrefix, "%s", kBlockSets[terrain].prefix);
        gBlockCount = kBlockSets[terrain].count;
    }
    return gBlockCount > 0 && gBlockPrefix[0] != '\0';
}

uint32_t SubstitutePieceCode(uint32_t code, int32_t terrain) {
    switch (terrain) {
    case kTerrainHills:
        return SwapByte(SwapByte(code, 1, 'H', 'J'), 1, 'h', 'j');
    case kTerrainGrassland:
    case kTerrainSwamp: {
        const char upper = terrain == kTerrainGrassland ? 'B' : 'S';
        const char lower = terrain == kTerrainGrassland ? 'b' : 's';
        // Bytes 1 and 2 are checked separately: on terrain 0 a 'D' in byte 1 and a 'd' in byte 2
        // become 'B' and 'b'.
        for (int byte = 1; byte <= 2; ++byte) code = SwapByte(SwapByte(code, byte, 'D', upper), byte, 'd', lower);
        return code;
    }
    default:
        return code;
    }
}

int32_t BlockGridSizeFor(int32_t mapSize) {
    // Finds the fewest blocks along one side that cover mapSize, a partly used block counting as
    // whole; the result stays within 1 to kBlockGridMax.
    int32_t n = 1;
    while (n < kBlockGridMax && kBlockTilesEach * n < mapSize) ++n;
    return n;
}

bool KeepBlockFeature(int32_t x, int32_t y, int32_t column, int32_t row, int32_t mapWidth, int32_t mapHeight) {
    return x / 10 + kBlockTilesEach * column < mapWidth && y / 10 + kBlockTilesEach * row < mapHeight;
}

// --- the loaded set ---

void RandomMapBlocks::Load() {
    mBlocks.clear();
    const int32_t count = std::max<int32_t>(gBlockCount, 0);
    // Every number gets its entry up front, so the index stays the block number even when a block
    // cannot be opened.
    mBlocks.resize(static_cast<size_t>(count));
    if (gArchives == nullptr) return;
    for (int32_t b = 0; b < count; ++b) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%d.GOM", gBlockPrefix, b);
        const int32_t handle = gArchives->OpenEntry(kRandomDataArchive, name);
        if (handle < 0) continue;
        const int32_t size = gArchives->GetEntrySize(handle);
        Entry& entry = mBlocks[static_cast<size_t>(b)];
        if (size > 0 && size <= kMaxBlockEntrySize) {
            entry.bytes.resize(static_cast<size_t>(size));
            // A short read is treated as no block at all: the cleared bytes then decode to the
            // default header.
            if (gArchives->ReadEntry(handle, entry.bytes.data(), size) != size) entry.bytes.clear();
        }
        gArchives->CloseEntry(handle);
        entry.header = DecodeGomBlockHeader(entry.bytes.data(), entry.bytes.size());
    }
}

const GomBlockHeader& RandomMapBlocks::Header(int32_t block) const {
    // Out-of-range numbers return the shared empty entry, so callers need no check; a reference
    // into mBlocks lasts only until the next Load.
    if (block < 0 || block >= Count()) return mMissing.header;
    return mBlocks[static_cast<size_t>(block)].header;
}

const std::vector<uint8_t>& RandomMapBlocks::Bytes(int32_t block) const {
    if (block < 0 || block >= Count()) return mMissing.bytes;
    return mBlocks[static_cast<size_t>(block)].bytes;
}

bool RandomMapBlocks::AnyUsable() const {
    return std::any_of(mBlocks.begin(), mBlocks.end(),
                       [](const Entry& entry) { return entry.header.magic == kUsableBlockMagic; });
}

void RandomMapBlocks::StoreInGrid(int32_t block, int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= kBlockGridMax || row >= kBlockGridMax) return;
    gBlockGrid[column][row] = Header(block);
    gBlockNumbers[column][row] = block;
    const std::vector<uint8_t>& bytes = Bytes(block);
    uint8_t* data = gBlockData[column][row];
    // Clearing first keeps bytes of an earlier, longer block from remaining behind a shorter one.
    std::memset(data, 0, kGomDataSize);
    if (bytes.size() > kGomHeaderSize) {
        std::memcpy(data, bytes.data() + kGomHeaderSize, std::min(kGomDataSize, bytes.size() - kGomHeaderSize));
    }
}

// --- placing ---

bool PlaceBlockPieces(Map& map, const GomBlockHeader& header, int32_t terrain, int32_t x, int32_t y) {
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            // Pieces run row by row, each 10 tiles on: k 1 and j 2 give piece 5, placed at x + 20,
            // y + 10.
            const int i = 3 * k + j;
            const int16_t piece = map.FindPieceByCode(SubstitutePieceCode(header.pieces[i], terrain));
            // The code is looked up even for a skipped piece, so an unknown one fails the whole
            // block; pieces already placed stay on the map.
            if (piece < 0) return false;
            if (header.skip[i] == 0) (void)map.PlacePiece(x + 10 * j, y + 10 * k, piece);
        }
    }
    return true;
}

void PlaceBlockFeatures(Map& map, const std::vector<uint8_t>& bytes, int32_t column, int32_t row, int32_t offsetX,
                        int32_t offsetY, int32_t terrain) {
    const int32_t width = map.WidthInTiles();
    const int32_t height = map.HeightInTiles();
    for (const GomFeature& record : ReadGomFeatures(bytes.data(), bytes.size())) {
        // A position outside its block is damage, not a feature of this block.
        if (record.x < 0 || record.y < 0 || record.x >= kGomPixelWidth || record.y >= kGomPixelHeight) continue;
        if (!KeepBlockFeature(record.x, record.y, column, row, width, height)) continue;
        const int32_t pixelX = record.x + offsetX;
        const int32_t pixelY = record.y + offsetY;
        // A template's shift may carry a kept feature off the map's top or left; it is dropped.
        if (pixelX < 0 || pixelY < 0 || pixelX >= width * kTileWidth || pixelY >= height * kTileHeight) continue;
        int32_t tileX = 0;
        int32_t tileY = 0;
        Map::PixelToTile(pixelX, pixelY, &tileX, &tileY);
        if (terrain == kTerrainHills && map.TerrainHeightAt(tileX, tileY) != 0) continue;
        // The list gets the feature even without a scene, when no sprite or map object is made.
        gGeneratedFeatures.push_back({record.code, pixelX, pixelY});
        if (gScene == nullptr) continue;
        auto* sprite = new FeatureSprite(record.code, record.values[0], record.values[1], record.values[2], -1);
        // The neutral player's list owns the feature; without an object manager the sprite stands alone.
        MapFeature* feature = gObjects != nullptr ? new MapFeature(kNeutralOwner, sprite) : nullptr;
        sprite->SetPosition(pixelX, pixelY, feature);
        if (feature != nullptr) feature->LinkToPlayerList();
    }
}
