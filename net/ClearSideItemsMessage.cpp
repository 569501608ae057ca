#include "net/ClearSideItemsMessage.h"

#include "engine/core/LittleEndian.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/SideRecord.h"

#include <cstring>

void SendClearSideItems(int16_t player) {
    uint8_t payload[kClearSideItemsRecordSize];
    StoreI16(payload, player);
    SendGameMessageToAll(kClearSideItemsMessage, payload, kClearSideItemsRecordSize, true);
}

void ClearSideItems(int16_t player) {
    if (!IsValidSide(player)) {
        CountDroppedMessage();
        return;
    }
    for (ItemRecord& item : gPlayerHeroStates[player].items) {
        std::memset(&item, 0, sizeof item);
        item.presence = kItemEmptyRecord;
    }
}

void ApplyClearSideItems(GameMessage* message) { ClearSideItems(LoadI16(message->payload)); }
