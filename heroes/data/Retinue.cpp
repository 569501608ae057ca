/*
 * Places starting armies for the computer sides, and for human sides in multiplayer, and picks
 * random cells near a side's start. In single-player play one machine places them all; in
 * multiplayer the sides are split, so that each army is placed by the machine that runs its side.
 * The carry-over count is only ever reset here.
 */
#include "heroes/data/Retinue.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "map/Map.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "scenario/SideSetup.h"

#include <algorithm>

int32_t gRetinueCarryOverCount = 0;
GAME_STATE(gRetinueCarryOverCount);

namespace {

constexpr int32_t kStartCellMargin = 5;

// Kept within [margin, extent - margin]; a map too small for the margin gives the margin.
int32_t KeepInside(int32_t value, int32_t extent) {
    // The minimum is taken first because std::clamp is undefined when its bounds cross. With an
    // extent of 8 the bounds are 5 and 3, and this order gives 5.
    return std::max(kStartCellMargin, std::min(value, extent - kStartCellMargin));
}

}  // namespace

void ClearRetinueSelection() {}

void PlaceRetinue() {
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (gComputerPlayer[side] != 0) PlaceStartingArmy(static_cast<int16_t>(side));
    }
}

void PlaceRetinuesMultiplayer() {
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (gSides[side].active == 0) continue;
        const bool computer = gComputerPlayer[side] != 0;
        // A human side played on another machine matches neither branch and is left to that
        // machine.
        if (!computer && IsPlayerLocallyControlled(side)) {
            PlaceStartingArmy(static_cast<int16_t>(side));
        } else if (computer && IsHostMachine()) {
            PlaceStartingArmy(static_cast<int16_t>(side));
        }
    }
}

void PickCellNearStart(int32_t& outX, int32_t& outY, int16_t side) {
    const int32_t who = side == -1 ? gLocalPlayer : side;
    // An invalid number falls back to record 0, so the index stays inside gSides.
    const SideRecord& record = gSides[IsValidSide(who) ? who : 0];
    int32_t x = record.startX + RollDice(1, 10, -5);
    int32_t y = record.startY + RollDice(1, 10, -5);
    if (gMap != nullptr) {
        x = KeepInside(x, gMap->WidthInTiles());
        y = KeepInside(y, gMap->HeightInTiles());
    }
    outX = x;
    outY = y;
}

void CollectRetinue(int16_t) { gRetinueCarryOverCount = 0; }
int16_t CurrentHeroLevel() { return gCurrentHero.level; }
