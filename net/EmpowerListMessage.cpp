/*
 * Sends a unit list to everyone and, on receipt, sets the empowered state of each listed unit
 * found here.
 */
#include "net/EmpowerListMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "world/Unit.h"

void SendEmpowerList(const UnitListRecord& units) { SendToAll(EmpowerListRecord{units}); }

void ApplyEmpowerList(GameMessage* message) {
    const UnitListRecord units = ReadRecord<EmpowerListRecord>(message).units;
    // This check precedes the loop because units.count bounds it.
    if (!units.IsWellFormed()) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < units.count; ++i) {
        if (Unit* unit = units.FindUnit(i)) unit->SetEmpowered(true);
    }
}
