// A unit's tasks: laying down and repairing buildings, work crews, transports and garrisons.
// Least forms until those are built: the world refuses every task, so its order ends.

#include "world/Unit.h"

bool Unit::PlaceBuilding(uint32_t, int32_t, int32_t) { return false; }

bool Unit::StartRepair(int32_t, int32_t, int32_t) { return false; }

bool Unit::StartWorkAt(int32_t, int32_t, int32_t) { return false; }

bool Unit::StartBoard(int32_t, int32_t, int32_t) { return false; }

bool Unit::StartGarrison(int32_t, int32_t, int32_t) { return false; }

void Unit::StartUnload() {}
