#pragma once
// Resolution of one blow or shot when its attack animation starts: a hit grade drawn on the hit
// table from the two sides' skills, the damage multipliers of particular attackers, outright
// kills, and the damage scaled by grade and armour. The result travels in the attack message.

#include "rules/DefenseRows.h"

#include <cstddef>
#include <cstdint>

class GameObject;

inline constexpr int kAttackResultSize = 20;
inline constexpr uint8_t kAttackOrdinary = 0;
inline constexpr uint8_t kAttackSpecialHit = 1;
inline constexpr uint8_t kAttackOutrightKill = 4;
inline constexpr int16_t kOutrightKillDamage = 1000;
inline constexpr uint8_t kWorstHitGrade = 4;

#pragma pack(push, 1)
struct AttackResult {
    int32_t attackerId;
    int32_t attackerSide;
    int32_t targetId;
    int32_t targetSide;
    int16_t damage;
    uint8_t outcome;    // kAttackOrdinary, kAttackSpecialHit or kAttackOutrightKill
    uint8_t second;     // always 0

    // The attack message's record, little-endian whatever the host.
    void Encode(uint8_t out[kAttackResultSize]) const;
    static AttackResult Decode(const uint8_t in[kAttackResultSize]);
};
#pragma pack(pop)

static_assert(sizeof(AttackResult) == kAttackResultSize);
static_assert(offsetof(AttackResult, targetId) == 8);
static_assert(offsetof(AttackResult, damage) == 16);
static_assert(offsetof(AttackResult, outcome) == 18);

// The grade 0 (best) to 4 of a roll of 1-100 at a skill difference; differences beyond -20..20
// use the end rows.
uint8_t HitGradeForRoll(int32_t skillDifference, int32_t roll);

// The damage after grade (0 x4, 1 x2, 2 as is, 3 halved, 4 becomes 1) and the armour row of the
// damage kind: 0 when immune (row 9 or more), otherwise at least 1.
int16_t ScaleDamageByGrade(int16_t damage, uint8_t grade, int16_t damageKind, const DefenseRows& rows);

// Resolves an attack of a unit or building on a unit or building, drawing one roll of 1-100 and
// one roll of 3-4 for each special-hit test that runs. Any other pair gives an empty result.
void ResolveAttack(GameObject* attacker, GameObject* target, AttackResult& result);
