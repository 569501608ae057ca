#pragma once
// Each player's hero unit on the map.

#include "rules/SideRecord.h"

#include <cstdint>

class Unit;

// Per player, null while the player has no hero in play.
extern Unit* gPlayerHeroes[kSideCount];
// Their ids, -1 while the player has none.
extern int32_t gPlayerHeroIds[kSideCount];

// The local player's hero in play; null without one or without a local player.
Unit* LocalPlayerHero();
