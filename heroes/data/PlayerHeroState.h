#pragma once
// The live state of each player's hero during a game. Only the fields the rules read so far; the
// hero code fixes the full record.

#include "heroes/data/ItemRecord.h"
#include "rules/SideRecord.h"

#include <cstdint>

inline constexpr int kCarriedItemCount = 7;

struct PlayerHeroState {
    int16_t mana;
    int16_t maxMana;
    int32_t experience;
    int16_t level;
    int16_t commonSpells;   // nonzero: the player may use the common spells 0-2
    ItemRecord items[kCarriedItemCount];
};

// One per player.
extern PlayerHeroState gPlayerHeroStates[kSideCount];
