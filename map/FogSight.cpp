#include "map/FogOfWar.h"

void FogOfWar::BuildSightRays() {}
bool FogOfWar::HasLineOfSight(int32_t, int32_t, int32_t, int32_t, int16_t) const { return true; }
