#include "gameui/Minimap.h"

namespace {
bool gCreated = false;
}

bool Minimap::Create(int32_t, int32_t, int32_t) {
    gCreated = true;
    return true;
}
void Minimap::Destroy() { gCreated = false; }
bool Minimap::IsCreated() { return gCreated; }
void Minimap::SetScreenLayout() {}
void Minimap::Blit() {}
void Minimap::DrawViewFrame(int32_t, int32_t) {}
void Minimap::RenderTerrain(bool, int32_t, int32_t, int32_t, int32_t) {}
void Minimap::DrawUnits() {}
void Minimap::DrawBuildings(bool) {}
void Minimap::DrawFeatures() {}
void Minimap::DrawEditorMarkers() {}
void Minimap::DrawEventMarkers() {}
void Minimap::DrawUnexplored() {}
void Minimap::DrawFogOfWar() {}

int32_t MinimapSizeCode(int32_t mapSide) {
    const int32_t code = mapSide / 64 - 1;
    return code < 0 ? 0 : (code > 7 ? 7 : code);
}
