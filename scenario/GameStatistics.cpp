/*
 * Counts, per side, the units, buildings and hero deeds of a game in 16-bit tables that stop
 * changing once gGameOver is set. The three Record functions check the game and the side before
 * touching a row, then add through Bump, which saturates. ResetGameStatistics clears only these
 * tables; ResetStatistics is the wider start-of-game reset, which also clears gPlayerOut, the
 * resource totals and the advisor's notices.
 */
#include "scenario/GameStatistics.h"

#include "engine/core/GameState.h"
#include "net/PlayerState.h"
#include "rules/AdvisorNotices.h"
#include "rules/SideRecord.h"
#include "rules/TechAvailability.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/ResourceStatistics.h"

#include <algorithm>
#include <cstring>
#include <limits>

int16_t gUnitStatistics[kSideCount][kUnitStatisticCount] = {};
GAME_STATE(gUnitStatistics);
int16_t gHeroKills[kSideCount] = {};
GAME_STATE(gHeroKills);
int16_t gHeroSpellsCast[kSideCount] = {};
GAME_STATE(gHeroSpellsCast);
int16_t gHeroesKilled[kSideCount] = {};
GAME_STATE(gHeroesKilled);
int16_t gBuildingStatistics[kSideCount][kBuildingStatisticEvents] = {};
GAME_STATE(gBuildingStatistics);

namespace {

// The counters are 16-bit; a long game stops at the top instead of turning negative.
void Bump(int16_t& counter, int32_t amount) {
    // The sum is formed in 32 bits, so 32767 + 1 becomes 32768 and is clamped back to 32767 rather
    // than wrapping.
    const int32_t sum = counter + amount;
    counter = static_cast<int16_t>(std::clamp<int32_t>(sum, std::numeric_limits<int16_t>::min(),
                                                       std::numeric_limits<int16_t>::max()));
}

bool IsTypeIndex(int16_t typeIndex) { return typeIndex >= 0 && typeIndex < kUnitStatisticTypes; }

}  // namespace

bool RecordUnitStatistic(int16_t typeIndex, int16_t event, int16_t side, int16_t victimSide) {
    if (gGameOver != 0 || !IsValidSide(side)) return false;
    int16_t* row = gUnitStatistics[side];
    switch (event) {
    case kUnitEventMade:
        Bump(row[kUnitStatMade], 1);
        if (IsTypeIndex(typeIndex)) Bump(row[kUnitStatMadeOfType + typeIndex], 1);
        break;
    case kUnitEventKilled: {
        // The victim is checked before the first Bump, so a kill with a bad victim side leaves the
        // totals untouched.
        if (!IsValidSide(victimSide)) return false;
        // Each victim side has a block of 101 counters, its total first and then one per type:
        // side 2 starts at 203 + 101 * 2 = 405, and its type 5 is at 405 + 1 + 5 = 411.
        const int sideBase = kUnitStatKilledOfSide + kUnitStatSideStride * victimSide;
        Bump(row[kUnitStatKilled], 1);
        Bump(row[sideBase], 1);
        if (IsTypeIndex(typeIndex)) {
            Bump(row[kUnitStatKilledOfType + typeIndex], 1);
            Bump(row[sideBase + 1 + typeIndex], 1);
        }
        break;
    }
    case kUnitEventDied:
        Bump(row[kUnitStatDied], 1);
        break;
    default:
        break;
    }
    return true;
}

bool RecordBuildingStatistic(int16_t, int16_t event, int16_t side, int16_t) {
    if (gGameOver != 0 || !IsValidSide(side) || event < 0 || event >= kBuildingStatisticEvents) return false;
    Bump(gBuildingStatistics[side][event], 1);
    return true;
}

bool RecordPlayerStatistic(int16_t side, int16_t kind, int16_t amount) {
    // A side already out of the game gains no more hero counts, while the unit and building
    // counters above do not look at gPlayerOut.
    if (gGameOver != 0 || !IsValidSide(side) || gPlayerOut[side] != 0) return false;
    switch (kind) {
    case kPlayerStatHeroKill: Bump(gHeroKills[side], amount); break;
    case kPlayerStatHeroSpell: Bump(gHeroSpellsCast[side], amount); break;
    case kPlayerStatEnemyHeroKilled: Bump(gHeroesKilled[side], amount); break;
    default: break;
    }
    return true;
}

void ResetGameStatistics() {
    std::memset(gUnitStatistics, 0, sizeof gUnitStatistics);
    std::memset(gHeroKills, 0, sizeof gHeroKills);
    std::memset(gHeroSpellsCast, 0, sizeof gHeroSpellsCast);
    std::memset(gHeroesKilled, 0, sizeof gHeroesKilled);
    std::memset(gBuildingStatistics, 0, sizeof gBuildingStatistics);
}

void ResetStatistics() {
    SetAdvisorUnitNotices(0);
    SetAdvisorBuildingNotices(0);
    gTechAvailability.ClearPrimed();
    std::memset(gPlayerOut, 0, sizeof gPlayerOut);
    ResetGameStatistics();
    ResetResourceStatistics();
    // The advisor tracks what the local side's race may build from now on.
    if (IsValidSide(gLocalPlayer)) gTechAvailability.SetRace(gSides[gLocalPlayer].race);
}
