#include "net/EventDawnDuskMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"

void EventDawnDuskRecord::Encode(uint8_t out[kEventDawnDuskRecordSize]) const {
    out[0] = dusk;
    StoreI16(out + 1, speed);
}

EventDawnDuskRecord EventDawnDuskRecord::Decode(const uint8_t in[kEventDawnDuskRecordSize]) {
    EventDawnDuskRecord record;
    record.dusk = in[0];
    record.speed = LoadI16(in + 1);
    return record;
}

void SendEventDawnDusk(bool dusk, int16_t speed) {
    if (gWorldEffects == nullptr) return;
    const EventDawnDuskRecord record{static_cast<uint8_t>(dusk ? 1 : 0), speed};
    uint8_t payload[kEventDawnDuskRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kEventDawnDuskMessage, payload, kEventDawnDuskRecordSize, false);
}

void ApplyEventDawnDusk(GameMessage* message) {
    const EventDawnDuskRecord record = EventDawnDuskRecord::Decode(message->payload);
    if (gWorldEffects == nullptr || record.dusk > 1 || record.speed < 1) {
        CountDroppedMessage();
        return;
    }
    if (record.dusk != 0) {
        gWorldEffects->StartDusk(record.speed);
    } else {
        gWorldEffects->StartDawn(record.speed);
    }
}
