#include "net/EmpowerListMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "world/Unit.h"

void SendEmpowerList(const UnitListRecord& units) {
    uint8_t payload[kUnitListRecordSize];
    units.Encode(payload);
    SendGameMessageToAll(kEmpowerListMessage, payload, kUnitListRecordSize, true);
}

void ApplyEmpowerList(GameMessage* message) {
    const UnitListRecord units = UnitListRecord::Decode(message->payload);
    if (!units.IsWellFormed()) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < units.count; ++i) {
        if (Unit* unit = units.FindUnit(i)) unit->SetEmpowered(true);
    }
}
