#pragma once
// One attack as combat resolution takes it: the same three words in the type records, the
// statistics records and the unit's attack queries.

#include "engine/core/LittleEndian.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kAttackValuesSize = 6;
inline constexpr int16_t kMeleeRange = 0;

#pragma pack(push, 1)
struct AttackValues {
    int16_t damage;
    int16_t damageKind;   // 0-6
    int16_t range;        // 0 melee; otherwise reaches targets at most range + 1 cells away
};
#pragma pack(pop)

static_assert(sizeof(AttackValues) == kAttackValuesSize);
static_assert(offsetof(AttackValues, damageKind) == 2);
static_assert(offsetof(AttackValues, range) == 4);

inline AttackValues DecodeAttackValues(const uint8_t* bytes) {
    return AttackValues{LoadI16(bytes), LoadI16(bytes + 2), LoadI16(bytes + 4)};
}

inline void EncodeAttackValues(const AttackValues& attack, uint8_t* bytes) {
    StoreI16(bytes, attack.damage);
    StoreI16(bytes + 2, attack.damageKind);
    StoreI16(bytes + 4, attack.range);
}
