#include "map/FogOfWar.h"

uint16_t (*gFogGreyTable)[4] = nullptr;

void FogOfWar::FreeImages() {}
void FogOfWar::UpdateFogBlocks(int32_t, int32_t, int32_t, int32_t, bool) {}
void FogOfWar::UpdateShroudBlocks(int32_t, int32_t, int32_t, int32_t, bool) {}
void FogOfWar::DrawFogLayer(const ViewRect*) {}
void FogOfWar::DrawShroudLayer(const ViewRect*) {}
