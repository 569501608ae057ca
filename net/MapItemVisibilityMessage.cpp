/*
 * Hides or shows a map item on every machine. The sender packs the flag and the id into one
 * record; the handler finds the pile by that id, or hands the payload to HoldItemMessage while no
 * object has it.
 */
#include "net/MapItemVisibilityMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

// The record's last field is filled with -1, and the handler does not read it.
void SendMapItemVisibility(int32_t id, bool hidden) {
    SendToAll(MapItemVisibilityRecord{static_cast<uint8_t>(hidden ? 1 : 0), id, -1});
}

void ApplyMapItemVisibility(GameMessage* message) {
    const auto record = ReadRecord<MapItemVisibilityRecord>(message);
    if (record.id < 0) return;
    if (record.hidden > 1 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.id, kMapItemOwner);
    if (object == nullptr) {
        if (!HoldItemMessage(kMapItemVisibilityMessage, record.id, message->payload, kMapItemVisibilityRecordSize)) {
            CountDroppedMessage();
        }
        return;
    }
    auto* pile = ObjectCast<MapItem>(object);
    if (pile == nullptr) {
        CountDroppedMessage();
        return;
    }
    pile->SetPileHidden(record.hidden != 0);
}
