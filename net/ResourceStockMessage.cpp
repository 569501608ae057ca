#include "net/ResourceStockMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

void ResourceStockRecord::Encode(uint8_t out[kResourceStockRecordSize]) const {
    out[0] = player;
    for (int i = 0; i < kResourceStockEntries; ++i) {
        StoreI16(out + 1 + 2 * i, ids[i]);
        StoreI16(out + 9 + 2 * i, values[i]);
    }
}

ResourceStockRecord ResourceStockRecord::Decode(const uint8_t in[kResourceStockRecordSize]) {
    ResourceStockRecord record;
    record.player = in[0];
    for (int i = 0; i < kResourceStockEntries; ++i) {
        record.ids[i] = LoadI16(in + 1 + 2 * i);
        record.values[i] = LoadI16(in + 9 + 2 * i);
    }
    return record;
}

void SendResourceStock(const ResourceStockRecord& record) {
    uint8_t payload[kResourceStockRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kResourceStockMessage, payload, kResourceStockRecordSize, false);
}

void ApplyResourceStock(GameMessage* message) {
    const ResourceStockRecord r = ResourceStockRecord::Decode(message->payload);
    if (!IsValidSide(r.player)) {
        CountDroppedMessage();
        return;
    }
    if (IsPlayerLocallyControlled(r.player) || gObjects == nullptr) return;
    for (int i = 0; i < kResourceStockEntries; ++i) {
        if (r.ids[i] < 0) continue;
        GameObject* object = gObjects->FindById(r.ids[i]);
        if (object == nullptr || object->GetKind() != kObjectKindBuilding || r.values[i] < 0) {
            CountDroppedMessage();
            continue;
        }
        static_cast<Building*>(object)->SetResourceStock(r.values[i]);
    }
}
