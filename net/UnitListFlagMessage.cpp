/*
 * Sends a list of units to every player and, on receipt, sets the flag on the listed units that
 * are found here and not dead; one bad player or count rejects the whole list.
 */
#include "net/UnitListFlagMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "world/Unit.h"

void SendUnitListFlag(const UnitListRecord& units) { SendToAll(UnitListFlagRecord{units}); }

void ApplyUnitListFlag(GameMessage* message) {
    const UnitListRecord units = ReadRecord<UnitListFlagRecord>(message).units;
    if (!units.IsWellFormed()) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < units.count; ++i) {
        Unit* unit = units.FindUnit(i);
        if (unit != nullptr && unit->GetState() != kObjectStateDead) unit->SetListFlag(true);
    }
}
