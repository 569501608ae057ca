#include "net/UnloadPassengerMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void UnloadPassengerRecord::Encode(uint8_t out[kUnloadPassengerRecordSize]) const {
    StoreI16(out + 0, transportId);
    out[2] = transportPlayer;
    StoreI16(out + 3, passengerId);
    out[5] = passengerPlayer;
    StoreI16(out + 6, x);
    StoreI16(out + 8, y);
}

UnloadPassengerRecord UnloadPassengerRecord::Decode(const uint8_t in[kUnloadPassengerRecordSize]) {
    UnloadPassengerRecord record;
    record.transportId = LoadI16(in + 0);
    record.transportPlayer = in[2];
    record.passengerId = LoadI16(in + 3);
    record.passengerPlayer = in[5];
    record.x = LoadI16(in + 6);
    record.y = LoadI16(in + 8);
    return record;
}

void SendUnloadPassenger(const UnloadPassengerRecord& record) {
    uint8_t payload[kUnloadPassengerRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kUnloadPassengerMessage, payload, kUnloadPassengerRecordSize, true);
}

void ApplyUnloadPassenger(GameMessage* message) {
    const UnloadPassengerRecord record = UnloadPassengerRecord::Decode(message->payload);
    const bool onMap = record.x >= 0 && record.y >= 0 &&
                       (gMap == nullptr || (record.x < gMap->WidthInTiles() && record.y < gMap->HeightInTiles()));
    if (gObjects == nullptr || !onMap || !IsValidSide(record.transportPlayer) ||
        !IsValidSide(record.passengerPlayer)) {
        CountDroppedMessage();
        return;
    }
    GameObject* transport = gObjects->FindById(record.transportId, record.transportPlayer);
    GameObject* passenger = gObjects->FindById(record.passengerId, record.passengerPlayer);
    if (transport == nullptr || passenger == nullptr || transport->GetKind() != kObjectKindUnit ||
        passenger->GetKind() != kObjectKindUnit ||
        !static_cast<Unit*>(transport)->IsCarrying(static_cast<int16_t>(record.passengerId))) {
        CountDroppedMessage();
        return;
    }
    Unit::UnloadPassenger(static_cast<Unit*>(transport), static_cast<Unit*>(passenger), record.x, record.y);
}
