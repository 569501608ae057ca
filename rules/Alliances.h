#pragma once
// Who counts whom as an ally: row = player, column = other player, non-zero for an ally. The side
// set-up fills it when a game starts.

#include "rules/SideRecord.h"

#include <cstdint>

extern uint8_t gAlliances[kSideCount][kSideCount];

// Whether player counts other as an ally; false for players outside 0-6.
bool IsAllyOf(int player, int other);

// Fills the table from the sides' team words: every side is its own ally, and two sides are
// allies when they share a team other than 0.
void AllySidesByTeam();
