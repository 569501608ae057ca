/*
 * Checks an arriving item record and writes it into a map pile or a side's hero slots. A record
 * that asks for a serial makes two passes: the host numbers it and sends it to all without storing
 * it, and the numbered copy is the one that gets stored. A record for a pile not found here goes
 * to HoldItemMessage, to be replayed when the pile is created.
 */
#include "net/ItemRecordMessage.h"

#include "engine/core/GameState.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "rules/SideRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <cstring>

namespace {

constexpr int32_t kLastItemType = 12;
constexpr int32_t kLastProperty = 13;
constexpr int32_t kMaxItemLevel = 5;

int16_t gItemSerial = 0;
GAME_STATE(gItemSerial);

// The side whose hero is the holder, -1 when no side's hero has that id.
int32_t SideOfHero(int32_t holderId) {
    for (int32_t side = 0; side < kSideCount; ++side) {
        if (gPlayerHeroes[side] != nullptr && gPlayerHeroes[side]->GetId() == holderId) return side;
    }
    return -1;
}

}  // namespace

// Marked empty, so a record whose item is never filled in still passes IsWellFormedItem.
ItemRecordMessageRecord::ItemRecordMessageRecord() {
    std::memset(&item, 0, sizeof item);
    item.presence = kItemEmptyRecord;
}

bool IsWellFormedItem(const ItemRecord& item) {
    // The other fields of an empty record are not looked at, so they may hold anything.
    if (item.presence == kItemEmptyRecord) return true;
    if (!((item.type >= 0 && item.type <= kLastItemType) || ResourceOfBundle(item.type) >= 0)) return false;
    for (int i = 0; i < kItemPositionCount; ++i) {
        if (item.properties[i] < -1 || item.properties[i] > kLastProperty) return false;
        if (item.levels[i] < -kMaxItemLevel || item.levels[i] > kMaxItemLevel) return false;
    }
    // The terminator must lie inside the array, or reading the name as a string would run past its
    // end.
    return std::memchr(item.name, '\0', sizeof item.name) != nullptr;
}

bool ItemRecordMessageRecord::IsValid() const {
    // The flags travel as whole bytes, so values from 2 to 255 can arrive and have to be refused.
    if (toMapItem > 1 || keepSerial > 1 || toHero > 1 || (toMapItem != 0 && toHero != 0)) return false;
    if (!IsWellFormedItem(item)) return false;
    if (toMapItem != 0) {
        return slot >= 0 && slot < kMapItemEntryCount && amount >= 0 && amount <= kMapItemEntryCount &&
               holderId >= 0;
    }
    if (slot < 0 || slot >= kCarriedItemCount) return false;
    // Without toHero the side is found later from the hero's id, so holderPlayer is checked only
    // when it will serve as the side.
    return toHero == 0 || IsValidSide(holderPlayer);
}

int16_t LastItemSerial() { return gItemSerial; }

void ApplyItemRecord(GameMessage* message) {
    auto record = ReadRecord<ItemRecordMessageRecord>(message);
    if (!record.IsValid()) {
        CountDroppedMessage();
        return;
    }
    if (record.serial == -1 && record.keepSerial == 0) {
        if (!IsHostMachine()) return;
        // Serials stay positive: -1 asks for one, and 1000 is the removal's mark.
        gItemSerial = static_cast<int16_t>(gItemSerial >= 999 ? 1 : gItemSerial + 1);
        // The count runs from 1 to 999 and then starts again at 1. With a serial other than -1 the
        // resent record skips this branch on arrival, so it is not numbered twice.
        record.serial = gItemSerial;
        SendToAll(record);
        return;
    }
    if (record.toMapItem != 0) {
        GameObject* object = gObjects != nullptr ? gObjects->FindById(record.holderId, kMapItemOwner) : nullptr;
        if (object == nullptr) {
            if (!HoldItemMessage(kItemRecordMessage, record.holderId, message->payload, kItemRecordMessageSize)) {
                CountDroppedMessage();
            }
            return;
        }
        auto* pile = ObjectCast<MapItem>(object);
        if (pile == nullptr) {
            CountDroppedMessage();
            return;
        }
        pile->SetEntry(record.slot, record.item);
        pile->SetAmount(record.amount);
        return;
    }
    const int32_t side = record.toHero != 0 ? record.holderPlayer : SideOfHero(record.holderId);
    if (!IsValidSide(side)) {
        CountDroppedMessage();
        return;
    }
    gPlayerHeroStates[side].items[record.slot] = record.item;
}
