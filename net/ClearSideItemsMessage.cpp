/*
 * Empties a player's hero item slots, either directly through ClearSideItems or by a message whose
 * handler calls the same function, so the side check covers both ways in.
 */
#include "net/ClearSideItemsMessage.h"

#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "rules/SideRecord.h"

#include <cstring>

void SendClearSideItems(int16_t player) {
    SendToAll(ClearSideItemsRecord{player});
}

void ClearSideItems(int16_t player) {
    if (!IsValidSide(player)) {
        CountDroppedMessage();
        return;
    }
    for (ItemRecord& item : gPlayerHeroStates[player].items) {
        std::memset(&item, 0, sizeof item);
        // Set after the zeroing, which would wipe the mark.
        item.presence = kItemEmptyRecord;
    }
}

void ApplyClearSideItems(GameMessage* message) { ClearSideItems(ReadRecord<ClearSideItemsRecord>(message).player); }
