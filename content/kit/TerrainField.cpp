/*
 * Turns a piece's design into a Q12 field over its footprint, and derives from it the heights,
 * corner materials, decoration spots and stored cells. ShapeField gives the raw field of a shape,
 * the sampler warps it near the border and looks up its height, and SlotOfField with
 * MaterialOfSlot turns a field value into a material index. Decorations have to be placed before
 * the record is made, because boulders change the cells of the tiles they cover. The sampler holds
 * references to the design and the noise, so both must outlive it.
 */
#include "content/kit/TerrainField.h"

#include "engine/core/FourCharCode.h"

#include <algorithm>

namespace {

constexpr int32_t kWarpStrength = 700;          // Q12: how far the border wanders
constexpr int32_t kLongBulge = 1300;            // Q12: the middle of a two-block piece
// A diagonal's corner blend is only about 2048 at the block's centre; adding 1850 lifts it to
// about 3898, so B runs through from corner to corner instead of pinching at the border.
constexpr int32_t kDiagonalBridge = 1850;       // Q12: joins the two corners of a diagonal
// About 1.1 tiles to either side of the centre line, where the track's field reaches 0.
constexpr int32_t kTrackHalfWidth = 4500;       // Q12 tiles

// 4t(1 - t): 0 at both ends, 1 in the middle.
int32_t Arch(int32_t t) { return static_cast<int32_t>(int64_t{4} * t * (kQ - t) / kQ); }

// Distance from (cx, cy), Q12, in units of (rx, ry) pixels.
int32_t Radius(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    // Dividing by a separate radius on each axis turns the ellipse into a circle of radius 4096,
    // so one pair of limits in Blob fits footprints of any proportion. Both radii must be nonzero.
    const int64_t dx = int64_t{x - cx} * kQ / rx;
    const int64_t dy = int64_t{y - cy} * kQ / ry;
    return static_cast<int32_t>(IntSqrt(static_cast<uint64_t>(dx * dx + dy * dy)));
}

// A round blob: 1 inside inner, falling to 0 at outer (radii Q12).
int32_t Blob(int32_t radius, int32_t inner, int32_t outer) {
    // Needs outer greater than inner. With 1000 and 3300, a radius of 2150 gives 1150 * 4096 /
    // 2300 = 2048, halfway; the clamp flattens both sides of the slope.
    return ClampQ(static_cast<int32_t>(int64_t{outer - radius} * kQ / (outer - inner)));
}

// Corner flags stored row by row with columns as the stride, so an index names a different corner
// once columns changes. Nine values hold at most 3 x 3 corners, the grid of a two by two block
// piece.
struct CornerGrid {
    int32_t columns = 2;   // corners across
    int32_t rows = 2;
    int8_t values[9] = {};   // 1 where B

    int8_t At(int32_t cx, int32_t cy) const { return values[cy * columns + cx]; }
};

// Shapes named in neither switch keep a 2 x 2 grid of zeros, which means A at the corners.
CornerGrid CornersOf(PieceShape shape) {
    CornerGrid grid;
    auto set = [&grid](std::initializer_list<int> corners) {
        for (int c : corners) grid.values[c] = 1;
    };
    // One block: 0 NW, 1 NE, 2 SW, 3 SE.
    switch (shape) {
        case PieceShape::kEdgeN: set({0, 1}); break;
        case PieceShape::kEdgeE: set({1, 3}); break;
        case PieceShape::kEdgeS: set({2, 3}); break;
        case PieceShape::kEdgeW: set({0, 2}); break;
        case PieceShape::kOuterNW: set({0}); break;
        case PieceShape::kOuterNE: set({1}); break;
        case PieceShape::kOuterSE: set({3}); break;
        case PieceShape::kOuterSW: set({2}); break;
        case PieceShape::kInnerNW: set({1, 2, 3}); break;
        case PieceShape::kInnerNE: set({0, 2, 3}); break;
        case PieceShape::kInnerSE: set({0, 1, 2}); break;
        case PieceShape::kInnerSW: set({0, 1, 3}); break;
        case PieceShape::kDiagNWSE: set({0, 3}); break;
        case PieceShape::kDiagNESW: set({1, 2}); break;
        case PieceShape::kHole: set({0, 1, 2, 3}); break;
        default: break;
    }
    // Two-block shapes widen the grid first. With three columns, indices 0 to 2 are the north row
    // and 3 to 5 the south; with three rows of two, the odd indices are the east side and the even
    // ones the west.
    switch (shape) {
        case PieceShape::kLongNPlus:
        case PieceShape::kLongNMinus:
            grid.columns = 3;
            set({0, 1, 2});
            break;
        case PieceShape::kLongSPlus:
        case PieceShape::kLongSMinus:
            grid.columns = 3;
            set({3, 4, 5});
            break;
        case PieceShape::kLongEPlus:
        case PieceShape::kLongEMinus:
            grid.rows = 3;
            set({1, 3, 5});
            break;
        case PieceShape::kLongWPlus:
        case PieceShape::kLongWMinus:
            grid.rows = 3;
            set({0, 2, 4});
            break;
        // No corner is set: a mound's B lies wholly inside its footprint, so it meets its
        // neighbours as plain A.
        case PieceShape::kMound:
            grid.columns = 3;
            grid.rows = 3;
            break;
        default:
            break;
    }
    return grid;
}

// The smooth step across a block, by pixel, for either direction.
struct BlockSteps {
    int32_t across[kBlockPixelWidth];
    int32_t down[kBlockPixelHeight];
    BlockSteps() {
        // The table stops one pixel short of the full step. The next block starts at step 0 on the
        // shared corner, so the blend carries on across the boundary without a repeated column.
        for (int32_t x = 0; x < kBlockPixelWidth; ++x) across[x] = SmoothQ(x * kQ / kBlockPixelWidth);
        for (int32_t y = 0; y < kBlockPixelHeight; ++y) down[y] = SmoothQ(y * kQ / kBlockPixelHeight);
    }
};

// The corner blend of the block holding (x, y).
int32_t CornerBlend(const CornerGrid& grid, int32_t x, int32_t y) {
    static const BlockSteps kSteps;
    // Picks the block, then the offset inside it: x = 480 in a three-column grid gives block 1,
    // offset 160. The clamp keeps the corner lookup inside the grid but not the step tables, so
    // the point must lie within the blocks the grid describes.
    const int32_t bx = std::min(x / kBlockPixelWidth, grid.columns - 2);
    const int32_t by = std::min(y / kBlockPixelHeight, grid.rows - 2);
    const int32_t u = kSteps.across[x - bx * kBlockPixelWidth];
    const int32_t v = kSteps.down[y - by * kBlockPixelHeight];
    const int32_t nw = grid.At(bx, by) * kQ, ne = grid.At(bx + 1, by) * kQ;
    const int32_t sw = grid.At(bx, by + 1) * kQ, se = grid.At(bx + 1, by + 1) * kQ;
    // Blends along x on the top and bottom sides, then along y between them. On a side the result
    // depends on that side's two corners alone, which is what lets neighbours match.
    const int32_t top = nw + MulQ(ne - nw, u);
    const int32_t bottom = sw + MulQ(se - sw, u);
    return top + MulQ(bottom - top, v);
}

// Square distance, Q12 tiles squared, from (x, y) to the track arms of a shape.
int64_t TrackDistance(PieceShape shape, int32_t x, int32_t y) {
    bool north = false, east = false, south = false, west = false;
    switch (shape) {
        case PieceShape::kTrackEW: east = west = true; break;
        case PieceShape::kTrackNS: north = south = true; break;
        case PieceShape::kTrackNE: north = east = true; break;
        case PieceShape::kTrackES: east = south = true; break;
        case PieceShape::kTrackSW: south = west = true; break;
        case PieceShape::kTrackWN: west = north = true; break;
        case PieceShape::kTrackCross: north = east = south = west = true; break;
        // The remaining track shape, kTrackNES, is a junction without a west arm.
        default: north = east = south = true; break;
    }
    const int64_t dx = int64_t{x - kBlockPixelWidth / 2} * kQ / kTileWidth;
    const int64_t dy = int64_t{y - kBlockPixelHeight / 2} * kQ / kTileHeight;
    // Starts from the distance to the block's centre, which rounds off the ends and bends of the
    // arms. Beside an arm the perpendicular distance is shorter and replaces it. Squares are kept
    // throughout, so no root is needed.
    int64_t best = dx * dx + dy * dy;
    if ((north && dy <= 0) || (south && dy >= 0)) best = std::min(best, dx * dx);
    if ((west && dx <= 0) || (east && dx >= 0)) best = std::min(best, dy * dy);
    return best;
}

// Raw field of a shape before the warp. The point must lie inside the footprint, and the bump and
// blob terms fade out towards its edges so that they do not disturb the match with neighbours.
int32_t ShapeField(PieceShape shape, int32_t x, int32_t y, int32_t width, int32_t height) {
    // A bump over the footprint, 0 at its edges and 1 in the middle.
    auto arch = [&] { return MulQ(Arch(x * kQ / width), Arch(y * kQ / height)); };
    switch (shape) {
        case PieceShape::kFlat:
            return 0;
        case PieceShape::kSpot:
            // The outer radius of 3300 is below 4096, the distance at which the ellipse touches
            // the footprint's sides, so the field is back to 0 before the edge.
            return Blob(Radius(x, y, width / 2, height / 2, width / 2, height / 2), 1000, 3300);
        case PieceShape::kHole:
            // The inverse of a spot: B at the corners and sides, A in the middle.
            return kQ - Blob(Radius(x, y, width / 2, height / 2, width / 2, height / 2), 1000, 3300);
        case PieceShape::kBlobNW:
        case PieceShape::kBlobNE:
        case PieceShape::kBlobSE:
        case PieceShape::kBlobSW: {
            const bool east = shape == PieceShape::kBlobNE || shape == PieceShape::kBlobSE;
            const bool south = shape == PieceShape::kBlobSE || shape == PieceShape::kBlobSW;
            // A centre at 32% with a radius of 28% spans 4% to 60% of the footprint, so the blob
            // leans into its corner yet ends before the edge. The east and south variants mirror
            // this to 40% to 96%.
            const int32_t cx = east ? width * 68 / 100 : width * 32 / 100;
            const int32_t cy = south ? height * 68 / 100 : height * 32 / 100;
            return Blob(Radius(x, y, cx, cy, width * 28 / 100, height * 28 / 100), 1600, kQ);
        }
        case PieceShape::kDiagNWSE:
        case PieceShape::kDiagNESW:
            return ClampQ(CornerBlend(CornersOf(shape), x, y) + MulQ(arch(), kDiagonalBridge));
        case PieceShape::kLongNPlus:
        case PieceShape::kLongSPlus:
        case PieceShape::kLongEPlus:
        case PieceShape::kLongWPlus:
            // Plus and minus variants share their corners and differ in the middle alone: from
            // about 2048 there, the bulge leads to about 3348 or 748. The clamp is needed because
            // the bulge also applies where the blend is already near 0 or 1.
            return ClampQ(CornerBlend(CornersOf(shape), x, y) + MulQ(arch(), kLongBulge));
        case PieceShape::kLongNMinus:
        case PieceShape::kLongSMinus:
        case PieceShape::kLongEMinus:
        case PieceShape::kLongWMinus:
            return ClampQ(CornerBlend(CornersOf(shape), x, y) - MulQ(arch(), kLongBulge));
        case PieceShape::kMound:
            return Blob(Radius(x, y, width / 2, height / 2, width / 2, height / 2), 800, 3900);
        case PieceShape::kTrackEW:
        case PieceShape::kTrackNS:
        case PieceShape::kTrackNE:
        case PieceShape::kTrackES:
        case PieceShape::kTrackSW:
        case PieceShape::kTrackWN:
        case PieceShape::kTrackCross:
        case PieceShape::kTrackNES: {
            const int64_t d = TrackDistance(shape, x, y);
            const int64_t limit = int64_t{kTrackHalfWidth} * kTrackHalfWidth;
            // Falls with the squared distance. One tile off the centre line, d is 4096 squared and
            // the value before smoothing is 4096 - 3393 = 703; at the limit it is 0.
            return d >= limit ? 0 : SmoothQ(static_cast<int32_t>(kQ - d * kQ / limit));
        }
        case PieceShape::kClear:
        case PieceShape::kClearWide:
        case PieceShape::kClearTall:
        case PieceShape::kClear2x2:
            return 0;
        default:
            return CornerBlend(CornersOf(shape), x, y);
    }
}

// The first rock material in table order wins. Without one, boulders leave the cells below them
// unchanged.
int8_t RockMaterial(const TerrainTable& table) {
    for (size_t m = 0; m < table.materials.size(); ++m) {
        if (table.materials[m].look == TerrainLook::kRock) return static_cast<int8_t>(m);
    }
    return kNoMaterial;
}

// Radii are in pixels and both ends are included when one is drawn.
struct DecorRule {
    int32_t minRadius;
    int32_t maxRadius;
    bool onTileCentre;   // blocks its tile, so it stands where the tile's centre is
};

DecorRule RuleOf(DecorKind kind) {
    switch (kind) {
        case DecorKind::kFlowers: return {10, 18, false};
        case DecorKind::kTufts: return {4, 6, false};
        case DecorKind::kPebbles: return {2, 4, false};
        case DecorKind::kBoulders: return {13, 19, true};
        case DecorKind::kBushes: return {9, 14, false};
        case DecorKind::kReeds: return {6, 10, false};
        case DecorKind::kLilies: return {5, 8, false};
        case DecorKind::kShells: return {2, 3, false};
    }
    return {4, 4, false};
}

// Decides by the look of a material rather than its index, so reordering the table does not change
// what grows where.
bool GrowsOn(DecorKind kind, TerrainLook look) {
    switch (kind) {
        case DecorKind::kFlowers:
        case DecorKind::kTufts:
        case DecorKind::kBushes:
            return look == TerrainLook::kGrass || look == TerrainLook::kHill;
        case DecorKind::kReeds:
            return look == TerrainLook::kBog;
        case DecorKind::kLilies:
            return look == TerrainLook::kWater;
        case DecorKind::kShells:
            return look == TerrainLook::kSand || look == TerrainLook::kDunes;
        case DecorKind::kPebbles:
        case DecorKind::kBoulders:
            return look != TerrainLook::kWater && look != TerrainLook::kBog;
    }
    return false;
}

}  // namespace

// A value equal to a border belongs to the upper material. On a mound with a middle material, 1474
// is A, 1475 to 2619 is the middle and 2620 is B; a mound without one is split at the design's own
// border.
MaterialSlot SlotOfField(const TerrainPieceDesign& design, int32_t field) {
    if (design.shape == PieceShape::kMound && design.mid != kNoMaterial) {
        if (field < kMoundBorderMid) return MaterialSlot::kA;
        return field < kMoundBorderTop ? MaterialSlot::kMid : MaterialSlot::kB;
    }
    return field < design.border ? MaterialSlot::kA : MaterialSlot::kB;
}

int8_t MaterialOfSlot(const TerrainPieceDesign& design, MaterialSlot slot) {
    switch (slot) {
        case MaterialSlot::kA: return design.a;
        // A design with a single material may still have field values above the border, so B falls
        // back to A.
        case MaterialSlot::kB: return design.b == kNoMaterial ? design.a : design.b;
        case MaterialSlot::kMid: return design.mid;
    }
    return kNoMaterial;
}

PieceFieldSampler::PieceFieldSampler(const TerrainTable& table, const TerrainPieceDesign& design,
                                     const TerrainNoise& noise)
    : mDesign(design),
      mNoise(noise),
      mWidth(LayoutBlocksWide(design.layout) * kBlockPixelWidth),
      mHeight(LayoutBlocksHigh(design.layout) * kBlockPixelHeight),
      mHeights(kQ + 1, 0) {
    // Overlays leave the height table at zero and do not look up their materials.
    if (design.overlay) return;
    const int32_t heightA = table.materials[design.a].height * kQ;
    const int32_t heightB = design.b == kNoMaterial ? heightA : table.materials[design.b].height * kQ;
    // One entry for each field value, with 4096 included, hence kQ + 1 entries. With a border of
    // 2048 the climb runs from 748 to 3348; between heights 1 and 3 its midpoint is 4096 + 4096 =
    // 8192, or two steps.
    for (int32_t f = 0; f <= kQ; ++f) {
        // Heights climb across the border, over most of the way between the corners.
        const int32_t rise = design.shape == PieceShape::kMound ? SmoothBetween(f, 1000, 3000)
                                                              : SmoothBetween(f, design.border - 1300, design.border + 1300);
        mHeights[f] = heightA + MulQ(heightB - heightA, rise);
    }
}

int32_t PieceFieldSampler::FieldAt(int32_t x, int32_t y) const {
    if (mDesign.overlay) return 0;
    const int32_t f = ShapeField(mDesign.shape, x, y, mWidth, mHeight);
    // The warp fades out where the field is pure, so whole blocks stay whole.
    const int32_t nearBorder = static_cast<int32_t>(int64_t{4} * f * (kQ - f) / kQ);
    // The clamp matters beyond the drawing: HeightOf uses this value directly as an index. The
    // fade is 4096 at f = 2048, 1792 at f = 512 and 0 at either end.
    return ClampQ(f + MulQ(MulQ(mNoise.At(TerrainNoise::kWarp, x, y) * 2, kWarpStrength), nearBorder));
}

void BuildPieceField(const PieceFieldSampler& sampler, PieceField& out) {
    out.width = sampler.Width();
    out.height = sampler.Height();
    const size_t count = static_cast<size_t>(out.width) * out.height;
    out.field.resize(count);
    out.heights.resize(count);
    for (int32_t y = 0; y < out.height; ++y) {
        for (int32_t x = 0; x < out.width; ++x) {
            const size_t at = static_cast<size_t>(y) * out.width + x;
            // The height is looked up from the warped field, so slopes follow the wandering border
            // instead of the plain shape.
            out.field[at] = sampler.FieldAt(x, y);
            out.heights[at] = sampler.HeightOf(out.field[at]);
        }
    }
}

std::vector<int8_t> CornerMaterials(const TerrainPieceDesign& design) {
    if (design.overlay) return {};
    CornerGrid grid = CornersOf(design.shape);
    // The size comes from the layout, because larger shapes such as kSpot on a bigger footprint
    // still carry the default 2 x 2 grid. Shapes with B corners need a layout whose width agrees
    // with their own grid, or the stored flags would land on other corners.
    grid.columns = LayoutBlocksWide(design.layout) + 1;
    grid.rows = LayoutBlocksHigh(design.layout) + 1;
    std::vector<int8_t> corners;
    for (int32_t cy = 0; cy < grid.rows; ++cy) {
        for (int32_t cx = 0; cx < grid.columns; ++cx) corners.push_back(grid.At(cx, cy) ? design.b : design.a);
    }
    return corners;
}

// The hash takes the entry's position, the item's number and the attempt, so reordering a design's
// decor entries moves its decorations. Earlier entries also claim their room first.
std::vector<Decoration> PlaceDecorations(const TerrainTable& table, const TerrainPieceDesign& design,
                                         const PieceFieldSampler& field) {
    std::vector<Decoration> placed;
    const uint32_t seed = MakeFourCharCode(design.code.c_str());
    auto hostOk = [&](DecorKind kind, int32_t x, int32_t y) {
        if (design.overlay) return true;
        // Tested before the field is sampled, since the blend tables cover only points inside the
        // footprint.
        if (x < 0 || y < 0 || x >= field.Width() || y >= field.Height()) return false;
        const int8_t material = MaterialOfSlot(design, SlotOfField(design, field.FieldAt(x, y)));
        return material != kNoMaterial && GrowsOn(kind, table.materials[material].look);
    };
    for (size_t k = 0; k < design.decor.size(); ++k) {
        const DecorDesign& decor = design.decor[k];
        const DecorRule rule = RuleOf(decor.kind);
        for (int32_t i = 0; i < decor.count; ++i) {
            // An item that finds no fitting spot in 32 attempts is dropped, so the count is an
            // upper limit.
            for (uint32_t attempt = 0; attempt < 32; ++attempt) {
                const uint32_t h = TerrainHash(seed, static_cast<uint32_t>(k * 1000 + i), attempt);
                Decoration d;
                d.kind = decor.kind;
                // Separate bits of one hash feed the radius (top 8), y (next 8) and x (low 16).
                // For a boulder, a top byte of 200 gives 13 + 200 % 7 = 17.
                d.radius = rule.minRadius + static_cast<int32_t>((h >> 24) % (rule.maxRadius - rule.minRadius + 1));
                d.variant = TerrainHash(h, 7, 11);
                const int32_t margin = d.radius + 6;
                if (rule.onTileCentre) {
                    const int32_t tilesX = field.Width() / kTileWidth;
                    const int32_t tilesY = field.Height() / kTileHeight;
                    // Leaves out the first and last tile on each axis; the footprint must
                    // therefore be more than two tiles across and down.
                    d.x = static_cast<int32_t>(1 + (h & 0xFFFF) % (tilesX - 2)) * kTileWidth + kTileWidth / 2;
                    d.y = static_cast<int32_t>(1 + (h >> 16 & 0xFF) % (tilesY - 2)) * kTileHeight + kTileHeight / 2;
                } else {
                    d.x = margin + static_cast<int32_t>((h & 0xFFFF) % static_cast<uint32_t>(field.Width() - 2 * margin));
                    // Scales eight bits over the allowed span. With a height of 240 and radius 10,
                    // the margin is 16 and the span 208, so 128 gives y = 120 and 255 gives 223.
                    d.y = margin + static_cast<int32_t>((h >> 16 & 0xFF) * static_cast<uint32_t>(field.Height() - 2 * margin) / 256);
                }
                // Probes the centre and the four outermost points, so a decoration near a border
                // is refused when one of them lies on an unsuitable material.
                bool ok = hostOk(d.kind, d.x, d.y) && hostOk(d.kind, d.x - d.radius, d.y) &&
                          hostOk(d.kind, d.x + d.radius, d.y) && hostOk(d.kind, d.x, d.y - d.radius) &&
                          hostOk(d.kind, d.x, d.y + d.radius);
                for (const Decoration& other : placed) {
                    const int32_t gap = d.radius + other.radius + 3;
                    // Compares boxes rather than circles: two decorations clash when they are too
                    // close on both axes. Radii 17 and 5 need 25 pixels on at least one axis.
                    if (std::abs(other.x - d.x) < gap && std::abs(other.y - d.y) < gap) ok = false;
                }
                if (!ok) continue;
                placed.push_back(d);
                break;
            }
        }
    }
    return placed;
}

bool DecorationCovers(const Decoration& decoration, int32_t x, int32_t y) {
    if (decoration.kind != DecorKind::kBoulders) return false;
    // An ellipse three quarters as high as it is wide. Scaling by 4 keeps that ratio in whole
    // numbers, and multiplying out avoids division. With radius 16, a point 12 pixels below the
    // centre is just covered and one 13 below is not.
    const int64_t dx = int64_t{x - decoration.x} * 4;
    const int64_t dy = int64_t{y - decoration.y} * 4;
    const int64_t rx = decoration.radius * 4;
    const int64_t ry = decoration.radius * 3;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

TerrainPiece MakePieceRecord(const TerrainTable& table, const TerrainPieceDesign& design,
                             const PieceFieldSampler& field, const std::vector<Decoration>& decorations) {
    TerrainPiece piece;
    piece.code = MakeFourCharCode(design.code.c_str());
    piece.animated = design.animated ? 1 : 0;
    piece.frameCount = design.frameCount;
    piece.layout = design.layout;
    std::copy(std::begin(design.frameDelay), std::end(design.frameDelay), piece.frameDelay);
    const int8_t rock = RockMaterial(table);
    const int32_t tilesX = field.Width() / kTileWidth;
    const int32_t tilesY = field.Height() / kTileHeight;
    for (int32_t cx = 0; cx < kPieceCellsPerSide; ++cx) {
        for (int32_t cy = 0; cy < kPieceCellsPerSide; ++cy) {
            // Cells beyond a one-block footprint are never read; they repeat the footprint.
            const int32_t x = (cx % tilesX) * kTileWidth + kTileWidth / 2;
            const int32_t y = (cy % tilesY) * kTileHeight + kTileHeight / 2;
            // Cells are stored column by column, with cy running fastest.
            PieceCell& cell = piece.cells[cx * kPieceCellsPerSide + cy];
            bool blocked = false;
            for (const Decoration& decoration : decorations) blocked = blocked || DecorationCovers(decoration, x, y);
            const int32_t f = field.FieldAt(x, y);
            // Rounds to the nearest whole step: 6143 becomes 1 and 6144 becomes 2.
            const int32_t height = (field.HeightOf(f) + kQ / 2) / kQ;
            if (design.overlay) {
                cell = blocked && rock != kNoMaterial
                           ? PieceCell{0, table.materials[rock].groundType, table.materials[rock].terrainClass, 0}
                           : PieceCell{0, kTransparentGroundType, 0, 0};
                continue;
            }
            // A boulder swaps in the rock's ground type and class, while the cell keeps the height
            // of the ground beneath it.
            const int8_t material = blocked && rock != kNoMaterial
                                        ? rock
                                        : MaterialOfSlot(design, SlotOfField(design, f));
            const TerrainMaterial& m = table.materials[material];
            cell = PieceCell{static_cast<uint8_t>(height), m.groundType, m.terrainClass, 0};
        }
    }
    return piece;
}
