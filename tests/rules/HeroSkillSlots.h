#pragma once
// Gives a side's hero its skills the way a game start does: the local side's through the current
// hero record's held ability slots, any other side's through the hero skill slots. Each slot
// names the first row of the hero skill table with that skill id.

#include "heroes/data/HeroRecord.h"
#include "net/PlayerState.h"
#include "rules/HeroSkills.h"
#include "world/HeroSkillTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace heroskills {

inline int16_t RowOfSkill(int16_t skillId) {
    for (int row = 0; row < kHeroSkillCount; ++row) {
        if (gHeroSkills[static_cast<size_t>(row)].skillId == skillId) return static_cast<int16_t>(row);
    }
    ADD_FAILURE() << "no row of the hero skill table holds skill " << skillId;
    return -1;
}

// Every side's slots empty, the current hero's too.
inline void ClearAll() {
    std::memset(gHeroSkillTable, 0, sizeof gHeroSkillTable);
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        gCurrentHero.abilityHeld[slot] = 0;
        gCurrentHero.abilityRows[slot] = -1;
    }
}

// The side's hero holds exactly these skills (at most eight).
inline void Give(int16_t side, const std::vector<int16_t>& skills) {
    ASSERT_LE(skills.size(), static_cast<size_t>(kHeroAbilitySlotCount));
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        const bool held = static_cast<size_t>(slot) < skills.size();
        const int16_t row = held ? RowOfSkill(skills[static_cast<size_t>(slot)]) : int16_t{-1};
        if (side == gLocalPlayer) {
            gCurrentHero.abilityHeld[slot] = held ? 1 : 0;
            gCurrentHero.abilityRows[slot] = row;
        } else {
            SetHeroSkillSlot(side, slot, held, row);
        }
    }
}

}  // namespace heroskills
