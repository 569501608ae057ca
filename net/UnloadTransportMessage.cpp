#include "net/UnloadTransportMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/UnloadPassengerMessage.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// Passengers come out on foot, two cells wide, as the transport's own search for land assumed.
constexpr int32_t kLandingMovementClass = 0;
constexpr int32_t kLandingSize = 2;

}  // namespace

void UnloadTransportRecord::Encode(uint8_t out[kUnloadTransportRecordSize]) const {
    StoreI16(out + 0, transportId);
    out[2] = transportPlayer;
    StoreI16(out + 3, count);
    for (int i = 0; i < kUnloadPassengerSlots; ++i) StoreI16(out + 5 + 2 * i, passengerIds[i]);
    for (int i = 0; i < kUnloadPassengerSlots; ++i) out[21 + i] = passengerPlayers[i];
    StoreI16(out + 29, x);
    StoreI16(out + 31, y);
}

UnloadTransportRecord UnloadTransportRecord::Decode(const uint8_t in[kUnloadTransportRecordSize]) {
    UnloadTransportRecord record;
    record.transportId = LoadI16(in + 0);
    record.transportPlayer = in[2];
    record.count = LoadI16(in + 3);
    for (int i = 0; i < kUnloadPassengerSlots; ++i) record.passengerIds[i] = LoadI16(in + 5 + 2 * i);
    for (int i = 0; i < kUnloadPassengerSlots; ++i) record.passengerPlayers[i] = in[21 + i];
    record.x = LoadI16(in + 29);
    record.y = LoadI16(in + 31);
    return record;
}

bool UnloadTransportRecord::IsValid() const {
    if (!IsValidSide(transportPlayer) || count < 1 || count > kUnloadPassengerSlots) return false;
    for (int i = 0; i < count; ++i) {
        if (!IsValidSide(passengerPlayers[i])) return false;
    }
    if (x < 0 || y < 0) return false;
    return gMap == nullptr || (x < gMap->WidthInTiles() && y < gMap->HeightInTiles());
}

void SendUnloadTransport(const UnloadTransportRecord& record) {
    uint8_t payload[kUnloadTransportRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kUnloadTransportMessage, payload, kUnloadTransportRecordSize, true);
}

void ApplyUnloadTransport(GameMessage* message) {
    const UnloadTransportRecord record = UnloadTransportRecord::Decode(message->payload);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (!IsHostMachine()) return;
    GameObject* transport = gObjects->FindById(record.transportId, record.transportPlayer);
    if (transport == nullptr || transport->GetKind() != kObjectKindUnit) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.count; ++i) {
        const FreeCell cell = gObjects->FindFreeCell(record.x, record.y, kLandingMovementClass, nullptr, 0, 0,
                                                     nullptr, kLandingSize);
        if (cell.x < 0) continue;
        UnloadPassengerRecord leave;
        leave.transportId = record.transportId;
        leave.transportPlayer = record.transportPlayer;
        leave.passengerId = record.passengerIds[i];
        leave.passengerPlayer = record.passengerPlayers[i];
        leave.x = cell.x;
        leave.y = cell.y;
        SendUnloadPassenger(leave);
    }
}
