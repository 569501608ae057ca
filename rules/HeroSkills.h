#pragma once
// The hero skills offered on the level-up screen, in fixed order. A hero is offered the rows whose
// group is its race (race flag 1) or its class (race flag 0); one skill id may stand in several
// groups, and Side::HeroHasSkill tests skill ids.

#include <array>
#include <cstdint>

inline constexpr int kHeroSkillCount = 88;
inline constexpr int kHeroSkillNameSize = 40;
inline constexpr int32_t kHeroSkillNameText = 1168;

struct HeroSkill {
    char name[kHeroSkillNameSize];
    uint8_t raceFlag;    // 1: group is a race 0-7; 0: group is a hero class 0-15
    int32_t cost;        // skill points to learn it
    int32_t group;
    int32_t skillId;     // 0-72
};

// Built-in English names until LoadHeroSkillNames replaces them from the game text.
extern std::array<HeroSkill, kHeroSkillCount> gHeroSkills;
extern const std::array<HeroSkill, kHeroSkillCount> kBuiltInHeroSkills;

// Row r takes game text 1168 + r, cut to 39 characters. Called once after the game text is loaded.
void LoadHeroSkillNames();
