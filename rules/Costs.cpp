/*
 * Works out what a code costs one side, choosing the path by the code's first letter. Units,
 * buildings and research start from list values, scale the prices by a percentage drawn from an
 * attribute of the side, and then apply reductions for skills, research or effects. Fixed-price
 * units take a shorter path with a single resource. The unit and building paths work on a local
 * record and copy it out last, so a failed type lookup leaves the caller's record as it was. Side,
 * hero and type data are only read.
 */
#include "rules/Costs.h"

#include "engine/core/FourCharCode.h"
#include "rules/CostsTables.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameWorldState.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

constexpr int16_t kDefaultCostAttribute = 10;
constexpr int16_t kDefaultFixedPriceAttribute = 0;
constexpr int32_t kFixedPriceAttributeOffset = 5;
constexpr int32_t kMostFixedPricePercent = 100;
constexpr int32_t kBaseBuilderFactor = 10;
constexpr int16_t kBuildRateEffect = 63;

// Hero skill ids.
constexpr int16_t kJackOfAllTrades = 0;
constexpr int16_t kKnightCommander = 2;
constexpr int16_t kSkullLord = 8;
constexpr int16_t kGoldenHost = 11;
constexpr int16_t kSkylord = 14;
constexpr int16_t kSorcery = 17;
constexpr int16_t kHordemaster = 21;
constexpr int16_t kForestLord = 35;
constexpr int16_t kTaming = 36;
constexpr int16_t kRiding = 39;
constexpr int16_t kAnimalTraining = 48;
constexpr int16_t kTreemaster = 49;
constexpr int16_t kConjuration = 53;

bool IsOneOf(uint32_t code, std::initializer_list<const char*> codes) {
    for (const char* listed : codes) {
        if (code == MakeFourCharCode(listed)) return true;
    }
    return false;
}

// The same six types count as mounted for both the price and the time reductions.
bool IsMounted(uint32_t code) { return IsOneOf(code, {"AHCX", "AOCX", "ABCX", "AECX", "AKCX", "AWCX"}); }

int16_t Clamp16(int32_t value) {
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

const FixedPriceUnit* FindFixedPrice(uint32_t code) {
    for (const FixedPriceUnit& unit : kFixedPriceUnits) {
        if (unit.code == code) return &unit;
    }
    return nullptr;
}

// Hit points are not looked at here, so a fallen hero that is still listed goes on setting the
// price percentage. LivingHero is the stricter test, used for building effects.
const Unit* HeroOnMap(int16_t side) { return IsValidSide(side) ? gPlayerHeroes[side] : nullptr; }

const Unit* LivingHero(int16_t side) {
    const Unit* hero = HeroOnMap(side);
    return hero != nullptr && hero->GetHitPoints() > 0 ? hero : nullptr;
}

// A computer side takes its attribute from its setting even when it has a hero, and for both kinds
// of price. Otherwise the hero decides, and without one the default is 10, or 0 for fixed prices.
int32_t CostAttribute(int16_t side, bool fixedPrice) {
    if (IsValidSide(side) && gComputerPlayer[side] != 0) {
        return ComputerCostAttribute(gSides[side].computerPlayerSetting);
    }
    if (const Unit* hero = HeroOnMap(side)) {
        return fixedPrice ? hero->GetHeroSpellcraft(kCurrentValue) : hero->GetHeroAttribute11(kCurrentValue);
    }
    return fixedPrice ? kDefaultFixedPriceAttribute : kDefaultCostAttribute;
}

// Values are formed in 32 bits and kept within 16, as the records store them.
int16_t Scaled(int32_t value, int32_t percent) { return Clamp16(value * percent / 100); }

// Applies one change to every resource. The change works on a 32-bit value and the result is
// clamped, so multiplying before dividing does not overflow the 16-bit field.
template <typename Change>
void ChangeCosts(ResearchCost& cost, Change change) {
    for (int16_t& value : cost.costs) value = Clamp16(change(int32_t{value}));
}

// At most one reduction applies. The test for both skills on AHDX must stay first: it takes a
// price of 100 to 40, while the single-skill branch would stop at 50.
void ReduceUnitCosts(uint32_t code, int16_t side, ResearchCost& cost) {
    const auto has = [side](int16_t skill) { return Side::HeroHasSkill(side, skill, true); };
    if (code == C("AHDX") && has(kKnightCommander) && has(kAnimalTraining)) {
        ChangeCosts(cost, [](int32_t v) { return v * 4 / 10; });
    } else if ((code == C("AHDX") && (has(kKnightCommander) || has(kAnimalTraining))) ||
               (IsMounted(code) && has(kAnimalTraining)) || (code == C("AUIX") && has(kSkullLord)) ||
               (code == C("AEDX") && has(kForestLord)) || (code == C("AWJX") && has(kTreemaster))) {
        ChangeCosts(cost, [](int32_t v) { return v >> 1; });
    } else if (IsOneOf(code, {"AOIX", "AOSX", "AOCX", "AOMX", "AOJX", "AOBX"}) && has(kHordemaster)) {
        // Three quarters, rounded down: 30 becomes 90 / 4 = 22.
        ChangeCosts(cost, [](int32_t v) { return (v * 3) >> 2; });
    }
}

// The unit types of the two branches do not overlap, so the else never costs a unit a reduction.
// Prices are left alone.
void ReduceUnitTime(uint32_t code, int16_t side, ResearchCost& cost) {
    const auto has = [side](int16_t skill) { return Side::HeroHasSkill(side, skill, true); };
    if ((IsOneOf(code, {"AAHA", "AARI", "AAPE", "AAEG", "AABA", "AAPH"}) && has(kTaming)) ||
        ((IsMounted(code) || code == C("AHDX")) && has(kRiding))) {
        cost.time >>= 1;
    } else if (IsOneOf(code, {"ABIX", "ABGX", "AMIX"}) && Side::GetResearchLevel(side, C("PJIH")) != 0) {
        cost.time = (cost.time * 3) >> 2;
    }
}

bool UnitCost(uint32_t code, int16_t side, ResearchCost& out) {
    // The type is looked up before anything is written, since failure must leave out untouched.
    const UnitType* type = FindUnitType(code);
    if (type == nullptr) return false;
    const int32_t percent = StatPercentB(CostAttribute(side, false));
    ResearchCost cost{};
    for (int r = 0; r < kResourceCount; ++r) cost.costs[r] = Scaled(type->cost[r], percent);
    cost.time = type->buildTime;
    // Runs on prices already scaled and rounded down. A list price of 5 at 50 percent is 2, and a
    // halving skill makes it 1.
    ReduceUnitCosts(code, side, cost);
    ReduceUnitTime(code, side, cost);
    for (int r = 0; r < kResourceCount; ++r) {
        // Rounding must not make a resource free when the type lists a price for it, so it costs
        // at least 1. A resource listed at 0 stays at 0. Buildings and research have no such
        // floor.
        if (type->cost[r] != 0 && cost.costs[r] < 1) cost.costs[r] = 1;
    }
    out = cost;
    return true;
}

void FixedUnitCost(const FixedPriceUnit& unit, int16_t side, ResearchCost& out) {
    // The attribute is lowered by 5 before the lookup, so a side without a hero asks for the
    // percentage of -5. The cap means the price never rises above the base price.
    const int32_t percent =
        std::min(StatPercentB(CostAttribute(side, true) - kFixedPriceAttributeOffset), kMostFixedPricePercent);
    // Clears the time and the other resources, so a fixed-price unit is charged in one resource
    // only.
    out = ResearchCost{};
    out.costs[unit.resource] = Scaled(unit.basePrice, percent);
}

bool BuildingCost(uint32_t code, uint32_t builderCode, int16_t side, ResearchCost& out) {
    const BuildingType* type = FindBuildingType(code);
    if (type == nullptr) return false;
    // 10 is the neutral rate. It stays in force without a builder, for an unknown builder code, or
    // when the builder's first ability is of another kind.
    int32_t factor = kBaseBuilderFactor;
    if (builderCode != kNoBuilder) {
        const UnitType* builder = FindUnitType(builderCode);
        if (builder != nullptr && builder->abilities[0].kind == kAbilityRangedOrBuildRate) {
            factor = builder->abilities[0].value;
        }
    }
    const int32_t percent = StatPercentB(CostAttribute(side, false));
    ResearchCost cost{};
    for (int r = 0; r < kResourceCount; ++r) cost.costs[r] = Scaled(type->cost[r], percent);
    const int32_t listTime = type->buildTime;
    // Each point above 10 takes a tenth off the list time and each point below adds one: for a
    // list time of 200, factor 12 gives 160 and factor 8 gives 240.
    int32_t time = listTime - ((factor - kBaseBuilderFactor) * listTime) / 10;
    // The cuts follow one another, each on the time still left: 160 drops to 120 here, and an
    // effect of strength 20 then brings it to 96.
    if (Side::GetResearchLevel(side, C("PENG")) != 0) time -= (time * 25) / 100;
    int32_t effect = 0;
    if (const Unit* hero = LivingHero(side)) {
        if (const TimedEffectData* strongest = hero->TimedEffects().FindStrongest(kBuildRateEffect)) {
            effect = strongest->strength;
        }
    }
    time -= (time * effect) / 100;
    cost.time = time;
    out = cost;
    return true;
}

// Only the prices are scaled and reduced; the time stays as GetResearchCost filled it.
void ResearchCostForSide(uint32_t code, int16_t side, ResearchCost& out) {
    ResearchCost cost{};
    GetResearchCost(code, cost);
    const int32_t percent = StatPercentB(CostAttribute(side, false));
    for (int16_t& value : cost.costs) value = Scaled(value, percent);
    const auto has = [side](int16_t skill) { return Side::HeroHasSkill(side, skill, true); };
    // The matching skill rules out the general reduction below. With both skills a PSPR price of
    // 100 becomes 50, not 37.
    if ((code == C("RANI") && has(kGoldenHost)) || (code == C("RCIE") && has(kSkylord)) ||
        (code == C("RMAN") && has(kSorcery)) || ((code == C("PSPR") || code == C("PARR")) && has(kConjuration))) {
        ChangeCosts(cost, [](int32_t v) { return v >> 1; });
    } else if (FourCharCodeChar(code, 0) == 'P' && has(kJackOfAllTrades)) {
        ChangeCosts(cost, [](int32_t v) { return (v * 3) >> 2; });
    }
    out = cost;
}

}  // namespace

int16_t ComputerCostAttribute(int16_t setting) {
    const int index = std::clamp<int>(setting, 0, kComputerSettingCount - 1);
    return kComputerCostAttributes[static_cast<size_t>(index)];
}

bool GetCostForSide(uint32_t code, uint32_t builderCode, int16_t side, ResearchCost& out) {
    switch (FourCharCodeChar(code, 0)) {
    case 'A':
        // The fixed-price list is searched first, so a listed code needs no unit type and gets
        // none of the skill reductions in UnitCost.
        if (const FixedPriceUnit* fixed = FindFixedPrice(code)) {
            FixedUnitCost(*fixed, side, out);
            return true;
        }
        return UnitCost(code, side, out);
    case 'B': return BuildingCost(code, builderCode, side, out);
    case 'P':
    case 'R': ResearchCostForSide(code, side, out); return true;
    default: return true;
    }
}
