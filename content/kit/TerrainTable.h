#pragma once
// The terrain pieces as the kit's tables in content/data/terrain describe them: colour ramps,
// materials, shape sets and piece families, expanded to one description per piece of the fixed
// load order. The picture generator, the piece records and the kit maps all work from it.

#include "content/kit/GeneratedArtCanvas.h"
#include "map/MapTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr const char* kTerrainRampSource = "data/terrain/ramps.tsv";
inline constexpr const char* kTerrainMaterialSource = "data/terrain/materials.tsv";
inline constexpr const char* kTerrainShapeSource = "data/terrain/shapes.tsv";
inline constexpr const char* kTerrainPieceSource = "data/terrain/pieces.tsv";

// How the picture generator draws a material.
enum class TerrainLook : uint8_t {
    kGrass, kHill, kBog, kSand, kDunes, kWater, kDirt, kPaving, kField, kRock, kSnow, kBarrens,
};

enum class PieceShape : uint8_t {
    kFlat,
    kEdgeN, kEdgeE, kEdgeS, kEdgeW,
    kOuterNW, kOuterNE, kOuterSE, kOuterSW,
    kInnerNW, kInnerNE, kInnerSE, kInnerSW,
    kDiagNWSE, kDiagNESW,
    kSpot, kHole,
    kBlobNW, kBlobNE, kBlobSE, kBlobSW,
    kLongNPlus, kLongNMinus, kLongSPlus, kLongSMinus, kLongEPlus, kLongEMinus, kLongWPlus, kLongWMinus,
    kMound,
    kTrackEW, kTrackNS, kTrackNE, kTrackES, kTrackSW, kTrackWN, kTrackCross, kTrackNES,
    kClear, kClearWide, kClearTall, kClear2x2,
};

enum class DecorKind : uint8_t { kFlowers, kTufts, kPebbles, kBoulders, kBushes, kReeds, kLilies, kShells };

struct TerrainRamp {
    std::string name;
    int32_t shades = 0;
    ArtColour dark, mid, light;
};

struct TerrainMaterial {
    std::string name;
    char letter = 0;
    uint8_t groundType = 0;
    uint8_t terrainClass = 0;
    uint8_t height = 0;
    bool walkers = false;
    bool boats = false;
    TerrainLook look = TerrainLook::kGrass;
    int32_t reach = 1;
    std::vector<int16_t> basePieces;   // piece indexes
};

struct DecorDesign {
    DecorKind kind = DecorKind::kFlowers;
    int32_t count = 0;
};

inline constexpr int8_t kNoMaterial = -1;

struct TerrainPieceDesign {
    std::string code;
    int16_t index = 0;
    PieceShape shape = PieceShape::kFlat;
    int8_t a = kNoMaterial;
    int8_t b = kNoMaterial;
    int8_t mid = kNoMaterial;
    bool overlay = false;
    bool ownPalette = false;
    uint8_t layout = 0;
    // The field value (Q12) where A gives way to B: by the two materials' reach.
    int32_t border = 2048;
    // Still pieces: not animated, one frame. Water: the shared cycle (frameCount 9) over 4 frames.
    bool animated = false;
    uint8_t frameCount = 1;
    uint8_t pictureFrames = 1;
    uint32_t frameDelay[kPieceFrameDelays] = {};
    std::vector<DecorDesign> decor;
    size_t line = 0;   // of pieces.tsv, for messages
};

struct TerrainTable {
    std::vector<TerrainRamp> ramps;
    std::vector<TerrainMaterial> materials;
    std::vector<TerrainPieceDesign> pieces;   // kMapPieceCount, in load order

    // -1 when unknown.
    int32_t RampIndex(std::string_view name) const;
    int32_t MaterialIndex(std::string_view name) const;
    int32_t MaterialByLetter(char letter) const;
    int32_t PieceIndex(std::string_view code) const;
};

// Blocks wide and high of a layout (0: 1 x 1, 1: 2 x 2, 2: 2 x 1, 3: 1 x 2).
int32_t LayoutBlocksWide(uint8_t layout);
int32_t LayoutBlocksHigh(uint8_t layout);
// The layout a shape needs.
uint8_t ShapeLayout(PieceShape shape);

// Reads the four sources; false with one message per problem (every code covered once, materials
// that agree with the movement cost table, shapes that fit their families).
[[nodiscard]] bool ParseTerrainTable(std::string_view ramps, std::string_view materials, std::string_view shapes,
                                     std::string_view pieces, TerrainTable& table, std::vector<std::string>& errors);
[[nodiscard]] bool LoadTerrainTable(ContentBuild& build, TerrainTable& table);
