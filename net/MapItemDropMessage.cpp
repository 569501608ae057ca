/*
 * Moves the items of a side's hero onto the map, on the host only. DropSideItems collects the
 * filled slots, tops up a pile on the given tile if it has room, and creates further piles nearby
 * as each one fills. It changes piles only by sending messages, and relies on the host handling
 * its own copy during the send, since it reads the pile again straight afterwards.
 */
#include "net/MapItemDropMessage.h"

#include "heroes/data/HeroTables.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "net/ClearSideItemsMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "rules/SideRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

void SendMapItemDrop(int16_t player, int32_t tileX, int32_t tileY) {
    SendToAll(MapItemDropRecord{player, tileX, tileY});
}

bool IsValidMapItemDrop(const MapItemDropRecord& record) {
    return IsValidSide(record.player) && gMap != nullptr && IsPileTile(record.tileX, record.tileY);
}

void ApplyMapItemDrop(GameMessage* message) {
    if (!IsHostMachine()) return;
    const auto record = ReadRecord<MapItemDropRecord>(message);
    if (!IsValidMapItemDrop(record)) {
        CountDroppedMessage();
        return;
    }
    DropSideItems(record);
}

// The player indexes gPlayerHeroStates, so the caller must have checked the record, as
// ApplyMapItemDrop does.
void DropSideItems(const MapItemDropRecord& record) {
    if (gObjects == nullptr) return;
    ItemRecord carried[kCarriedItemCount];
    int32_t count = 0;
    for (const ItemRecord& item : gPlayerHeroStates[record.player].items) {
        // Packs the filled slots together: items in slots 2 and 7 become carried[0] and
        // carried[1].
        if (!IsHeroItemSlotEmpty(item)) carried[count++] = item;
    }
    if (count == 0) return;

    MapItem* pile = MapItemAt(record.tileX, record.tileY);
    // A full pile, or one with a negative id that messages cannot address, is passed over for a
    // new one.
    if (pile != nullptr && (pile->GetId() < 0 || pile->Record().entryCount >= kMapItemEntryCount)) pile = nullptr;
    for (int32_t next = 0; next < count; ++next) {
        if (pile == nullptr) {
            int32_t x = 0;
            int32_t y = 0;
            if (!FindCellForNewPile(record.tileX, record.tileY, x, y)) break;
            MapItemCreateRecord create;
            create.tileX = x;
            create.tileY = y;
            create.id = gObjects->AllocateId(kMapItemOwner);
            if (create.id < 0) break;
            create.player = record.player;
            SendToAll(create);
            // The creation has been handled here by now. The id test makes sure the pile found is
            // the new one and not another on that cell.
            pile = MapItemAt(x, y);
            if (pile == nullptr || pile->GetId() != create.id) break;
        }
        ItemRecordMessageRecord message;
        message.item = carried[next];
        // The entry count is read anew for each item. A pile with 2 entries gets the item in slot
        // 2 with amount 3.
        message.slot = pile->Record().entryCount;
        message.holderId = pile->GetId();
        message.toMapItem = 1;
        message.amount = static_cast<int16_t>(pile->Record().entryCount + 1);
        SendToAll(message);
        // The host's own copy of 403 comes back with its serial at once and fills the slot.
        if (pile->Record().entryCount >= kMapItemEntryCount) pile = nullptr;
    }
    SendClearSideItems(record.player);
}
