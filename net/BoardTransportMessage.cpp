/*
 * Decodes a boarding record, finds both units under their named players and hands them to
 * Unit::BoardTransport, transport first.
 */
#include "net/BoardTransportMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void ApplyBoardTransport(GameMessage* message) {
    const BoardTransportRecord record = BoardTransportRecord::Decode(message->payload);
    // Only the ids are compared, so equal ids are refused even under different players.
    if (gObjects == nullptr || !IsValidSide(record.unitPlayer) || !IsValidSide(record.transportPlayer) ||
        record.unitId == record.transportId) {
        CountDroppedMessage();
        return;
    }
    Unit* unit = gObjects->FindUnit(record.unitId, record.unitPlayer);
    Unit* transport = gObjects->FindUnit(record.transportId, record.transportPlayer);
    // All checks precede the boarding, so a dropped message changes neither unit.
    if (unit == nullptr || transport == nullptr || !transport->IsTransport()) {
        CountDroppedMessage();
        return;
    }
    Unit::BoardTransport(transport, unit);
}
