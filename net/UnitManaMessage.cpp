/*
 * Copies a unit's id, owner and mana into a record for everyone; a received record is checked
 * first on its own, then against the unit it names.
 */
#include "net/UnitManaMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

bool UnitManaRecord::IsValid() const { return unitId >= 0 && IsValidSide(player) && mana >= 0; }

void SendUnitManaUpdate(const Unit* unit) {
    if (unit == nullptr) return;
    UnitManaRecord record;
    record.unitId = static_cast<int16_t>(unit->GetId());
    record.player = unit->GetOwner();
    record.mana = unit->GetMana();
    SendToAll(record);
}

void ApplyUnitMana(GameMessage* message) {
    const UnitManaRecord record = ReadRecord<UnitManaRecord>(message);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    // Neither case counts as a dropped message: a player run here keeps its own mana value.
    if (IsPlayerLocallyControlled(record.player) || !ValidateObjectId(record.unitId)) return;
    Unit* unit = gObjects->FindUnit(record.unitId, record.player);
    if (unit == nullptr || unit->GetState() == kObjectStateDead) return;
    // The upper bound needs the unit, so IsValid cannot test it: with a maximum of 50, a mana of
    // 50 is set and 51 is dropped.
    if (unit->GetMaxMana() <= 0 || record.mana > unit->GetMaxMana()) {
        CountDroppedMessage();
        return;
    }
    unit->SetMana(record.mana);
}
