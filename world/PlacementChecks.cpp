#include "world/PlacementChecks.h"

#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "rules/BuildingType.h"
#include "rules/FootprintMask.h"
#include "rules/TypeLookup.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <cctype>

uint8_t gLastPlacementOk = 0;

namespace {

bool Occupied(int32_t x, int32_t y, const GameObject* excluded) {
    return gPathGrid != nullptr && gPathGrid->IsCellOccupied(x, y, kGroundLayer, true, true, excluded, nullptr);
}

bool Finish(bool fits) {
    gLastPlacementOk = fits ? 1 : 0;
    return fits;
}

}  // namespace

bool CanPlaceObject(uint32_t code, int32_t pixelX, int32_t pixelY, const GameObject* excluded, bool) {
    if (gMap == nullptr) return Finish(false);
    int32_t x = 0;
    int32_t y = 0;
    gMap->ScreenToTile(pixelX, pixelY, &x, &y);
    const int32_t columns = gMap->WidthInTiles();
    const int32_t rows = gMap->HeightInTiles();
    if (std::toupper(static_cast<unsigned char>(FourCharCodeChar(code, 0))) != 'B') {
        return Finish(x >= 0 && y >= 0 && x < columns && y < rows && !Occupied(x, y, excluded));
    }
    const BuildingType* type = FindBuildingType(code);
    if (type == nullptr) return Finish(false);
    if (!(0 < x && 0 < y && x < columns - 1 && y < rows - 1)) return false;
    const int32_t w = std::min<int32_t>(type->footprintWidth, kMaxFootprintCells);
    const int32_t h = std::min<int32_t>(type->footprintHeight, kFootprintMaskRows);
    const int32_t left = x - (w - 1) / 2;
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            if ((type->footprintRows.rows[row] >> column) & 1u) continue;
            const int32_t cx = left + column;
            const int32_t cy = y + row;
            if (cx < 0 || cy < 0 || cx >= columns || cy >= rows || Occupied(cx, cy, excluded)) return Finish(false);
        }
    }
    return Finish(true);
}
