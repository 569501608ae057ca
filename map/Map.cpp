#include "map/Map.h"

Map* gMap = nullptr;

void Map::InvalidateResourceCounters(int counter) {
    if (counter < 0 || counter >= kResourceCounterCount) return;
    mDirtyResourceCounters = static_cast<uint8_t>(mDirtyResourceCounters | (1u << counter));
}

uint8_t Map::TakeDirtyResourceCounters() {
    const uint8_t dirty = mDirtyResourceCounters;
    mDirtyResourceCounters = 0;
    return dirty;
}
