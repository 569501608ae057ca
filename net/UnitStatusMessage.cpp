#include "net/UnitStatusMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

void UnitStatusRecord::Encode(uint8_t out[kUnitStatusRecordSize]) const {
    StoreI16(out, id);
    StoreI32(out + 2, player);
    StoreI16(out + 6, hitPoints);
    StoreI32(out + 8, sequence);
}

UnitStatusRecord UnitStatusRecord::Decode(const uint8_t in[kUnitStatusRecordSize]) {
    UnitStatusRecord record;
    record.id = LoadI16(in);
    record.player = LoadI32(in + 2);
    record.hitPoints = LoadI16(in + 6);
    record.sequence = LoadI32(in + 8);
    return record;
}

void SendUnitStatus(const UnitStatusRecord& record) {
    uint8_t payload[kUnitStatusRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kUnitStatusMessage, payload, kUnitStatusRecordSize, true);
}

void ApplyUnitStatus(GameMessage* message) {
    const UnitStatusRecord record = UnitStatusRecord::Decode(message->payload);
    if (!IsValidSide(record.player) || record.hitPoints < 0 || !ValidateObjectId(record.id)) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, record.player);
    if (object == nullptr || object->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    auto* unit = static_cast<Unit*>(object);
    if (record.sequence > unit->GetHitPointSequence()) {
        unit->SetHitPointsSequence(record.sequence);
        unit->Stats().hitPoints = std::min<int16_t>(record.hitPoints, unit->GetMaxHitPoints(kCurrentValue));
        if (MapSprite* sprite = unit->GetSprite()) sprite->Invalidate();
        gInterfaceHooks->ObjectChanged(unit->GetOwner(), unit->GetId());
    }
    unit->SetPoisoned(false);
    unit->SetDiseased(false);
}
