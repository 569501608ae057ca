#include "net/ConvertedListMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/BuildingOwnerSyncMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

void ConvertedListRecord::Encode(uint8_t out[kConvertedListRecordSize]) const {
    out[0] = newOwner;
    out[1] = count;
    for (int i = 0; i < kConvertedListCapacity; ++i) StoreI16(out + 2 + 2 * i, ids[i]);
}

ConvertedListRecord ConvertedListRecord::Decode(const uint8_t in[kConvertedListRecordSize]) {
    ConvertedListRecord record;
    record.newOwner = in[0];
    record.count = in[1];
    for (int i = 0; i < kConvertedListCapacity; ++i) record.ids[i] = LoadI16(in + 2 + 2 * i);
    return record;
}

void SendConvertedList(const ConvertedListRecord& record) {
    uint8_t payload[kConvertedListRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kConvertedListMessage, payload, kConvertedListRecordSize, true);
}

void SendConvertedBuilding(int16_t newOwner, int16_t buildingId) {
    ConvertedListRecord record;
    record.newOwner = static_cast<uint8_t>(newOwner);
    record.count = 1;
    record.ids[0] = buildingId;
    SendConvertedList(record);
}

void ApplyConvertedList(GameMessage* message) {
    if (!IsHostMachine()) return;
    const ConvertedListRecord record = ConvertedListRecord::Decode(message->payload);
    if (!IsValidSide(record.newOwner) || record.count < 1 || record.count > kConvertedListCapacity) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.count; ++i) {
        if (!ValidateObjectId(record.ids[i])) continue;
        const GameObject* object = gObjects->FindById(record.ids[i]);
        if (object == nullptr || object->GetKind() != kObjectKindBuilding) continue;
        SendBuildingOwnerSync(record.ids[i], record.newOwner);
    }
}
