/*
 * Keeps the local player number and the out flags, and decides which players' objects this machine
 * runs.
 */
#include "net/PlayerState.h"

#include "engine/core/GameState.h"
#include "net/NetSession.h"
#include "scenario/GameWorldState.h"

int32_t gLocalPlayer = 0;
GAME_STATE(gLocalPlayer);
uint8_t gPlayerOut[kPlayerCount] = {};
GAME_STATE(gPlayerOut);

namespace {

constexpr int kNeutralPlayer = 6;

}  // namespace

bool IsPlayerLocallyControlled(int player) {
    // Checked first, so an out-of-range player is refused even in the editor and never indexes
    // gComputerPlayer below.
    if (player < 0 || player >= kPlayerCount) return false;
    // The scenario editor's world runs every player here.
    if (!IsInGame()) return true;
    if (player == gLocalPlayer) return true;
    return IsHostMachine() && (player == kNeutralPlayer || gComputerPlayer[player] != 0);
}

void ResetPlayerState() {
    gLocalPlayer = 0;
    for (int i = 0; i < kPlayerCount; ++i) {
        gPlayerOut[i] = 0;
    }
}
