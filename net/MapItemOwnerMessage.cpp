/*
 * Sends a map item's owner value to every player and applies it to the pile on arrival. An update
 * whose id names no object yet goes to HoldItemMessage, and is counted as dropped if that refuses
 * it.
 */
#include "net/MapItemOwnerMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

void SendMapItemOwner(int32_t id, uint8_t ownerValue) { SendToAll(MapItemOwnerRecord{ownerValue, id}); }

void ApplyMapItemOwner(GameMessage* message) {
    const auto record = ReadRecord<MapItemOwnerRecord>(message);
    // Tested before the owner value, so a negative id is ignored without being counted, whatever
    // the other byte holds.
    if (record.id < 0) return;
    if (record.ownerValue > 1 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, kMapItemOwner);
    if (object == nullptr) {
        if (!HoldItemMessage(kMapItemOwnerMessage, record.id, message->payload, kMapItemOwnerRecordSize)) {
            CountDroppedMessage();
        }
        return;
    }
    auto* pile = ObjectCast<MapItem>(object);
    if (pile == nullptr) {
        CountDroppedMessage();
        return;
    }
    pile->SetOwnerValue(record.ownerValue);
}
