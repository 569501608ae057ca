#include "rules/Alliances.h"

#include "engine/core/GameState.h"

uint8_t gAlliances[kSideCount][kSideCount] = {};
GAME_STATE(gAlliances);

bool IsAllyOf(int player, int other) {
    return IsValidSide(player) && IsValidSide(other) && gAlliances[player][other] != 0;
}
