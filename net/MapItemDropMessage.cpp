#include "net/MapItemDropMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"

void MapItemDropRecord::Encode(uint8_t out[kMapItemDropRecordSize]) const {
    StoreI16(out, player);
    StoreI32(out + 2, tileX);
    StoreI32(out + 6, tileY);
}

MapItemDropRecord MapItemDropRecord::Decode(const uint8_t in[kMapItemDropRecordSize]) {
    MapItemDropRecord record;
    record.player = LoadI16(in);
    record.tileX = LoadI32(in + 2);
    record.tileY = LoadI32(in + 6);
    return record;
}

void SendMapItemDrop(int16_t player, int32_t tileX, int32_t tileY) {
    const MapItemDropRecord record{player, tileX, tileY};
    uint8_t payload[kMapItemDropRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kMapItemDropMessage, payload, kMapItemDropRecordSize, true);
}

bool IsValidMapItemDrop(const MapItemDropRecord& record) {
    if (!IsValidSide(record.player) || gMap == nullptr) return false;
    return record.tileX >= 0 && record.tileX < gMap->WidthInTiles() && record.tileY >= 0 &&
           record.tileY < gMap->HeightInTiles();
}

void ApplyMapItemDrop(GameMessage* message) {
    if (!IsHostMachine()) return;
    const MapItemDropRecord record = MapItemDropRecord::Decode(message->payload);
    if (!IsValidMapItemDrop(record)) {
        CountDroppedMessage();
        return;
    }
}
