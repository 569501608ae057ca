/*
 * Overwrites the names in gHeroSkills in place, leaving costs and groups alone.
 */
#include "rules/HeroSkills.h"

#include "engine/core/GameText.h"

void LoadHeroSkillNames() {
    for (int r = 0; r < kHeroSkillCount; ++r) {
        GetGameText(kHeroSkillNameText + r, gHeroSkills[static_cast<size_t>(r)].name, kHeroSkillNameSize - 1);
    }
}
