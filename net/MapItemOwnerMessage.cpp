#include "net/MapItemOwnerMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

void MapItemOwnerRecord::Encode(uint8_t out[kMapItemOwnerRecordSize]) const {
    out[0] = ownerValue;
    StoreI32(out + 1, id);
}

MapItemOwnerRecord MapItemOwnerRecord::Decode(const uint8_t in[kMapItemOwnerRecordSize]) {
    MapItemOwnerRecord record;
    record.ownerValue = in[0];
    record.id = LoadI32(in + 1);
    return record;
}

void SendMapItemOwner(int32_t id, uint8_t ownerValue) {
    const MapItemOwnerRecord record{ownerValue, id};
    uint8_t payload[kMapItemOwnerRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kMapItemOwnerMessage, payload, kMapItemOwnerRecordSize, true);
}

void ApplyMapItemOwner(GameMessage* message) {
    const MapItemOwnerRecord record = MapItemOwnerRecord::Decode(message->payload);
    if (record.id < 0) return;
    if (record.ownerValue > 1 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, kMapItemOwner);
    if (object == nullptr) {
        if (!HoldItemMessage(kMapItemOwnerMessage, record.id, message->payload, kMapItemOwnerRecordSize)) {
            CountDroppedMessage();
        }
        return;
    }
    if (object->GetKind() != kObjectKindItem) {
        CountDroppedMessage();
        return;
    }
    static_cast<MapItem*>(object)->SetOwnerValue(record.ownerValue);
}
