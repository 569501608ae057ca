#pragma once
// The unit list that several effect messages start with (514, 515, 516, 526): 194 bytes {i16
// count, at most 32; i16 ids[32]; i32 players[32]}. Entries past the count are zero.

#include <cstdint>

class Unit;

inline constexpr int kUnitListCapacity = 32;
inline constexpr int kUnitListRecordSize = 2 + 2 * kUnitListCapacity + 4 * kUnitListCapacity;
static_assert(kUnitListRecordSize == 194);

struct UnitListRecord {
    int16_t count = 0;
    int16_t ids[kUnitListCapacity] = {};
    int32_t players[kUnitListCapacity] = {};

    // False when the list is full.
    bool Add(int16_t id, int32_t player);
    void Encode(uint8_t out[kUnitListRecordSize]) const;
    static UnitListRecord Decode(const uint8_t in[kUnitListRecordSize]);
    // The count lies within 0-32 and every listed player is a side.
    bool IsWellFormed() const;
    // Entry i's unit here; null when its id is unknown or names no unit of that player.
    Unit* FindUnit(int i) const;
};
