#pragma once
// The 164-byte item record: what a hero carries, what lies on the map, what item messages and the
// ".itm" entries hold. Copied whole, by value; the bytes without a named use stay as read.

#include <cstddef>
#include <cstdint>

inline constexpr int kItemRecordSize = 164;
inline constexpr int kItemPositionCount = 3;
// The name field holds a terminating zero, so names keep at most 91 characters.
inline constexpr int kItemNameSize = 92;
inline constexpr int32_t kItemPresent = 1;
inline constexpr int32_t kItemEmptyRecord = -1;

#pragma pack(push, 1)
struct ItemRecord {
    int32_t properties[kItemPositionCount];   // property numbers 1-13; -1 or 0 for none
    int32_t levels[kItemPositionCount];       // -5 to 5, negative levels are curses
    int32_t worth;                            // signed 16-bit worth, sign-extended
    int32_t type;                             // 0-12
    char name[kItemNameSize];
    int32_t amount;
    uint8_t flag128;
    uint8_t reserved129[11];
    int32_t variant;                          // picture variant, 0-4 for random items
    int32_t typeAgain;
    int32_t presence;                         // kItemPresent, or kItemEmptyRecord
    uint8_t reserved152[12];

    // The stored image, little-endian whatever the host.
    void Encode(uint8_t out[kItemRecordSize]) const;
    static ItemRecord Decode(const uint8_t in[kItemRecordSize]);
};
#pragma pack(pop)

static_assert(sizeof(ItemRecord) == kItemRecordSize);
static_assert(offsetof(ItemRecord, levels) == 12);
static_assert(offsetof(ItemRecord, worth) == 24);
static_assert(offsetof(ItemRecord, type) == 28);
static_assert(offsetof(ItemRecord, name) == 32);
static_assert(offsetof(ItemRecord, amount) == 124);
static_assert(offsetof(ItemRecord, flag128) == 128);
static_assert(offsetof(ItemRecord, variant) == 140);
static_assert(offsetof(ItemRecord, typeAgain) == 144);
static_assert(offsetof(ItemRecord, presence) == 148);
