#pragma once
// Each player's hero unit on the map.

#include "rules/SideRecord.h"

class Unit;

// Per player, null while the player has no hero in play.
extern Unit* gPlayerHeroes[kSideCount];
