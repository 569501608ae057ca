#pragma once
// Where a piece's materials lie. A shape gives, for every pixel of the piece's footprint, a field
// from 0 (material A) to 1 (material B), Q12: corner values blended smoothly across each block,
// bulges and blobs that vanish at the edges, bands for tracks, and a noisy warp near the border
// between the two. A side of a block depends only on its two corners and on noise that repeats
// with the block, so pieces whose corners agree meet without a seam. The picture, the cells and
// the decorations all read this one field.

#include "content/kit/TerrainNoise.h"
#include "content/kit/TerrainTable.h"

#include <cstdint>
#include <vector>

// Where a mound's outer material gives way to its middle one, and that to its top (Q12 field).
inline constexpr int32_t kMoundBorderMid = 1475;
inline constexpr int32_t kMoundBorderTop = 2620;

// Which of a piece's materials covers a point.
enum class MaterialSlot : uint8_t { kA, kB, kMid };

// The field and heights of one piece, computed point by point (the cells need only the centres of
// their tiles).
class PieceFieldSampler {
public:
    PieceFieldSampler(const TerrainTable& table, const TerrainPieceDesign& design, const TerrainNoise& noise);

    int32_t Width() const { return mWidth; }     // footprint in pixels: 320 or 640
    int32_t Height() const { return mHeight; }   // 240 or 480
    // Q12, 0 material A to 1 material B.
    int32_t FieldAt(int32_t x, int32_t y) const;
    // The terrain height of a field value, Q12 (4096 = one height step).
    int32_t HeightOf(int32_t field) const { return mHeights[field]; }

private:
    const TerrainPieceDesign& mDesign;
    const TerrainNoise& mNoise;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<int32_t> mHeights;   // by field value 0..4096
};

// The whole footprint at once, for drawing.
struct PieceField {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> field;    // Q12, rows from the top
    std::vector<int32_t> heights;  // Q12

    int32_t FieldAt(int32_t x, int32_t y) const { return field[static_cast<size_t>(y) * width + x]; }
    int32_t HeightAt(int32_t x, int32_t y) const { return heights[static_cast<size_t>(y) * width + x]; }
};

void BuildPieceField(const PieceFieldSampler& sampler, PieceField& out);

MaterialSlot SlotOfField(const TerrainPieceDesign& design, int32_t field);
// kNoMaterial on overlays.
int8_t MaterialOfSlot(const TerrainPieceDesign& design, MaterialSlot slot);

// The materials at the block corners of the footprint, (blocks wide + 1) x (blocks high + 1),
// rows from the top; what the map's corner grid must hold where the piece is placed. Empty for
// overlays.
std::vector<int8_t> CornerMaterials(const TerrainPieceDesign& design);

// A decoration of a piece: its kind, centre, size in pixels and a variant number.
struct Decoration {
    DecorKind kind = DecorKind::kFlowers;
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 0;
    uint32_t variant = 0;
};

// Scattered from the piece's code, on the materials each kind grows on, clear of the footprint's
// edges so no decoration is cut by the block beside.
std::vector<Decoration> PlaceDecorations(const TerrainTable& table, const TerrainPieceDesign& design,
                                         const PieceFieldSampler& field);

// Whether a decoration blocks the tile whose centre is (x, y): boulders do.
bool DecorationCovers(const Decoration& decoration, int32_t x, int32_t y);

// The stored record of a piece: its code, cells from the field at each tile's centre (a boulder
// blocks its tiles; an overlay's other cells are transparent), animation and layout.
TerrainPiece MakePieceRecord(const TerrainTable& table, const TerrainPieceDesign& design,
                             const PieceFieldSampler& field, const std::vector<Decoration>& decorations);
