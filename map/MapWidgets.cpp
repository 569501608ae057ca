// The widgets that float over the map view: the resource counters, the army size counter, the
// countdown clock and the score table. So far only the counters' redraw marks; the widgets are
// drawn once the in-game interface places them, and until then nothing of them is on the map.

#include "map/Map.h"

#include "map/MapPopup.h"

void Map::InvalidateResourceCounters(int counter) {
    if (counter < 0 || counter >= kResourceCounterCount) return;
    mDirtyResourceCounters = static_cast<uint8_t>(mDirtyResourceCounters | (1u << counter));
}

uint8_t Map::TakeDirtyResourceCounters() {
    const uint8_t dirty = mDirtyResourceCounters;
    mDirtyResourceCounters = 0;
    return dirty;
}

void Map::InvalidateAllWidgets() {}

void Map::DrawWidgets(int32_t x, int32_t y, int32_t width, int32_t height) {}

void Map::AttachPopup(MapPopup* panel) {
    if (panel == nullptr) return;
    if (mPopup != nullptr) {
        delete panel;
        return;
    }
    mPopup = panel;
    RequestFullRedraw();
}

void Map::ClosePopup() {
    if (mPopup == nullptr) return;
    delete mPopup;
    mPopup = nullptr;
    RequestFullRedraw();
}
