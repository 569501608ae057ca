// Feeds arbitrary bytes to the map's readers of outside data. The first byte picks the reader:
//   0: a "MAPH" body for one of the four map sizes (second byte) and a quarter-turn count (third
//      byte), read through a FILE* over the bytes; a refused body must leave both layers as they
//      were, and after an accepted one every block must be one the drawing can use and writing
//      the map again must give a chunk of the size the map implies;
//   1: an "FTRH" feature record, read the same way into a scene;
//   2: a terrain piece record, decoded and checked;
//   3: a terrain picture file: its headers checked against its size, then its rows copied;
//   4: a map-side scenario chunk body (tag by the second byte) applied to a 64 x 64 map: a
//      refused body must leave the layers and the sides as they were;
//   5: a whole scenario file: a refused file must leave the map's size, layers and sides alone.

#include "fuzz/FuzzFiles.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/MapTypes.h"
#include "map/Scene.h"
#include "rules/SideRecord.h"
#include "scenario/ScenarioFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSizes[4] = {64, 128, 192, 256};

// One map per size for the whole run: building one loads nothing here (no archives), but
// allocates the piece table.
Map& MapOfSize(int which) {
    static std::unique_ptr<Map> maps[4];
    std::unique_ptr<Map>& map = maps[which];
    if (!map) map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, kSizes[which], kSizes[which]);
    return *map;
}

// Both layers of a map, for telling whether a refused chunk changed them.
struct LayerCopy {
    MapBlock base[kMapLayerBlocks * kMapLayerBlocks];
    MapBlock overlay[kMapLayerBlocks * kMapLayerBlocks];
};

void CopyLayers(const Map& map, LayerCopy& copy) {
    std::memcpy(copy.base, &map.BaseBlock(0, 0), sizeof copy.base);
    std::memcpy(copy.overlay, &map.OverlayBlock(0, 0), sizeof copy.overlay);
}

void FuzzBlocks(const uint8_t* data, size_t size) {
    if (size < 2) return;
    Map& map = MapOfSize(data[0] & 3);
    const auto turns = static_cast<int16_t>(static_cast<int8_t>(data[1]));
    FILE* file = OpenFuzzBytes(data + 2, size - 2);
    if (file == nullptr) return;
    static LayerCopy before;
    static LayerCopy after;
    CopyLayers(map, before);
    gMap = &map;
    const bool read = map.ReadScenarioChunk("MAPH", file, turns, false) == 0;
    std::fclose(file);
    if (!read) {
        // A refused chunk leaves the layers as they were, so they stay as valid as they were.
        CopyLayers(map, after);
        if (std::memcmp(&before, &after, sizeof before) != 0) std::abort();
        gMap = nullptr;
        return;
    }
    for (int32_t bx = 0; bx < kMapLayerBlocks; ++bx) {
        for (int32_t by = 0; by < kMapLayerBlocks; ++by) {
            if (!Map::IsValidBlock(map.BaseBlock(bx, by), false) || !Map::IsValidBlock(map.OverlayBlock(bx, by), true)) {
                std::abort();
            }
        }
    }
    for (int32_t y = 0; y < map.HeightInTiles(); y += 7) {
        for (int32_t x = 0; x < map.WidthInTiles(); x += 7) (void)map.TerrainTypeAt(x, y);
    }
    static std::vector<uint8_t> written;
    FILE* out = OpenFuzzSink(written);
    if (out != nullptr) {
        if (map.WriteBlockChunk(out) != 0) std::abort();
        if (std::fclose(out) != 0) std::abort();
        if (written.size() != static_cast<size_t>(8 + 2 * 12 * map.BlockColumns() * map.BlockRows())) std::abort();
    }
    gMap = nullptr;
}

void FuzzFeature(const uint8_t* data, size_t size) {
    if (size < 2) return;
    Map& map = MapOfSize(data[0] & 3);
    Scene scene(map.HeightInTiles());
    gMap = &map;
    gScene = &scene;
    FILE* file = OpenFuzzBytes(data + 2, size - 2);
    if (file != nullptr) {
        (void)map.ReadScenarioChunk("FTRH", file, static_cast<int16_t>(data[1] & 7), (data[1] & 8) != 0);
        std::fclose(file);
    }
    for (int32_t row = 0; row < scene.RowCount(); ++row) {
        for (MapSprite* s = scene.RowHead(row); s != nullptr; s = s->rowNext) {
            if (s->tileY != row || s->tileY < 0 || s->tileY >= map.HeightInTiles()) std::abort();
        }
    }
    scene.DeleteAllSprites();
    gScene = nullptr;
    gMap = nullptr;
}

void FuzzPiece(const uint8_t* data, size_t size) {
    TerrainPiece piece;
    if (!DecodeTerrainPiece(data, size, piece)) return;
    if (!IsUsableTerrainPiece(piece)) return;
    if (piece.layout > 3) std::abort();
    if (piece.animated != 0 && (piece.frameCount == 0 || piece.frameCount > kWaterCycleFrameCount)) std::abort();
    uint32_t sum = 0;
    for (int cx = 0; cx < kPieceCellsPerSide; ++cx) {
        for (int cy = 0; cy < kPieceCellsPerSide; ++cy) sum += piece.Cell(cx, cy).groundType;
    }
    uint8_t again[kTerrainPieceSize];
    EncodeTerrainPiece(piece, again);
    volatile uint32_t keep = sum + again[1605];
    (void)keep;
}

void FuzzPicture(const uint8_t* data, size_t size) {
    TerrainBmpLayout layout;
    if (!ReadTerrainBmpLead(data, size, static_cast<int64_t>(size), layout)) return;
    // An accepted picture lies within the bytes given.
    if (static_cast<size_t>(layout.bodySize) + kTerrainBmpLeadSize > size) std::abort();
    std::vector<uint8_t> pixels(static_cast<size_t>(layout.width) * layout.height);
    CopyTerrainBmpRows(data + kTerrainBmpLeadSize, layout, pixels.data());
}

// What a refused chunk or file must leave as it was.
struct WorldCopy {
    LayerCopy layers;
    SideRecord sides[kSideCount];
    int32_t width;
    int32_t height;
};

void CopyWorld(const Map& map, WorldCopy& copy) {
    CopyLayers(map, copy.layers);
    std::memcpy(copy.sides, gSides, sizeof copy.sides);
    copy.width = map.WidthInTiles();
    copy.height = map.HeightInTiles();
}

bool SameWorld(const WorldCopy& a, const WorldCopy& b) {
    return std::memcmp(&a.layers, &b.layers, sizeof a.layers) == 0 &&
           std::memcmp(a.sides, b.sides, sizeof a.sides) == 0 && a.width == b.width && a.height == b.height;
}

int32_t SpritesIn(const Scene& scene) {
    int32_t count = 0;
    for (int32_t row = 0; row < scene.RowCount(); ++row) {
        for (MapSprite* s = scene.RowHead(row); s != nullptr; s = s->rowNext) ++count;
    }
    return count;
}

constexpr const char* kMapTags[] = {"SIDH", "GAMH", "GBDH", "BLDH", "ARMH", "FTRH", "ITMH", "MAPH", "ENDX"};

void FuzzScenarioChunk(const uint8_t* data, size_t size) {
    if (size < 1) return;
    Map& map = MapOfSize(0);
    Scene scene(map.HeightInTiles());
    gMap = &map;
    gScene = &scene;
    const char* tag = kMapTags[data[0] % (sizeof kMapTags / sizeof kMapTags[0])];
    static WorldCopy before;
    static WorldCopy after;
    CopyWorld(map, before);
    if (map.ApplyScenarioChunk(tag, data + 1, size - 1, 0, false) != 0) {
        CopyWorld(map, after);
        if (!SameWorld(before, after) || SpritesIn(scene) != 0) std::abort();
    }
    scene.DeleteAllSprites();
    gScene = nullptr;
    gMap = nullptr;
}

void FuzzScenarioFile(const uint8_t* data, size_t size) {
    Map& map = MapOfSize(0);
    Scene scene(map.HeightInTiles());
    gMap = &map;
    gScene = &scene;
    static WorldCopy before;
    static WorldCopy after;
    CopyWorld(map, before);
    if (LoadScenarioBytes(data, size) != kScenarioLoaded) {
        CopyWorld(map, after);
        if (!SameWorld(before, after) || SpritesIn(scene) != 0) std::abort();
    } else {
        // A loaded file may have changed the size: the map of the first size is put back.
        uint8_t header[kScenarioHeaderSize] = {};
        header[76] = 64;
        header[80] = 64;
        if (map.SetSizeFromHeader(header, sizeof header) != 0) std::abort();
    }
    scene.DeleteAllSprites();
    gScene = nullptr;
    gMap = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 6) {
        case 0: FuzzBlocks(data + 1, size - 1); break;
        case 1: FuzzFeature(data + 1, size - 1); break;
        case 2: FuzzPiece(data + 1, size - 1); break;
        case 3: FuzzPicture(data + 1, size - 1); break;
        case 4: FuzzScenarioChunk(data + 1, size - 1); break;
        default: FuzzScenarioFile(data + 1, size - 1); break;
    }
    return 0;
}
