#include "ai/world/AiRoster.h"

#include "engine/core/GameState.h"

AiRoster* gAiRoster = nullptr;
GAME_STATE(gAiRoster);
int32_t gAiSpellTimer[kSideCount] = {};
GAME_STATE(gAiSpellTimer);
int32_t gAiRepairTime[kSideCount] = {};
GAME_STATE(gAiRepairTime);
int16_t gAiRepairSkips[kSideCount] = {};
GAME_STATE(gAiRepairSkips);
uint8_t gAiSpellTableFilled = 0;
GAME_STATE(gAiSpellTableFilled);

void ResetAiTimers() {
    for (int side = 0; side < kSideCount; ++side) {
        gAiSpellTimer[side] = 250 * side;
        gAiRepairTime[side] = 500 * side;
        gAiRepairSkips[side] = 0;
    }
}

void ClearAiSpellTable() { gAiSpellTableFilled = 0; }
