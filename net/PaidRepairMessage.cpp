#include "net/PaidRepairMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/Resources.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

void PaidRepairRecord::Encode(uint8_t out[kPaidRepairRecordSize]) const {
    StoreI32(out + 0, buildingId);
    StoreI16(out + 4, owner);
    StoreI16(out + 6, option);
    StoreI16(out + 8, amount);
    StoreI16(out + 10, seconds);
    for (int r = 0; r < 4; ++r) StoreI16(out + 12 + 2 * r, costs[r]);
}

PaidRepairRecord PaidRepairRecord::Decode(const uint8_t in[kPaidRepairRecordSize]) {
    PaidRepairRecord record;
    record.buildingId = LoadI32(in + 0);
    record.owner = LoadI16(in + 4);
    record.option = LoadI16(in + 6);
    record.amount = LoadI16(in + 8);
    record.seconds = LoadI16(in + 10);
    for (int r = 0; r < 4; ++r) record.costs[r] = LoadI16(in + 12 + 2 * r);
    return record;
}

bool PaidRepairRecord::IsValid() const {
    if (owner < 0 || owner >= kSideCount || option < 0 || option > 1 || amount < 0 || seconds <= 0) return false;
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    return true;
}

void SendPaidRepair(const PaidRepairRecord& record) {
    uint8_t payload[kPaidRepairRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kPaidRepairMessage, payload, kPaidRepairRecordSize, true);
}

void ApplyProductionStart(GameMessage* message) {
    const PaidRepairRecord record = PaidRepairRecord::Decode(message->payload);
    GameObject* object = record.IsValid() && gObjects != nullptr ? gObjects->FindById(record.buildingId, record.owner)
                                                                 : nullptr;
    if (object == nullptr || object->GetKind() != kObjectKindBuilding) {
        CountDroppedMessage();
        return;
    }
    ResourceAmounts costs = {};
    bool any = false;
    for (int r = 0; r < kResourceCount; ++r) {
        costs.amounts[r] = record.costs[r];
        any = any || record.costs[r] != 0;
    }
    if (any) SpendResources(record.owner, costs);
    static_cast<Building*>(object)->StartTimedRepair(record.option, record.amount, record.seconds);
}
