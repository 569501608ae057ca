// Hit points and mana: the maxima, the panel's mana bar, spending and regeneration. Every
// machine regenerates on its own clock, so the next gain is kept as a time in the unit.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "rules/AbilityMask.h"
#include "rules/GameDataTables.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/PlayerHeroes.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kRaceUndead = 0x4;
constexpr int32_t kPoisonBaseMs = 500;
constexpr int32_t kPoisonPerResistanceMs = 128;
constexpr int32_t kDefaultRecoveryAttribute = 2;
constexpr int kSkill44Row = 0;
constexpr int16_t kFastHealingProfession = 15;
constexpr int16_t kManaClass = 2;
constexpr int16_t kManaClassBonus = 10;
constexpr int16_t kDoubleManaSkill = 43;
constexpr int32_t kUnitManaIntervalMs = 2000;
// Milliseconds taken off the interval, indexed by computer level 0-5. A unit at level 5 waits 2000
// - 600 = 1400 ms before research is applied.
constexpr std::array<int32_t, 6> kComputerUnitManaCut = {0, 0, 200, 400, 400, 600};
constexpr std::array<int32_t, 6> kComputerHeroManaCut = {0, 0, 20, 40, 40, 60};
constexpr uint32_t kHealingResearch = MakeFourCharCode("PRGX");
constexpr uint32_t kManaResearch = MakeFourCharCode("PMRX");
constexpr uint32_t kFastestHealer = MakeFourCharCode("AOMX");
constexpr int16_t kManaBarTop = 7;

// The clamp keeps the result a valid index into the two six-entry tables above.
int32_t ComputerLevel(int16_t side) {
    if (!IsValidSide(side)) return 0;
    return std::clamp<int32_t>(gSides[side].computerPlayerSetting, 0, 5);
}

bool IsComputer(int16_t side) { return IsValidSide(side) && gComputerPlayer[side] != 0; }

// A time of 0 stands for the current game time.
int32_t Now(int32_t now) { return now == 0 ? gGameTimeMs : now; }

// Levels 1-3 of a research that shortens an interval: x 2/3, / 2, / 3; level 4 (healing only) / 4.
int32_t ShortenByResearch(int32_t interval, uint8_t level) {
    switch (level) {
    // Multiplying before dividing keeps precision: 2000 gives 1333.
    case 1: return interval * 2 / 3;
    case 2: return interval / 2;
    case 3: return interval / 3;
    case 4: return interval / 4;
    default: return interval;
    }
}

void TellPanelIfSelected(const Unit& unit) {
    if (unit.IsSelected()) gInterfaceHooks->ObjectChanged(PanelEvent::Changed, unit.GetOwner(), unit.GetId());
}

}  // namespace

// Mode 0 is the type's base, 1 the current maximum and 2 the difference between them: a maximum of
// 120 on a base of 100 gives 20.
int16_t Unit::GetMaxHitPoints(int16_t mode) const {
    // Units with namedFlag set use their own maximum as the base too, so their difference is 0.
    if (mStats.namedFlag != 0) return mode == 0 || mode == 1 ? mStats.maxHitPoints : int16_t{0};
    const UnitType* type = Type();
    const int16_t base = type != nullptr ? type->hitPoints : int16_t{0};
    switch (mode) {
    case 0: return base;
    case 1: return mStats.maxHitPoints;
    case 2: return static_cast<int16_t>(mStats.maxHitPoints - base);
    default: return 0;
    }
}

// Changes hit points by at most one per call, down for poison or up for healing, and returns true
// only when they changed. Poison is tested before disease, and both come before healing, so a
// poisoned or diseased unit does not heal.
bool Unit::RegenerateHitPoints(int32_t now) {
    now = Now(now);
    if (mState == kObjectStateDead || (mAbilityMask & kRaceUndead) != 0) return false;
    // Resistance slows poison: at 5 the wait is 500 + 128 * 5 = 1140 ms.
    const int32_t poisonWait = kPoisonBaseMs + kPoisonPerResistanceMs * GetResistance(kCurrentValue);
    if (mConditions.poisoned != 0) {
        // Poison stops at an eighth of the maximum and so does not kill by itself: with a maximum
        // of 80 the loss ends at 10.
        if (mStats.hitPoints > (mStats.maxHitPoints >> 3)) {
            if (now > mHitPointTime) {
                mStats.hitPoints = static_cast<int16_t>(mStats.hitPoints - 1);
                mHitPointTime = now + poisonWait;
                return true;
            }
            return false;
        }
        mHitPointTime = now + poisonWait;
        return false;
    }
    if (mConditions.diseased != 0) {
        // Moving the time ahead means that time spent diseased does not count towards the next
        // gain.
        mHitPointTime = now + poisonWait;
        return false;
    }
    if (mStats.hitPoints >= mStats.maxHitPoints) {
        // Zero means no gain is scheduled, so the first call after damage only starts the clock.
        mHitPointTime = 0;
        return false;
    }

    const Unit* hero = IsValidSide(mOwner) ? gPlayerHeroes[mOwner] : nullptr;
    const int32_t attribute = hero != nullptr ? hero->GetHeroRegeneration(kCurrentValue) : kDefaultRecoveryAttribute;
    int32_t interval = StatRecoveryInterval(attribute);
    // The hero's regeneration attribute and profession still count when the hero is dead; only the
    // skill bonus needs a living one.
    const bool heroLives = hero != nullptr && hero->GetState() != kObjectStateDead && hero->GetHitPoints() > 0;
    if (heroLives && IsValidSide(mOwner) && gSideSkillFlags[kSkill44Row][mOwner] != 0) interval = interval * 2 / 3;
    uint8_t level = IsValidSide(mOwner) ? Side::GetResearchLevel(mOwner, kHealingResearch) : 0;
    if (GetCode() == kFastestHealer) level = 4;
    // The shortenings multiply. An interval of 1200 becomes 800 with the skill, 400 with research
    // level 2 and 200 with the profession.
    interval = ShortenByResearch(interval, std::min<uint8_t>(level, 4));
    if (hero != nullptr && IsValidSide(mOwner) && gPlayerHeroStates[mOwner].profession == kFastHealingProfession) {
        interval /= 2;
    }

    bool changed = false;
    if (mHitPointTime != 0 && now >= mHitPointTime) {
        mStats.hitPoints = static_cast<int16_t>(mStats.hitPoints + 1);
        changed = true;
    }
    mHitPointTime = now + interval;
    return changed;
}

// Scales mana to 0-7, rounding down: 30 of 50 gives 4. A unit without mana returns -1, while a
// hero with no maximum returns 0.
int16_t Unit::GetManaBarLevel() const {
    int32_t level = 0;
    if (IsHero()) {
        if (!IsValidSide(mOwner)) return 0;
        const PlayerHeroState& pool = gPlayerHeroStates[mOwner];
        level = pool.maxMana == 0 ? 0 : pool.mana * kManaBarTop / pool.maxMana;
    } else {
        if (mMaxMana <= 0) return -1;
        level = mMana * kManaBarTop / mMaxMana;
    }
    return static_cast<int16_t>(std::clamp<int32_t>(level, 0, kManaBarTop));
}

// Unlike the one-argument form, this does not tell the panel.
void Unit::SetMana(int16_t mana, int16_t maxMana) {
    mMana = mana;
    mMaxMana = maxMana;
}

void Unit::SetMana(int16_t mana) {
    mMana = mana;
    TellPanelIfSelected(*this);
}

void Unit::SpendMana(int16_t amount) {
    // Spending more than is left stops at 0: 5 less 8 leaves 0.
    mMana = static_cast<int16_t>(std::max<int32_t>(0, mMana - amount));
    TellPanelIfSelected(*this);
}

// Adds one point when the time has come. A hero fills the player's pool, another unit its own
// mMana; both keep their next time in mManaTime.
bool Unit::RegenerateMana(int32_t now) {
    int32_t interval = 0;
    PlayerHeroState* pool = nullptr;
    if (IsHero()) {
        if (!IsValidSide(mOwner)) return false;
        pool = &gPlayerHeroStates[mOwner];
        if (pool->mana >= pool->maxMana) return false;
        int32_t spellcraft = GetHeroSpellcraft(kCurrentValue);
        if (pool->heroClass == kManaClass) spellcraft += kManaClassBonus;
        interval = StatRegenInterval(spellcraft);
        if (Side::HeroHasSkill(mOwner, kDoubleManaSkill, true)) interval /= 2;
        // The cut comes after the halving, so it is not halved itself: 1000 becomes 500, then 440
        // at level 5.
        if (IsComputer(mOwner)) interval -= kComputerHeroManaCut[static_cast<size_t>(ComputerLevel(mOwner))];
    } else {
        if (mMaxMana <= 0 || mMana >= mMaxMana) return false;
        interval = kUnitManaIntervalMs;
        if (IsComputer(mOwner)) interval -= kComputerUnitManaCut[static_cast<size_t>(ComputerLevel(mOwner))];
    }
    const uint8_t level = IsValidSide(mOwner) ? Side::GetResearchLevel(mOwner, kManaResearch) : 0;
    // Mana research counts only up to level 3, so the quarter interval is never used here.
    interval = ShortenByResearch(interval, std::min<uint8_t>(level, 3));

    if (mManaTime == 0) mManaTime = now + interval;
    if (now < mManaTime) return false;
    if (pool != nullptr) {
        pool->mana = static_cast<int16_t>(pool->mana + 1);
    } else {
        mMana = static_cast<int16_t>(mMana + 1);
    }
    // The next wait runs from now, so a late call still gains one point and missed ones are not
    // made up.
    mManaTime = now + interval;
    return true;
}
