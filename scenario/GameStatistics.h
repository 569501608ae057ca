#pragma once
// Per-side counters of what happened in a game: units made, killed and lost, and the kills of
// heroes. Every machine counts the same messages, so the counters agree; they freeze once the game
// is decided. Until the event system's counting conditions exist no bump re-checks events.

#include "rules/SideRecord.h"

#include <cstdint>

inline constexpr int kUnitStatisticCount = 910;
inline constexpr int kUnitStatisticTypes = 100;
// Counters of a side's row: totals, then per type, then per victim side and type.
inline constexpr int kUnitStatMade = 0;
inline constexpr int kUnitStatKilled = 1;
inline constexpr int kUnitStatDied = 2;
inline constexpr int kUnitStatMadeOfType = 3;
inline constexpr int kUnitStatKilledOfType = 103;
inline constexpr int kUnitStatKilledOfSide = 203;
inline constexpr int kUnitStatSideStride = 101;

// Events of RecordUnitStatistic.
inline constexpr int16_t kUnitEventDied = 0;
inline constexpr int16_t kUnitEventMade = 1;
inline constexpr int16_t kUnitEventKilled = 2;
// Kinds of RecordPlayerStatistic.
inline constexpr int16_t kPlayerStatHeroKill = 3;
inline constexpr int16_t kPlayerStatHeroSpell = 6;
inline constexpr int16_t kPlayerStatEnemyHeroKilled = 7;

extern int16_t gUnitStatistics[kSideCount][kUnitStatisticCount];
// Units killed by each side's hero, spells its hero cast, and enemy heroes the side killed.
extern int16_t gHeroKills[kSideCount];
extern int16_t gHeroSpellsCast[kSideCount];
extern int16_t gHeroesKilled[kSideCount];

// typeIndex -1 skips the per-type counters. Event 2 needs a victim side. False when nothing was
// counted: the game is over, a side is out of range, or a kill has no victim.
bool RecordUnitStatistic(int16_t typeIndex, int16_t event, int16_t side, int16_t victimSide);
// Events of RecordBuildingStatistic, and a side's building counters by event.
inline constexpr int16_t kBuildingEventLost = 0;
inline constexpr int16_t kBuildingEventMade = 1;
inline constexpr int16_t kBuildingEventKilled = 2;
inline constexpr int16_t kBuildingEventUpgraded = 10;
inline constexpr int16_t kBuildingEventCaptured = 11;
inline constexpr int kBuildingStatisticEvents = 12;
extern int16_t gBuildingStatistics[kSideCount][kBuildingStatisticEvents];
// Least form until the scenario statistics count buildings by type: one counter per event and
// side. False when the game is over or the side or event is out of range.
bool RecordBuildingStatistic(int16_t typeIndex, int16_t event, int16_t side, int16_t otherSide);
// False (nothing counted) when the game is over or the side is out of range or out of the game.
bool RecordPlayerStatistic(int16_t side, int16_t kind, int16_t amount);
void ResetGameStatistics();
// When a game starts: every counter of every side back to 0, the resource totals too, nobody out
// of the game, and the advisor's availability notices off until the local race's lists are checked
// afresh.
void ResetStatistics();
