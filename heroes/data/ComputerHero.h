#pragma once
// The hero a computer side plays, made when a game starts. Its least form: the usual hero race of
// the side's race, a name from that race's naming set, level 3 and a warrior's values (a Dark Elf
// side's hero an assassin's), with no spells, abilities, items or retinue.

#include "heroes/data/HeroRecord.h"

#include <cstdint>

inline constexpr int16_t kComputerHeroLevel = 3;

class ComputerHero {
public:
    // A complete hero record for the side; a side or race outside the tables plays a Human hero.
    static HeroRecord Generate(int16_t side);
    // The hero race a side of that race (0-8) usually plays; 0 outside 0-8.
    static int16_t UsualHeroRace(int16_t sideRace);
    // The naming set of heroes of a side of that race; the standard set outside 0-8.
    static int NamingSet(int16_t sideRace);
};
