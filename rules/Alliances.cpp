/*
 * Rebuilds the alliance table from team numbers and answers lookups, checking both indices before
 * reading.
 */
#include "rules/Alliances.h"

#include "engine/core/GameState.h"

uint8_t gAlliances[kSideCount][kSideCount] = {};
GAME_STATE(gAlliances);

bool IsAllyOf(int player, int other) {
    return IsValidSide(player) && IsValidSide(other) && gAlliances[player][other] != 0;
}

// Overwrites every cell, so alliances set earlier by other means are lost.
void AllySidesByTeam() {
    for (int k = 0; k < kSideCount; ++k) {
        for (int l = 0; l < kSideCount; ++l) {
            const bool sameTeam = gSides[k].team != 0 && gSides[k].team == gSides[l].team;
            gAlliances[k][l] = k == l || sameTeam ? 1 : 0;
        }
    }
}
