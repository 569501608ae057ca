/*
 * Judges whether an object may stand at a map position, and searches an area for a building site
 * with room around it. CanPlaceObject turns view pixels into a tile, picks the unit, building or
 * feature test by the first character of the code, and leaves through Finish, which stores the
 * verdict in gLastPlacementOk; a building anchor on the map border is the exception. The site
 * search does not call those tests: it marks runs of level, dry and open cells along the rows,
 * then joins them down the columns. The helpers read gMap unchecked, so both entry points test it
 * for null first.
 */
#include "world/PlacementChecks.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "rules/BuildingType.h"
#include "rules/FootprintMask.h"
#include "rules/TerrainMoveCost.h"
#include "rules/TypeLookup.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

uint8_t gLastPlacementOk = 0;
GAME_STATE(gLastPlacementOk);

namespace {

// Ground types no building stands on.
constexpr int32_t kWaterGround = 3;
constexpr int32_t kDeepGround = 5;

// One bit for each condition of the site search. A bit is set on the cell where a long enough run
// along the row ends, so it speaks for the cells to its left as well.
constexpr uint8_t kLevelRun = 1;
constexpr uint8_t kDryRun = 2;
constexpr uint8_t kFreeRun = 4;
constexpr uint8_t kAllRuns = kLevelRun | kDryRun | kFreeRun;
constexpr uint8_t kPickedRun = kLevelRun | kFreeRun;

// Room around the footprint a site needs; towers stand closer.
constexpr int32_t kSiteMargin = 5;
constexpr int32_t kTowerSiteMargin = 3;
constexpr uint32_t kTowerCodes[] = {MakeFourCharCode("BWT0"), MakeFourCharCode("BWTC"), MakeFourCharCode("BWTM"),
                                    MakeFourCharCode("BWTP"), MakeFourCharCode("BWTR")};

// Without a path grid nothing counts as occupied, and the placement tests then rest on terrain and
// map bounds alone.
bool Occupied(int32_t x, int32_t y, int32_t layer, const GameObject* excluded) {
    return gPathGrid != nullptr && gPathGrid->IsCellOccupied(x, y, layer, true, true, excluded, nullptr);
}

// Returning through here keeps the stored flag in step with the result the caller gets.
bool Finish(bool fits) {
    gLastPlacementOk = fits ? 1 : 0;
    return fits;
}

bool InsideMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < gMap->WidthInTiles() && y < gMap->HeightInTiles();
}

bool DryGround(int32_t x, int32_t y) {
    const int32_t ground = gMap->TerrainTypeAt(x, y);
    return ground != kWaterGround && ground != kDeepGround;
}

// A set bit takes its cell out of the footprint, with bit 0 as the leftmost column: a row value of
// 5 removes columns 0 and 2. A null mask removes nothing. The row is not checked here, so callers
// must first clamp the height to kFootprintMaskRows.
bool Masked(const FootprintMask* mask, int32_t column, int32_t row) {
    return mask != nullptr && ((mask->rows[row] >> column) & 1u) != 0;
}

// A negative size becomes 0, which leaves the cell loops of the callers with nothing to refuse.
int32_t ClampCells(int32_t cells, int32_t most) { return std::clamp(cells, 0, most); }

// The footprint is centred on the cell along both axes, with the spare cell of an even size going
// right and down: width 4 at x = 10 covers 9 to 12. Its rows must all lie on the map, while
// columns past the left or right edge are skipped. Terrain is tested for the whole footprint
// before occupants.
bool FitsUnit(uint32_t code, int32_t x, int32_t y, const GameObject* excluded) {
    const UnitType* type = FindUnitType(code);
    if (type == nullptr) return false;
    const int32_t w = ClampCells(type->footprintWidth, kMaxFootprintCells);
    const int32_t h = ClampCells(type->footprintHeight, kFootprintMaskRows);
    const int32_t left = x - (w - 1) / 2;
    const int32_t top = y - (h - 1) / 2;
    if (h > 0 && (top < 0 || top + h > gMap->HeightInTiles())) return false;
    const int32_t movement = type->movementClass < kMovementClassCount ? type->movementClass : 0;
    for (int32_t cy = top; cy < top + h; ++cy) {
        for (int32_t cx = left; cx < left + w; ++cx) {
            if (!InsideMap(cx, cy)) continue;
            const int32_t kind = PathSearch::GetTerrainKind(cx, cy);
            // A kind outside the cost table refuses the site, because it would index past the
            // table in the next test.
            if (kind < 0 || kind >= kTerrainClassCount) return false;
            if (gTerrainMoveCost[static_cast<size_t>(movement)][static_cast<size_t>(kind)] > kMaxEnterableMoveCost) {
                return false;
            }
        }
    }
    // Fliers are tested against the air layer alone, so what stands on the ground below does not
    // stop them.
    const int32_t layer = movement == kMoveFly ? kAirLayer : kGroundLayer;
    for (int32_t cy = top; cy < top + h; ++cy) {
        for (int32_t cx = left; cx < left + w; ++cx) {
            if (InsideMap(cx, cy) && Occupied(cx, cy, layer, excluded)) return false;
        }
    }
    return true;
}

// Features and the 'E' codes: the cells inside the map that the footprint covers must be free.
bool FitsFeature(uint32_t code, int32_t x, int32_t y, const GameObject* excluded, bool useMask) {
    const FeatureType* type = FindFeatureType(code);
    if (type == nullptr) return false;
    const int32_t w = ClampCells(type->footprintWidth, kMaxFootprintCells);
    const int32_t h = ClampCells(type->footprintHeight, kFootprintMaskRows);
    const int32_t left = x - (w - 1) / 2;
    const int32_t top = y - (h - 1) / 2;
    // With a null mask the whole rectangle counts; that is how the 'E' codes differ from the 'F'
    // codes.
    const FootprintMask* mask = useMask ? &type->footprintRows : nullptr;
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            if (Masked(mask, column, row)) continue;
            const int32_t cx = left + column;
            const int32_t cy = top + row;
            if (InsideMap(cx, cy) && Occupied(cx, cy, kGroundLayer, excluded)) return false;
        }
    }
    return true;
}

// The anchor is the middle column but the top row, unlike units and features, which are centred on
// both axes: a 3 x 3 building at (10, 10) covers columns 9 to 11 and rows 10 to 12.
bool FitsBuilding(const BuildingType& type, int32_t x, int32_t y, const GameObject* excluded, bool checkVisibility) {
    const int32_t w = ClampCells(type.footprintWidth, kMaxFootprintCells);
    const int32_t h = ClampCells(type.footprintHeight, kFootprintMaskRows);
    const int32_t left = x - (w - 1) / 2;
    const FootprintMask& mask = type.footprintRows;
    // Three passes, so a site is refused for its height before its ground and its ground before
    // what stands on it, whatever the cell order.
    bool haveHeight = false;
    int32_t height = 0;
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            const int32_t cx = left + column;
            const int32_t cy = y + row;
            // Tested before the mask, so even cells that the mask removes must lie on the map. The
            // later passes rely on this and do no bounds check.
            if (!InsideMap(cx, cy)) return false;
            if (Masked(&mask, column, row)) continue;
            const int32_t cellHeight = gMap->TerrainHeightAt(cx, cy);
            // The first unmasked cell sets the height and every other one must equal it; a
            // difference of one step is enough to refuse.
            if (haveHeight && cellHeight != height) return false;
            height = cellHeight;
            haveHeight = true;
        }
    }
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            if (!Masked(&mask, column, row) && !DryGround(left + column, y + row)) return false;
        }
    }
    const bool shroud = checkVisibility && ShroudEnabled(gFogOfWar);
    const bool fog = checkVisibility && FogEnabled(gFogOfWar);
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            if (Masked(&mask, column, row)) continue;
            const int32_t cx = left + column;
            const int32_t cy = y + row;
            if (gMap->TerrainClassAt(cx, cy) == 0 || Occupied(cx, cy, kGroundLayer, excluded)) return false;
            if (shroud && !gFogOfWar->IsTileExplored(cx, cy)) return false;
            if (fog && !gFogOfWar->IsTileVisible(cx, cy)) return false;
        }
    }
    return true;
}

// Stricter than FitsBuilding, since a reserved site also closes a cell. The search can therefore
// pass over ground that CanPlaceObject would accept.
bool OpenForBuilding(int32_t x, int32_t y, const GameObject* excluded) {
    return gMap->TerrainClassAt(x, y) != 0 && !Occupied(x, y, kGroundLayer, excluded) &&
           !(gPathGrid != nullptr && gPathGrid->IsSiteReserved(x, y));
}

// The longer of the two axis distances: from (2, 3) to (5, 10) it is 7.
int32_t Chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

}  // namespace

bool CanPlaceObject(uint32_t code, int32_t pixelX, int32_t pixelY, const GameObject* excluded, bool checkVisibility) {
    if (gMap == nullptr) return Finish(false);
    int32_t x = 0;
    int32_t y = 0;
    gMap->ScreenToTile(pixelX, pixelY, &x, &y);
    // Only the character used for the choice is folded to upper case; the lookups get the code
    // unchanged. The cast matters because toupper is undefined for negative values other than EOF.
    switch (std::toupper(static_cast<unsigned char>(FourCharCodeChar(code, 0)))) {
        case 'A':
            return Finish(FitsUnit(code, x, y, excluded));
        case 'B': {
            const BuildingType* type = FindBuildingType(code);
            if (type == nullptr) return Finish(false);
            // A border anchor is refused before anything is tested: the editor's flag stays.
            if (!(0 < x && 0 < y && x < gMap->WidthInTiles() - 1 && y < gMap->HeightInTiles() - 1)) return false;
            return Finish(FitsBuilding(*type, x, y, excluded, checkVisibility));
        }
        case 'F':
            return Finish(FitsFeature(code, x, y, excluded, true));
        case 'E':
            return Finish(FitsFeature(code, x, y, excluded, false));
        default:
            // Other codes need no known type and test just the one cell under the position.
            return Finish(!Occupied(x, y, kGroundLayer, excluded));
    }
}

bool CanPlaceObjectAtSprite(int32_t spriteIndex, int32_t pixelX, int32_t pixelY, const GameObject* excluded,
                            bool checkVisibility) {
    if (gSprites == nullptr) return Finish(false);
    return CanPlaceObject(gSprites->GetCode(static_cast<int16_t>(spriteIndex)), pixelX, pixelY, excluded,
                          checkVisibility);
}

uint8_t GetLastPlacementFlag() { return gLastPlacementOk; }

int32_t FindBuildingSiteInArea(uint32_t code, int32_t left, int32_t top, int32_t width, int32_t height,
                               uint32_t origin, const GameObject* excluded) {
    const BuildingType* type = FindBuildingType(code);
    if (gMap == nullptr || type == nullptr) return -1;
    // Indexed by column, then row, relative to the area's corner. Being static, they keep the
    // marks of the previous search until cleared, and two searches must not run at once.
    static uint8_t heights[kSiteGridCells][kSiteGridCells];
    static uint8_t flags[kSiteGridCells][kSiteGridCells];
    std::memset(heights, 0, sizeof heights);
    std::memset(flags, 0, sizeof flags);

    const bool tower = std::find(std::begin(kTowerCodes), std::end(kTowerCodes), code) != std::end(kTowerCodes);
    const int32_t margin = tower ? kTowerSiteMargin : kSiteMargin;
    // The margin is part of the run length, so the surrounding cells must be level, dry and open
    // too. A building 4 cells wide needs runs of 9, a tower of that width runs of 7.
    const int32_t needX = type->footprintWidth + margin;
    const int32_t needY = type->footprintHeight + margin;
    const int32_t centreX = left + width / 2;
    const int32_t centreY = top + height / 2;
    // The working grids bound the walk; a larger area is searched in its first 70 x 70 cells.
    const int32_t columns = std::clamp(width, 0, kSiteGridCells);
    const int32_t rows = std::clamp(height, 0, kSiteGridCells);

    for (int32_t k = 0; k < rows; ++k) {
        const int32_t y = top + k;
        // A skipped row keeps its zero flags, which breaks the column runs in the second pass.
        if (y < 0 || y >= gMap->HeightInTiles()) continue;
        int32_t level = 0;
        int32_t dry = 0;
        int32_t free = 0;
        int32_t previousHeight = 0;
        for (int32_t j = 0; j < columns; ++j) {
            const int32_t x = left + j;
            if (!InsideMap(x, y)) {
                level = dry = free = 0;
                continue;
            }
            const int32_t cellHeight = gMap->TerrainHeightAt(x, y);
            // The count includes the current cell and restarts at 1 when the height changes:
            // heights 2, 2, 3, 3, 3 give 1, 2, 1, 2, 3.
            level = level > 0 && cellHeight == previousHeight ? level + 1 : 1;
            previousHeight = cellHeight;
            if (level >= needX) {
                heights[j][k] = static_cast<uint8_t>(cellHeight);
                flags[j][k] |= kLevelRun;
            }
            dry = DryGround(x, y) ? dry + 1 : 0;
            if (dry >= needX) flags[j][k] |= kDryRun;
            if (OpenForBuilding(x, y, excluded)) {
                ++free;
            } else {
                free = 0;
                // Finding a site afterwards does not set the flag again.
                gLastPlacementOk = 0;
            }
            if (free >= needX) flags[j][k] |= kFreeRun;
        }
    }

    const int32_t originX = CellX(origin);
    const int32_t originY = CellY(origin);
    int32_t best = -1;
    int32_t bestScore = 0;
    for (int32_t j = 0; j < columns; ++j) {
        int32_t count = 0;
        uint8_t previousHeight = 0;
        for (int32_t k = 0; k < rows; ++k) {
            if (flags[j][k] != kAllRuns) {
                count = 0;
                continue;
            }
            // The row runs compare heights within one row only, so rows at different levels are
            // kept apart here.
            count = count > 0 && heights[j][k] == previousHeight ? count + 1 : 1;
            previousHeight = heights[j][k];
            if (count < needY) continue;
            flags[j][k] = kPickedRun;
            // The current cell is the lower right corner of the padded rectangle, so the code
            // steps back to its first cell and then to its middle. With left = 10, needX = 9 and j
            // = 20 the run spans columns 12 to 20, and cx is 10 + 12 + 4 = 26.
            const int32_t cx = left + j - needX + 1 + (needX - 1) / 2;
            const int32_t cy = top + k - needY + 1 + (needY - 1) / 2;
            const int32_t score = Chebyshev(cx, cy, originX, originY) + Chebyshev(cx, cy, centreX, centreY);
            // On equal scores the site found first stays: the leftmost column, then the topmost
            // row.
            if (best < 0 || score < bestScore) {
                best = static_cast<int32_t>(PackCell(cx, cy));
                bestScore = score;
            }
        }
    }
    return best;
}
