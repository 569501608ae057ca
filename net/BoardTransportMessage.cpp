#include "net/BoardTransportMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

void BoardTransportRecord::Encode(uint8_t out[kBoardTransportRecordSize]) const {
    StoreI16(out + 0, unitId);
    out[2] = unitPlayer;
    StoreI16(out + 3, transportId);
    out[5] = transportPlayer;
}

BoardTransportRecord BoardTransportRecord::Decode(const uint8_t in[kBoardTransportRecordSize]) {
    BoardTransportRecord record;
    record.unitId = LoadI16(in + 0);
    record.unitPlayer = in[2];
    record.transportId = LoadI16(in + 3);
    record.transportPlayer = in[5];
    return record;
}

void SendBoardTransport(const BoardTransportRecord& record) {
    uint8_t payload[kBoardTransportRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBoardTransportMessage, payload, kBoardTransportRecordSize, true);
}

void ApplyBoardTransport(GameMessage* message) {
    const BoardTransportRecord record = BoardTransportRecord::Decode(message->payload);
    if (gObjects == nullptr || !IsValidSide(record.unitPlayer) || !IsValidSide(record.transportPlayer) ||
        record.unitId == record.transportId) {
        CountDroppedMessage();
        return;
    }
    GameObject* unit = gObjects->FindById(record.unitId, record.unitPlayer);
    GameObject* transport = gObjects->FindById(record.transportId, record.transportPlayer);
    if (unit == nullptr || transport == nullptr || unit->GetKind() != kObjectKindUnit ||
        transport->GetKind() != kObjectKindUnit || !static_cast<Unit*>(transport)->IsTransport()) {
        CountDroppedMessage();
        return;
    }
    Unit::BoardTransport(static_cast<Unit*>(transport), static_cast<Unit*>(unit));
}
