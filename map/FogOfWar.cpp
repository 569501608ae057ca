#include "map/FogOfWar.h"

FogOfWar* gFogOfWar = nullptr;

FogOfWar::FogOfWar(bool fogOn, bool shroudOn) : fogEnabled(fogOn ? 1 : 0), shroudEnabled(shroudOn ? 1 : 0) {}
FogOfWar::~FogOfWar() = default;

bool FogOfWar::RevealCircle(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }
bool FogOfWar::ExploreCircle(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }
void FogOfWar::MarkAreaForRecheck(int32_t, int32_t, int32_t) {}
void FogOfWar::HidePendingCells(int32_t, int32_t, int32_t, int32_t) {}
void FogOfWar::MarkFogBlocksChanged(int32_t, int32_t, int32_t, int32_t) {}
void FogOfWar::MarkShroudBlockChanged(int32_t, int32_t) {}
void FogOfWar::RefreshDisplayedFogBlock(int32_t, int32_t) {}
void FogOfWar::SmoothShroudBlock(int32_t, int32_t) {}
bool FogOfWar::IsTileVisible(int32_t, int32_t) const { return !IsActive(); }
bool FogOfWar::IsTileExplored(int32_t, int32_t) const { return !IsActive(); }
bool FogOfWar::IsCellShown(int32_t, int32_t) const { return !IsActive(); }
uint16_t FogOfWar::FogCoverOfRect(int32_t, int32_t, int32_t, int32_t) const { return 0; }
