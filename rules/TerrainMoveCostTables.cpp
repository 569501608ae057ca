/*
 * Holds the movement cost table and a lookup that checks both classes before indexing it.
 */
#include "rules/TerrainMoveCost.h"

// Some cells hold 2000 instead of 1000; both exceed kMaxEnterableMoveCost, so a comparison with
// that limit bars either.
constexpr std::array<std::array<int16_t, kTerrainClassCount>, kMovementClassCount> gTerrainMoveCost = {{
    {2, 2, 2, 1000, 2, 1000, 2, 2, 2, 2, 1000, 2, 2000},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2000},
    {1000, 1000, 1000, 2, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
    {2, 2, 2, 2, 2, 1000, 2, 2, 2, 2, 1000, 2, 2000},
}};

int16_t GetTerrainMoveCost(int movementClass, int terrainClass) {
    if (movementClass < 0 || movementClass >= kMovementClassCount) return kBlockedMoveCost;
    if (terrainClass < 0 || terrainClass >= kTerrainClassCount) return kBlockedMoveCost;
    return gTerrainMoveCost[movementClass][terrainClass];
}
