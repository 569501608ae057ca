#include "net/ConditionsMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <cstring>

namespace {

// Offsets within the conditions part of the bytes that are flags.
constexpr int kFlagBytes[] = {2, 3, 4, 5};

}  // namespace

void ConditionsRecord::Encode(uint8_t out[kConditionsRecordSize]) const {
    StoreI16(out, id);
    StoreI32(out + 2, owner);
    std::memcpy(out + kConditionsPartOffset, conditions, kConditionsPartSize);
    StoreI32(out + 16, time);
}

ConditionsRecord ConditionsRecord::Decode(const uint8_t in[kConditionsRecordSize]) {
    ConditionsRecord record;
    record.id = LoadI16(in);
    record.owner = LoadI32(in + 2);
    std::memcpy(record.conditions, in + kConditionsPartOffset, kConditionsPartSize);
    record.time = LoadI32(in + 16);
    return record;
}

void SendConditionsRecord(const ConditionsRecord& record) {
    uint8_t payload[kConditionsRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kConditionsMessage, payload, kConditionsRecordSize, true);
}

void ApplyUnitStatusRecord(GameMessage* message) {
    if (IsHostMachine()) return;
    const ConditionsRecord record = ConditionsRecord::Decode(message->payload);
    bool wellFormed = IsValidSide(record.owner);
    for (int offset : kFlagBytes) wellFormed = wellFormed && record.conditions[offset] <= 1;
    GameObject* object = wellFormed && ValidateObjectId(record.id) ? gObjects->FindById(record.id, record.owner) : nullptr;
    if (object == nullptr || object->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    static_cast<Unit*>(object)->ApplyConditions(record.conditions, record.time);
}
