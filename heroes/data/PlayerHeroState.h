#pragma once
// The live state of each player's hero during a game. Only the fields the rules read so far; the
// hero code fixes the full record.

#include "heroes/data/ItemRecord.h"
#include "rules/SideRecord.h"

#include <cstdint>

inline constexpr int kCarriedItemCount = 7;
inline constexpr int kHeroSchoolSkillCount = 9;

struct PlayerHeroState {
    int16_t mana;
    int16_t maxMana;
    int32_t experience;
    int16_t level;
    int16_t commonSpells;   // nonzero: the player may use the common spells 0-2
    ItemRecord items[kCarriedItemCount];
    int16_t heroClass;      // 0-3, -1 not chosen; class 2 regains mana faster
    int16_t profession;     // 0-15, -1 not chosen; profession 15 heals its side faster
    // The attributes the side set-up gives the hero; the unit's getters add the bonuses.
    int16_t attribute0;
    int16_t attribute1;
    int16_t attribute2;
    int16_t attribute3;
    int16_t leadership;
    int16_t spellcraft;
    int16_t attribute11;    // scales the side's list prices
    int16_t conversion;
    int16_t regeneration;
    int16_t summoning;
    int16_t commandRadius;
    int16_t schoolSkills[kHeroSchoolSkillCount];
    uint8_t heroDead;
};

// One per player.
extern PlayerHeroState gPlayerHeroStates[kSideCount];
