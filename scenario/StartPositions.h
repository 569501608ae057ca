#pragma once
// Start cells of the sides, and the neutral world of a generated map: resource sites, special
// sites, the sides' watchtowers, groups of neutral creatures and treasures.
//
// Start cells on a generated map come from the map dice, whose state every machine shares, so
// every machine finds the same cells without a message. What the neutral side gets is decided on
// the host alone with the shared dice and reaches the others as creation messages.

#include <cstdint>

// Cells are packed as (y << 16) | x, x in the low half (PackCell of world/PathGrid.h).

// The best of 250 candidate cells for a new side, judged against the start cells of the active
// sides 0 to count - 1: far from them and far from the centre. The dice are the map dice when
// useMapDice is set, the shared dice otherwise. Always ends and always gives a cell on the map.
[[nodiscard]] uint32_t ChooseStartPosition(int16_t count, int16_t useMapDice);
[[nodiscard]] uint32_t ChooseMapStartPosition(int16_t side);

// Start cells of every active side and, on the host, the whole neutral world of a generated map;
// every machine then fades, reoccupies the cells and closes the generator's progress panel.
// Always true.
bool PlaceRandomNeutrals();

// The building passes of PlaceRandomNeutrals, in this order.
void PlaceResourceSites(int32_t option);
void PlaceSpecialSites();
void PlaceSideWatchtowers();

// The codes placed near one start cell, in order, sharing one budget of seven attempts, each a
// little wider than the one before; once it is spent the codes left are skipped. Returns how many
// were placed.
int32_t PlaceBuildingsNearStart(int32_t startX, int32_t startY, const uint32_t* codes, int32_t codeCount,
                                int16_t owner, bool fortified);

// One building of the passes at the tile: the type's statistics for the owner, strengthened when
// fortified and the campaign option asks for it, a resource site's reserve and rate, then the
// creation message; its 12 x 8 cells are blocked for later placements. False only for a code
// that names no building type.
bool PlaceGeneratedBuilding(uint32_t code, int16_t owner, int32_t x, int32_t y, bool fortified);

// --- the tables (StartPositionsTables.cpp) ---
// The resource density factor in tenths by map width / 64 (1-4); 0 for narrower maps, the factor
// of 4 for wider ones.
[[nodiscard]] int32_t ResourceDensityTenths(int32_t mapWidth);
// The resource count per kind before its jitter: factor x (option + 1) x c, where c is the player
// count limited to 4..5; 0 or less places nothing.
[[nodiscard]] int32_t ResourceSiteDensity(int32_t mapWidth, int32_t option, int32_t playerCount);
// The four resource kinds' codes ("BRC", "BRG", "BRM", "BRS") of size digit 0-2.
[[nodiscard]] uint32_t ResourceSiteCode(int32_t kind, int32_t digit);
// The watchtower code of a race 0-8 ("BWTC", "BWTR", "BWTM"); 0 for another race.
[[nodiscard]] uint32_t WatchtowerCode(int32_t race);
// A neutral creature's code by one die of ten: 1-5, 6-8, 9-10.
[[nodiscard]] uint32_t CreatureCodeForRoll(int32_t roll);
// The resource site stats of a building type list index: which resource word (0-3) and the
// site's level 1-3, or false when the index is no resource site.
struct ResourceSiteStats {
    int32_t word;
    uint8_t level;
    int16_t reserve;
    int16_t rate;
};
[[nodiscard]] bool ResourceSiteStatsForIndex(int32_t typeIndex, ResourceSiteStats& out);
// The score change of one earlier side at Manhattan distance d from a candidate.
[[nodiscard]] int32_t StartDistanceScore(int32_t distance);
// The creature group count for the density, the roll of -2..2 and the map size; never negative.
[[nodiscard]] int32_t CreatureGroupCount(int32_t density, int32_t roll, int32_t mapSize);

// Limits of the searches, counted in draws so that every machine stops at the same one.
inline constexpr int32_t kStartTries = 250;
inline constexpr int32_t kStartProbesPerTry = 2000;
inline constexpr int32_t kTreasureDrawLimit = 1000;
inline constexpr int32_t kResourceKindLimit = 32;
inline constexpr int32_t kStrongTowerHitPoints = 750;
// Byte of the campaign block that strengthens the sides' watchtowers.
inline constexpr int kStrongTowerOption = 175;
