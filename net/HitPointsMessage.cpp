#include "net/HitPointsMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

void HitPointsRecord::Encode(uint8_t out[kHitPointsRecordSize]) const {
    StoreI16(out, id);
    out[2] = owner;
    out[3] = attackerOwner;
    StoreI16(out + 4, attackerId);
    StoreI16(out + 6, hitPoints);
    StoreI16(out + 8, damage);
    StoreI32(out + 10, sequence);
    out[14] = noDamage;
}

HitPointsRecord HitPointsRecord::Decode(const uint8_t in[kHitPointsRecordSize]) {
    HitPointsRecord record;
    record.id = LoadI16(in);
    record.owner = in[2];
    record.attackerOwner = in[3];
    record.attackerId = LoadI16(in + 4);
    record.hitPoints = LoadI16(in + 6);
    record.damage = LoadI16(in + 8);
    record.sequence = LoadI32(in + 10);
    record.noDamage = in[14];
    return record;
}

void SendHitPoints(const HitPointsRecord& record) {
    uint8_t payload[kHitPointsRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kHitPointsMessage, payload, kHitPointsRecordSize, false);
}

namespace {

void ApplyToUnit(Unit& unit, GameObject* attacker, const HitPointsRecord& record) {
    if (IsHostMachine()) {
        // The host set the hit points itself before it sent the message.
        unit.ApplyDamage(attacker, record.damage);
        return;
    }
    if (record.sequence <= unit.GetHitPointSequence()) return;
    unit.Stats().hitPoints = std::min(record.hitPoints, unit.Stats().maxHitPoints);
    unit.SetHitPointsSequence(record.sequence);
    unit.ApplyDamage(attacker, record.damage);
}

void ApplyToBuilding(Building& building, GameObject* attacker, const HitPointsRecord& record) {
    if (IsHostMachine()) {
        building.ApplyDamage(attacker, record.noDamage != 0 ? int16_t{0} : record.damage);
        return;
    }
    if (record.sequence <= building.GetHitPointSequence()) return;
    const bool standing = building.Stats().hitPoints > 0;
    building.Stats().hitPoints = record.hitPoints;
    building.ApplyDamage(attacker, standing ? record.damage : int16_t{0});
    building.SetHitPointsSequence(record.sequence);
}

}  // namespace

void ApplyHitPoints(GameMessage* message) {
    const HitPointsRecord record = HitPointsRecord::Decode(message->payload);
    if (!IsValidSide(record.owner) || !IsValidSide(record.attackerOwner) || record.hitPoints < 0 ||
        !ValidateObjectId(record.id)) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, record.owner);
    if (object == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (object->GetState() == kObjectStateDead) return;
    GameObject* attacker = nullptr;
    if ((record.attackerId != record.id || record.attackerOwner != record.owner) &&
        ValidateObjectId(record.attackerId)) {
        attacker = gObjects->FindById(record.attackerId, record.attackerOwner);
    }
    if (attacker != nullptr && attacker->GetKind() != kObjectKindUnit && attacker->GetKind() != kObjectKindBuilding) {
        attacker = nullptr;
    }
    switch (object->GetKind()) {
    case kObjectKindUnit: ApplyToUnit(*static_cast<Unit*>(object), attacker, record); break;
    case kObjectKindBuilding: ApplyToBuilding(*static_cast<Building*>(object), attacker, record); break;
    default: CountDroppedMessage(); break;
    }
}
