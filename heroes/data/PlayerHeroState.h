#pragma once
// The live state of each side's hero during a game.

#include "heroes/data/ItemRecord.h"
#include "rules/SideRecord.h"

#include <cstdint>

// Slots 0-6 are worn (their bonuses count for the hero), 7-10 carried.
inline constexpr int kCarriedItemCount = 11;
inline constexpr int kWornItemCount = 7;
inline constexpr int kHeroSchoolSkillCount = 9;
inline constexpr int kPlayerRecordTextSize = 20;

// A side's player record: its set-up values (the fields the side set-up message carries, in its
// order), its hero's live values and the hero's eleven item slots. The side set-up fills it at the
// start of play on the machine that runs the side and every machine copies it from the message.
struct PlayerHeroState {
    char name[kPlayerRecordTextSize];   // the hero's name, zero-terminated
    int32_t gamesCount;                 // the hero's games played; the player-name message sets it too
    int32_t secondValue;
    int32_t thirdValue;
    uint8_t noHero;                     // 1 when no free cell was found for the hero at the start
    // The eleven set-up words; the unit's getters add the bonuses.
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
    int16_t schoolSkills[kHeroSchoolSkillCount];   // school 0 the common school
    int16_t maxMana;        // the mana capacity
    int16_t mana;           // the side's pool
    int32_t experience;
    int16_t level;
    int32_t rankValue;
    char rankTitle[kPlayerRecordTextSize];   // "Novice" at the start
    int16_t reserved105;
    int16_t heroClass;      // 0-3, -1 not chosen; class 2 regains mana faster
    int16_t profession;     // 0-15, -1 not chosen; profession 15 heals its side faster
    int16_t reserved111;

    int16_t commonSpells;   // nonzero: the player may use the common spells 0-2
    // The record is packed; its fields are read through references, so the array starts aligned.
    alignas(4) ItemRecord items[kCarriedItemCount];
    uint8_t heroDead;
};

// One per player.
extern PlayerHeroState gPlayerHeroStates[kSideCount];
