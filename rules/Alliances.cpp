#include "rules/Alliances.h"

uint8_t gAlliances[kSideCount][kSideCount] = {};

bool IsAllyOf(int player, int other) {
    return IsValidSide(player) && IsValidSide(other) && gAlliances[player][other] != 0;
}
