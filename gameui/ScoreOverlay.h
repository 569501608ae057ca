#pragma once
// The on-map score table of the victory types that count something: razed buildings (4), killed
// units (5), the strongest keep (7), the smallest resource (8) and the flags held (12). It is
// refreshed at most every 1500 ms of system time; a side that is out or not in the game shows -1.

#include <cstdint>

inline constexpr uint32_t kScoreRefreshMs = 1500;

// With start (the first tick of a game, or after a load) the table is switched on for the
// counting victory types and off for the others, and the next call refreshes it at once.
void DrawScoreOverlay(bool start);
// Whether the victory type shows the score table.
bool IsScoredVictoryType(int16_t victoryType);
// The score of one player 0-5 under the victory type, as the table shows it.
int16_t ComputePlayerScore(int16_t victoryType, int player);
