// The unit's combat and speed values with every modifier, its missile hit chance, a hero's spell
// success chance, its worth as a worker, and the sound values chosen by its type and target.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/WorldEffects.h"
#include "rules/GameDataTables.h"
#include "rules/HeroAffinity.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/UnitCombatValuesTables.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }


// Bits of the mask AuraFlags() returns, so several can be set at once. GetSpeed, GetCombat and
// ComputeHitChance read them.
constexpr uint16_t kAuraSlowed = 0x1;
constexpr uint16_t kAuraHampered = 0x2;
constexpr uint16_t kAuraHalved = 0x4;
constexpr uint16_t kAuraNoBonus = 0x8;

// Effect kinds, passed alike to StrongestEffectStrength and, for heroes, to
// Side::SumHeroItemBonus.
constexpr int16_t kEffectCombat = 1;
constexpr int16_t kEffectSpeed = 5;
constexpr int32_t kAbilityBuildSkill = 50;

constexpr int32_t kHighestLeadership = kLeadershipTableSize - 1;
constexpr int32_t kEmpoweredBonus = 4;
constexpr uint8_t kStrongBoost = 2;
constexpr int32_t kStrongBoostCombat = 6;
constexpr int32_t kStrongBoostSpeed = 4;
constexpr int32_t kNightStalkerBonus = 5;
constexpr int16_t kHeroSkillTrueStrike = 67;
constexpr int32_t kTrueStrikeBonus = 4;

constexpr int32_t kAuraHitPenalty = 20;
constexpr int32_t kHeightHitBonus = 10;
// Negative, so a fast target lowers the shooter's value: speed 18 gives -3.
constexpr int32_t kSpeedHitDivisor = -6;

constexpr int16_t kNonHeroSpellChance = 10;
constexpr int32_t kFreeSpellsSkill = 20;
constexpr int16_t kHeroBuildSkill = 10;
constexpr int16_t kZombieWorkBonus = 4;

constexpr int16_t kCategoryBuilding = 3;
constexpr int16_t kCategoryRubbleBuilding = 5;
// The rubble overlay whose building sounds like rubble when struck.
constexpr int16_t kRubbleImpactOverlay = 2;

int32_t AtLeastOne(int32_t value) { return value <= 0 ? 1 : value; }

// The sums are worked out in 32 bits and saturate here instead of wrapping: 40000 becomes 32767.
int16_t Clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// The side's hero unit when it is not this unit.
const Unit* OtherHero(const Unit& unit) {
    // A hero gets null for itself, so its own leadership never adds to its own values. The side
    // check comes first because the owner indexes gPlayerHeroes.
    const int16_t owner = unit.GetOwner();
    if (!IsValidSide(owner)) return nullptr;
    const Unit* hero = gPlayerHeroes[owner];
    return hero != &unit ? hero : nullptr;
}

// What the side's hero's leadership adds, by table; halved for undead units.
int32_t LeadershipBonus(const Unit& unit, const std::array<int16_t, kLeadershipTableSize>& inside,
                        const std::array<int16_t, kLeadershipTableSize>& outside) {
    const Unit* hero = OtherHero(unit);
    if (hero == nullptr) return 0;
    // The clamp keeps the index inside the 100-entry tables, whatever bonuses the hero's
    // leadership has gathered.
    const int32_t leadership = std::clamp<int32_t>(hero->GetHeroLeadership(kCurrentValue), 0, kHighestLeadership);
    int32_t bonus = unit.Conditions().inCommandRadius != 0 ? inside[static_cast<size_t>(leadership)]
                                                           : outside[static_cast<size_t>(leadership)];
    // The shift rounds down: a bonus of 15 becomes 7, a bonus of 1 becomes 0.
    if ((unit.GetAbilityMask() & kRaceUndead) != 0) bonus >>= 1;
    return bonus;
}

// Null means no upgrade applies: the owner is no valid side, or the type index lies outside the
// upgrade slots. Callers must test for it.
const UnitUpgrade* UpgradeOf(const Unit& unit) {
    const int16_t owner = unit.GetOwner();
    const int16_t index = unit.GetTypeIndex();
    if (!IsValidSide(owner) || index < 0 || index >= kUnitUpgradeSlots) return nullptr;
    return &gUnitUpgrades[owner][index];
}

// The side's affinity group, worked out from its hero's race bits on first use.
int16_t AffinityGroupOf(int16_t side, const Unit& hero) {
    // A negative entry stands for not worked out yet. A hero without race bits yields -1 again, so
    // its group is looked up at every call.
    if (gHeroAffinity[side] < 0) gHeroAffinity[side] = AffinityGroupOfRaceBits(hero.GetAbilityMask());
    return gHeroAffinity[side];
}

// Day, night and weather as they favour or hamper the unit's race.
int32_t WorldModifier(const Unit& unit) {
    // gWorldEffects must not be null here; GetCombat tests it before calling. In each else-if
    // chain the first matching race wins, while night and weather add up: an undead unit at night
    // in active weather gets 2 + 1 = 3.
    const uint32_t race = unit.GetAbilityMask();
    int32_t e = 0;
    if (gWorldEffects->IsDay() && (race & kRaceHighElf) != 0) e += 1;
    if (gWorldEffects->IsNight()) {
        if ((race & (kRaceOrc | kRaceUndead)) != 0) {
            e += 2;
        } else if ((race & kRaceDarkElf) != 0) {
            e += 1;
        } else if ((race & kRaceHuman) != 0) {
            e -= 1;
        }
        // Stands outside the race chain, so it comes on top of the race's own night modifier.
        if (unit.GetCode() == C("AUXX")) e += kNightStalkerBonus;
    }
    if (gWorldEffects->IsWeatherActive()) {
        if ((race & kRaceDwarf) != 0) {
            e -= 1;
        } else if ((race & kRaceUndead) != 0) {
            e += 1;
        }
    } else if ((race & kRaceWoodElf) != 0) {
        // Belongs to the weather test, not to the night: wood elves gain while no weather is
        // active.
        e += 1;
    }
    return e;
}

// Only this exact level counts; a boost of another level adds nothing through this test.
bool StrongBoost(const Unit& unit) { return unit.Boost().active != 0 && unit.Boost().level == kStrongBoost; }

// Gives the category GetTargetCategory stores. A building whose type index is out of range counts
// as a plain building, and a unit without a type, or any other object, gives 0.
int16_t CategoryOfObject(const GameObject& object) {
    if (const Building* building = ObjectCast<Building>(&object)) {
        const int16_t index = building->Stats().typeIndex;
        const bool rubble = index >= 0 && index < kBuildingTypeSlots &&
                            gBuildingTypes[index].damageOverlay == kRubbleImpactOverlay;
        return rubble ? kCategoryRubbleBuilding : kCategoryBuilding;
    }
    if (const Unit* unit = ObjectCast<Unit>(&object)) {
        const UnitType* type = unit->Type();
        return type != nullptr ? type->targetCategory : 0;
    }
    return 0;
}

}  // namespace

// The starting value for GetCombat and GetSpeed, which answer kStoredValue before calling. Bonus
// mode gives the distance from the type's value, so own 12 against a type's 10 starts at 2; a unit
// with namedFlag set starts at 0.
int16_t Unit::BaseValue(int16_t mode, int16_t own, int16_t typeBase) const {
    if (mode == kCurrentValue) return own;
    if (mode == kBonusValue && mStats.namedFlag == 0) return Clamp16(int32_t{own} - typeBase);
    return 0;
}

// Starts from BaseValue, adds the modifiers in 32 bits and narrows only at the end. The unmodified
// start is kept in d because the last aura step compares against it.
int16_t Unit::GetCombat(int16_t mode) const {
    if (mode == kStoredValue) return mStats.combat;
    const UnitType* type = Type();
    const int32_t d = BaseValue(mode, mStats.combat, type != nullptr ? type->combat : int16_t{0});
    int32_t value = d;
    // This floor applies before the later modifiers: with d 1 and a world modifier of -1 the sum
    // goes on from 1, so a following +3 gives 4, not 3.
    if (gWorldEffects != nullptr) value = std::max<int32_t>(1, d + WorldModifier(*this));
    value -= mConditions.diseasePenalty;
    value += LeadershipBonus(*this, kLeadershipCombatInside, kLeadershipCombatOutside);

    // Type upgrades are for ordinary units only; heroes get the bonus of their items further down
    // instead.
    if (!IsHero()) {
        if (const UnitUpgrade* upgrade = UpgradeOf(*this)) value += upgrade->combat;
    }
    if (GetCode() == C("AADE") && Side::HeroHasSkill(mOwner, kHeroSkillTrueStrike, true)) value += kTrueStrikeBonus;
    value += StrongestEffectStrength(kEffectCombat);
    if (IsHero()) value += Side::SumHeroItemBonus(mOwner, kEffectCombat);
    if (mSpecial.empowered != 0) value += kEmpoweredBonus;
    if (StrongBoost(*this)) value += kStrongBoostCombat;

    // The affinity needs a living hero and applies to the side's other units, not to heroes. It
    // moves the value by one point at most.
    const Unit* hero = IsValidSide(mOwner) ? gPlayerHeroes[mOwner] : nullptr;
    if (hero != nullptr && hero->GetHitPoints() > 0 && !IsHero()) {
        const int16_t group = AffinityGroupOf(mOwner, *hero);
        if (group >= 0 && group < kAffinityGroupCount) {
            const AffinityGroup& affinity = kAffinityGroups[static_cast<size_t>(group)];
            if ((mAbilityMask & affinity.friends) != 0) {
                value += 1;
            } else if ((mAbilityMask & affinity.foes) != 0) {
                value -= 1;
            }
        }
    }
    // Takes away any net gain but leaves a net loss: with d 10, a sum of 13 falls back to 10 while
    // 8 stays 8. It has to follow every modifier, or later ones would escape it.
    if ((AuraFlags() & kAuraNoBonus) != 0 && value > d) value = d;
    return Clamp16(AtLeastOne(value));
}

// Built like GetCombat, but without the world and affinity modifiers, and with aura penalties in
// the middle of the sum.
int16_t Unit::GetSpeed(int16_t mode) const {
    // The statistics and type records keep the speed in the word they call armor.
    if (mode == kStoredValue) return mStats.armor;
    const UnitType* type = Type();
    const int32_t c = BaseValue(mode, mStats.armor, type != nullptr ? type->armor : int16_t{0});
    int32_t value = c - mConditions.diseasePenalty;
    value += LeadershipBonus(*this, kLeadershipSpeedInside, kLeadershipSpeedOutside);

    const uint16_t aura = AuraFlags();
    if (aura == kAuraHalved) value -= value >> 1;
    // Both penalties can apply together, for 6 in all. They come before the effect, item,
    // empowered, upgrade and boost bonuses, which are therefore added in full.
    if ((aura & kAuraSlowed) != 0) value -= 4;
    if ((aura & kAuraHampered) != 0) value -= 2;

    value += StrongestEffectStrength(kEffectSpeed);
    if (IsHero()) value += Side::SumHeroItemBonus(mOwner, kEffectSpeed);
    if (mBonus.active != 0) value += mBonus.speedBonus;
    if (mSpecial.empowered != 0) value += kEmpoweredBonus;
    if (!IsHero()) {
        // Byte 1 of the upgrade is the speed bonus.
        if (const UnitUpgrade* upgrade = UpgradeOf(*this)) value += upgrade->armor;
    }
    if (StrongBoost(*this)) value += kStrongBoostSpeed;

    // The same cap as in GetCombat, measured against the base value c, so it too must stay behind
    // the last bonus.
    if ((aura & kAuraNoBonus) != 0 && value > c) value = c;
    return Clamp16(AtLeastOne(value));
}

int16_t Unit::GetStepSpeed() const {
    const OrderNode* head = mOrders.Head();
    // While the unit walks on a move or attack order, the speed stored in that order replaces its
    // own, modifiers included. A groupSpeed of -1 means the order sets none.
    if (mAction.kind == kActionWalk && head != nullptr && (head->kind == kOrderMove || head->kind == kOrderAttack) &&
        head->groupSpeed != -1) {
        return head->groupSpeed;
    }
    return GetSpeed(kCurrentValue);
}

// Turns combat into a table index, then adjusts the percentage. Combat 12 against an adjacent unit
// of speed 18 gives 6, then 3, which the table turns into 25; standing one height step above adds
// 10, and one aura flag takes 20, leaving 15.
int16_t Unit::ComputeHitChance(const GameObject* target) const {
    int32_t v = GetCombat(kCurrentValue);
    const MapSprite* from = mSprite;
    const MapSprite* to = target != nullptr ? target->GetSprite() : nullptr;
    if (const Unit* unit = ObjectCast<Unit>(target)) {
        // Adjacent tiles, diagonals included, halve the value before the target's speed is
        // counted.
        if (from != nullptr && to != nullptr && std::abs(from->GetTileColumn() - to->GetTileColumn()) <= 1 &&
            std::abs(from->GetTileRow() - to->GetTileRow()) <= 1) {
            v >>= 1;
        }
        // Integer division drops the remainder, so a speed below 6 costs nothing.
        v += unit->GetSpeed(kCurrentValue) / kSpeedHitDivisor;
    }
    // The target's speed can push v below 0 and high combat can lift it past 25; the clamp keeps
    // both inside the table.
    int32_t chance = kMissileHitTable[static_cast<size_t>(std::clamp<int32_t>(v, 0, kMissileHitTableSize - 1))];
    if (target != nullptr && from != nullptr && to != nullptr && gMap != nullptr) {
        // Signed: shooting uphill lowers the chance as much as shooting downhill raises it.
        chance += kHeightHitBonus * (gMap->TerrainHeightAt(from->GetTileColumn(), from->GetTileRow()) -
                                     gMap->TerrainHeightAt(to->GetTileColumn(), to->GetTileRow()));
    }
    const uint16_t aura = AuraFlags();
    // Each flag costs its own 20 points, so all three take 60.
    for (uint16_t bit : {kAuraSlowed, kAuraHalved, kAuraHampered}) {
        if ((aura & bit) != 0) chance -= kAuraHitPenalty;
    }
    // Neither a sure hit nor a sure miss is possible, however large the modifiers.
    return static_cast<int16_t>(std::clamp<int32_t>(chance, 1, 99));
}

int16_t Unit::GetSpellSuccessChance(int16_t school) const {
    if (!IsHero()) return kNonHeroSpellChance;
    if (!IsValidSide(mOwner)) return 0;
    const PlayerHeroState& hero = gPlayerHeroStates[mOwner];
    int32_t skill = school >= 0 && school < kHeroSchoolSkillCount ? hero.schoolSkills[school] : 0;
    if (gFreeSpellsCheat != 0) skill += kFreeSpellsSkill;
    // Tested before the other bonuses are added, so spellcraft, research and items cannot help in
    // a school without skill. The cheat's 20 points count as skill and open such a school.
    if (skill < 1) return 0;
    const int32_t chance = StatModifier(GetHeroSpellcraft(kCurrentValue)) + skill +
                           2 * Side::GetResearchLevel(mOwner, C("PMEX")) + Side::SumHeroItemBonus(mOwner, 9);
    return Clamp16(chance);
}

int16_t Unit::GetBuildSkill() const {
    if (IsHero()) return kHeroBuildSkill;
    int16_t skill = 0;
    const UnitType* type = Type();
    if (type == nullptr || !type->FindAbility(kAbilityBuildSkill, skill)) skill = 0;
    // Added even when the type lacks the ability: skill 0 becomes 4, which also makes GetWorkValue
    // return 1 for this unit.
    if (GetCode() == C("AUBX") && Side::GetResearchLevel(mOwner, C("PZOM")) != 0) skill = Clamp16(skill + kZombieWorkBonus);
    return skill;
}

int16_t Unit::GetWorkValue() const {
    if (IsHero()) return 0;
    const uint32_t code = GetCode();
    // These codes are settled before GetBuildSkill is asked, so a build skill does not make them
    // workers.
    if (code == C("AAEG") || code == C("AEAX") || code == C("AEBX") || code == C("AWJX")) return 0;
    if (code == C("ADBX")) return 2;
    return GetBuildSkill() != 0 ? 1 : 0;
}

// Resolves the target and remembers the result, so calling it changes mTargeting. A present
// mTarget wins and discards the pending id.
int16_t Unit::GetTargetCategory() {
    if (mTarget != nullptr) {
        mTargeting.targetCategory = CategoryOfObject(*mTarget);
        mTargeting.pendingTargetId = -1;
        mTargeting.pendingTargetPlayer = -1;
    } else if (mTargeting.pendingTargetId != -1 && gObjects != nullptr) {
        // The attack message named it; it may have left the world since.
        const GameObject* pending = gObjects->FindById(mTargeting.pendingTargetId, mTargeting.pendingTargetPlayer);
        // If the object is gone, the category found earlier stays. The pending id is cleared
        // either way, so the lookup happens once.
        if (pending != nullptr) mTargeting.targetCategory = CategoryOfObject(*pending);
        mTargeting.pendingTargetId = -1;
        mTargeting.pendingTargetPlayer = -1;
    }
    return mTargeting.targetCategory;
}

int16_t Unit::GetSoundSet() const {
    if (IsHero()) return 0;
    const UnitType* type = Type();
    return type != nullptr ? type->soundSet : int16_t{0};
}

int16_t Unit::GetMovementSound() const {
    const UnitType* type = Type();
    const int16_t value = type != nullptr ? type->attackSoundClass : int16_t{0};
    // Shifts a class counted from 1 to a value counted from 0: 3 gives 2, while 0 and 1 both give
    // 0.
    return value <= 0 ? int16_t{0} : static_cast<int16_t>(value - 1);
}
