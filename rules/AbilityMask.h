#pragma once
// The 32-bit ability mask every unit carries, by its type code. Bits 0-8 name the unit's race
// family; the bits below are the ones the rules test by name.

#include <cstdint>

inline constexpr uint32_t kAbilityAirborne = 0x00200000;        // bit 21
inline constexpr uint32_t kAbilityNoTransport = 0x00800000;     // bit 23, with bit 21 also barred
inline constexpr uint32_t kAbilityTransport = 0x01000000;       // bit 24

// 0 for a code the table does not list.
uint32_t GetAbilityMask(uint32_t unitCode);
