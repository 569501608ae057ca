#include "net/EffectAtPointMessage.h"

#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "map/MapTypes.h"
#include "map/SpawnEffect.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"

#include <cstdlib>

namespace {

constexpr uint32_t kPointEffect = MakeFourCharCode("EZ43");

}  // namespace

void ApplyEffectAtPoint(GameMessage* message) {
    const EffectAtPointRecord r = EffectAtPointRecord::Decode(message->payload);
    if (gMap == nullptr) return;
    // The base point lies beside the tile's centre, never more than two tiles from it; a sprite filed
    // off the map would have no row.
    const bool onMap = r.tileX >= 0 && r.tileX < gMap->WidthInTiles() && r.tileY >= 0 && r.tileY < gMap->HeightInTiles();
    const int32_t centreX = r.tileX * kTileWidth + kTileWidth / 2;
    const int32_t centreY = r.tileY * kTileHeight + kTileHeight / 2;
    if (!onMap || std::abs(r.pixelX - centreX) > 2 * kTileWidth || std::abs(r.pixelY - centreY) > 2 * kTileHeight) {
        CountDroppedMessage();
        return;
    }
    (void)SpawnEffectAtPoint(r.tileX, r.tileY, r.pixelX, r.pixelY, kPointEffect, true, 0, false, nullptr, false, false);
}
