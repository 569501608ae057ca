/*
 * Moves the requested point onto the map, then lets the object manager search from there.
 */
#include "rules/FreeCellNear.h"

#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <algorithm>

bool FindFreeCellNear(int32_t x, int32_t y, int32_t& outX, int32_t& outY, int32_t movementClass, int32_t size) {
    outX = -1;
    outY = -1;
    if (gPathGrid == nullptr || gObjects == nullptr) return false;
    // A zero width would make the clamp's upper bound -1, below 0, which std::clamp does not
    // allow.
    if (gPathGrid->Width() <= 0 || gPathGrid->Height() <= 0) return false;
    x = std::clamp(x, 0, gPathGrid->Width() - 1);
    y = std::clamp(y, 0, gPathGrid->Height() - 1);
    const FreeCell cell = gObjects->FindFreeCell(x, y, movementClass, nullptr, 0, 0, nullptr, size);
    outX = cell.x;
    outY = cell.y;
    return cell.x != -1 && cell.y != -1;
}
