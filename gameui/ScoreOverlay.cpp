/*
 * Works out a score for each of six players under the current victory type and hands the row to
 * the map at a fixed interval. DrawScoreOverlay drives it: a start call switches the table on or
 * off and clears the timer, and later calls return early until the timer is due.
 * ComputePlayerScore takes each score from the source that belongs to the victory type.
 */
#include "gameui/ScoreOverlay.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "scenario/GameSession.h"
#include "scenario/GameStatistics.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

#include <algorithm>

namespace {

constexpr int kScoredPlayers = 6;
constexpr int16_t kVictoryRazeBuildings = 4;
constexpr int16_t kVictoryKillUnits = 5;
constexpr int16_t kVictoryStrongestKeep = 7;
constexpr int16_t kVictoryResources = 8;
constexpr int16_t kVictoryFlags = 12;
constexpr uint32_t kFlagCode = MakeFourCharCode("BMFL");

// System time of the next refresh; 0 refreshes on the next call.
uint32_t gScoreTimer = 0;
GAME_STATE(gScoreTimer);

int16_t CountFlags(int player) {
    if (gObjects == nullptr) return 0;
    int16_t count = 0;
    for (const GameObject* object = gObjects->FirstObjectOf(player); object != nullptr;
         object = object->GetNextOfPlayer()) {
        if (object->GetKind() != kObjectKindBuilding || object->GetSprite() == nullptr) continue;
        if (object->GetSprite()->GetCode() == kFlagCode) ++count;
    }
    return count;
}

}  // namespace

// Has to name the same types as the switch in ComputePlayerScore: a type listed only here would
// show -1 for each player, and one listed only there would never be drawn.
bool IsScoredVictoryType(int16_t victoryType) {
    return victoryType == kVictoryRazeBuildings || victoryType == kVictoryKillUnits ||
           victoryType == kVictoryStrongestKeep || victoryType == kVictoryResources || victoryType == kVictoryFlags;
}

int16_t ComputePlayerScore(int16_t victoryType, int player) {
    if (player < 0 || player >= kScoredPlayers) return -1;
    if (gPlayerOut[player] != 0 || gSides[player].active == 0) return -1;
    switch (victoryType) {
    case kVictoryRazeBuildings:
        // The side's razing of enemy buildings.
        return gBuildingStatistics[player][kBuildingEventKilled];
    case kVictoryKillUnits:
        return gUnitStatistics[player][kUnitStatKilled];
    case kVictoryStrongestKeep:
        return gObjects != nullptr ? gObjects->GetStrongestKeep(player) : 0;
    case kVictoryResources:
        return *std::min_element(std::begin(gSides[player].resources), std::end(gSides[player].resources));
    case kVictoryFlags:
        return CountFlags(player);
    default:
        return -1;
    }
}

void DrawScoreOverlay(bool start) {
    if (gMap == nullptr) return;
    const int16_t victoryType = GetVictoryType();
    if (start) {
        gScoreTimer = 0;
        gMap->ShowPlayerScores(IsScoredVictoryType(victoryType));
    }
    if (!gMap->ArePlayerScoresShown()) return;
    const uint32_t now = PlatformTimeMs();
    // The signed difference keeps the test right when the millisecond clock wraps: with the timer
    // at 100 and now at 0xFFFFFFF0 it is -116, so the call still waits.
    if (gScoreTimer != 0 && static_cast<int32_t>(now - gScoreTimer) < 0) return;
    gScoreTimer = now + kScoreRefreshMs;
    // A zero timer would mean "refresh now" on the next call.
    if (gScoreTimer == 0) gScoreTimer = 1;
    if (!IsScoredVictoryType(victoryType)) return;
    int16_t scores[kScoredPlayers];
    // The row always has six entries; players without a score keep their place with -1.
    for (int p = 0; p < kScoredPlayers; ++p) scores[p] = ComputePlayerScore(victoryType, p);
    gMap->SetPlayerScores(scores);
}
