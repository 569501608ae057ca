/*
 * Applies message 521 on the machine that receives it: the record is decoded, checked and turned
 * into an unload only when each test passes; otherwise it is counted as dropped and no unit is
 * touched.
 */
#include "net/UnloadPassengerMessage.h"

#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void ApplyUnloadPassenger(GameMessage* message) {
    const auto record = ReadRecord<UnloadPassengerRecord>(message);
    // Without a map only negative coordinates are refused; on a map 64 tiles wide x may be 0 to
    // 63.
    const bool onMap = record.x >= 0 && record.y >= 0 &&
                       (gMap == nullptr || (record.x < gMap->WidthInTiles() && record.y < gMap->HeightInTiles()));
    if (gObjects == nullptr || !onMap || !IsValidSide(record.transportPlayer) ||
        !IsValidSide(record.passengerPlayer)) {
        CountDroppedMessage();
        return;
    }
    Unit* transport = gObjects->FindUnit(record.transportId, record.transportPlayer);
    Unit* passenger = gObjects->FindUnit(record.passengerId, record.passengerPlayer);
    if (transport == nullptr || passenger == nullptr || !transport->IsCarrying(record.passengerId)) {
        CountDroppedMessage();
        return;
    }
    Unit::UnloadPassenger(transport, passenger, record.x, record.y);
}
