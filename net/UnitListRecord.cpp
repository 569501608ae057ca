#include "net/UnitListRecord.h"

#include "engine/core/LittleEndian.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

bool UnitListRecord::Add(int16_t id, int32_t player) {
    if (count < 0 || count >= kUnitListCapacity) return false;
    ids[count] = id;
    players[count] = player;
    ++count;
    return true;
}

void UnitListRecord::Encode(uint8_t out[kUnitListRecordSize]) const {
    StoreI16(out, count);
    for (int i = 0; i < kUnitListCapacity; ++i) StoreI16(out + 2 + 2 * i, ids[i]);
    for (int i = 0; i < kUnitListCapacity; ++i) StoreI32(out + 2 + 2 * kUnitListCapacity + 4 * i, players[i]);
}

UnitListRecord UnitListRecord::Decode(const uint8_t in[kUnitListRecordSize]) {
    UnitListRecord record;
    record.count = LoadI16(in);
    for (int i = 0; i < kUnitListCapacity; ++i) record.ids[i] = LoadI16(in + 2 + 2 * i);
    for (int i = 0; i < kUnitListCapacity; ++i) record.players[i] = LoadI32(in + 2 + 2 * kUnitListCapacity + 4 * i);
    return record;
}

bool UnitListRecord::IsWellFormed() const {
    if (count < 0 || count > kUnitListCapacity) return false;
    for (int i = 0; i < count; ++i) {
        if (!IsValidSide(players[i])) return false;
    }
    return true;
}

Unit* UnitListRecord::FindUnit(int i) const {
    if (i < 0 || i >= count || gObjects == nullptr || !ValidateObjectId(ids[i])) return nullptr;
    GameObject* object = gObjects->FindById(ids[i], players[i]);
    return object != nullptr && object->GetKind() == kObjectKindUnit ? static_cast<Unit*>(object) : nullptr;
}
