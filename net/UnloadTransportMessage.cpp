/*
 * Turns one unload order (520) into separate 521 messages, sent by the host alone. Each machine
 * checks the record, but only the host looks up the transport and picks the cells, so all of them
 * get the same landing places. Whether a passenger is still aboard is left to the 521 handler.
 */
#include "net/UnloadTransportMessage.h"

#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/UnloadPassengerMessage.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// Passengers come out on foot, two cells wide, as the transport's own search for land assumed.
constexpr int32_t kLandingMovementClass = 0;
constexpr int32_t kLandingSize = 2;

}  // namespace

bool UnloadTransportRecord::IsValid() const {
    // The count is bounded before the loop uses it to index the eight-slot arrays.
    if (!IsValidSide(transportPlayer) || count < 1 || count > kUnloadPassengerSlots) return false;
    for (int i = 0; i < count; ++i) {
        if (!IsValidSide(passengerPlayers[i])) return false;
    }
    if (x < 0 || y < 0) return false;
    return gMap == nullptr || (x < gMap->WidthInTiles() && y < gMap->HeightInTiles());
}

void ApplyUnloadTransport(GameMessage* message) {
    const auto record = ReadRecord<UnloadTransportRecord>(message);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (!IsHostMachine()) return;
    if (gObjects->FindUnit(record.transportId, record.transportPlayer) == nullptr) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.count; ++i) {
        const FreeCell cell = gObjects->FindFreeCell(record.x, record.y, kLandingMovementClass, nullptr, 0, 0,
                                                     nullptr, kLandingSize);
        // A negative x means that no free cell was found; that passenger gets no 521, and the loop
        // goes on to the next one.
        if (cell.x < 0) continue;
        UnloadPassengerRecord leave;
        leave.transportId = record.transportId;
        leave.transportPlayer = record.transportPlayer;
        leave.passengerId = record.passengerIds[i];
        leave.passengerPlayer = record.passengerPlayers[i];
        leave.x = cell.x;
        leave.y = cell.y;
        SendToAll(leave);
    }
}
