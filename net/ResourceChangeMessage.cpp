/*
 * Sends and applies gifts and spends of the four resources. Both messages share one record and one
 * validity check and differ only in type number and in whether the handler calls AddResources or
 * SpendResources. The record is encoded by hand because its wire order differs from the order in
 * memory.
 */
#include "net/ResourceChangeMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"

namespace {

// The wire lists the resources in the order 0, 1, 3, 2.
constexpr int kWireOrder[kResourceCount] = {0, 1, 3, 2};

// The message type is a template argument, so gift and spend share this body and their records
// differ only in type.
template <uint16_t Type>
void Send(int16_t player, const ResourceAmounts& amounts) {
    SharedRecordMessage<ResourceChangeRecord, Type, true> record;
    record.player = player;
    record.amounts = amounts;
    SendToAll(record);
}

bool DecodeValid(GameMessage* message, ResourceChangeRecord& record) {
    // A null message is ignored without being counted as dropped.
    if (message == nullptr) return false;
    record = ResourceChangeRecord::Decode(message->payload);
    if (record.IsValid()) return true;
    CountDroppedMessage();
    return false;
}

}  // namespace

void ResourceChangeRecord::Encode(uint8_t out[kResourceChangeRecordSize]) const {
    StoreI16(out, player);
    // Amounts {10, 20, 30, 40} go out as 10, 20, 40, 30 after the player, so resource 3 sits at
    // byte 6 and resource 2 at byte 8.
    for (int i = 0; i < kResourceCount; ++i) StoreI16(out + 2 + 2 * i, amounts.amounts[kWireOrder[i]]);
}

ResourceChangeRecord ResourceChangeRecord::Decode(const uint8_t in[kResourceChangeRecordSize]) {
    ResourceChangeRecord record;
    record.player = LoadI16(in);
    // Writing through the same table undoes the swap: the value at byte 6 returns to resource 3.
    for (int i = 0; i < kResourceCount; ++i) record.amounts.amounts[kWireOrder[i]] = LoadI16(in + 2 + 2 * i);
    return record;
}

bool ResourceChangeRecord::IsValid() const {
    if (!IsValidSide(player)) return false;
    for (const int16_t amount : amounts.amounts) {
        if (amount < 0) return false;
    }
    return true;
}

void SendResourceGift(int16_t player, const ResourceAmounts& amounts) { Send<kResourceGiftMessage>(player, amounts); }

void SendResourceSpend(int16_t player, const ResourceAmounts& amounts) { Send<kResourceSpendMessage>(player, amounts); }

void ApplyResourceGift(GameMessage* message) {
    ResourceChangeRecord record;
    if (DecodeValid(message, record)) AddResources(record.player, record.amounts);
}

void ApplyResourceSpend(GameMessage* message) {
    ResourceChangeRecord record;
    if (DecodeValid(message, record)) SpendResources(record.player, record.amounts);
}
