#pragma once
// The unit list that several effect messages start with (514, 515, 516, 526): a count of at most
// 32, then all 32 ids, then all 32 players. Entries past the count are zero.

#include "engine/core/RecordLayout.h"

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
    using Layout = RecordLayout<UnitListRecord, kUnitListRecordSize, Field<&UnitListRecord::count, 0>,
                                Field<&UnitListRecord::ids, 2>,
                                Field<&UnitListRecord::players, 2 + 2 * kUnitListCapacity>>;
    void Encode(uint8_t out[kUnitListRecordSize]) const { Layout::Encode(*this, out); }
    static UnitListRecord Decode(const uint8_t in[kUnitListRecordSize]) { return Layout::Decode(in); }
    // The count lies within 0-32 and every listed player is a side.
    bool IsWellFormed() const;
    // Entry i's unit here; null when its id is unknown or names no unit of that player.
    Unit* FindUnit(int i) const;
};
