/*
 * Walks the current hero's item slots and sends one message to all machines for each slot that is
 * filled.
 */
#include "gameui/HeroItems.h"

#include "heroes/data/HeroRecord.h"
#include "net/ItemRecordMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "world/GameObject.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

void SendHeroItems() {
    const Unit* hero = LocalPlayerHero();
    // Without a local hero in play the items still go out, with holder 0.
    const int32_t holder = hero != nullptr ? hero->GetId() : 0;
    for (int slot = 0; slot < kHeroItemSlotCount; ++slot) {
        const ItemRecord& item = gCurrentHero.items[slot];
        // An empty slot sends nothing, and the slot numbers after it do not shift.
        if (item.presence == kItemEmptyRecord) continue;
        ItemRecordMessageRecord message;
        message.item = item;
        message.serial = -1;
        message.slot = static_cast<int16_t>(slot);
        message.holderId = holder;
        message.holderPlayer = static_cast<int16_t>(gLocalPlayer);
        message.toHero = 1;
        SendToAllThrough(message, ExecuteGameMessage);
    }
}
