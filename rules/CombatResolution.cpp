/*
 * Turns one attack into a fixed-size result record and leaves applying the damage to others.
 * ResolveAttack reads skills and attack values from the two objects, passes the damage through the
 * attacker's multipliers, draws a roll, grades it on the hit table and scales the damage by grade
 * and armour. The same roll also decides an outright kill, so low rolls are good for the attacker
 * twice over. Research flags, side skills, the map and the fog are shared state that is only read
 * here. The order of the steps matters, because later ones replace the grade or outcome set
 * earlier.
 */
#include "rules/CombatResolution.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/UnitSoundEvents.h"
#include "rules/AbilityMask.h"
#include "rules/AttackValues.h"
#include "rules/CombatTables.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameSessionFlags.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

constexpr int16_t kSpecialAttackKind = 6;
constexpr int kSpecialHitRow = 3;
constexpr int32_t kForcedRoll = 10;
constexpr int32_t kMostCellsAway = 5;
constexpr int32_t kHeroKillChanceBonus = 5;

// Saturates instead of wrapping, so a product of 40000 becomes 32767 and does not turn negative.
int16_t Clamp16(int32_t value) {
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The armour rows come from type records; rows outside the table read its nearest end.
int32_t ArmorPercent(int16_t row) {
    // A negative row reads 150 percent and a row of 9 or more reads 20. Callers that honour
    // immunity must test for it first, since this lookup has no zero entry.
    return kArmorPercent[static_cast<size_t>(std::clamp<int>(row, 0, kArmorPercentRows - 1))];
}

bool IsImmuneRow(int16_t row) { return row >= kImmuneDefenseRow; }

uint32_t SpriteCode(const GameObject* object) {
    const MapSprite* sprite = object->GetSprite();
    return sprite != nullptr ? sprite->GetCode() : 0;
}

// The side is checked before it is used as an index, so an object without a valid owner simply has
// no flags.
bool SideFlag(int flag, int32_t side) { return IsValidSide(side) && gResearchFlags[flag][side] != 0; }

// The multipliers an attacker type has against a target; each applies to the damage in turn.
int16_t MultiplyDamage(int16_t damage, uint32_t attackerCode, int32_t attackerSide, const GameObject* target,
                       bool targetIsBuilding) {
    // The product is kept in 32 bits across all rows and clamped once at the end. For AHDX with
    // damage 20 against a unit holding bit 2, PGRA gives 60, PPAL without PGRA gives 40, and
    // neither leaves 20.
    int32_t d = damage;
    // A building gets an empty mask, so a row against buildings can match only with targetBits 0.
    const uint32_t mask = targetIsBuilding ? 0 : GetAbilityMask(SpriteCode(target));
    for (const DamageMultiplierRow& row : kDamageMultiplierRows) {
        if (row.againstBuildings != targetIsBuilding || row.attacker != attackerCode) continue;
        const bool targetMatches = row.targetBits == 0 || (mask & row.targetBits) != 0;
        const bool flagMatches =
            row.flag < 0 ||
            SideFlag(row.flag, row.flagSide == DamageFlagSide::kTargetOwner ? target->GetOwner() : attackerSide);
        if (targetMatches && flagMatches) {
            // A level row counts from one: research level 0 leaves the damage alone and level 2
            // triples it.
            d *= row.levelResearch != 0
                     ? 1 + Side::GetResearchLevel(static_cast<int16_t>(attackerSide), row.levelResearch)
                     : row.multiplier;
        } else if (row.elseFlag >= 0 && SideFlag(row.elseFlag, attackerSide)) {
            d *= row.elseMultiplier;
        }
    }
    return Clamp16(d);
}

// An attacker that is not visible is still heard when the cell at the centre of the view is shown.
// Without a map the answer is no, without fog it is yes.
bool DeathblowHeard(const MapSprite& sprite) {
    if (sprite.IsVisible()) return true;
    if (gMap == nullptr) return false;
    return gFogOfWar == nullptr || gFogOfWar->IsCellShown(gMap->ViewCenterX(), gMap->ViewCenterY());
}

// Each axis is tested by itself: 5 columns and 5 rows away is still near, 6 on either axis is far.
// A missing sprite counts as near.
bool FarApart(const GameObject* attacker, const GameObject* target) {
    const MapSprite* from = attacker->GetSprite();
    const MapSprite* to = target->GetSprite();
    if (from == nullptr || to == nullptr) return false;
    return std::abs(to->GetTileColumn() - from->GetTileColumn()) > kMostCellsAway ||
           std::abs(to->GetTileRow() - from->GetTileRow()) > kMostCellsAway;
}

}  // namespace

// The offsets are the packed layout of the struct: four 4-byte fields, one of 2 bytes and two of 1
// make 20. Decode must change together with this.
void AttackResult::Encode(uint8_t out[kAttackResultSize]) const {
    StoreI32(out, attackerId);
    StoreI32(out + 4, attackerSide);
    StoreI32(out + 8, targetId);
    StoreI32(out + 12, targetSide);
    StoreI16(out + 16, damage);
    out[18] = outcome;
    out[19] = second;
}

// The braces fill the fields in declaration order, so reordering the struct would silently mix up
// the values.
AttackResult AttackResult::Decode(const uint8_t in[kAttackResultSize]) {
    return AttackResult{LoadI32(in),      LoadI32(in + 4), LoadI32(in + 8), LoadI32(in + 12),
                        LoadI16(in + 16), in[18],          in[19]};
}

// Takes the first threshold that is not below the roll. At difference 0 the row is 2, 5, 25, 50,
// so a roll of 25 gives grade 2 and a roll of 51 passes them all and gives grade 4.
uint8_t HitGradeForRoll(int32_t skillDifference, int32_t roll) {
    const int row = std::clamp<int32_t>(skillDifference + kHitTableCentreRow, 0, kHitTableRows - 1);
    const auto& thresholds = kHitTable[static_cast<size_t>(row)];
    for (int grade = 0; grade < kHitGradeThresholds; ++grade) {
        if (roll <= thresholds[static_cast<size_t>(grade)]) return static_cast<uint8_t>(grade);
    }
    return kWorstHitGrade;
}

// Grade comes first, then armour. Damage 20 at grade 1 becomes 40, and armour row 3 lets 80
// percent through, which gives 32.
int16_t ScaleDamageByGrade(int16_t damage, uint8_t grade, int16_t damageKind, const DefenseRows& rows) {
    int32_t d = damage;
    switch (grade) {
    case 0: d *= 4; break;
    case 1: d *= 2; break;
    case 3: d = static_cast<int16_t>(damage) >> 1; break;
    case 4: d = 1; break;
    default: break;
    }
    d = Clamp16(d);
    if (damageKind >= 0 && damageKind < kDefenseRowCount) {
        const int16_t row = rows.rows[damageKind];
        // Must come before the floor of 1 below, or an immune target would still lose a point.
        if (IsImmuneRow(row)) return 0;
        return Clamp16(std::max<int32_t>(d * ArmorPercent(row) / 100, 1));
    }
    // This kind weighs two armour rows and is stopped only when both are immune. With 40 after
    // grading, first row 2 and fourth row 3, the result is 40 - 2 + 5 = 43.
    if (damageKind == kSpecialAttackKind) {
        const int16_t first = rows.rows[0];
        const int16_t fourth = rows.rows[3];
        if (IsImmuneRow(first) && IsImmuneRow(fourth)) return 0;
        // Immune to kind 0 alone still reads a row of the table: its last.
        const int32_t scaled = d * ArmorPercent(first) / 100 - (int32_t{fourth} + 1) / 2 + 5;
        return Clamp16(std::max<int32_t>(scaled, 1));
    }
    // Other kinds have no armour row, so the grade alone decides.
    return Clamp16(std::max<int32_t>(d, 1));
}

// The result is cleared before any check, so an early return leaves zero ids and zero damage with
// the ordinary outcome.
void ResolveAttack(GameObject* attacker, GameObject* target, AttackResult& result) {
    result = AttackResult{};
    if (attacker == nullptr || target == nullptr) return;
    Unit* attackerUnit = ObjectCast<Unit>(attacker);
    Building* attackerBuilding = ObjectCast<Building>(attacker);
    Unit* targetUnit = ObjectCast<Unit>(target);
    Building* targetBuilding = ObjectCast<Building>(target);
    const bool attackerFights = attackerUnit != nullptr || attackerBuilding != nullptr;
    const bool targetFights = targetUnit != nullptr || targetBuilding != nullptr;
    if (!attackerFights || !targetFights) return;
    const int32_t attackerSide = attacker->GetOwner();

    // Step 1: the attacker's skill and attack.
    AttackValues attack{};
    int32_t skill = 0;
    uint32_t attackerCode = 0;
    // A building fights with its armour as skill. Its attackerCode stays 0, which matches no
    // multiplier row and no forced pair.
    if (attackerBuilding != nullptr) {
        skill = attackerBuilding->GetArmor(kCurrentValue);
        attack = attackerBuilding->Stats().attack;
    } else {
        attackerUnit->GetAttackValues(attack, kCurrentValue);
        skill = attackerUnit->GetCombat(kCurrentValue);
        // A ranged unit brings only a quarter of its combat to the comparison, 40 becoming 10. The
        // defender below is treated alike, which makes a ranged defender easier to hit.
        if (attack.range > 0) skill >>= 2;
        attackerCode = SpriteCode(attacker);
    }

    // Step 2: the defender's skill.
    int32_t defence = 0;
    if (targetBuilding != nullptr) {
        defence = targetBuilding->GetArmor(kCurrentValue);
    } else {
        defence = targetUnit->GetCombat(kCurrentValue);
        AttackValues targetAttack{};
        targetUnit->GetAttackValues(targetAttack, kCurrentValue);
        if (targetAttack.range > 0) defence >>= 2;
    }

    // Step 3.
    const int16_t damage = MultiplyDamage(attack.damage, attackerCode, attackerSide, target, targetBuilding != nullptr);

    // Steps 4-6: the roll and the grade.
    int32_t roll = RollDice(1, 100, 0);
    const uint32_t targetCode = targetUnit != nullptr ? SpriteCode(target) : 0;
    const bool forced = (attackerCode == C("AOMX") && targetCode == C("ACSH")) ||
                        (attackerCode == C("ASCA") && targetCode == C("ACCO"));
    // The die has already been drawn and is only overwritten, so forced pairs use up as many draws
    // as others. A roll of 10 gives grade 2 or better in every row of the table, and grade 0 only
    // at a difference of 20 or more.
    if (attackerUnit != nullptr && targetUnit != nullptr && forced) roll = kForcedRoll;
    uint8_t grade = HitGradeForRoll(skill - defence, roll);
    // The sound follows the grade as rolled. The distance rule comes afterwards and may still
    // lower the grade to the worst.
    if (grade == 0 && targetBuilding == nullptr) {
        MapSprite* sprite = attacker->GetSprite();
        if (sprite != nullptr && DeathblowHeard(*sprite)) PostUnitSoundEvent(sprite, 1, kSoundEventDeathblow);
    }

    // Step 7.
    if (targetUnit != nullptr && FarApart(attacker, target)) grade = kWorstHitGrade;

    // Step 8.
    result.attackerId = attacker->GetId();
    result.attackerSide = attackerSide;
    result.targetId = target->GetId();
    result.targetSide = target->GetOwner();
    result.outcome = kAttackOrdinary;
    result.second = 0;

    // Steps 9-10. The special-hit tests below read the target's current rows whichever way the
    // damage was found.
    DefenseRows targetRows{};
    // For a building target the rows stay cleared; its own defence is read from its stats further
    // down.
    if (targetUnit != nullptr) targetUnit->GetDefense(targetRows, kCurrentValue);
    int32_t killChance = 0;
    if (attackerUnit != nullptr && targetUnit != nullptr) {
        killChance = attackerUnit->GetSpecialHitChance();
        // The zero test keeps the floor of 1 from giving a chance to attackers that have none.
        // Against a hero, chance 10 and resistance 20 make 10 + 5 - 20 = -5, raised to 1.
        if (killChance != 0 && targetUnit->IsHero()) {
            const int32_t resistance = targetUnit->GetResistance(kCurrentValue);
            killChance = std::max<int32_t>(killChance + kHeroKillChanceBonus - resistance, 1);
        }
    }
    // Rolls start at 1, so a chance of 0 never passes. The grade plays no part, so even a distant
    // target can be killed outright.
    if (roll <= killChance) {
        result.damage = kOutrightKillDamage;
        result.outcome = kAttackOutrightKill;
    } else if (targetBuilding != nullptr) {
        result.damage = ScaleDamageByGrade(damage, grade, attack.damageKind, targetBuilding->Stats().defense);
        // Buildings leave here and never reach the special-hit tests, so no further die is drawn
        // for them.
        return;
    } else if (attackerUnit != nullptr && attackerCode == C("AMGX")) {
        // AMGX skips both grade and armour, so distance and immunity do not lower its damage.
        result.damage = damage;
    } else {
        result.damage = ScaleDamageByGrade(damage, grade, attack.damageKind, targetRows);
    }

    // Step 11.
    if (targetUnit != nullptr && attack.damageKind == kSpecialAttackKind) {
        // The die gives 3 or 4: a row up to 2 always lets the special hit through, row 3 does on a
        // 4, and a higher row never does. Only the outcome changes, not the damage.
        if (RollDice(1, 2, 2) > targetRows.rows[kSpecialHitRow]) result.outcome = kAttackSpecialHit;
    }
    // Step 12.
    if (attackerUnit != nullptr && targetUnit != nullptr && attackerUnit->IsHero() && IsValidSide(attackerSide) &&
        gSideSkillFlags[kSideSkillRowFirestarter][attackerSide] != 0) {
        // Draws its own die, so when both tests run either one is enough. A failed test leaves the
        // outcome as it was.
        if (RollDice(1, 2, 2) > targetRows.rows[kSpecialHitRow]) result.outcome = kAttackSpecialHit;
    }
}
