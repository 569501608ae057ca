#pragma once
// A small "RandomData.xcr" of purpose-made blocks and templates, and the world the generator
// needs over it (a "Terrain.xcr" of every piece, the map, a scene), shared by the generator's
// tests, its digest program and its bench. No GoogleTest here: the digest program runs alone.
//
// Sets: "Grass" (kinds 0, 1, 5) 40 entries, every edge combination, with one entry missing, a few
// unusable and one naming an unknown piece; "Sand" (4) nothing usable; "Dirt" (6) usable blocks
// whose edges never meet. Templates of kind 1 for 128, 192 and 256 tiles; kind 4 for 256 alone;
// kind 2 without a slot record; kind 3 with a slot outside its grid; kinds 5 and 6 below.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/Scene.h"
#include "rules/SideRecord.h"
#include "scenario/RandomMapBlocks.h"
#include "scenario/RandomMapTemplate.h"
#include "scenario/ScenarioFile.h"
#include "tests/map/MapTestSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace rmfixture {

inline constexpr char kFixtureTerrainArchive[] = "Terrain.xcr";
inline constexpr int32_t kGrassEntries = 40;
inline constexpr int32_t kMissingGrass = 5;
inline constexpr int32_t kUnknownPieceGrass = 7;
inline constexpr uint32_t kUnknownPieceCode = 0x5A5A5A54u;   // "TZZZ"

struct BlockParts {
    int16_t magic = kUsableBlockMagic;
    int16_t top = 0, right = 0, bottom = 0, left = 0;
    uint32_t pieces[kBlockPieceCount] = {};
    int16_t skip[kBlockPieceCount] = {};
    std::vector<GomFeature> features;
    bool endWithOtherTag = false;
};

inline uint32_t Code(const char* text) { return maptest::TerrainArchive::MakeCode(text); }

inline std::vector<uint8_t> GomBytes(const BlockParts& parts) {
    std::vector<uint8_t> bytes(kGomFeaturesAt, 0);
    StoreI16(bytes.data(), parts.magic);
    for (int i = 0; i < kBlockPieceCount; ++i) {
        StoreU32(bytes.data() + 4 + 4 * i, parts.pieces[i]);
        StoreI16(bytes.data() + 40 + 2 * i, parts.skip[i]);
    }
    StoreI16(bytes.data() + 58, parts.top);
    StoreI16(bytes.data() + 60, parts.right);
    StoreI16(bytes.data() + 62, parts.bottom);
    StoreI16(bytes.data() + 64, parts.left);
    for (size_t i = 0; i < kGomDataSize; ++i) bytes[kGomHeaderSize + i] = static_cast<uint8_t>(i ^ parts.top);
    for (const GomFeature& f : parts.features) {
        uint8_t record[8 + kGomFeatureBodySize] = {};
        std::memcpy(record, "FTRH", 4);
        StoreU32(record + 4, sizeof record);
        StoreU32(record + 8, f.code);
        for (int v = 0; v < 3; ++v) StoreI32(record + 12 + 4 * v, f.values[v]);
        StoreI32(record + 24, f.x);
        StoreI32(record + 28, f.y);
        bytes.insert(bytes.end(), record, record + sizeof record);
    }
    if (parts.endWithOtherTag) {
        uint8_t record[8 + kGomFeatureBodySize] = {};
        std::memcpy(record, "XTRA", 4);
        bytes.insert(bytes.end(), record, record + sizeof record);
    }
    return bytes;
}

// Grass block i: its four edges are bits 0-3 of i, so every combination is there.
inline BlockParts GrassBlock(int32_t i) {
    BlockParts parts;
    parts.magic = i % 10 == 9 ? 0 : kUsableBlockMagic;
    parts.top = static_cast<int16_t>(i & 1);
    parts.right = static_cast<int16_t>((i >> 1) & 1);
    parts.bottom = static_cast<int16_t>((i >> 2) & 1);
    parts.left = static_cast<int16_t>((i >> 3) & 1);
    for (int p = 0; p < kBlockPieceCount; ++p) {
        parts.pieces[p] = Code(kTerrainPieceCodes[(i * 7 + p * 3) % 20]);
        parts.skip[p] = static_cast<int16_t>(p == 4 && i % 3 == 0);
    }
    if (i == kUnknownPieceGrass) parts.pieces[5] = kUnknownPieceCode;
    for (int f = 0; f < 3; ++f) {
        GomFeature feature;
        feature.code = Code("FTA0") + static_cast<uint32_t>(f << 24);
        feature.values[0] = i;
        feature.values[1] = f;
        feature.x = (i * 97 + f * 331) % kGomPixelWidth;
        feature.y = (i * 53 + f * 211) % kGomPixelHeight;
        parts.features.push_back(feature);
    }
    parts.endWithOtherTag = i % 4 == 1;
    return parts;
}

// A chunk placed before the end mark of a template.
inline std::vector<uint8_t> Chunk(const char* tag, size_t bodySize, size_t storedBody) {
    std::vector<uint8_t> bytes(8 + storedBody, 0);
    std::memcpy(bytes.data(), tag, 4);
    StoreU32(bytes.data() + 4, static_cast<uint32_t>(8 + bodySize));
    return bytes;
}

inline std::vector<uint8_t> TemplateScenario(int32_t size, const std::vector<uint8_t>& before = {}) {
    ScenarioHeader header;
    std::memcpy(header.tag, "SCNH", 4);
    header.length = kScenarioHeaderSize;
    header.width = header.height = size;
    std::vector<uint8_t> bytes(kScenarioHeaderSize + 8, 0);
    header.Encode(bytes.data());
    std::memcpy(bytes.data() + kScenarioHeaderSize, "ENDX", 4);
    bytes[kScenarioHeaderSize + 4] = 8;
    bytes.insert(bytes.begin() + kScenarioHeaderSize, before.begin(), before.end());
    return bytes;
}

// Fill slots wherever (column + 2 row) % 5 is not 0, listed column by column so that the sort
// has work; border slots elsewhere.
inline std::vector<uint8_t> SlotRecord(int32_t gridSize, int16_t strayColumn = -1) {
    std::vector<uint8_t> bytes(kTemplateSlotsSize, 0);
    int fill = 0;
    int border = 0;
    for (int16_t c = 0; c < gridSize; ++c) {
        for (int16_t r = 0; r < gridSize; ++r) {
            if ((c + 2 * r) % 5 != 0) {
                StoreI16(bytes.data() + 4 * fill, c);
                StoreI16(bytes.data() + 4 * fill + 2, r);
                bytes[1302 + fill] = 1;
                ++fill;
            } else {
                StoreI16(bytes.data() + 400 + 4 * border, c);
                StoreI16(bytes.data() + 400 + 4 * border + 2, r);
                bytes[800 + 4 * border] = 1;
                bytes[800 + 4 * border + 2] = 1;
                bytes[1202 + border] = 1;
                ++border;
            }
        }
    }
    if (strayColumn >= 0) StoreI16(bytes.data(), strayColumn);
    return bytes;
}

// "RandomData.xcr" and "Terrain.xcr" in the current data folder.
inline bool WriteFixtureArchives() {
    ArchiveBuilder random;
    const auto add = [&random](const std::string& name, std::vector<uint8_t> bytes) {
        random.AddEntry(name, name, std::move(bytes), 0, false, false);
    };
    for (int32_t i = 0; i < kGrassEntries; ++i) {
        if (i != kMissingGrass) add("Grass" + std::to_string(i) + ".GOM", GomBytes(GrassBlock(i)));
    }
    for (int32_t i = 0; i < 10; ++i) {
        BlockParts sand = GrassBlock(i);
        sand.magic = 0;
        add("Sand" + std::to_string(i) + ".GOM", GomBytes(sand));
        BlockParts dirt = GrassBlock(i);
        dirt.magic = kUsableBlockMagic;
        dirt.left = 0;
        dirt.right = 1;
        add("Dirt" + std::to_string(i) + ".GOM", GomBytes(dirt));
    }
    add("XLarge10.SCN", TemplateScenario(256));
    add("XLarge10.wrm", SlotRecord(9));
    add("XLarge11.SCN", TemplateScenario(128));
    add("XLarge11.wrm", SlotRecord(5));
    add("Large10.SCN", TemplateScenario(192));
    add("Large10.wrm", SlotRecord(7));
    add("XLarge40.SCN", TemplateScenario(256));
    add("XLarge40.wrm", SlotRecord(9));
    // Kind 5: empty side records that the template must not leave behind. Kind 6: a feature
    // chunk cut short.
    add("XLarge50.SCN", TemplateScenario(256, Chunk("SIDH", kSideCount * kSideRecordSize, kSideCount * kSideRecordSize)));
    add("XLarge50.wrm", SlotRecord(9));
    add("XLarge60.SCN", TemplateScenario(256, Chunk("FTRH", 24, 10)));
    add("XLarge60.wrm", SlotRecord(9));
    add("XLarge20.SCN", TemplateScenario(256));
    add("XLarge30.SCN", TemplateScenario(256));
    add("XLarge30.wrm", SlotRecord(9, 12));
    maptest::TerrainArchive terrain;
    return random.WriteTo(kRandomDataArchive) && terrain.WriteTo(kFixtureTerrainArchive);
}

// The map and scene over the fixture's pieces, gArchives and the file roots set by the caller.
struct GeneratorWorld {
    std::unique_ptr<Map> map;
    std::unique_ptr<Scene> scene;

    bool Build(int32_t size) {
        if (gArchives == nullptr || gArchives->OpenArchive(kFixtureTerrainArchive, false, false) < 0) {
            if (gArchives == nullptr || gArchives->GetLastError() != kArchiveErrorAlreadyOpen) return false;
        }
        map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, size, size);
        gMap = map.get();
        scene = std::make_unique<Scene>(size);
        gScene = scene.get();
        return map->IsTerrainLoaded();
    }
    ~GeneratorWorld() {
        if (scene) scene->DeleteAllSprites();
        gScene = nullptr;
        scene.reset();
        gMap = nullptr;
        map.reset();
    }
};

}  // namespace rmfixture

namespace rmfixture {

inline uint64_t Mix(uint64_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The base pieces of the map's blocks and the features the generator placed, as one line.
inline std::string MapDigest(const Map& map) {
    uint64_t pieces = 1469598103934665603ull;
    for (int32_t x = 0; x < map.WidthInTiles(); x += kBlockTiles) {
        for (int32_t y = 0; y < map.HeightInTiles(); y += kBlockTiles) {
            pieces = Mix(pieces, static_cast<uint16_t>(map.BasePieceAt(x, y)));
        }
    }
    uint64_t features = 1469598103934665603ull;
    for (const PlacedFeature& f : gGeneratedFeatures) {
        features = Mix(Mix(Mix(features, f.code), static_cast<uint32_t>(f.x)), static_cast<uint32_t>(f.y));
    }
    char line[160];
    std::snprintf(line, sizeof line, "size %d pieces %016llx features %zu %016llx", map.WidthInTiles(),
                  static_cast<unsigned long long>(pieces), gGeneratedFeatures.size(),
                  static_cast<unsigned long long>(features));
    return line;
}

}  // namespace rmfixture
