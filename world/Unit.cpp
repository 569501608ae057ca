#include "world/Unit.h"

#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <array>

namespace {

constexpr std::array<int16_t, 5> kKillChanceSkills = {15, 58, 59, 60, 61};
constexpr int16_t kKillChancePerSkill = 4;
constexpr int16_t kComputerCommandRadius = 10;
constexpr int16_t kCommandRadius = 8;

}  // namespace

Unit::Unit(int32_t id, int16_t owner, const UnitStats& stats) : GameObject(owner, nullptr, id), mStats(stats) {
    mKind = kObjectKindUnit;
    mWaitTicks = -1;
    for (int16_t& skill : mHeroSkills) skill = kNoHeroSkill;
    for (int16_t& passenger : mPassengers) passenger = -1;
    if (gObjects != nullptr && !IsLoadingSavedGame()) gObjects->RegisterObject(this);
}

int16_t Unit::GetPopulation() const {
    if (IsHero() || mStats.hitPoints <= 0) return 0;
    return mStats.populationCost;
}

int16_t Unit::GetCommandRadius(int16_t) const {
    if (IsHero()) return 0;
    return IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0 ? kComputerCommandRadius : kCommandRadius;
}

bool Unit::CountDownWait() {
    const int16_t before = mWaitTicks;
    mWaitTicks = static_cast<int16_t>(mWaitTicks - 1);
    return before == 1;
}

void Unit::StopWaiting(bool resume) {
    if (gObjects != nullptr) gObjects->RemoveWaitingUnit(this);
    mWaiting = 0;
    mWaitTicks = -1;
    if (mState == kObjectStateDead) return;
    if (resume) {
        PostUnitSoundEvent(mSprite, 1, -1);
        (void)OnStepFinished(0);
    } else {
        mState = kObjectStateIdle;
    }
}

void Unit::ResetNetSequences() {
    mHitPointSequence = 0;
    mStatusSequence = 0;
    mConditionsTime = 0;
}

void Unit::RemoveFromPlay(bool) {
    if (IsSelected()) {
        (void)Deselect();
        gInterfaceHooks->ObjectChanged(mOwner, mId);
    }
    EnterContainer();
    mState = kObjectStateDead;
    if (mSprite != nullptr && gScene != nullptr) gScene->AddToActiveList(mSprite);
}

int16_t Unit::GetKillChance() const {
    if (!IsHero()) return 0;
    int16_t chance = 0;
    for (int16_t skill : kKillChanceSkills) {
        if (HasHeroSkill(skill)) chance = static_cast<int16_t>(chance + kKillChancePerSkill);
    }
    return chance;
}

void Unit::SetMana(int16_t mana, int16_t maxMana) {
    mMana = mana;
    mMaxMana = maxMana;
}

bool Unit::HasHeroSkill(int16_t skillId) const {
    for (int16_t skill : mHeroSkills) {
        if (skill == skillId && skill != kNoHeroSkill) return true;
    }
    return false;
}

void Unit::SetHeroSkill(int slot, int16_t skillId) {
    if (slot >= 0 && slot < kHeroSkillSlotCount) mHeroSkills[slot] = skillId;
}

void Unit::SetHeroAttributes(int16_t spellcraft, int16_t attribute11) {
    mHeroSpellcraft = spellcraft;
    mHeroAttribute11 = attribute11;
}
