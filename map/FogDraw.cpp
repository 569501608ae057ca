// Fog and shroud drawing: the edge pieces of a block's ring, the block updates that keep the
// displayed grid and the piece lists current, the masks in the shared picture budget, the shade
// tables and the two layers drawn into the view.

#include "map/FogOfWar.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "map/MapTypes.h"

#include <algorithm>
#include <cstring>
#include <new>

// Indexed by a 16-bit screen pixel, then by a level from 0 (grey) to 3 (unchanged).
// BuildShadeTables allocates it and FreeImages deletes it; while it is null, fog pieces are not
// drawn.
uint16_t (*gFogGreyTable)[4] = nullptr;

namespace {

constexpr const char* kMaskArchive = "GamePicts.xcr";
// Each name is exactly four characters, because LoadMasks copies four bytes and LoadMask puts the
// extension right after them. The position in this list is the mask number used by the edge piece
// table.
constexpr const char* kMaskNames[kFogMaskCount] = {"fog1", "fog2", "fog3", "fog4", "fog5", "fog6",
                                                   "fog7", "fog8", "fog9", "fogA", "fogB"};
constexpr int32_t kGreyTableColours = 65536;
// Shade level l keeps f(l) / 16 of a channel.
constexpr int32_t kShadeFactors[8] = {0, 2, 4, 7, 9, 12, 14, 16};
// The ring positions 0-7 clockwise from the top-left cell of a block.
constexpr int32_t kRingDx[8] = {0, 1, 2, 2, 2, 1, 0, 0};
// The middle cell (1, 1) is not part of the ring, so its state has no influence on the pieces
// chosen.
constexpr int32_t kRingDy[8] = {0, 0, 0, 1, 2, 2, 2, 1};

// The piece of a run of hidden ring cells: [first hidden][first visible after the run].
constexpr int8_t kRunPieces[8][8] = {
    {-1, 0, 8, 48, 52, 26, 18, 32},  {1, -1, 45, 12, 29, 40, 36, 16}, {9, 44, -1, 4, 21, 39, 43, 24},
    {49, 13, 5, -1, 35, 23, 31, 54}, {53, 28, 20, 34, -1, 6, 14, 50}, {27, 41, 38, 22, 7, -1, 47, 10},
    {19, 37, 42, 30, 15, 46, -1, 2}, {33, 17, 25, 55, 51, 11, 3, -1},
};

// Takes channels of 0-255 and drops their low bits. In the 565 layout (200, 100, 50) becomes
// 0xC800 | 0x0320 | 6 = 0xCB26; the 555 layout also sets the top bit.
uint16_t PackColour(int32_t r, int32_t g, int32_t b, bool is555) {
    if (is555) return static_cast<uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3 | 0x8000);
    return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// Without a graphics device the 565 layout is assumed.
bool ScreenIs555() { return gGraphics != nullptr && gGraphics->Is555(); }

// The part of a piece to draw, clipped to the mask and to the locked buffer.
struct PiecePart {
    // The source position is counted before any mirroring; the view position is in pixels of the
    // locked buffer.
    int32_t srcX, srcY, width, height, viewX, viewY;
};

// Source and view positions move by the same amount, so the remaining pixels keep their place.
// With srcX 4, viewX -10 and width 30, ten columns go: srcX 14, viewX 0, width 20. The right and
// bottom limits come second, since they depend on the moved positions. A false result means
// nothing is left to draw.
bool ClipPart(PiecePart& p, int32_t maskWidth, int32_t maskHeight, int32_t bufferWidth, int32_t bufferHeight) {
    const int32_t left = std::max({0, -p.srcX, -p.viewX});
    const int32_t top = std::max({0, -p.srcY, -p.viewY});
    p.srcX += left;
    p.viewX += left;
    p.width -= left;
    p.srcY += top;
    p.viewY += top;
    p.height -= top;
    p.width = std::min({p.width, maskWidth - p.srcX, bufferWidth - p.viewX});
    p.height = std::min({p.height, maskHeight - p.srcY, bufferHeight - p.viewY});
    return p.width > 0 && p.height > 0;
}

// The mask row a part's row r reads, and its first pixel in drawing order.
const uint8_t* MaskRow(const FogMask& mask, const PiecePart& p, int32_t r, bool mirrorY) {
    // Mirroring happens after clipping: in a mask of 10 rows, a part with srcY 3 reads rows 6, 5,
    // 4 and so on when mirrored.
    const int32_t row = mirrorY ? mask.height - 1 - (p.srcY + r) : p.srcY + r;
    return mask.pixels.data() + static_cast<size_t>(row) * mask.width;
}

// Mask values 0-7 choose a grey level for the pixel already in the buffer, and values from 8 up
// replace it with the mask's own palette colour. The pixel is read back and rewritten, so a second
// pass over the same area greys it further. The caller must have checked that the grey table
// exists.
template <bool kMirrorX>
void FogRows(const FogMask& mask, const PiecePart& p, bool mirrorY, const uint8_t (&levelOf)[8], uint16_t* pixels,
             int32_t stride) {
    const uint16_t(*grey)[4] = gFogGreyTable;
    for (int32_t r = 0; r < p.height; ++r) {
        const uint8_t* row = MaskRow(mask, p, r, mirrorY);
        // A mirrored row starts at its far end and is read backwards: with a mask 64 wide and srcX
        // 10, the first column read is 53.
        const uint8_t* in = kMirrorX ? row + (mask.width - 1 - p.srcX) : row + p.srcX;
        uint16_t* out = pixels + static_cast<size_t>(p.viewY + r) * stride + p.viewX;
        for (int32_t k = 0; k < p.width; ++k) {
            const uint8_t v = kMirrorX ? in[-k] : in[k];
            out[k] = v >= 8 ? mask.palette[v] : grey[out[k]][levelOf[v]];
        }
    }
}

// Works like FogRows, but scales each colour channel by its shade ramp instead of looking up a
// grey. It applies the same arithmetic as ShadePixel without the clamp, so levelOf must hold only
// 0-7. The mirror direction and pixel layout are template parameters, which keeps those choices
// out of the pixel loop.
template <bool kMirrorX, bool kIs555>
void ShroudRows(const FogMask& mask, const PiecePart& p, bool mirrorY, const uint8_t (&levelOf)[8],
                const uint16_t (&ramp5)[32][8], const uint16_t (&ramp6)[64][8], uint16_t* pixels, int32_t stride) {
    for (int32_t r = 0; r < p.height; ++r) {
        const uint8_t* row = MaskRow(mask, p, r, mirrorY);
        const uint8_t* in = kMirrorX ? row + (mask.width - 1 - p.srcX) : row + p.srcX;
        uint16_t* out = pixels + static_cast<size_t>(p.viewY + r) * stride + p.viewX;
        for (int32_t k = 0; k < p.width; ++k) {
            const uint8_t v = kMirrorX ? in[-k] : in[k];
            if (v >= 8) {
                out[k] = mask.palette[v];
                continue;
            }
            const uint8_t l = levelOf[v];
            const uint16_t d = out[k];
            if (kIs555) {
                // The layout's top bit is kept, so level 7 leaves the pixel as it was.
                out[k] = static_cast<uint16_t>((d & 0x8000) | ramp5[(d >> 10) & 31][l] << 10 |
                                               ramp5[(d >> 5) & 31][l] << 5 | ramp5[d & 31][l]);
            } else {
                // The top channel needs no mask, since a 16-bit value shifted right by 11 is at
                // most 31.
                out[k] = static_cast<uint16_t>(ramp5[d >> 11][l] << 11 | ramp6[(d >> 5) & 63][l] << 5 |
                                               ramp5[d & 31][l]);
            }
        }
    }
}

// Holds the view's buffer locked for one layer call, unless something else holds it already.
class ViewLock {
public:
    ViewLock() : mLocked(gMap != nullptr && gMap->LockViewPixels()) {}
    // Only a lock taken by this object is released, so a layer drawn while another holder has the
    // buffer leaves that lock in place.
    ~ViewLock() {
        if (mLocked) gMap->UnlockViewPixels();
    }
    // A copy would unlock the same buffer a second time.
    ViewLock(const ViewLock&) = delete;
    ViewLock& operator=(const ViewLock&) = delete;

private:
    bool mLocked;
};

}  // namespace

// --- edge pieces and classification ---

void FogOfWar::BuildEdgePieceTable() {
    // Pieces are numbered in groups by mask: 0-31 use masks 0-3 with eight variants each, 32-43
    // use masks 4-6 and 44-55 masks 7-9 with four variants each, and the rest use mask 10. The low
    // bits of the number give the mirror and inversion flags, so piece 21 is mask 2 with flags 1,
    // 0, 1. The numbers in kRunPieces rely on this layout.
    for (int32_t p = 0; p < kFogEdgePieceCount; ++p) {
        EdgePiece& e = edgePieces[p];
        if (p < 32) {
            e = {static_cast<uint8_t>(p / 8), static_cast<uint8_t>((p >> 2) & 1), static_cast<uint8_t>((p >> 1) & 1),
                 static_cast<uint8_t>(p & 1)};
        } else if (p < 44) {
            const int32_t j = p - 32;
            e = {static_cast<uint8_t>(4 + j / 4), static_cast<uint8_t>((j >> 1) & 1), 0, static_cast<uint8_t>(j & 1)};
        } else if (p < 56) {
            const int32_t j = p - 44;
            e = {static_cast<uint8_t>(7 + j / 4), 0, static_cast<uint8_t>((j >> 1) & 1), static_cast<uint8_t>(j & 1)};
        } else {
            e = {10, 0, 0, static_cast<uint8_t>(p == kFogPieceAllClear ? 1 : 0)};
        }
    }
}

// The end position is exclusive: hidden cells 1 and 2 are looked up as [1][3], giving piece 12.
// Equal positions describe no run and yield -1, as do positions outside 0-7.
int16_t FogOfWar::EdgePieceForRun(int32_t firstHidden, int32_t firstVisible) {
    if (firstHidden < 0 || firstHidden > 7 || firstVisible < 0 || firstVisible > 7) return -1;
    return kRunPieces[firstHidden][firstVisible];
}

// Walks the ring once and emits one piece for each run of hidden cells, treating the ring as a
// circle. Hidden cells 3 and 4 alone give the run [3][5], piece 23. Eight cells can hold at most
// four separate runs, so no more than four entries are written, and the result is at least 1.
int32_t FogOfWar::ClassifyRing(const bool (&hidden)[8], uint16_t (&out)[kFogPiecesPerBlock]) {
    int32_t count = 0;
    bool open = false;
    bool anyHidden = false;
    bool allHidden = true;
    int32_t start = 0;
    int32_t firstEnd = -1;
    for (int32_t p = 0; p < 8; ++p) {
        if (hidden[p]) {
            anyHidden = true;
            if (!open) {
                open = true;
                start = p;
            }
        } else {
            allHidden = false;
            if (open) {
                out[count++] = static_cast<uint16_t>(EdgePieceForRun(start, p));
                if (firstEnd < 0) firstEnd = p;
                open = false;
            }
        }
    }
    // A uniform ring has no run with both a start and an end, so it gets a single special piece,
    // which is therefore never mixed with edge pieces.
    if (!anyHidden || allHidden) {
        out[0] = anyHidden ? kFogPieceAllHidden : kFogPieceAllClear;
        return 1;
    }
    if (open) {
        // A run open at position 7 wraps into the run that began at position 0.
        if (!hidden[0]) {
            out[count++] = static_cast<uint16_t>(EdgePieceForRun(start, 0));
        } else {
            // With cells 6, 7 and 0 hidden, the loop has stored [0][1] in out[0] and is still open
            // from 6. The joined run [6][1], piece 37, replaces that entry, and the count stays at
            // 1.
            out[0] = static_cast<uint16_t>(EdgePieceForRun(start, firstEnd));
        }
    }
    return count;
}

// Takes tile coordinates, not block coordinates. Cells beyond the grid count as hidden, so a ring
// reaching past the edge is covered there. Everything is read from displayedGrid, which must be
// brought up to date before this call.
int32_t FogOfWar::ClassifyBlock(int32_t tx, int32_t ty, bool shroud, uint16_t (&out)[kFogPiecesPerBlock]) const {
    bool hidden[8];
    for (int32_t i = 0; i < 8; ++i) {
        const FogCell* cell = GridCell(displayedGrid, tx + kRingDx[i], ty + kRingDy[i]);
        hidden[i] = cell == nullptr || (shroud ? cell->explored : cell->visible) == 0;
    }
    return ClassifyRing(hidden, out);
}

int32_t FogOfWar::ClassifyFogBlock(int32_t tx, int32_t ty, uint16_t (&out)[kFogPiecesPerBlock]) const {
    return ClassifyBlock(tx, ty, false, out);
}

int32_t FogOfWar::ClassifyShroudBlock(int32_t tx, int32_t ty, uint16_t (&out)[kFogPiecesPerBlock]) const {
    return ClassifyBlock(tx, ty, true, out);
}

// Also returns null while the grid has not reached its full size, so callers need no separate test
// for an unallocated grid.
const FogCell* FogOfWar::GridCell(const std::vector<FogCell>& grid, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kFogGridSide || y >= kFogGridSide || grid.size() < static_cast<size_t>(kFogGridCells)) {
        return nullptr;
    }
    return &grid[GridIndex(x, y)];
}

// --- piece lists ---

const FogBlockPieces* FogOfWar::FogPieces(int32_t bx, int32_t by) const {
    if (bx < 0 || by < 0 || bx >= kFogPieceBlocks || by >= kFogPieceBlocks) return nullptr;
    // Lists are stored column by column, with by running fastest. The size test that follows
    // covers a table that has not been allocated yet.
    const size_t index = static_cast<size_t>(bx) * kFogPieceBlocks + by;
    return index < fogPieces.size() ? &fogPieces[index] : nullptr;
}

const FogBlockPieces* FogOfWar::ShroudPieces(int32_t bx, int32_t by) const {
    if (bx < 0 || by < 0 || bx >= kShroudPieceBlocks || by >= kShroudPieceBlocks) return nullptr;
    // The stride is the shroud table's own side, so an index computed for the fog table must not
    // be reused here.
    const size_t index = static_cast<size_t>(bx) * kShroudPieceBlocks + by;
    return index < shroudPieces.size() ? &shroudPieces[index] : nullptr;
}

FogBlockPieces* FogOfWar::MutableFogPieces(int32_t bx, int32_t by) {
    // The shared lookup adds the const; this method is itself non-const, so the cast only takes
    // that back.
    return const_cast<FogBlockPieces*>(FogPieces(bx, by));
}

FogBlockPieces* FogOfWar::MutableShroudPieces(int32_t bx, int32_t by) {
    return const_cast<FogBlockPieces*>(ShroudPieces(bx, by));
}

// Looking at the first piece is enough, because ClassifyRing stores the all-hidden piece only as a
// sole entry. A block without a list counts as not hidden.
bool FogOfWar::IsFogBlockHidden(int32_t bx, int32_t by) const {
    const FogBlockPieces* list = FogPieces(bx, by);
    return list != nullptr && list->count > 0 && list->pieces[0] == kFogPieceAllHidden;
}

// --- block updates ---

bool FogOfWar::BlockRange(int32_t x, int32_t y, int32_t width, int32_t height, int32_t tableBlocks,
                          BlockSpan& span) const {
    // Turns a tile rectangle into an inclusive span of blocks, cut to the map and to the piece
    // table in question. If blocks were two tiles wide, x 3 with width 4 would touch tiles 3-6 and
    // so blocks 1-3. On false the span may be unset or empty and must not be walked.
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = std::min(width, mapWidth - x);
    height = std::min(height, mapHeight - y);
    if (width <= 0 || height <= 0) return false;
    span.firstX = x / kFogBlockTiles;
    span.firstY = y / kFogBlockTiles;
    span.lastX = std::min({(x + width - 1) / kFogBlockTiles, blocksWide - 1, tableBlocks - 1});
    span.lastY = std::min({(y + height - 1) / kFogBlockTiles, blocksHigh - 1, tableBlocks - 1});
    return span.firstX <= span.lastX && span.firstY <= span.lastY;
}

// Compares while it overwrites, and reports whether the count or a piece differs. Entries past the
// new count keep their old values, so readers must stop at count.
bool FogOfWar::StorePieces(FogBlockPieces& list, const uint16_t (&pieces)[kFogPiecesPerBlock], int32_t count) {
    bool changed = list.count != count;
    for (int32_t i = 0; i < count; ++i) {
        changed = changed || list.pieces[i] != pieces[i];
        list.pieces[i] = pieces[i];
    }
    list.count = static_cast<uint8_t>(count);
    return changed;
}

// The block's first tile is taken relative to the view's origin tile and then scaled to pixels, so
// blocks scrolled off the view give coordinates outside it, possibly negative.
void FogOfWar::InvalidateBlock(int32_t bx, int32_t by) const {
    if (gMap == nullptr) return;
    gMap->InvalidateRect((kFogBlockTiles * bx - gMap->ViewOriginX(0)) * kTileWidth,
                         (kFogBlockTiles * by - gMap->ViewOriginY(0)) * kTileHeight, kFogBlockPixelWidth,
                         kFogBlockPixelHeight, true);
}

void FogOfWar::UpdateBlock(int32_t bx, int32_t by, bool shroud, bool invalidate) {
    // The flag arrays use the grid side as their stride, unlike the piece tables. The element is
    // taken before any test, so callers must have checked the array's size and the block range.
    uint8_t& flag = (shroud ? shroudBlockChanged : fogBlockChanged)[static_cast<size_t>(bx) * kFogGridSide + by];
    FogBlockPieces* list = shroud ? MutableShroudPieces(bx, by) : MutableFogPieces(bx, by);
    if (flag == 0 || list == nullptr) return;
    // Classification reads the displayed grid, so this block's displayed cells have to be settled
    // first.
    if (shroud) {
        SmoothShroudBlock(bx, by);
    } else {
        RefreshDisplayedFogBlock(bx, by);
    }
    uint16_t pieces[kFogPiecesPerBlock] = {};
    const int32_t count = shroud ? ClassifyShroudBlock(kFogBlockTiles * bx, kFogBlockTiles * by, pieces)
                                 : ClassifyFogBlock(kFogBlockTiles * bx, kFogBlockTiles * by, pieces);
    if (count <= 0) return;
    // StorePieces must stay on the left of the &&: it does the storing, and with the operands
    // swapped a call without invalidation would leave the old list in place.
    if (StorePieces(*list, pieces, count) && invalidate) InvalidateBlock(bx, by);
    // Cleared last, so a block that left early above stays flagged and is tried again on the next
    // update.
    flag = 0;
}

void FogOfWar::UpdateFogBlocks(int32_t x, int32_t y, int32_t width, int32_t height, bool invalidate) {
    BlockSpan span;
    if (fogBlockChanged.size() < static_cast<size_t>(kFogGridCells) || !BlockRange(x, y, width, height,
                                                                                    kFogPieceBlocks, span)) {
        return;
    }
    for (int32_t bx = span.firstX; bx <= span.lastX; ++bx) {
        for (int32_t by = span.firstY; by <= span.lastY; ++by) {
            UpdateBlock(bx, by, false, invalidate);
        }
    }
}

void FogOfWar::UpdateShroudBlocks(int32_t x, int32_t y, int32_t width, int32_t height, bool invalidate) {
    BlockSpan span;
    // This method indexes both grids directly, without GridCell's bounds test, so their sizes are
    // checked before anything is touched.
    if (shroudBlockChanged.size() < static_cast<size_t>(kFogGridCells) ||
        currentGrid.size() < static_cast<size_t>(kFogGridCells) ||
        displayedGrid.size() < static_cast<size_t>(kFogGridCells) ||
        !BlockRange(x, y, width, height, kShroudPieceBlocks, span)) {
        return;
    }
    // Every flagged block takes its cells first, so that smoothing reads its neighbours' new values.
    for (int32_t bx = span.firstX; bx <= span.lastX; ++bx) {
        for (int32_t by = span.firstY; by <= span.lastY; ++by) {
            if (shroudBlockChanged[static_cast<size_t>(bx) * kFogGridSide + by] == 0) continue;
            for (int32_t cx = kFogBlockTiles * bx; cx < kFogBlockTiles * (bx + 1); ++cx) {
                for (int32_t cy = kFogBlockTiles * by; cy < kFogBlockTiles * (by + 1); ++cy) {
                    displayedGrid[GridIndex(cx, cy)].explored = currentGrid[GridIndex(cx, cy)].explored;
                }
            }
        }
    }
    // This has to be a separate pass: UpdateBlock clears the flags that the copying pass uses to
    // choose its blocks.
    for (int32_t bx = span.firstX; bx <= span.lastX; ++bx) {
        for (int32_t by = span.firstY; by <= span.lastY; ++by) {
            UpdateBlock(bx, by, true, invalidate);
        }
    }
}

// --- masks and shade tables ---

void FogOfWar::BuildShadeTables() {
    // Each ramp maps a channel value and a level to the darkened value, rounded down: 31 at level
    // 3 gives 31 * 7 / 16 = 13. Level 0 is black and level 7 changes nothing.
    for (int32_t x = 0; x < 32; ++x) {
        for (int32_t l = 0; l < 8; ++l) shadeRamp5[x][l] = static_cast<uint16_t>(x * kShadeFactors[l] / 16);
    }
    for (int32_t x = 0; x < 64; ++x) {
        for (int32_t l = 0; l < 8; ++l) shadeRamp6[x][l] = static_cast<uint16_t>(x * kShadeFactors[l] / 16);
    }
    // The ramps are refilled on each call, but an existing grey table is kept, together with the
    // pixel layout it was built for, until FreeImages deletes it.
    if (gFogGreyTable != nullptr) return;
    gFogGreyTable = new (std::nothrow) uint16_t[kGreyTableColours][4];
    if (gFogGreyTable == nullptr) return;
    const bool is555 = ScreenIs555();
    for (int32_t c = 0; c < kGreyTableColours; ++c) {
        // Channels are widened to the 0-255 scale so that they can be averaged. For pure red in
        // 565, 0xF800, r is 248 and grey is 82; level 0 stores 0x528A, levels 1 and 2 lie one and
        // two thirds of the way back to red, and level 3 is the pixel itself.
        const int32_t r = is555 ? ((c >> 10) & 31) * 8 : (c >> 11) * 8;
        const int32_t g = is555 ? ((c >> 5) & 31) * 8 : ((c >> 5) & 63) * 4;
        const int32_t b = (c & 31) * 8;
        const int32_t grey = (r + g + b) / 3;
        uint16_t* entry = gFogGreyTable[c];
        entry[0] = PackColour(grey, grey, grey, is555);
        entry[1] = PackColour((r + 2 * grey) / 3, (g + 2 * grey) / 3, (b + 2 * grey) / 3, is555);
        entry[2] = PackColour((2 * r + grey) / 3, (2 * g + grey) / 3, (2 * b + grey) / 3, is555);
        entry[3] = static_cast<uint16_t>(c);
    }
}

// Out-of-range levels are clamped, since they index the ramps. White in 565 at level 4 keeps 9/16
// of each channel: 31 becomes 17 and 63 becomes 35.
uint16_t FogOfWar::ShadePixel(uint16_t pixel, int32_t level, bool is555) const {
    const int32_t l = std::clamp(level, 0, 7);
    if (is555) {
        return static_cast<uint16_t>((pixel & 0x8000) | shadeRamp5[(pixel >> 10) & 31][l] << 10 |
                                     shadeRamp5[(pixel >> 5) & 31][l] << 5 | shadeRamp5[pixel & 31][l]);
    }
    return static_cast<uint16_t>(shadeRamp5[(pixel >> 11) & 31][l] << 11 | shadeRamp6[(pixel >> 5) & 63][l] << 5 |
                                 shadeRamp5[pixel & 31][l]);
}

bool FogOfWar::LoadMasks() {
    // All slots are emptied and named before the first load. The names must outlive eviction,
    // because LoadMask uses them to bring a mask back when it is next drawn.
    for (int32_t i = 0; i < kFogMaskCount; ++i) {
        UnloadMask(i);
        std::memcpy(masks[i].name, kMaskNames[i], 4);
        masks[i].name[4] = '\0';
    }
    for (int32_t i = 0; i < kFogMaskCount; ++i) {
        // Success does not mean that all masks are in memory at once: under a tight budget,
        // loading a later one can evict an earlier one.
        if (!LoadMask(i)) return false;
    }
    return true;
}

bool FogOfWar::LoadMask(int32_t index) {
    if (index < 0 || index >= kFogMaskCount) return false;
    FogMaskSlot& slot = masks[index];
    // The drawing calls this for each piece, so a mask already in memory returns here without
    // touching the archive.
    if (slot.loaded != 0 && slot.mask) return true;
    if (gArchives == nullptr || slot.name[0] == '\0') return false;
    char entryName[16];
    std::memcpy(entryName, slot.name, 4);
    std::memcpy(entryName + 4, ".BMP", 5);
    const int32_t entry = gArchives->OpenEntry(kMaskArchive, entryName);
    if (entry < 0) return false;
    auto mask = std::make_unique<FogMask>();
    const bool ok = LoadMaskBitmap(entry, *mask);
    // Closed before the result is tested, so the entry is released on failure too. The slot takes
    // the mask only after success and otherwise stays empty.
    gArchives->CloseEntry(entry);
    if (!ok) return false;
    slot.mask = std::move(mask);
    slot.loaded = 1;
    return true;
}

bool FogOfWar::LoadMaskBitmap(int32_t entry, FogMask& mask) {
    if (gArchives == nullptr) return false;
    uint8_t lead[kTerrainBmpLeadSize];
    if (gArchives->ReadEntry(entry, lead, 2) != 2 || lead[0] != 'B' || lead[1] != 'M') return false;
    const int32_t rest = static_cast<int32_t>(kTerrainBmpLeadSize) - 2;
    if (gArchives->ReadEntry(entry, lead + 2, rest) != rest) return false;
    // The headers are checked against each other and the entry, and the drawing reads whole
    // blocks, so only an 8-bit mask of exactly one block is taken.
    TerrainBmpLayout layout;
    if (!ReadTerrainBmpLead(lead, sizeof lead, gArchives->GetEntrySize(entry), layout) ||
        layout.width != kFogBlockPixelWidth || layout.height != kFogBlockPixelHeight) {
        return false;
    }
    std::vector<uint8_t> body(static_cast<size_t>(layout.bodySize));
    if (gArchives->ReadEntry(entry, body.data(), layout.bodySize) != layout.bodySize) return false;
    const int32_t bytes = layout.width * layout.height;
    // Only the pixel bytes count against the budget, not the palette. Room is made before the
    // pixels are allocated; the slot being filled is not yet marked loaded, so it cannot be chosen
    // for eviction.
    if (!MakeRoomForMask(bytes)) return false;

    const bool is555 = ScreenIs555();
    for (int32_t i = 0; i < 256; ++i) {
        // Palette entries are four bytes in the order blue, green, red and one unused, hence the
        // reversed indices. They are converted to the screen layout now, so drawing can copy them
        // as they are.
        const uint8_t* quad = body.data() + 4 * i;
        mask.palette[i] = PackColour(quad[2], quad[1], quad[0], is555);
    }
    mask.width = layout.width;
    mask.height = layout.height;
    mask.pixels.assign(static_cast<size_t>(bytes), 0);
    CopyTerrainBmpRows(body.data(), layout, mask.pixels.data());
    // Charged as the last step, so no failure exit leaves bytes on the budget. UnloadMask gives
    // back the same width times height.
    if (gMap != nullptr) gMap->ChargeMaskBytes(bytes);
    return true;
}

// Evicts loaded masks from the lowest index up until the new one fits. With a budget of 1000, 950
// in use and 100 wanted, unloading a mask of 60 leaves 890 and is enough. It fails once no mask is
// left to evict, as the budget is shared with other pictures. The sum is taken in 64 bits so it
// cannot overflow.
bool FogOfWar::MakeRoomForMask(int32_t bytes) {
    if (gMap == nullptr) return true;
    while (static_cast<int64_t>(gMap->PictureBytes()) + bytes > gMap->PictureBudget()) {
        int32_t victim = 0;
        while (victim < kFogMaskCount && masks[victim].loaded == 0) ++victim;
        if (victim == kFogMaskCount) return false;
        UnloadMask(victim);
    }
    return true;
}

void FogOfWar::UnloadMask(int32_t index) {
    FogMaskSlot& slot = masks[index];
    // The bytes are given back before the reset, because the size is read from the mask itself.
    if (slot.loaded != 0 && slot.mask && gMap != nullptr) gMap->ChargeMaskBytes(-slot.mask->width * slot.mask->height);
    slot.mask.reset();
    slot.loaded = 0;
}

void FogOfWar::FreeImages() {
    for (int32_t i = 0; i < kFogMaskCount; ++i) UnloadMask(i);
    delete[] gFogGreyTable;
    // Setting the pointer to null lets BuildShadeTables build the table anew, in whatever layout
    // the screen then has.
    gFogGreyTable = nullptr;
}

// --- layers ---

void FogOfWar::DrawFogLayer(const ViewRect* rect) {
    // The lock lasts until the method returns and so covers all blocks of the layer. A null
    // rectangle means the whole view.
    const ViewLock lock;
    if (rect == nullptr) {
        DrawFogView();
    } else {
        DrawFogRect(*rect);
    }
}

void FogOfWar::DrawShroudLayer(const ViewRect* rect) {
    const ViewLock lock;
    if (rect == nullptr) {
        DrawShroudView();
    } else {
        DrawShroudRect(*rect);
    }
}

void FogOfWar::DrawFogView() {
    if (gMap == nullptr) return;
    DrawFogRect(ViewRect{0, 0, gMap->ViewWidthInPixels(), gMap->ViewHeightInPixels()});
}

void FogOfWar::DrawShroudView() {
    if (gMap == nullptr) return;
    DrawShroudRect(ViewRect{0, 0, gMap->ViewWidthInPixels(), gMap->ViewHeightInPixels()});
}

template <typename DrawBlock>
void FogOfWar::WalkBlocks(const ViewRect& rect, DrawBlock&& draw) const {
    // Splits a view rectangle into blocks and hands each visible part to the callback as a cut
    // into the block, a size and a view position. Callers must have checked gMap. With an origin
    // of 100 and blocks 64 wide, a rectangle starting at 0 begins in block 1 with leftCut 36, and
    // its view position is 64 + 36 - 100 = 0.
    const int32_t originX = gMap->ViewOriginX(0) * kTileWidth;
    const int32_t originY = gMap->ViewOriginY(0) * kTileHeight;
    const int32_t x0 = originX + rect.left;
    const int32_t y0 = originY + rect.top;
    const int32_t x1 = x0 + (rect.right - rect.left);
    const int32_t y1 = y0 + (rect.bottom - rect.top);
    if (x1 <= x0 || y1 <= y0 || x1 <= 0 || y1 <= 0) return;
    // Blocks left of or above the map have no lists; the first one is the map's.
    const int32_t firstX = std::max(x0, 0) / kFogBlockPixelWidth;
    const int32_t firstY = std::max(y0, 0) / kFogBlockPixelHeight;
    // The right and bottom edges are exclusive. An edge exactly on a block boundary selects one
    // block too many, but its cut then equals the full block size and the width or height test
    // skips it.
    const int32_t lastX = x1 / kFogBlockPixelWidth;
    const int32_t lastY = y1 / kFogBlockPixelHeight;
    for (int32_t bx = firstX; bx <= lastX; ++bx) {
        const int32_t leftCut = bx == firstX ? std::max(x0 - kFogBlockPixelWidth * bx, 0) : 0;
        const int32_t rightCut = bx == lastX ? kFogBlockPixelWidth * (bx + 1) - x1 : 0;
        const int32_t width = kFogBlockPixelWidth - leftCut - rightCut;
        if (width <= 0) continue;
        for (int32_t by = firstY; by <= lastY; ++by) {
            const int32_t topCut = by == firstY ? std::max(y0 - kFogBlockPixelHeight * by, 0) : 0;
            const int32_t bottomCut = by == lastY ? kFogBlockPixelHeight * (by + 1) - y1 : 0;
            const int32_t height = kFogBlockPixelHeight - topCut - bottomCut;
            if (height <= 0) continue;
            draw(bx, by, leftCut, topCut, width, height, kFogBlockPixelWidth * bx + leftCut - originX,
                 kFogBlockPixelHeight * by + topCut - originY);
        }
    }
}

void FogOfWar::DrawFogRect(const ViewRect& rect) {
    if (gMap == nullptr) return;
    ViewRect area = rect;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    // The size is limited to the view's but counted from area.left, so the right edge may still
    // lie past the view; ClipPart trims that against the buffer.
    area.right = area.left + std::min(area.right - area.left, gMap->ViewWidthInPixels());
    area.bottom = area.top + std::min(area.bottom - area.top, gMap->ViewHeightInPixels());
    const bool shroud = IsShroudEnabled();
    WalkBlocks(area, [&](int32_t bx, int32_t by, int32_t leftCut, int32_t topCut, int32_t width, int32_t height,
                         int32_t viewX, int32_t viewY) {
        const FogBlockPieces* fog = FogPieces(bx, by);
        if (fog == nullptr || fog->count == 0) return;
        const FogBlockPieces* cover = shroud ? ShroudPieces(bx, by) : nullptr;
        if (cover != nullptr && cover->count > 0) {
            // Blacked out by the shroud, or the same single edge the shroud draws darker.
            if (cover->pieces[0] == kFogPieceAllHidden) return;
            // Only lists of a single edge piece are compared; with several pieces the fog is drawn
            // even if the shroud's list matches.
            if (fog->count == 1 && cover->count == 1 && fog->pieces[0] == cover->pieces[0] &&
                fog->pieces[0] < kFogPieceAllHidden) {
                return;
            }
        }
        // Wholly fogged blocks are greyed by the terrain drawer.
        if (fog->pieces[0] == kFogPieceAllClear || fog->pieces[0] == kFogPieceAllHidden) return;
        DrawFogBlock(*fog, leftCut, topCut, width, height, viewX, viewY);
    });
}

void FogOfWar::DrawShroudRect(const ViewRect& rect) {
    if (gMap == nullptr) return;
    WalkBlocks(rect, [&](int32_t bx, int32_t by, int32_t leftCut, int32_t topCut, int32_t width, int32_t height,
                         int32_t viewX, int32_t viewY) {
        const FogBlockPieces* cover = ShroudPieces(bx, by);
        // The all-hidden piece is not skipped here, unlike in the fog layer: DrawShroudPiece
        // paints it black.
        if (cover == nullptr || cover->count == 0 || cover->pieces[0] == kFogPieceAllClear) return;
        DrawShroudBlock(*cover, leftCut, topCut, width, height, viewX, viewY);
    });
}

void FogOfWar::DrawFogBlock(const FogBlockPieces& pieces, int32_t leftCut, int32_t topCut, int32_t width,
                            int32_t height, int32_t viewX, int32_t viewY) {
    // The pieces of one block are applied in turn to the same pixels, each working on what the one
    // before it left.
    for (int32_t i = 0; i < pieces.count && i < kFogPiecesPerBlock; ++i) {
        DrawFogPiece(pieces.pieces[i], leftCut, topCut, width, height, viewX, viewY);
    }
}

void FogOfWar::DrawShroudBlock(const FogBlockPieces& pieces, int32_t leftCut, int32_t topCut, int32_t width,
                               int32_t height, int32_t viewX, int32_t viewY) {
    for (int32_t i = 0; i < pieces.count && i < kFogPiecesPerBlock; ++i) {
        DrawShroudPiece(pieces.pieces[i], leftCut, topCut, width, height, viewX, viewY);
    }
}

void FogOfWar::DrawFogPiece(int32_t piece, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                            int32_t viewX, int32_t viewY) {
    if (!IsActive() || gMap == nullptr || gMap->ViewPixelBuffer() == nullptr || gFogGreyTable == nullptr) return;
    if (piece < 0 || piece >= kFogEdgePieceCount || width <= 0 || height <= 0) return;
    const EdgePiece& entry = edgePieces[piece];
    if (!LoadMask(entry.mask)) return;
    // This reference holds only until the next LoadMask call, which may evict the mask to make
    // room.
    const FogMask& mask = *masks[entry.mask].mask;
    PiecePart part{srcX, srcY, width, height, viewX, viewY};
    if (!ClipPart(part, mask.width, mask.height, gMap->ViewBufferWidth(), gMap->ViewBufferHeight())) return;
    // Grey table levels: 0 fully grey to 3 unchanged.
    uint8_t levelOf[8];
    // Eight mask values share four grey levels: value 5 gives level 2, or level 1 when the piece
    // is inverted, since (7 - 5) / 2 = 1.
    for (int32_t v = 0; v < 8; ++v) levelOf[v] = static_cast<uint8_t>((entry.inverted != 0 ? 7 - v : v) / 2);
    uint16_t* pixels = gMap->ViewPixelBuffer();
    const int32_t stride = gMap->ViewPixelStride();
    if (entry.mirroredX != 0) {
        FogRows<true>(mask, part, entry.mirroredY != 0, levelOf, pixels, stride);
    } else {
        FogRows<false>(mask, part, entry.mirroredY != 0, levelOf, pixels, stride);
    }
}

void FogOfWar::DrawShroudPiece(int32_t piece, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                               int32_t viewX, int32_t viewY) {
    if (!IsActive() || width <= 0 || height <= 0 || gMap == nullptr || gMap->ViewPixelBuffer() == nullptr) return;
    if (piece < 0 || piece >= kFogEdgePieceCount) return;
    uint16_t* pixels = gMap->ViewPixelBuffer();
    const int32_t stride = gMap->ViewPixelStride();
    // Clipped to the block size, as there is no mask to measure; LoadMaskBitmap accepts only masks
    // of that same size.
    if (piece == kFogPieceAllHidden) {
        // Unexplored ground is blacked out whether or not its mask could be loaded.
        PiecePart part{srcX, srcY, width, height, viewX, viewY};
        if (!ClipPart(part, kFogBlockPixelWidth, kFogBlockPixelHeight, gMap->ViewBufferWidth(),
                      gMap->ViewBufferHeight())) {
            return;
        }
        for (int32_t r = 0; r < part.height; ++r) {
            uint16_t* out = pixels + static_cast<size_t>(part.viewY + r) * stride + part.viewX;
            std::fill(out, out + part.width, uint16_t{0});
        }
        return;
    }
    const EdgePiece& entry = edgePieces[piece];
    if (!LoadMask(entry.mask)) return;
    const FogMask& mask = *masks[entry.mask].mask;
    PiecePart part{srcX, srcY, width, height, viewX, viewY};
    if (!ClipPart(part, mask.width, mask.height, gMap->ViewBufferWidth(), gMap->ViewBufferHeight())) return;
    uint8_t levelOf[8];
    // The shroud uses all eight levels: mask value 2 keeps 4/16 of a channel, or 12/16 when
    // inverted, which turns it into level 5.
    for (int32_t v = 0; v < 8; ++v) levelOf[v] = static_cast<uint8_t>(entry.inverted != 0 ? 7 - v : v);
    const bool mirrorY = entry.mirroredY != 0;
    const bool is555 = ScreenIs555();
    // The two flags known only at run time select one of four row loops here, once per piece.
    if (entry.mirroredX != 0) {
        if (is555) {
            ShroudRows<true, true>(mask, part, mirrorY, levelOf, shadeRamp5, shadeRamp6, pixels, stride);
        } else {
            ShroudRows<true, false>(mask, part, mirrorY, levelOf, shadeRamp5, shadeRamp6, pixels, stride);
        }
    } else if (is555) {
        ShroudRows<false, true>(mask, part, mirrorY, levelOf, shadeRamp5, shadeRamp6, pixels, stride);
    } else {
        ShroudRows<false, false>(mask, part, mirrorY, levelOf, shadeRamp5, shadeRamp6, pixels, stride);
    }
}
