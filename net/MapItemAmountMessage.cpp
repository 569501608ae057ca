#include "net/MapItemAmountMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

void MapItemAmountRecord::Encode(uint8_t out[kMapItemAmountRecordSize]) const {
    StoreI32(out, id);
    StoreI16(out + 4, amount);
}

MapItemAmountRecord MapItemAmountRecord::Decode(const uint8_t in[kMapItemAmountRecordSize]) {
    MapItemAmountRecord record;
    record.id = LoadI32(in);
    record.amount = LoadI16(in + 4);
    return record;
}

void SendMapItemAmount(int32_t id, int16_t amount) {
    const MapItemAmountRecord record{id, amount};
    uint8_t payload[kMapItemAmountRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kMapItemAmountMessage, payload, kMapItemAmountRecordSize, true);
}

void ApplyMapItemAmount(GameMessage* message) {
    const MapItemAmountRecord record = MapItemAmountRecord::Decode(message->payload);
    if (record.id < 0) return;
    // The amount counts entries and drives loops over the pile's four.
    if (record.amount > kMapItemEntryCount || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, kMapItemOwner);
    if (object == nullptr) {
        if (!HoldItemMessage(kMapItemAmountMessage, record.id, message->payload, kMapItemAmountRecordSize)) {
            CountDroppedMessage();
        }
        return;
    }
    if (object->GetKind() != kObjectKindItem) {
        CountDroppedMessage();
        return;
    }
    static_cast<MapItem*>(object)->SetAmount(record.amount);
}
