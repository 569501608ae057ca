#include "world/Unit.h"

#include <array>

namespace {

constexpr std::array<int16_t, 5> kKillChanceSkills = {15, 58, 59, 60, 61};
constexpr int16_t kKillChancePerSkill = 4;

}  // namespace

Unit::Unit(int32_t id, int16_t owner, const UnitStats& stats) : mStats(stats) {
    mId = id;
    mOwner = owner;
    for (int16_t& skill : mHeroSkills) skill = kNoHeroSkill;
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
