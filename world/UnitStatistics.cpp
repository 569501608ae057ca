// The unit's defence, attack and resistance with their modifiers, the hero's attributes and
// ranks, the smaller values the missile, blow and spell code test, and a worker's build menu.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/MapSprite.h"
#include "rules/BuildOptions.h"
#include "rules/Costs.h"
#include "rules/CostsHelpers.h"
#include "rules/ResearchCost.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/PlayerHeroes.h"
#include "world/TimedEffect.h"
#include "world/UnitCombatValuesTables.h"
#include "world/UnitStatisticsTables.h"

#include <algorithm>
#include <array>

namespace {

// Works out a unit's combat values and hero attributes anew at each request, from the stored
// statistics and the state of its side. Defence, attack and resistance start from mStats and take
// in timed effects, the timed bonus, research, hero items and auras in a fixed order, which
// decides what is capped, halved or overwritten. GetDefense draws a hero's share from
// GetResistance, and HasModifiedAttack compares the result of GetAttackValues with the stored
// attack. Hero attributes live in a record per side, so the methods test IsHero before they use
// them. GetCommands fills a worker's build list, and the two setters change stored values.
constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

// In GetAttackValues 0x1 halves the damage and 0x4 sets the range to 0. 0x8 leaves the attack at
// its stored values, empties the current defence and holds back gains in resistance.
constexpr uint16_t kAuraSlowed = 0x1;
constexpr uint16_t kAuraHalved = 0x4;
constexpr uint16_t kAuraNoBonus = 0x8;

// Timed effect kinds and item properties that share their numbers.
constexpr int16_t kEffectRegeneration = 2;
constexpr int16_t kEffectSummoning = 3;
constexpr int16_t kEffectConversion = 4;
constexpr int16_t kEffectResistance = 6;
constexpr int16_t kEffectLeadership = 7;
constexpr int16_t kEffectSpellcraft = 8;
constexpr int16_t kEffectCommandRadius = 10;
constexpr int16_t kEffectAttribute11 = 11;
constexpr int16_t kEffectAttack = 23;
constexpr int16_t kEffectDefence = 24;
constexpr int16_t kEffectKillExperience = 25;
constexpr int16_t kEffectLifeDrain = 60;
constexpr int16_t kEffectImmuneKind3 = 80;
constexpr int16_t kEffectImmuneKind4 = 81;
constexpr int16_t kEffectMissileImmune = 82;

// The ceiling of an ordinary row. Immunity is a larger value in the same row, so code that caps a
// row also ends its immunity unless it tests IsImmune first.
constexpr int16_t kHighestDefence = 8;
// The categories are bits and can be combined: 10 asks for buildings and walls together.
constexpr uint8_t kCategoryBuildings = 2;
constexpr uint8_t kCategoryWalls = 8;
constexpr int16_t kRaceMinotaurSide = 4;

constexpr int16_t kComputerCommandRadius = 10;
constexpr int16_t kCommandRadius = 8;
constexpr int16_t kDarkKnowledgeRadius = 8;
constexpr int16_t kResistancePerLevel = 3;
constexpr int16_t kConverterConversion = 5;
constexpr int16_t kSpecialHitPerSkill = 4;
// Each skill the hero has adds 4, so the chance runs from 0 to 20.
constexpr std::array<int16_t, 5> kSpecialHitSkills = {15, 58, 59, 60, 61};
constexpr int16_t kHeroSkillLifeDrain = 64;
constexpr int16_t kHeroLifeDrain = 2;
constexpr int16_t kVampireLifeDrain = 2;

constexpr int16_t kExtraRangedKind = 4;
constexpr int16_t kExtraRangedRange = 5;
constexpr int16_t kFireKind = 6;

// Player-made heroes step evenly.
constexpr std::array<uint8_t, kWalkStepCount> kHeroStepWeights = [] {
    std::array<uint8_t, kWalkStepCount> weights{};
    for (uint8_t& weight : weights) weight = 2;
    return weights;
}();

// Sums are formed in 32 bits and saturated here, so 40000 becomes 32767 instead of wrapping to a
// negative number.
int16_t Clamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// Caps only at the top: 7 + 3 gives 8, but 2 - 5 gives -3.
int16_t CappedAdd(int32_t value, int32_t amount) {
    return static_cast<int16_t>(std::min<int32_t>(kHighestDefence, value + amount));
}

// v + amount while v is below limit, else the highest defence.
int16_t RaisedBelow(int16_t value, int16_t limit, int16_t amount) {
    // The calls here use limits and amounts that add up to 9, so a value just below the limit
    // lands on 8, as 6 + 2 does with limit 7. An immune value is not below the limit and comes out
    // as 8.
    return value < limit ? static_cast<int16_t>(value + amount) : kHighestDefence;
}

bool IsImmune(int16_t value) { return value >= kImmuneDefenseRow; }

// The record belongs to the side, so any of its units leads to the same one; whether the unit is
// the hero has to be asked separately.
const PlayerHeroState* HeroRecordOf(int16_t side) { return IsValidSide(side) ? &gPlayerHeroStates[side] : nullptr; }

// The research raise of a unit's defence: 3 for "PMIT", 2 for "PANT", else by the armour family.
int16_t ArmourResearchLevel(int16_t side, uint32_t code, uint32_t raceBits) {
    // This level leads; the two lookups that follow only stand in while it is 0.
    uint8_t d = Side::GetResearchLevel(side, C("PARX"));
    // The unit's race bit and the side's race both have to match, so such a unit in the service of
    // another race gains nothing from "PSHX".
    const bool minotaur = (raceBits & kRaceMinotaur) != 0 && IsValidSide(side) && gSides[side].race == kRaceMinotaurSide;
    if (d == 0 && minotaur) d = Side::GetResearchLevel(side, C("PSHX"));
    const bool ironBark = code == C("AWJX") && Side::GetResearchLevel(side, C("PIRB")) != 0;
    if (d == 0 && !ironBark && Side::GetResearchLevel(side, C("PMAG")) != 0) d = 1;
    // Lifts level 0 or 1 to 2 and leaves a higher level as it is.
    if (ironBark && d <= 1) d = 2;
    return d;
}

// A hero's attribute from its side's record plus what its items give (itemProperty -1: none);
// 0 for other units.
int16_t HeroValue(const Unit& unit, int16_t PlayerHeroState::*field, int16_t itemProperty) {
    // HeroRecordOf goes by side alone, so without the IsHero test every unit of the side would
    // report its hero's attributes.
    const PlayerHeroState* hero = unit.IsHero() ? HeroRecordOf(unit.GetOwner()) : nullptr;
    if (hero == nullptr) return 0;
    const int32_t bonus = itemProperty >= 0 ? Side::SumHeroItemBonus(unit.GetOwner(), itemProperty) : 0;
    return Clamp16(hero->*field + bonus);
}

}  // namespace

// Effects of one kind do not add up: of strengths 2 and 5 only the 5 counts. 0 can mean no effect
// or one of strength 0; HasEffect tells them apart.
int32_t Unit::StrongestEffectStrength(int16_t kind) const {
    const TimedEffectData* effect = mTimedEffects.FindStrongest(kind);
    return effect != nullptr ? effect->strength : 0;
}

bool Unit::HasEffect(int16_t kind) const { return mTimedEffects.FindStrongest(kind) != nullptr; }

// --- command lists ---

int16_t Unit::GetCommands(int16_t categories, BuildOption* list, int32_t check) {
    // This exit and the next return 0 and leave the list untouched. The race test also keeps the
    // table lookups below in range.
    if (list == nullptr || GetBuildSkill() == 0 || !IsValidSide(mOwner)) return 0;
    const int16_t race = gSides[mOwner].race;
    if (race < 0 || race >= kRaceCount) return 0;
    const int16_t level = GetSetupLevelOption(mOwner);
    int16_t count = 0;
    // Codes beyond the capacity are dropped without notice, and the list has to have room for
    // kUnitBuildListCapacity entries.
    const auto add = [&](uint32_t code) {
        if (count < kUnitBuildListCapacity) list[count++].code = code;
    };
    if ((categories & kCategoryBuildings) != 0) {
        // Tier 0 needs level 1, so level 2 opens tiers 0 and 1 and level 0 opens none.
        for (int tier = 0; tier < kBuildTierCount && level >= tier + 1; ++tier) {
            const BuildTier& entry = kBuildTiers[static_cast<size_t>(race)][static_cast<size_t>(tier)];
            for (int i = 0; i < entry.count; ++i) add(entry.codes[static_cast<size_t>(i)]);
        }
    }
    if ((categories & kCategoryWalls) != 0 && level >= 1) {
        // The race number is split in two: the quotient picks the tower and the remainder the
        // walls. With a group count of 4, race 6 would take tower 1 and wall row 2.
        add(kTowerCodes[static_cast<size_t>(race / kRaceGroupCount)]);
        // In a campaign this category offers the tower alone.
        if (gGameMode != kGameModeCampaign) {
            for (uint32_t wall : kWallCodes[static_cast<size_t>(race % kRaceGroupCount)]) add(wall);
            add(kGateCode);
        }
    }
    for (int16_t i = 0; i < count; ++i) {
        BuildOption& option = list[i];
        // Copied first, because Init is handed the very entry the code is read from.
        const uint32_t code = option.code;
        BuildOption::Init(code, option);
        ResearchCost cost{};
        // When no cost is found, the option keeps what Init gave it.
        if (GetCostForSide(code, GetCode(), mOwner, cost)) {
            std::copy(std::begin(cost.costs), std::end(cost.costs), std::begin(option.costs));
            option.buildTime = Clamp16(cost.time);
        }
    }
    if (check != 0 && count > 0) (void)Side::CheckBuildOptions(mOwner, list, count);
    return count;
}

// --- defence, attack, resistance ---

void Unit::AddResistanceShare(DefenseRows& rows, int16_t resistance) const {
    const PlayerHeroState* hero = HeroRecordOf(mOwner);
    const int16_t heroClass = hero != nullptr ? hero->heroClass : int16_t{0};
    // Class 0, which also stands in for a missing record, passes on half the resistance, classes 1
    // and 2 a quarter and the others a third.
    const int32_t divisor = heroClass == 0 ? 2 : (heroClass == 1 || heroClass == 2) ? 4 : 3;
    const int32_t r = resistance / divisor;
    // The share falls off from row 0 to row 4 in the order 0, 2, 1, 3, 4.
    constexpr std::array<int32_t, kDefenseRowCount> kRounding = {4, 2, 3, 1, 0};
    // The rounding terms hand out the remainder, so before capping the shares add up to r.
    // Resistance 16 in class 0 gives r = 8 and rows 2, 2, 2, 1, 1.
    for (int i = 0; i < kDefenseRowCount; ++i) {
        if (!IsImmune(rows.rows[i])) rows.rows[i] = CappedAdd(rows.rows[i], (r + kRounding[static_cast<size_t>(i)]) / 5);
    }
}

void Unit::GetDefense(DefenseRows& out, int16_t mode) const {
    out = mStats.defense;
    // Stored mode returns before the aura test, so an aura does not empty these rows.
    // GetResistance disregards its mode, so a hero's share follows the current resistance in both
    // modes.
    if (mode == kStoredValue) {
        if (IsHero()) AddResistanceShare(out, GetResistance(kStoredValue));
        return;
    }
    // This takes away the unit's own defence as well, not just the additions, and nothing further
    // down is applied.
    if ((AuraFlags() & kAuraNoBonus) != 0) {
        out = DefenseRows{};
        return;
    }
    int16_t* v = out.rows;
    if (IsHero()) AddResistanceShare(out, GetResistance(kCurrentValue));

    if (const TimedEffectData* effect = mTimedEffects.FindStrongest(kEffectDefence)) {
        // Rows 0 to 2 are capped even when immune, while rows 3 and 4 keep their immunity.
        for (int i = 0; i < 3; ++i) v[i] = CappedAdd(v[i], effect->strength);
        for (int i = 3; i < kDefenseRowCount; ++i) {
            if (!IsImmune(v[i])) v[i] = CappedAdd(v[i], effect->strength);
        }
    }
    // Stands after the additions and before the research, so the tests there find the row already
    // immune.
    if (HasEffect(kEffectImmuneKind3)) v[3] = kImmuneDefenseRow;
    if (HasEffect(kEffectImmuneKind4)) v[4] = kImmuneDefenseRow;
    if (mBonus.active != 0) {
        for (int i = 0; i < 3; ++i) v[i] = CappedAdd(v[i], mBonus.defenceBonus);
    }

    // The research raises: rows 0-2 always (an immune row comes down to 8), row 3 only while
    // not immune except at the first armour level, row 4 only while not immune.
    int16_t raise = 0;
    int16_t below = 0;
    bool keepRow3Immune = true;
    // The branches exclude each other: "PMIT" hides "PANT", and both hide the armour levels, so
    // these raises do not add up.
    if (Side::GetResearchLevel(mOwner, C("PMIT")) != 0) {
        raise = 3;
        below = 6;
    } else if (Side::GetResearchLevel(mOwner, C("PANT")) != 0) {
        raise = 2;
        below = 7;
    } else {
        const int16_t d = ArmourResearchLevel(mOwner, GetCode(), mAbilityMask);
        if (d == 1) {
            raise = 1;
            below = 8;
            keepRow3Immune = false;
        } else if (d == 2) {
            raise = 2;
            below = 7;
        }
    }
    if (raise != 0) {
        for (int i = 0; i < 3; ++i) v[i] = RaisedBelow(v[i], below, raise);
        if (!keepRow3Immune || !IsImmune(v[3])) v[3] = RaisedBelow(v[3], below, raise);
        if (!IsImmune(v[4])) v[4] = CappedAdd(v[4], raise);
    }

    // Comes on top of the research: a row 3 of 4 becomes 6 through "PANT" and 8 here.
    if (mBoost.active != 0 && mBoost.level == 2 && !IsImmune(v[3])) v[3] = RaisedBelow(v[3], 7, 2);
}

void Unit::GetAttackValues(AttackValues& out, int16_t mode) const {
    out = mStats.attack;
    // With the no-bonus aura the other two auras do not count either, since their cuts come at the
    // end.
    if (mode == kStoredValue || (AuraFlags() & kAuraNoBonus) != 0) return;
    // Taken from the stored attack, so a range that an effect lends further down does not earn the
    // range additions.
    const bool ownRanged = mStats.attack.range > 0;

    if (const TimedEffectData* effect = mTimedEffects.FindStrongest(kEffectAttack)) {
        const int32_t damage = effect->values[0];
        const int32_t kind = effect->values[1];
        const int32_t range = effect->values[2];
        // A strength other than 0 adds to the attack. Strength 0 replaces it whole, kind and range
        // included, if it does more damage or gives a range to an attack without one: damage 12
        // replaces a 9, damage 7 with no range does not.
        if (effect->strength != 0) {
            out.damage = Clamp16(out.damage + damage);
            if (ownRanged) out.range = Clamp16(out.range + range);
        } else if (damage > out.damage || (range > 0 && out.range == 0)) {
            out = AttackValues{Clamp16(damage), Clamp16(kind), Clamp16(range)};
        }
    }
    // Ends the sum here: the extra ranged attack, upgrades, the hunters' rule, a hero's combat
    // value and the aura cuts are all skipped.
    if (mSpecial.noBoarding != 0) return;
    const bool extraRanged = mSpecial.extraRangedAttack != 0;
    // Lends kind and range only; the damage stays what it was.
    if (extraRanged && !ownRanged) {
        out.damageKind = kExtraRangedKind;
        out.range = kExtraRangedRange;
    }

    const uint32_t code = GetCode();
    if (!IsHero()) {
        // A type index outside the upgrade table means no upgrade, and the test keeps the lookup
        // in range.
        const int16_t index = mTypeIndex;
        if (IsValidSide(mOwner) && index >= 0 && index < kUnitUpgradeSlots) {
            const UnitUpgrade& upgrade = gUnitUpgrades[mOwner][index];
            // The extra ranged attack forgoes the damage upgrade, but a stored range still gets
            // its own.
            if (!extraRanged) out.damage = Clamp16(out.damage + upgrade.damage);
            if (ownRanged) out.range = Clamp16(out.range + upgrade.range);
        }
        // Only kind 0 turns to fire, so another kind set by an effect above is kept.
        if (ownRanged && out.damageKind == 0 && code != C("ADNX") && code != C("ABIX") &&
            Side::GetResearchLevel(mOwner, C("PFLA")) != 0) {
            out.damageKind = kFireKind;
        }
    }

    // Hunters walk up to their prey instead of shooting at it.
    if (mTarget != nullptr && mTarget->GetSprite() != nullptr) {
        // Follows the range additions, which would otherwise lift the 0 again. The result depends
        // on the present target, so it can change when the target does.
        if (HuntsLivestock(code, mTarget->GetSprite()->GetCode())) out.range = 0;
    }

    // Added before the aura cut and so halved with the rest: 9 + 4 makes 13, and 6 under the aura.
    if (IsHero()) out.damage = Clamp16(out.damage + GetCombat(2));
    const uint16_t aura = AuraFlags();
    if ((aura & kAuraSlowed) != 0) out.damage = static_cast<int16_t>(out.damage >> 1);
    if ((aura & kAuraHalved) != 0) out.range = 0;
}

int16_t Unit::GetResistance(int16_t) const {
    const int32_t own = mStats.resistance;
    const bool noBonus = (AuraFlags() & kAuraNoBonus) != 0;
    int32_t r = own;
    const Unit* hero = IsValidSide(mOwner) ? gPlayerHeroes[mOwner] : nullptr;
    // A living hero's stored resistance is a floor for its side, not an addition: with a hero at
    // 12, a unit with 5 gets 12 and one with 15 keeps 15.
    if (hero != nullptr && hero->GetHitPoints() > 0 && !noBonus) r = std::max<int32_t>(r, hero->Stats().resistance);
    // Remembered so that the no-bonus aura cancels gains but not losses: from a base of 10, a sum
    // of 16 falls back to 10 while a sum of 7 stays.
    const int32_t base = r;
    r += kResistancePerLevel * Side::GetResearchLevel(mOwner, C("PREX"));
    r += StrongestEffectStrength(kEffectResistance);
    if (mBonus.active != 0) r += mBonus.resistanceBonus;
    if (IsHero()) r += Side::SumHeroItemBonus(mOwner, kEffectResistance);
    if (noBonus && r > base) r = base;
    return Clamp16(r);
}

// --- command radius and population ---

int16_t Unit::GetCommandRadius(int16_t) const {
    // Other units have a fixed radius that effects, items and research do not change.
    if (!IsHero()) {
        return IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0 ? kComputerCommandRadius : kCommandRadius;
    }
    const PlayerHeroState* hero = HeroRecordOf(mOwner);
    if (hero == nullptr) return 0;
    int32_t radius = hero->commandRadius + StrongestEffectStrength(kEffectCommandRadius) +
                     Side::SumHeroItemBonus(mOwner, kEffectCommandRadius);
    if (Side::GetResearchLevel(mOwner, C("PDKL")) != 0) radius += kDarkKnowledgeRadius;
    return Clamp16(radius);
}

int16_t Unit::GetPopulationBonus() const {
    if (!IsHero()) return 0;
    const int16_t r = GetCommandRadius(kCurrentValue);
    // The two formulas meet at 20, so a larger radius does not lower the bonus: 15 gives 7, 20
    // gives 10 and 21 gives 11.
    return static_cast<int16_t>(r > 20 ? r - 10 : r / 2);
}

int16_t Unit::GetPopulation() const {
    // The hit points are the current ones, so a unit stops counting as soon as they reach 0.
    if (IsHero() || mStats.hitPoints <= 0 || mRetinueMember != 0) return 0;
    // The statistics carry the type's population value from the moment they were built.
    return mStats.populationCost;
}

// --- hero attributes ---

int16_t Unit::GetHeroAttribute0() const { return HeroValue(*this, &PlayerHeroState::attribute0, -1); }
int16_t Unit::GetHeroAttribute1() const { return HeroValue(*this, &PlayerHeroState::attribute1, -1); }
int16_t Unit::GetHeroAttribute2() const { return HeroValue(*this, &PlayerHeroState::attribute2, -1); }
int16_t Unit::GetHeroAttribute3() const { return HeroValue(*this, &PlayerHeroState::attribute3, -1); }

int16_t Unit::GetHeroRegeneration(int16_t) const {
    return HeroValue(*this, &PlayerHeroState::regeneration, kEffectRegeneration);
}

int16_t Unit::GetHeroLeadership(int16_t) const {
    // HeroValue alone would give 0 for other units, but the effect and the research added to it
    // would still count for them.
    if (!IsHero()) return 0;
    return Clamp16(HeroValue(*this, &PlayerHeroState::leadership, kEffectLeadership) +
                   StrongestEffectStrength(kEffectLeadership) +
                   LeadershipResearchBonus(Side::GetResearchLevel(mOwner, C("PMOX"))));
}

int16_t Unit::GetHeroSpellcraft(int16_t) const { return HeroValue(*this, &PlayerHeroState::spellcraft, kEffectSpellcraft); }

int16_t Unit::GetHeroSummoning(int16_t) const { return HeroValue(*this, &PlayerHeroState::summoning, kEffectSummoning); }

int16_t Unit::GetHeroConversion(int16_t) const {
    // A converter that is not a hero works with a fixed value, which items do not change.
    if (!IsHero()) return mConverter != 0 ? kConverterConversion : int16_t{0};
    return HeroValue(*this, &PlayerHeroState::conversion, kEffectConversion);
}

int16_t Unit::GetHeroAttribute11(int16_t) const {
    if (!IsHero()) return 0;
    return Clamp16(HeroValue(*this, &PlayerHeroState::attribute11, kEffectAttribute11) +
                   StrongestEffectStrength(kEffectAttribute11));
}

// Writes to the record of the owner's hero whichever unit of that side it is called on.
void Unit::SetHeroAttributes(int16_t spellcraft, int16_t attribute11) {
    if (!IsValidSide(mOwner)) return;
    gPlayerHeroStates[mOwner].spellcraft = spellcraft;
    gPlayerHeroStates[mOwner].attribute11 = attribute11;
}

int16_t Unit::GetLevel() const {
    // The record answers only while the side has a hero unit entered; otherwise the unit's own
    // statistics do.
    if (IsHero() && IsValidSide(mOwner) && gPlayerHeroes[mOwner] != nullptr) return gPlayerHeroStates[mOwner].level;
    return mStats.level;
}

int32_t Unit::GetExperience() const {
    if (IsHero() && IsValidSide(mOwner) && gPlayerHeroes[mOwner] != nullptr) {
        return gPlayerHeroStates[mOwner].experience;
    }
    return mStats.experience;
}

// --- values of blows, missiles and spells ---

int16_t Unit::GetSpecialHitChance() const {
    if (IsHero()) {
        int16_t chance = 0;
        for (int16_t skill : kSpecialHitSkills) {
            if (Side::HeroHasSkill(mOwner, skill, false)) chance = static_cast<int16_t>(chance + kSpecialHitPerSkill);
        }
        return chance;
    }
    // Among units that are not heroes only this code has a chance: 4, raised to 7 by either
    // research and to 10 by both.
    if (GetCode() != C("AKJX")) return 0;
    const bool dao = Side::GetResearchLevel(mOwner, C("PDAO")) != 0;
    const bool blp = Side::GetResearchLevel(mOwner, C("PBLP")) != 0;
    return dao && blp ? 10 : (dao || blp) ? 7 : 4;
}

int16_t Unit::GetLifeDrain() const {
    int32_t drain = 0;
    if (IsHero()) {
        drain = Side::HeroHasSkill(mOwner, kHeroSkillLifeDrain, false) ? kHeroLifeDrain : 0;
    } else if (const UnitType* type = Type()) {
        int16_t value = 0;
        if (type->FindAbility(kEffectLifeDrain, value)) drain = value;
    }
    // Comes on top of the unit's own drain: a hero with the skill and an effect of strength 3
    // drains 5.
    drain += StrongestEffectStrength(kEffectLifeDrain);
    if (GetCode() == C("AABA") && Side::GetResearchLevel(mOwner, C("PVAM")) != 0) drain += kVampireLifeDrain;
    return Clamp16(drain);
}

int16_t Unit::GetKillExperience() const {
    int32_t experience = 0;
    // A hero has no type value here, but a timed effect still counts for it.
    if (!IsHero()) {
        int16_t value = 0;
        if (const UnitType* type = Type(); type != nullptr && type->FindAbility(kEffectKillExperience, value)) {
            experience = value;
        }
    }
    return Clamp16(experience + StrongestEffectStrength(kEffectKillExperience));
}

// The effect alone is not enough: on a unit that is not a hero it gives no immunity.
bool Unit::IsMissileImmune() const { return IsHero() && HasEffect(kEffectMissileImmune); }

bool Unit::IsMissileResistant() const {
    const uint32_t code = GetCode();
    if (code == C("ADGX") || code == C("AUIX") || code == C("ADSX")) return true;
    return code == C("AOIX") && Side::GetResearchLevel(mOwner, C("PNOP")) != 0;
}

// More damage or a longer range does not count as modified; only another damage kind does, or a
// range on an attack stored without one.
bool Unit::HasModifiedAttack() const {
    AttackValues modified{};
    GetAttackValues(modified, kCurrentValue);
    return modified.damageKind != mStats.attack.damageKind || (mStats.attack.range == 0 && modified.range > 0);
}

// Limits the value only at the top, so 0 or less is stored as given. The interface is told even
// when the number stays the same.
void Unit::SetHitPointsCapped(int16_t hitPoints) {
    mStats.hitPoints = std::min(mStats.maxHitPoints, hitPoints);
    if (mSprite != nullptr) mSprite->Invalidate();
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Does not return null for a missing type: the even hero weights stand in. The pointer leads to
// shared data that the caller must not free.
const uint8_t* Unit::GetWalkParams() const {
    if (IsHero()) return kHeroStepWeights.data();
    const UnitType* type = Type();
    return type != nullptr ? type->walkSteps : kHeroStepWeights.data();
}
