#include "map/FogOfWar.h"

#include "map/MapTypes.h"

FogOfWar* gFogOfWar = nullptr;

bool FogOfWar::IsFogBlockHidden(int32_t blockX, int32_t blockY) const {
    for (int32_t dy = 0; dy < kFogBlockTiles; ++dy) {
        for (int32_t dx = 0; dx < kFogBlockTiles; ++dx) {
            if (IsTileVisible(blockX * kFogBlockTiles + dx, blockY * kFogBlockTiles + dy)) return false;
        }
    }
    return true;
}

int16_t FogOfWar::FogCoverOfRect(int32_t mapX, int32_t mapY, int32_t width, int32_t height) const {
    if (width <= 0 || height <= 0) return 0;
    const int32_t blockWidth = kTileWidth * kFogBlockTiles;
    const int32_t blockHeight = kTileHeight * kFogBlockTiles;
    const int32_t x0 = mapX / blockWidth;
    const int32_t y0 = mapY / blockHeight;
    const int32_t x1 = (mapX + width - 1) / blockWidth;
    const int32_t y1 = (mapY + height - 1) / blockHeight;
    bool anyHidden = false;
    bool anyShown = false;
    for (int32_t by = y0; by <= y1; ++by) {
        for (int32_t bx = x0; bx <= x1; ++bx) {
            if (IsFogBlockHidden(bx, by)) {
                anyHidden = true;
            } else {
                anyShown = true;
            }
            if (anyHidden && anyShown) return 2;
        }
    }
    return anyHidden ? 1 : 0;
}
