/*
 * Keeps two grids of map cells, the current one for what observers see and the displayed one for
 * the screen, and answers visibility queries from them. An observer's change takes three steps in
 * order: MarkAreaForRecheck marks cells, RevealCircle makes marked cells in a sight shape visible
 * where line of sight allows, and HidePendingCells hides those still marked. These steps work on
 * the current grid and flag 3x3 blocks, whose displayed cells RefreshDisplayedFogBlock and
 * SmoothShroudBlock then bring up to date. Sight shapes are run lists cut in advance and walked by
 * WalkSpan. The saved chunk holds just the two grids, so RefreshAfterLoad has to follow a load.
 */
#include "map/FogOfWar.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "world/InterfaceHooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

FogOfWar* gFogOfWar = nullptr;
GAME_STATE(gFogOfWar);

namespace {

constexpr int16_t kFogLoadProgress = 20;
// Degrees per radian as the sight shapes have always been cut with; not 180/pi, and changing it
// moves cells on the sector borders.
constexpr double kSpanDegreesPerRadian = 57.29382181621415;
// Sector ends at facing 0, both included; a start above its end wraps through 0.
constexpr int32_t kSectorStart[kFogShapes] = {248, 225, 180, 135, 0};
// Angles grow from +x towards +y, so shape 0 (248 to 292) is a narrow wedge around 270, towards
// lower y. Shape 3 runs from 135 through 0 to 34 and leaves out 35 to 134.
constexpr int32_t kSectorEnd[kFogShapes] = {292, 314, 359, 34, 359};
// Cells nearer than this are inside every shape.
constexpr int32_t kSpanNearDisc = 3;
// Re-check marks reach this far past the sight radius, so a cell just outside the old circle of
// an observer that moved is tested again.
constexpr int32_t kRecheckMargin = 5;
constexpr size_t kFogBodyBytes = kFogChunkLength - 8;
// 86 blocks of 3 tiles give 258 tiles, the largest side whose blocks all have a slot in fogPieces.
constexpr int32_t kFogMaxMapTiles = kFogPieceBlocks * kFogBlockTiles;

// The block ring's cells in the order the display refresh takes them (left, right, top, bottom,
// the corners, the centre): each cell with the cells across the block's boundary that share its
// displayed value, all as offsets from the block's first cell (tx, ty).
struct RingGroup {
    int8_t dx, dy;
    int8_t count;
    int8_t nx[3], ny[3];
};
// Cells that share a value form closed sets: tile 2 takes in tile 3 and tile 3 takes in tile 2,
// and the four cells where blocks meet at a corner take in each other. Both sides of a boundary
// therefore come out equal, whichever block is done first.
constexpr RingGroup kRingGroups[9] = {
    {0, 1, 1, {-1, 0, 0}, {1, 0, 0}},
    {2, 1, 1, {3, 0, 0}, {1, 0, 0}},
    {1, 0, 1, {1, 0, 0}, {-1, 0, 0}},
    {1, 2, 1, {1, 0, 0}, {3, 0, 0}},
    {0, 0, 3, {-1, 0, -1}, {0, -1, -1}},
    {2, 0, 3, {3, 2, 3}, {0, -1, -1}},
    {0, 2, 3, {-1, 0, -1}, {2, 3, 3}},
    {2, 2, 3, {3, 2, 3}, {2, 3, 3}},
    {1, 1, 0, {0, 0, 0}, {0, 0, 0}},
};

// Facing varies fastest, then radius, then shape: shape 1, radius 6, facing 2 gives (1 * 20 + 0) *
// 8 + 2 = 162. Arguments must already be in range; the last of the 800 entries is 799.
size_t SpanIndex(int32_t shape, int32_t radius, int32_t facing) {
    return (static_cast<size_t>(shape) * kFogRadii + (radius - kFogMinRadius)) * kFogFacings + facing;
}

// Works in whole degrees, each facing turning the sector by 45. At facing 0, shape 1 covers 225 to
// 314: the cell (-1, -1) comes out as 226 and is inside, while (1, -1) comes out as 316 and is
// outside.
bool InSector(int32_t shape, int32_t facing, int32_t dx, int32_t dy) {
    const int32_t lo = (kSectorStart[shape] + 45 * facing) % 360;
    const int32_t hi = (kSectorEnd[shape] + 45 * facing) % 360;
    int32_t a = 0;
    // The axes get exact angles because the cast below cuts towards zero with a factor slightly
    // under 180/pi; straight along +y would otherwise give 89 instead of 90.
    if (dy == 0) {
        a = dx > 0 ? 0 : 180;
    } else if (dx == 0) {
        a = dy > 0 ? 90 : 270;
    } else {
        const int32_t t = static_cast<int32_t>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) *
                                               kSpanDegreesPerRadian);
        a = (360 + t) % 360;
    }
    // Turning can push the end past 360: shape 2 at facing 1 becomes 225 to 44, so an angle is
    // inside when it passes either end rather than both.
    return lo > hi ? (a >= lo || a <= hi) : (a >= lo && a <= hi);
}

// One shape's run list: the first inside cell, then alternating inside and outside runs, then 0.
RevealSpan BuildSpan(int32_t shape, int32_t radius, int32_t facing) {
    // Example for shape 4, radius 6 (side 13): the first column holds cells 3 to 9, the second 2
    // to 10, so the list starts 0, 3, 7, 5, 9. The 5 joins the three cells left in the first
    // column to the two that open the second.
    RevealSpan span{};
    int32_t used = 0;
    bool started = false;
    bool runInside = true;
    uint16_t run = 0;
    auto append = [&](uint16_t word) {
        // The longest shape needs 105 words with its end mark; keep room for the mark regardless.
        if (used < kRevealSpanWords - 1) span.words[used++] = word;
    };
    const int32_t side = 2 * radius + 1;
    for (int32_t i = 0; i < side; ++i) {
        for (int32_t j = 0; j < side; ++j) {
            bool inside = true;
            if (i != radius || j != radius) {
                const int32_t dx = i - radius;
                const int32_t dy = j - radius;
                const int32_t d = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
                // The distance is cut to a whole number, so radius 6 takes in cells less than 7
                // away. The near disc ignores the sector: (2, 2) at 2.83 is in it, (3, 0) is not.
                inside = d <= radius && (InSector(shape, facing, dx, dy) || d < kSpanNearDisc);
            }
            if (!started) {
                // Outside cells before the first inside one are not stored as a run; the start
                // coordinates stand in for them.
                if (!inside) continue;
                started = true;
                append(static_cast<uint16_t>(i));
                append(static_cast<uint16_t>(j));
                runInside = true;
                run = 1;
            } else if (inside == runInside) {
                ++run;
            } else {
                // A run holds at least one cell when it is stored, which is what lets 0 serve as
                // the end mark.
                append(run);
                runInside = inside;
                run = 1;
            }
        }
    }
    // The last run is stored even when it lies outside; walking it moves the position and calls
    // nothing.
    if (started) append(run);
    span.words[used] = 0;
    return span;
}

// The shapes depend on nothing but the constants, so they are cut once per process.
const std::vector<RevealSpan>& SharedSpans() {
    static const std::vector<RevealSpan> spans = [] {
        std::vector<RevealSpan> made(static_cast<size_t>(kFogShapes) * kFogRadii * kFogFacings);
        for (int32_t r = kFogMinRadius; r <= kFogMaxRadius; ++r) {
            for (int32_t f = 0; f < kFogFacings; ++f) {
                for (int32_t s = 0; s < kFogShapes; ++s) made[SpanIndex(s, r, f)] = BuildSpan(s, r, f);
            }
        }
        return made;
    }();
    return spans;
}

}  // namespace

FogOfWar::FogOfWar(bool fogOn, bool shroudOn)
    : FogOfWar(fogOn, shroudOn, gMap != nullptr ? gMap->WidthInTiles() : 0,
               gMap != nullptr ? gMap->HeightInTiles() : 0) {}

FogOfWar::FogOfWar(bool fogOn, bool shroudOn, int32_t mapWidthInTiles, int32_t mapHeightInTiles) {
    // The tables get their full size before the IsActive test below, so cell access, Span and Save
    // stay within bounds on an object made with both flags off.
    fogPieces.assign(static_cast<size_t>(kFogPieceBlocks) * kFogPieceBlocks, FogBlockPieces{});
    shroudPieces.assign(static_cast<size_t>(kShroudPieceBlocks) * kShroudPieceBlocks, FogBlockPieces{});
    currentGrid.assign(kFogGridCells, FogCell{});
    displayedGrid.assign(kFogGridCells, FogCell{});
    revealSpans.assign(static_cast<size_t>(kFogShapes) * kFogRadii * kFogFacings, RevealSpan{});
    sightRays.assign(static_cast<size_t>(kSightRaySide) * kSightRaySide, SightRay{});
    fogBlockChanged.assign(kFogGridCells, 0);
    shroudBlockChanged.assign(kFogGridCells, 0);
    // The ring tables run clockwise from the top-left corner, the centre last.
    static constexpr uint8_t kDx[9] = {0, 1, 2, 2, 2, 1, 0, 0, 1};
    static constexpr uint8_t kDy[9] = {0, 0, 0, 1, 2, 2, 2, 1, 1};
    std::memcpy(ringDx, kDx, sizeof ringDx);
    std::memcpy(ringDy, kDy, sizeof ringDy);

    gInterfaceHooks->SetLoadingProgress(kFogLoadProgress);

    fogEnabled = fogOn ? 1 : 0;
    shroudEnabled = shroudOn ? 1 : 0;
    // The clamp keeps each block index of the map below kFogPieceBlocks. A partial block at the
    // edge counts as a whole one: 100 tiles make 33 + 1 = 34 blocks.
    mapWidth = std::clamp(mapWidthInTiles, 0, kFogMaxMapTiles);
    mapHeight = std::clamp(mapHeightInTiles, 0, kFogMaxMapTiles);
    blocksWide = mapWidth / kFogBlockTiles + (mapWidth % kFogBlockTiles != 0 ? 1 : 0);
    blocksHigh = mapHeight / kFogBlockTiles + (mapHeight % kFogBlockTiles != 0 ? 1 : 0);

    // With both flags off the tables stay zeroed, and the tile queries answer true without reading
    // a cell.
    if (!IsActive()) return;
    BuildEdgePieceTable();
    // A mask that fails now is tried again by the piece that needs it.
    (void)LoadMasks();
    BuildShadeTables();
    BuildRevealSpans();
    BuildSightRays();
    InitFogState();
    if (shroudEnabled != 0) InitShroudState();
}

FogOfWar::~FogOfWar() = default;

void FogOfWar::InitFogState() {
    for (int32_t bx = 0; bx < blocksWide; ++bx) {
        for (int32_t by = 0; by < blocksHigh; ++by) {
            // Piece lists and changed flags use different strides: fog block (2, 5) has its list
            // at 2 * 86 + 5 = 177 but its flag at 2 * 321 + 5 = 647.
            fogPieces[static_cast<size_t>(bx) * kFogPieceBlocks + by].count = 0;
            fogBlockChanged[GridIndex(bx, by)] = 1;
        }
    }
    // With shroud alone nothing is ever fogged at the start, so the cells begin visible.
    const uint8_t visible = fogEnabled != 0 ? 0 : 1;
    for (int32_t x = 0; x < mapWidth; ++x) {
        for (int32_t y = 0; y < mapHeight; ++y) {
            const size_t i = GridIndex(x, y);
            currentGrid[i].visible = visible;
            displayedGrid[i].visible = visible;
            // RevealCircle passes over unmarked cells, so the first reveals need this mark. It
            // goes into the current grid alone, since LoadBody refuses a displayed grid with
            // marks.
            currentGrid[i].recheck = 1;
        }
    }
    // The update is virtual, but during construction C++ calls FogOfWar's own version, not an
    // override in a derived class.
    UpdateFogBlocks(0, 0, mapWidth, mapHeight, true);
}

void FogOfWar::InitShroudState() {
    // Covers the whole shroud table, also blocks past the map's edge, unlike the fog loop, which
    // stops at blocksWide and blocksHigh.
    for (int32_t bx = 0; bx < kShroudPieceBlocks; ++bx) {
        for (int32_t by = 0; by < kShroudPieceBlocks; ++by) {
            shroudPieces[static_cast<size_t>(bx) * kShroudPieceBlocks + by].count = 0;
            shroudBlockChanged[GridIndex(bx, by)] = 1;
        }
    }
    for (int32_t x = 0; x < mapWidth; ++x) {
        for (int32_t y = 0; y < mapHeight; ++y) {
            currentGrid[GridIndex(x, y)].explored = 0;
            displayedGrid[GridIndex(x, y)].explored = 0;
        }
    }
    UpdateShroudBlocks(0, 0, mapWidth, mapHeight, true);
}

// Copies the shared table, so each active object holds its own 800 shapes.
void FogOfWar::BuildRevealSpans() { revealSpans = SharedSpans(); }

const RevealSpan& FogOfWar::Span(int32_t shape, int32_t radius, int32_t facing) const {
    return revealSpans[SpanIndex(std::clamp(shape, 0, kFogShapes - 1),
                                 std::clamp(radius, kFogMinRadius, kFogMaxRadius),
                                 std::clamp(facing, 0, kFogFacings - 1))];
}

// Walks the inside cells of a shape column by column, jumping over the outside runs.
template <typename Handle>
void FogOfWar::WalkSpan(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, Handle&& handle) {
    const uint16_t* words = Span(shape, radius, facing).words;
    // The radius must already be clamped by the caller. Span clamps its own copy, but the side
    // comes from the argument: a radius of 30 would walk a list cut for side 51 with side 61 and
    // wrap at the wrong cells.
    const int32_t side = 2 * radius + 1;
    int32_t i = words[0];
    int32_t j = words[1];
    bool inside = true;
    // The first two words are coordinates and may be 0 themselves, so the search for the end mark
    // starts at the third.
    for (int32_t k = 2; k < kRevealSpanWords && words[k] != 0; ++k, inside = !inside) {
        const int32_t n = words[k];
        if (!inside) {
            // With side 13, the run of 7 from (0, 3) ends at j = 10; the jump of 5 gives 15, which
            // becomes column 1, cell 2.
            j += n;
            i += j / side;
            j %= side;
            continue;
        }
        for (int32_t c = 0; c < n; ++c) {
            handle(x + i - radius, y + j - radius);
            if (++j == side) {
                j = 0;
                ++i;
            }
        }
    }
}

// Settles marked cells for one observer. A cell that is seen loses its mark, so HidePendingCells
// leaves it visible; a blocked cell keeps the mark, so another observer can still reveal it.
// Without a call to MarkAreaForRecheck first, cells already settled are passed over.
bool FogOfWar::RevealCircle(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, int32_t eyeBonus) {
    if (!IsActive()) return false;
    // Sight plus the owner's bonus can leave the range the shapes were cut for.
    radius = std::clamp(radius, kFogMinRadius, kFogMaxRadius);
    facing = std::clamp(facing, 0, kFogFacings - 1);
    shape = std::clamp(shape, 0, kFogShapes - 1);
    bool explored = false;
    bool handled = false;
    int32_t firstX = 0;
    int32_t lastX = 0;
    WalkSpan(x, y, radius, facing, shape, [&](int32_t cx, int32_t cy) {
        if (!OnMap(cx, cy)) return;
        FogCell& cell = currentGrid[GridIndex(cx, cy)];
        // An unmarked cell is already settled, which also saves the line of sight test when sight
        // areas overlap.
        if (cell.recheck == 0) return;
        // The walk goes through the columns in rising x, so the first and last marked cells give
        // the x range. Blocked cells count too, as this comes before the line of sight test.
        if (!handled) firstX = cx;
        handled = true;
        lastX = cx;
        if (!HasLineOfSight(cx, cy, x, y, static_cast<int16_t>(eyeBonus))) return;
        cell.visible = 1;
        // HidePendingCells clears visible but leaves this flag set.
        cell.revealed = 1;
        // Explored is recorded with the shroud off as well; the return value and the shroud flags
        // depend on this first time alone.
        if (cell.explored == 0) {
            cell.explored = 1;
            explored = true;
            MarkShroudBlockChanged(cx, cy);
        }
        cell.recheck = 0;
    });
    if (handled) {
        // The rectangle is wider than the cells touched: at y = 50 and radius 6 it starts at row
        // 40 and is 21 high. The y start is held at 0 without shortening the height, which at
        // worst flags a few extra blocks.
        MarkFogBlocksChanged(firstX - 4, std::max(0, y - radius - 4), lastX - firstX + 8, 2 * radius + 9);
    }
    return explored;
}

// Lifts the shroud without giving sight: visible and the recheck marks stay as they are, no mark
// is needed beforehand, and fog blocks are not flagged. Explored cells are passed over before the
// costlier line of sight test.
bool FogOfWar::ExploreCircle(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, int32_t eyeBonus) {
    if (!IsActive()) return false;
    radius = std::clamp(radius, kFogMinRadius, kFogMaxRadius);
    facing = std::clamp(facing, 0, kFogFacings - 1);
    shape = std::clamp(shape, 0, kFogShapes - 1);
    bool explored = false;
    WalkSpan(x, y, radius, facing, shape, [&](int32_t cx, int32_t cy) {
        if (!OnMap(cx, cy)) return;
        FogCell& cell = currentGrid[GridIndex(cx, cy)];
        if (cell.explored != 0) return;
        if (!HasLineOfSight(cx, cy, x, y, static_cast<int16_t>(eyeBonus))) return;
        cell.explored = 1;
        MarkShroudBlockChanged(cx, cy);
        explored = true;
    });
    return explored;
}

void FogOfWar::MarkAreaForRecheck(int32_t x, int32_t y, int32_t radius) {
    if (!IsActive()) return;
    // The low ends are included and the high ends are not: x = 50 with radius 6 marks columns 39
    // to 60, cut to the map.
    const int32_t x0 = std::max(0, x - radius - kRecheckMargin);
    const int32_t x1 = std::min(mapWidth, x + radius + kRecheckMargin);
    const int32_t y0 = std::max(0, y - radius - kRecheckMargin);
    const int32_t y1 = std::min(mapHeight, y + radius + kRecheckMargin);
    for (int32_t cx = x0; cx < x1; ++cx) {
        for (int32_t cy = y0; cy < y1; ++cy) currentGrid[GridIndex(cx, cy)].recheck = 1;
    }
}

// Has to come after the reveals of all observers whose sight reaches the rectangle. A mark still
// set means that no reveal saw the cell, so it goes dark; run earlier, it would hide cells that a
// later reveal could no longer bring back.
void FogOfWar::HidePendingCells(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!IsActive()) return;
    const int32_t x0 = std::max(0, x);
    const int32_t x1 = std::min(mapWidth, x + width);
    const int32_t y0 = std::max(0, y);
    const int32_t y1 = std::min(mapHeight, y + height);
    for (int32_t cx = x0; cx < x1; ++cx) {
        for (int32_t cy = y0; cy < y1; ++cy) {
            FogCell& cell = currentGrid[GridIndex(cx, cy)];
            if (cell.recheck == 0) continue;
            cell.recheck = 0;
            cell.visible = 0;
        }
    }
    // Flags the whole rectangle, whether or not a cell in it was hidden.
    MarkFogBlocksChanged(x, y, width, height);
}

// Takes cells and flags blocks, with one block more on each side because a block's displayed edge
// cells also read the cells across its boundary. For x = 10 and width 8 the blocks run from 10 / 3
// - 1 = 2 to 18 / 3 + 1 = 7, cut to the map.
void FogOfWar::MarkFogBlocksChanged(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!IsActive()) return;
    const int32_t bx0 = std::max(0, x / kFogBlockTiles - 1);
    const int32_t bx1 = std::min(blocksWide - 1, (x + width) / kFogBlockTiles + 1);
    const int32_t by0 = std::max(0, y / kFogBlockTiles - 1);
    const int32_t by1 = std::min(blocksHigh - 1, (y + height) / kFogBlockTiles + 1);
    for (int32_t bx = bx0; bx <= bx1; ++bx) {
        for (int32_t by = by0; by <= by1; ++by) fogBlockChanged[GridIndex(bx, by)] = 1;
    }
}

// Flags the cell's block and its neighbours: a cell in column 10 lies in block 3, so blocks 2 to 4
// are flagged.
void FogOfWar::MarkShroudBlockChanged(int32_t x, int32_t y) {
    if (!IsActive()) return;
    const int32_t bx0 = std::max(0, x / kFogBlockTiles - 1);
    const int32_t bx1 = std::min(blocksWide - 1, x / kFogBlockTiles + 1);
    const int32_t by0 = std::max(0, y / kFogBlockTiles - 1);
    const int32_t by1 = std::min(blocksHigh - 1, y / kFogBlockTiles + 1);
    for (int32_t bx = bx0; bx <= bx1; ++bx) {
        for (int32_t by = by0; by <= by1; ++by) shroudBlockChanged[GridIndex(bx, by)] = 1;
    }
}

// Reads the current grid and writes the displayed one. Visible wins across a boundary: if tile 2
// is visible and tile 3 is not, both show as visible, each when its own block is refreshed.
void FogOfWar::RefreshDisplayedFogBlock(int32_t bx, int32_t by) {
    const int32_t tx = bx * kFogBlockTiles;
    const int32_t ty = by * kFogBlockTiles;
    // Cells past the map's edges count as never visible; none of them is written.
    auto visibleAt = [this](int32_t cx, int32_t cy) {
        return OnMap(cx, cy) ? currentGrid[GridIndex(cx, cy)].visible : static_cast<uint8_t>(0);
    };
    for (const RingGroup& group : kRingGroups) {
        const int32_t cx = tx + group.dx;
        const int32_t cy = ty + group.dy;
        // Skipping these keeps displayed cells past the map's edge at zero, which LoadBody demands
        // of a saved grid.
        if (!OnMap(cx, cy)) continue;
        uint8_t value = visibleAt(cx, cy);
        for (int32_t k = 0; k < group.count; ++k) value |= visibleAt(tx + group.nx[k], ty + group.ny[k]);
        displayedGrid[GridIndex(cx, cy)].visible = value;
    }
}

// Unlike the fog refresh, this reads and writes the displayed grid in place, so explored flags
// must have reached that grid beforehand. Repeating it spreads nothing further, because the cells
// that share a value form closed sets.
void FogOfWar::SmoothShroudBlock(int32_t bx, int32_t by) {
    const int32_t tx = bx * kFogBlockTiles;
    const int32_t ty = by * kFogBlockTiles;
    auto exploredAt = [this](int32_t cx, int32_t cy) {
        return OnMap(cx, cy) ? displayedGrid[GridIndex(cx, cy)].explored : static_cast<uint8_t>(0);
    };
    for (const RingGroup& group : kRingGroups) {
        const int32_t cx = tx + group.dx;
        const int32_t cy = ty + group.dy;
        if (!OnMap(cx, cy)) continue;
        uint8_t value = exploredAt(cx, cy);
        for (int32_t k = 0; k < group.count; ++k) value |= exploredAt(tx + group.nx[k], ty + group.ny[k]);
        displayedGrid[GridIndex(cx, cy)].explored = value;
    }
}

// --- queries ---

namespace {

// In view: from the view's origin cell to origin + the view's size in cells, both ends included.
bool InView(int32_t x, int32_t y) {
    // Without a map nothing counts as in view, so the tile queries read the current grid.
    if (gMap == nullptr) return false;
    const int32_t ox = gMap->ViewOriginX(0);
    const int32_t oy = gMap->ViewOriginY(0);
    return x >= ox && x <= ox + gMap->ViewWidthInTiles() && y >= oy && y <= oy + gMap->ViewHeightInTiles();
}

}  // namespace

bool FogOfWar::IsTileVisible(int32_t x, int32_t y) const {
    if (!IsActive()) return true;
    if (!OnMap(x, y)) return false;
    // In view, the answer follows the screen, including the smoothing at block edges and any
    // change not yet carried over; elsewhere it comes straight from the current grid. With fog
    // off, explored stands in for visible.
    const FogCell& cell = InView(x, y) ? displayedGrid[GridIndex(x, y)] : currentGrid[GridIndex(x, y)];
    return (fogEnabled != 0 ? cell.visible : cell.explored) != 0;
}

bool FogOfWar::IsTileExplored(int32_t x, int32_t y) const {
    if (!IsActive()) return true;
    if (!OnMap(x, y)) return false;
    const FogCell& cell = InView(x, y) ? displayedGrid[GridIndex(x, y)] : currentGrid[GridIndex(x, y)];
    return cell.explored != 0;
}

// Reads the displayed grid wherever the cell lies, in view or not. With both settings on, a cell
// has to be explored and visible to be shown.
bool FogOfWar::IsCellShown(int32_t x, int32_t y) const {
    if (!IsActive()) return true;
    if (!OnMap(x, y)) return false;
    const FogCell& cell = displayedGrid[GridIndex(x, y)];
    if (shroudEnabled != 0 && cell.explored == 0) return false;
    if (fogEnabled == 0) return true;
    return cell.visible != 0;
}

uint16_t FogOfWar::FogCoverOfRect(int32_t x, int32_t y, int32_t width, int32_t height) const {
    if (fogEnabled == 0) return 0;
    // The last cell is the one under the right and bottom edges themselves; cells past the map
    // read as fogged, as the grid holds them.
    const int32_t x0 = std::clamp(x / kTileWidth, 0, kFogGridSide - 1);
    const int32_t x1 = std::clamp((x + width) / kTileWidth, 0, kFogGridSide - 1);
    const int32_t y0 = std::clamp(y / kTileHeight, 0, kFogGridSide - 1);
    const int32_t y1 = std::clamp((y + height) / kTileHeight, 0, kFogGridSide - 1);
    const bool firstFogged = displayedGrid[GridIndex(x0, y0)].visible == 0;
    for (int32_t cx = x0; cx <= x1; ++cx) {
        for (int32_t cy = y0; cy <= y1; ++cy) {
            // One cell that differs from the first settles the answer as mixed, so the scan stops
            // there.
            if ((displayedGrid[GridIndex(cx, cy)].visible == 0) != firstFogged) return 2;
        }
    }
    return firstFogged ? 1 : 0;
}


// --- cells ---

FogCell* FogOfWar::CurrentCell(int32_t x, int32_t y) {
    // The bound is the 321-cell grid, not the map, so cells past the map's edge are reachable.
    // They must stay zero, or LoadBody refuses the chunk saved from them.
    if (x < 0 || y < 0 || x >= kFogGridSide || y >= kFogGridSide) return nullptr;
    return &currentGrid[GridIndex(x, y)];
}

const FogCell* FogOfWar::CurrentCell(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= kFogGridSide || y >= kFogGridSide) return nullptr;
    return &currentGrid[GridIndex(x, y)];
}

FogCell* FogOfWar::DisplayedCell(int32_t x, int32_t y) {
    // Writers must leave recheck and revealed at 0 in this grid, since LoadBody rejects a
    // displayed cell with either set.
    if (x < 0 || y < 0 || x >= kFogGridSide || y >= kFogGridSide) return nullptr;
    return &displayedGrid[GridIndex(x, y)];
}

const FogCell* FogOfWar::DisplayedCell(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= kFogGridSide || y >= kFogGridSide) return nullptr;
    return &displayedGrid[GridIndex(x, y)];
}

bool FogOfWar::IsFogBlockChanged(int32_t bx, int32_t by) const {
    if (bx < 0 || by < 0 || bx >= kFogGridSide || by >= kFogGridSide) return false;
    return fogBlockChanged[GridIndex(bx, by)] != 0;
}

bool FogOfWar::IsShroudBlockChanged(int32_t bx, int32_t by) const {
    if (bx < 0 || by < 0 || bx >= kFogGridSide || by >= kFogGridSide) return false;
    return shroudBlockChanged[GridIndex(bx, by)] != 0;
}

// --- "SFWC" ---

bool FogOfWar::Save(FILE* file) const {
    uint8_t head[8] = {'S', 'F', 'W', 'C', 0, 0, 0, 0};
    // The length counts the 8 bytes of the head as well: 8 + 2 * 321 * 321 * 4 = 824336.
    StoreU32(head + 4, kFogChunkLength);
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    if (std::fwrite(currentGrid.data(), 1, kFogGridBytes, file) != kFogGridBytes) return false;
    return std::fwrite(displayedGrid.data(), 1, kFogGridBytes, file) == kFogGridBytes;
}

bool FogOfWar::Load(FILE* file) {
    std::vector<uint8_t> body(kFogBodyBytes);
    // The body goes into a buffer of its own, so a short read leaves both grids untouched.
    if (std::fread(body.data(), 1, body.size(), file) != body.size()) return false;
    return LoadBody(body.data(), body.size());
}

namespace {

// The OR of a run of cells taken eight bytes at a time (the last cell alone when the run is odd),
// so each lane keeps one byte of a cell: a body is checked at memory speed rather than byte by
// byte.
uint64_t FoldCells(const uint8_t* cells, size_t count) {
    uint64_t folded = 0;
    // A full column of 321 cells is 1284 bytes: 160 words of eight and one cell of four. No cells
    // fold to 0, which passes each test.
    const size_t bytes = count * sizeof(FogCell);
    size_t at = 0;
    for (; at + 8 <= bytes; at += 8) {
        uint64_t word;
        std::memcpy(&word, cells + at, sizeof word);
        folded |= word;
    }
    // The single cell fills just half of the result. Either half will do, because the masks repeat
    // the same four bytes for both cells of a word.
    if (at < bytes) {
        uint32_t word;
        std::memcpy(&word, cells + at, sizeof word);
        folded |= word;
    }
    return folded;
}

// Copying the mask from bytes in memory order lines it up with the folded cells whatever the
// machine's byte order.
uint64_t LaneMask(std::array<uint8_t, 8> lanes) {
    uint64_t mask;
    std::memcpy(&mask, lanes.data(), sizeof mask);
    return mask;
}

}  // namespace

bool FogOfWar::LoadBody(const uint8_t* body, size_t size) {
    if (body == nullptr || size != kFogBodyBytes) return false;
    // Every flag is 0 or 1; the displayed grid never carries marks or reveal traces (bytes 2 and
    // 3 of a cell); cells off the map are zero in both grids.
    static const uint64_t kAboveOne = LaneMask({0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE});
    static const uint64_t kMarks = LaneMask({0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF});
    const uint8_t* current = body;
    const uint8_t* displayed = body + kFogGridBytes;
    const int32_t columns = std::clamp(mapWidth, 0, kFogGridSide);
    const size_t rows = static_cast<size_t>(std::clamp(mapHeight, 0, kFogGridSide));
    for (int32_t x = 0; x < kFogGridSide; ++x) {
        const size_t at = GridIndex(x, 0) * sizeof(FogCell);
        // Columns past the map have no inside cells, so their whole length goes to the zero test.
        // On a map 48 high, a column within it splits into 48 inside and 273 outside.
        const size_t inside = x < columns ? rows : 0;
        const uint64_t seen = FoldCells(current + at, inside);
        const uint64_t shown = FoldCells(displayed + at, inside);
        if (((seen | shown) & kAboveOne) != 0 || (shown & kMarks) != 0) return false;
        const size_t past = at + inside * sizeof(FogCell);
        const size_t outside = kFogGridSide - inside;
        if ((FoldCells(current + past, outside) | FoldCells(displayed + past, outside)) != 0) return false;
    }
    // Reached once the last column has passed, so a refused body changes neither grid.
    std::memcpy(currentGrid.data(), current, kFogGridBytes);
    std::memcpy(displayedGrid.data(), displayed, kFogGridBytes);
    return true;
}

// The chunk holds no block flags or piece lists, so the blocks are flagged first and then updated
// over the whole map.
void FogOfWar::RefreshAfterLoad() {
    if (shroudEnabled != 0) {
        // One cell per block is enough, as MarkShroudBlockChanged flags that cell's whole block
        // and its neighbours.
        for (int32_t x = 0; x < mapWidth; x += kFogBlockTiles) {
            for (int32_t y = 0; y < mapHeight; y += kFogBlockTiles) MarkShroudBlockChanged(x, y);
        }
    }
    if (fogEnabled != 0) MarkFogBlocksChanged(0, 0, mapWidth, mapHeight);
    UpdateFogBlocks(0, 0, mapWidth, mapHeight, true);
    UpdateShroudBlocks(0, 0, mapWidth, mapHeight, true);
}
