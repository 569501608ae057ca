#pragma once
// The five armour rows of a unit or building, one per damage kind 0-4. Each row indexes the
// armour percent table of combat resolution; 9 or more means immune to that kind.

#include "engine/core/LittleEndian.h"

#include <cstdint>

inline constexpr int kDefenseRowCount = 5;
inline constexpr int kDefenseRowsSize = 10;
inline constexpr int16_t kImmuneDefenseRow = 9;

#pragma pack(push, 1)
struct DefenseRows {
    int16_t rows[kDefenseRowCount];
};
#pragma pack(pop)

static_assert(sizeof(DefenseRows) == kDefenseRowsSize);

inline DefenseRows DecodeDefenseRows(const uint8_t* bytes) {
    DefenseRows defense{};
    for (int i = 0; i < kDefenseRowCount; ++i) defense.rows[i] = LoadI16(bytes + 2 * i);
    return defense;
}

inline void EncodeDefenseRows(const DefenseRows& defense, uint8_t* bytes) {
    for (int i = 0; i < kDefenseRowCount; ++i) StoreI16(bytes + 2 * i, defense.rows[i]);
}
