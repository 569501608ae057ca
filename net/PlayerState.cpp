#include "net/PlayerState.h"

#include "net/NetSession.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"

int32_t gLocalPlayer = 0;
uint8_t gPlayerOut[kPlayerCount] = {};

namespace {

constexpr int kNeutralPlayer = 6;

// An offline game hosts itself.
bool IsHostingMachine() {
    return gNetSession == nullptr || !gNetSession->IsInSession() || gNetSession->IsHost();
}

}  // namespace

bool IsPlayerLocallyControlled(int player) {
    if (player < 0 || player >= kPlayerCount) return false;
    if (gGameMode == kGameModeEditor) return true;
    if (player == gLocalPlayer) return true;
    return IsHostingMachine() && (player == kNeutralPlayer || gComputerPlayer[player] != 0);
}

void ResetPlayerState() {
    gLocalPlayer = 0;
    for (int i = 0; i < kPlayerCount; ++i) {
        gPlayerOut[i] = 0;
    }
}
