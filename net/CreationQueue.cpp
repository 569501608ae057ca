/*
 * Checks and narrows map pixels for the creation records.
 */
#include "net/CreationQueue.h"

#include "map/Map.h"

#include <algorithm>

bool CreationPixelOnMap(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return false;
    if (gMap == nullptr) return true;
    int32_t tx = 0;
    int32_t ty = 0;
    Map::PixelToTile(x, y, &tx, &ty);
    return tx < gMap->WidthInTiles() && ty < gMap->HeightInTiles();
}

int16_t ClampCreationPixel(int32_t value) {
    // Clamping keeps the sign: 40000 becomes 32767, where a plain cast would give -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}
