#pragma once
// Game message 403, one item record to a holder (a unit or a map item): sent to every player,
// urgent. A serial of -1 asks the host to give one. Into a pile it fills slot 0-3 and sets the
// pile's amount (hidden below 1); to a hero it fills one of the player's eleven hero slots 0-10
// (0-6 worn, 7-10 carried). The reserved bytes travel as the sender wrote them.

#include "engine/core/RecordLayout.h"
#include "heroes/data/ItemRecord.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kItemRecordMessage = 403;
inline constexpr int kItemRecordMessageSize = 184;

struct ItemRecordMessageRecord {
    static constexpr uint16_t kType = kItemRecordMessage;
    static constexpr bool kUrgent = true;

    ItemRecord item{};
    int16_t serial = -1;
    int16_t slot = 0;
    int32_t holderId = 0;
    uint8_t toMapItem = 0;
    uint8_t keepSerial = 0;
    int16_t amount = 0;
    uint8_t reserved[5] = {};
    int16_t holderPlayer = 0;
    uint8_t toHero = 0;

    using R = ItemRecordMessageRecord;
    using Layout = RecordLayout<R, kItemRecordMessageSize, CodedField<&R::item, 0, kItemRecordSize>,
                                Field<&R::serial, 164>, Field<&R::slot, 166>, Field<&R::holderId, 168>,
                                Field<&R::toMapItem, 172>, Field<&R::keepSerial, 173>, Field<&R::amount, 174>,
                                Field<&R::reserved, 176>, Field<&R::holderPlayer, 181>, Field<&R::toHero, 183>>;

    ItemRecordMessageRecord();
    void Encode(uint8_t out[kItemRecordMessageSize]) const { Layout::Encode(*this, out); }
    static ItemRecordMessageRecord Decode(const uint8_t in[kItemRecordMessageSize]) { return Layout::Decode(in); }
    // Flags 0 or 1 and not both holders; a pile's slot 0-3 and amount 0-4; a hero's slot one of
    // the carried slots and its player a side; the item well formed.
    [[nodiscard]] bool IsValid() const;
};

// An empty record, or a type of item or bundle with property numbers 1-13 (0 and -1 for none),
// levels -5..5 and a terminated name.
[[nodiscard]] bool IsWellFormedItem(const ItemRecord& item);

// Handler of 403; a record for a pile that does not exist yet is held for its 401.
void ApplyItemRecord(GameMessage* message);
// The serial the host gave last.
int16_t LastItemSerial();
