#pragma once
// The hero's retinue between games: the veterans chosen on the retinue screen, placed beside the
// hero at the start of play and collected back from the world at the end. Its least form until
// the retinue exists: nothing is chosen, placed or collected.

#include "heroes/data/HeroRecord.h"

#include <cstdint>

inline constexpr int kRetinueCarryOverRecords = 8;

// The units that left the last game with the local hero.
extern int32_t gRetinueCarryOverCount;

void ClearRetinueSelection();
void PlaceRetinue();
void PlaceRetinuesMultiplayer();
// Empties the carry-over, then fills it from the player's surviving retinue.
void CollectRetinue(int16_t player);
// The level of the hero this machine plays, 0 when none is chosen.
int16_t CurrentHeroLevel();
