#pragma once
// The persistent hero. Only the fields the rules read so far; the hero code fixes the stored
// record.

#include <cstdint>

inline constexpr int kHeroSpellFlagCount = 80;
inline constexpr int kHeroNameSize = 20;

struct HeroRecord {
    // One byte per spell id, nonzero when the hero knows the spell.
    uint8_t spellFlags[kHeroSpellFlagCount];
    // Zero-terminated within the field; also the folder of a custom hero's own voice files.
    char name[kHeroNameSize];
};

// The local player's hero, for the whole run.
extern HeroRecord gCurrentHero;
