/*
 * Sends a scenario's dawn or dusk as a message and starts the transition when it arrives, not when
 * it is sent.
 */
#include "net/EventDawnDuskMessage.h"

#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"

void SendEventDawnDusk(bool dusk, int16_t speed) {
    if (gWorldEffects == nullptr) return;
    // The flag is written as exactly 0 or 1, since the handler drops anything larger.
    SendToAll(EventDawnDuskRecord{static_cast<uint8_t>(dusk ? 1 : 0), speed});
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
