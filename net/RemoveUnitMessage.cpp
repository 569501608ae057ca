#include "net/RemoveUnitMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void RemoveUnitRecord::Encode(uint8_t out[kRemoveUnitRecordSize]) const {
    StoreI16(out, id);
    out[2] = flags;
}

RemoveUnitRecord RemoveUnitRecord::Decode(const uint8_t in[kRemoveUnitRecordSize]) {
    return RemoveUnitRecord{LoadI16(in), in[2]};
}

void SendRemoveUnit(int16_t id, int16_t player, uint8_t flags) {
    const RemoveUnitRecord record{
        id, static_cast<uint8_t>((flags & ~kRemoveUnitPlayerMask) | (player & kRemoveUnitPlayerMask))};
    uint8_t payload[kRemoveUnitRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kRemoveUnitMessage, payload, kRemoveUnitRecordSize, true);
}

void SendRemoveUnitToHost(int16_t id, int16_t player, uint8_t flags) {
    const RemoveUnitRecord record{
        id, static_cast<uint8_t>((flags & ~kRemoveUnitPlayerMask) | (player & kRemoveUnitPlayerMask))};
    uint8_t payload[kRemoveUnitRecordSize];
    record.Encode(payload);
    SendGameMessageToHost(kRemoveUnitMessage, payload, kRemoveUnitRecordSize, true);
}

void DestroyUnitOnHost(const RemoveUnitRecord& record) {
    GameObject* object = gObjects != nullptr ? gObjects->FindById(record.id, record.Player()) : nullptr;
    if (object == nullptr) return;
    const int16_t kind = object->GetKind();
    if (kind != kObjectKindUnit && kind != kObjectKindBuilding) return;
    if (kind == kObjectKindUnit && static_cast<Unit*>(object)->IsHero()) return;
    if ((record.flags & kRemoveUnitBroadcast) != 0) {
        SendRemoveUnit(record.id, record.Player(), static_cast<uint8_t>(record.flags & ~kRemoveUnitRequest));
        return;
    }
    object->SetHitPoints(0, nullptr, 1);
}

void ApplyUnitDestroy(GameMessage* message) {
    const RemoveUnitRecord record = RemoveUnitRecord::Decode(message->payload);
    if (!IsValidSide(record.Player()) || !ValidateObjectId(record.id)) {
        CountDroppedMessage();
        return;
    }
    if ((record.flags & kRemoveUnitRequest) != 0) {
        if (IsHostMachine()) DestroyUnitOnHost(record);
        return;
    }
    GameObject* object = gObjects->FindById(record.id, record.Player());
    if (object == nullptr || object->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    static_cast<Unit*>(object)->RemoveFromPlay((record.flags & kRemoveUnitCreditKill) != 0);
}
