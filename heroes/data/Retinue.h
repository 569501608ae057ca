#pragma once
// The hero's retinue between games: the veterans chosen on the retinue screen, placed beside the
// hero at the start of play and collected back from the world at the end. Its least form until
// the retinue exists: nothing is chosen, placed or collected; the computer sides' starting armies
// are placed.

#include "heroes/data/HeroRecord.h"

#include <cstdint>

inline constexpr int kRetinueCarryOverRecords = 8;

// The units that left the last game with the local hero.
extern int32_t gRetinueCarryOverCount;

void ClearRetinueSelection();
// Single-player start of play: each computer side's starting army (human sides get none), then
// the local player's retinue.
void PlaceRetinue();
// Multiplayer start of play: every side this machine runs places its retinue and starting army,
// the host those of the computer sides.
void PlaceRetinuesMultiplayer();
// A random cell within 5 tiles of the side's start (-1: the local player's), kept 5 cells inside
// the map.
void PickCellNearStart(int32_t& outX, int32_t& outY, int16_t side);
// Empties the carry-over, then fills it from the player's surviving retinue.
void CollectRetinue(int16_t player);
// The level of the hero this machine plays, 0 when none is chosen.
int16_t CurrentHeroLevel();
