#include "net/ItemRecordMessage.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemCreateMessage.h"
#include "rules/SideRecord.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <cstring>

namespace {

constexpr int kSerialAt = 164;
constexpr int kSlotAt = 166;
constexpr int kHolderAt = 168;
constexpr int kToMapItemAt = 172;
constexpr int kKeepSerialAt = 173;
constexpr int kAmountAt = 174;
constexpr int kReservedAt = 176;
constexpr int kHolderPlayerAt = 181;
constexpr int kToHeroAt = 183;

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

ItemRecordMessageRecord::ItemRecordMessageRecord() {
    std::memset(&item, 0, sizeof item);
    item.presence = kItemEmptyRecord;
}

void ItemRecordMessageRecord::Encode(uint8_t out[kItemRecordMessageSize]) const {
    item.Encode(out);
    StoreI16(out + kSerialAt, serial);
    StoreI16(out + kSlotAt, slot);
    StoreI32(out + kHolderAt, holderId);
    out[kToMapItemAt] = toMapItem;
    out[kKeepSerialAt] = keepSerial;
    StoreI16(out + kAmountAt, amount);
    std::memcpy(out + kReservedAt, reserved, sizeof reserved);
    StoreI16(out + kHolderPlayerAt, holderPlayer);
    out[kToHeroAt] = toHero;
}

ItemRecordMessageRecord ItemRecordMessageRecord::Decode(const uint8_t in[kItemRecordMessageSize]) {
    ItemRecordMessageRecord record;
    record.item = ItemRecord::Decode(in);
    record.serial = LoadI16(in + kSerialAt);
    record.slot = LoadI16(in + kSlotAt);
    record.holderId = LoadI32(in + kHolderAt);
    record.toMapItem = in[kToMapItemAt];
    record.keepSerial = in[kKeepSerialAt];
    record.amount = LoadI16(in + kAmountAt);
    std::memcpy(record.reserved, in + kReservedAt, sizeof record.reserved);
    record.holderPlayer = LoadI16(in + kHolderPlayerAt);
    record.toHero = in[kToHeroAt];
    return record;
}

bool IsWellFormedItem(const ItemRecord& item) {
    if (item.presence == kItemEmptyRecord) return true;
    if (!((item.type >= 0 && item.type <= kLastItemType) || ResourceOfBundle(item.type) >= 0)) return false;
    for (int i = 0; i < kItemPositionCount; ++i) {
        if (item.properties[i] < -1 || item.properties[i] > kLastProperty) return false;
        if (item.levels[i] < -kMaxItemLevel || item.levels[i] > kMaxItemLevel) return false;
    }
    return std::memchr(item.name, '\0', sizeof item.name) != nullptr;
}

bool ItemRecordMessageRecord::IsValid() const {
    if (toMapItem > 1 || keepSerial > 1 || toHero > 1 || (toMapItem != 0 && toHero != 0)) return false;
    if (!IsWellFormedItem(item)) return false;
    if (toMapItem != 0) {
        return slot >= 0 && slot < kMapItemEntryCount && amount >= 0 && amount <= kMapItemEntryCount &&
               holderId >= 0;
    }
    if (slot < 0 || slot >= kCarriedItemCount) return false;
    return toHero == 0 || IsValidSide(holderPlayer);
}

void SendItemRecord(const ItemRecordMessageRecord& record) {
    uint8_t payload[kItemRecordMessageSize];
    record.Encode(payload);
    SendGameMessageToAll(kItemRecordMessage, payload, kItemRecordMessageSize, true);
}

int16_t LastItemSerial() { return gItemSerial; }

void ApplyItemRecord(GameMessage* message) {
    ItemRecordMessageRecord record = ItemRecordMessageRecord::Decode(message->payload);
    if (!record.IsValid()) {
        CountDroppedMessage();
        return;
    }
    if (record.serial == -1 && record.keepSerial == 0) {
        if (!IsHostMachine()) return;
        // Serials stay positive: -1 asks for one, and 1000 is the removal's mark.
        gItemSerial = static_cast<int16_t>(gItemSerial >= 999 ? 1 : gItemSerial + 1);
        record.serial = gItemSerial;
        SendItemRecord(record);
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
        if (object->GetKind() != kObjectKindItem) {
            CountDroppedMessage();
            return;
        }
        auto* pile = static_cast<MapItem*>(object);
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
