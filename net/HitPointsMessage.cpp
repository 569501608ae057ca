/*
 * Decodes a hit-points message, finds the damaged object and its attacker, and hands both to the
 * unit or the building path. The host has set the hit points before sending, so there only
 * ApplyDamage runs. Other machines store the sent value first, and only if its sequence is newer
 * than the object's last.
 */
#include "net/HitPointsMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

void ApplyToUnit(Unit& unit, GameObject* attacker, const HitPointsRecord& record) {
    if (IsHostMachine()) {
        // The host set the hit points itself before it sent the message.
        unit.ApplyDamage(attacker, record.damage);
        return;
    }
    // An equal sequence counts as old too, so a repeated message does not run ApplyDamage a second
    // time.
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
    // Read before the new value overwrites it. A building already at 0 gets damage 0, while one
    // that goes from 30 to 0 by a hit of 30 still passes 30 to ApplyDamage.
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
    // The id may name an object of another kind, which then counts as no attacker; the hit itself
    // is still applied.
    if (ObjectCast<Unit>(attacker) == nullptr && ObjectCast<Building>(attacker) == nullptr) attacker = nullptr;
    if (Unit* unit = ObjectCast<Unit>(object)) {
        ApplyToUnit(*unit, attacker, record);
    } else if (Building* building = ObjectCast<Building>(object)) {
        ApplyToBuilding(*building, attacker, record);
    } else {
        CountDroppedMessage();
    }
}
