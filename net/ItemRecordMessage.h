#pragma once
// Game message 403, one item record to a holder: 184 bytes {item record (164); i16 item serial
// (-1: the host gives one); i16 slot; i32 holder id (a unit or a map item); u8 to map item; u8 keep
// serial; i16 amount; 5 reserved bytes; i16 holder player; u8 to hero}. Into a pile it fills slot
// 0-3 and sets the pile's amount (hidden below 1); to a hero it fills the player's carried slot.

#include "heroes/data/ItemRecord.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kItemRecordMessage = 403;
inline constexpr int kItemRecordMessageSize = 184;

struct ItemRecordMessageRecord {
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

    ItemRecordMessageRecord();
    void Encode(uint8_t out[kItemRecordMessageSize]) const;
    static ItemRecordMessageRecord Decode(const uint8_t in[kItemRecordMessageSize]);
    // Flags 0 or 1 and not both holders; a pile's slot 0-3 and amount 0-4; a hero's slot one of
    // the carried slots and its player a side; the item well formed.
    [[nodiscard]] bool IsValid() const;
};

// An empty record, or a type of item or bundle with property numbers 1-13 (0 and -1 for none),
// levels -5..5 and a terminated name.
[[nodiscard]] bool IsWellFormedItem(const ItemRecord& item);

// Sends 403 to every player, urgent.
void SendItemRecord(const ItemRecordMessageRecord& record);
// Handler of 403; a record for a pile that does not exist yet is held for its 401.
void ApplyItemRecord(GameMessage* message);
// The serial the host gave last.
int16_t LastItemSerial();
