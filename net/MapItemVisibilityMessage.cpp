#include "net/MapItemVisibilityMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

void MapItemVisibilityRecord::Encode(uint8_t out[kMapItemVisibilityRecordSize]) const {
    out[0] = hidden;
    StoreI32(out + 1, id);
    StoreI16(out + 5, unused);
}

MapItemVisibilityRecord MapItemVisibilityRecord::Decode(const uint8_t in[kMapItemVisibilityRecordSize]) {
    MapItemVisibilityRecord record;
    record.hidden = in[0];
    record.id = LoadI32(in + 1);
    record.unused = LoadI16(in + 5);
    return record;
}

void SendMapItemVisibility(int32_t id, bool hidden) {
    const MapItemVisibilityRecord record{static_cast<uint8_t>(hidden ? 1 : 0), id, -1};
    uint8_t payload[kMapItemVisibilityRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kMapItemVisibilityMessage, payload, kMapItemVisibilityRecordSize, true);
}

void ApplyMapItemVisibility(GameMessage* message) {
    const MapItemVisibilityRecord record = MapItemVisibilityRecord::Decode(message->payload);
    if (record.id < 0) return;
    if (record.hidden > 1 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, kMapItemOwner);
    if (object == nullptr) {
        if (!HoldItemMessage(kMapItemVisibilityMessage, record.id, message->payload, kMapItemVisibilityRecordSize)) {
            CountDroppedMessage();
        }
        return;
    }
    if (object->GetKind() != kObjectKindItem) {
        CountDroppedMessage();
        return;
    }
    static_cast<MapItem*>(object)->SetPileHidden(record.hidden != 0);
}
