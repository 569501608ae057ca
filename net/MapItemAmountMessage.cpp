/*
 * Sends a pile's entry count and, on arrival, sets it on the pile with that id or holds the
 * message until the pile exists.
 */
#include "net/MapItemAmountMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

void SendMapItemAmount(int32_t id, int16_t amount) { SendToAll(MapItemAmountRecord{id, amount}); }

void ApplyMapItemAmount(GameMessage* message) {
    const auto record = ReadRecord<MapItemAmountRecord>(message);
    if (record.id < 0) return;
    // The amount counts entries and drives loops over the pile's four.
    if (record.amount > kMapItemEntryCount || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, kMapItemOwner);
    if (object == nullptr) {
        // The raw payload is kept, and ReplayHeldMessages runs it through its handler again once
        // the pile is laid. An id outside the neutral block cannot be held and counts as dropped.
        if (!HoldItemMessage(kMapItemAmountMessage, record.id, message->payload, kMapItemAmountRecordSize)) {
            CountDroppedMessage();
        }
        return;
    }
    auto* pile = ObjectCast<MapItem>(object);
    if (pile == nullptr) {
        CountDroppedMessage();
        return;
    }
    pile->SetAmount(record.amount);
}
