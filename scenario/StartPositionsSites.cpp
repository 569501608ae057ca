// The building passes of the neutral placement: resource sites near every start and spread over
// the map, the special sites, and each side's three watchtowers.

#include "scenario/StartPositions.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "net/BuildingCreationMessage.h"
#include "rules/BuildingStats.h"
#include "rules/BuildingType.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameSession.h"
#include "scenario/GameWorldState.h"
#include "world/HeroSkillTable.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PlacementChecks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int32_t kNearStartAttempts = 7;
constexpr int32_t kFlagDrawLimit = 1000;
constexpr int16_t kRaidGameType = 11;
// The size pick of a spread site: digit 2 for faces 1-2, 1 for 3-4, 0 for 5.
constexpr int32_t kSpreadDigits[5] = {2, 2, 1, 1, 0};
// The building name runs from the second flag byte over the 20 bytes before the name-set flag.
constexpr size_t kStatsNameAt = offsetof(BuildingStats, flags) + 1;
constexpr size_t kStatsNameSize = offsetof(BuildingStats, ownValuesFlag) - kStatsNameAt;

// Zero without a map. ResourceSiteDensity then gives 0, so PlaceResourceSites returns before
// SpreadKind divides by a count.
int32_t MapWidth() { return gMap != nullptr ? gMap->WidthInTiles() : 0; }
int32_t MapHeight() { return gMap != nullptr ? gMap->HeightInTiles() : 0; }

// When low exceeds high, low wins, so a result always comes back. On a width of 0, a range of 6 to
// width - 6 gives 6.
int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

// A packed site with both halves on the map, split; false for none.
bool UnpackSite(int32_t site, int32_t& x, int32_t& y) {
    // The halves are read as signed, so a packed value of -1 fails in both. For a site, 0x00140030
    // gives x 48 and y 20. The outputs are written only on success.
    const auto low = static_cast<int16_t>(site & 0xffff);
    const auto high = static_cast<int16_t>((static_cast<uint32_t>(site) >> 16) & 0xffff);
    if (low < 0 || high < 0) return false;
    x = low;
    y = high;
    return true;
}

// A column or row of the kind's grid not used yet, or -1 after kFlagDrawLimit draws.
int32_t DrawUnused(const bool* used, int32_t count) {
    for (int32_t draw = 0; draw < kFlagDrawLimit; ++draw) {
        // The bonus of -1 turns faces 1 to count into indexes 0 to count - 1, and the range test
        // guards the flag array.
        const int32_t index = RollDice(1, static_cast<int16_t>(count), -1);
        if (index >= 0 && index < count && !used[index]) return index;
    }
    return -1;
}

// Gives each of the count sites its own row and its own column of a count x count grid, so no two
// sites of a kind aim at the same line. The names are crossed against the axes: row picks x and
// column picks y. count must be 1 to 32, the size of the flag sets. With a width of at least 64
// that keeps cellSize at 2 or more, so the offset die has at least one face.
void SpreadKind(int32_t kind, int32_t count) {
    const int32_t width = MapWidth();
    const int32_t cellSize = width / count;
    bool rowUsed[kResourceKindLimit] = {};
    bool columnUsed[kResourceKindLimit] = {};
    const uint32_t probeCode = ResourceSiteCode(kind, 2);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t column = DrawUnused(columnUsed, count);
        // A failed draw ends the whole kind, leaving the sites already placed.
        if (column < 0) return;
        const int32_t row = DrawUnused(rowUsed, count);
        if (row < 0) return;
        // The point falls in the middle half of its cell, which keeps neighbouring sites apart. At
        // width 128 and count 10 the cell is 12 wide, so row 2 gives x = 24 + 3 + (0 to 5), that
        // is 27 to 32.
        const int32_t x = Clamp(row * cellSize + cellSize / 4 + RollDice(1, static_cast<int16_t>(cellSize / 2), -1),
                                0, width - 1);
        const int32_t y = Clamp(
            column * cellSize + cellSize / 4 + RollDice(1, static_cast<int16_t>(cellSize / 2), -1), 0, width - 1);
        const int32_t site = FindBuildingSiteInArea(probeCode, x - 10, y - 10, 20, 20, PackCell(x, y), nullptr);
        int32_t siteX = 0;
        int32_t siteY = 0;
        if (UnpackSite(site, siteX, siteY)) {
            // The size is rolled only once a site is found. Face 3 reads entry 2 and gives digit
            // 1, so two faces of five give digit 2, two give digit 1 and one gives digit 0.
            const int32_t face = Clamp(RollDice(1, 5, 0), 1, 5);
            (void)PlaceGeneratedBuilding(ResourceSiteCode(kind, kSpreadDigits[face - 1]), kNeutralSide, siteX, siteY,
                                         false);
        }
        // Marked even when no site was found: the cell is not tried again, and the kind ends with
        // fewer sites than count.
        rowUsed[row] = true;
        columnUsed[column] = true;
    }
}

}  // namespace

// First puts one site of each kind near every active side's start, then spreads each kind over the
// map. At width 128, option 1 and four players, d is 10 * 2 * 4 / 10 = 8. Then h is 2, the jitter
// is a five-faced die minus 3, and each kind gets 6 to 10 spread sites.
void PlaceResourceSites(int32_t option) {
    const int32_t width = MapWidth();
    const int32_t d = ResourceSiteDensity(width, option, gLobbyPlayerCount);
    if (d <= 0) return;

    // The order matters: the four codes share one budget of attempts, so kind 3 is the first to be
    // dropped around a crowded start.
    const uint32_t nearCodes[4] = {ResourceSiteCode(0, 2), ResourceSiteCode(1, 2), ResourceSiteCode(2, 2),
                                   ResourceSiteCode(3, 2)};
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (gSides[side].active == 0) continue;
        (void)PlaceBuildingsNearStart(gSides[side].startX, gSides[side].startY, nearCodes, 4, kNeutralSide, false);
    }

    const int32_t h = d / 3;
    int32_t counts[4] = {};
    for (int32_t& count : counts) {
        // With d below 3 there is no jitter, and no die is rolled.
        const int32_t jitter = h > 0 ? RollDice(1, static_cast<int16_t>(2 * h + 1), -(h + 1)) : 0;
        // The kind's row and column sets hold 32 flags: a wide map with many players would need
        // 33 and write past them.
        count = Clamp(d + jitter, 1, kResourceKindLimit);
    }
    for (int32_t kind = 0; kind < 4; ++kind) SpreadKind(kind, counts[kind]);
}

// Places about one site per player, give or take one: four players give 3 to 5. The two codes
// alternate by the loop index, not by success, so a failed search loses its turn and a count of 1
// only tries the first code.
void PlaceSpecialSites() {
    if (gQuestSetting == 0) return;
    const int32_t width = MapWidth();
    const int32_t n = std::max<int32_t>(1, gLobbyPlayerCount + RollDice(1, 3, -2));
    for (int32_t i = 0; i < n; ++i) {
        // The die gives 7 to width - 6, so on a map 128 wide the search centre lies between 7 and
        // 122.
        const int32_t x = RollDice(1, static_cast<int16_t>(width - 12), 6);
        const int32_t y = RollDice(1, static_cast<int16_t>(width - 12), 6);
        const uint32_t code = MakeFourCharCode(i % 2 == 0 ? "BMSH" : "BZMA");
        const int32_t site = FindBuildingSiteInArea(code, x - 20, y - 20, 40, 40, PackCell(x, y), nullptr);
        int32_t siteX = 0;
        int32_t siteY = 0;
        if (UnpackSite(site, siteX, siteY)) (void)PlaceGeneratedBuilding(code, kNeutralSide, siteX, siteY, false);
    }
}

void PlaceSideWatchtowers() {
    if (gGameMode == kGameModeCampaign || gGameMode == kGameModeTutorial || GetVictoryType() == kRaidGameType) {
        return;
    }
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (gSides[side].active == 0) continue;
        const uint32_t code = WatchtowerCode(gSides[side].race);
        if (code == 0) continue;
        // Three towers share seven attempts, so up to four searches may fail before a tower is
        // lost.
        const uint32_t codes[3] = {code, code, code};
        (void)PlaceBuildingsNearStart(gSides[side].startX, gSides[side].startY, codes, 3, static_cast<int16_t>(side),
                                      true);
    }
    if (gRandomMapGame == 0 && gObjects != nullptr) gObjects->ReoccupyAllCells();
}

int32_t PlaceBuildingsNearStart(int32_t startX, int32_t startY, const uint32_t* codes, int32_t codeCount,
                                int16_t owner, bool fortified) {
    const int32_t width = MapWidth();
    const int32_t height = MapHeight();
    // Declared outside the loop because the codes share it. If the first code is placed on attempt
    // 2, the second starts at attempt 3 with dice of nine faces.
    int32_t attempt = 1;
    int32_t placedCount = 0;
    for (int32_t i = 0; i < codeCount; ++i) {
        bool placed = false;
        while (!placed && attempt <= kNearStartAttempts) {
            // Each roll has its own statement, which fixes the order in which the dice are used;
            // within one expression C++ would leave that order open.
            const int32_t signX = RollDice(1, 2, 0) == 1 ? 1 : -1;
            const int32_t signY = RollDice(1, 2, 0) == 1 ? 1 : -1;
            // Two dice per axis: 2 to 14 cells from the start on attempt 1, and 2 to 26 on attempt
            // 7.
            const int32_t offsetX = RollDice(2, static_cast<int16_t>(attempt + 6), 0);
            const int32_t offsetY = RollDice(2, static_cast<int16_t>(attempt + 6), 0);
            ++attempt;
            // The start cell may come from a scenario file: kept in range before it is added to.
            const int32_t x = Clamp(Clamp(startX, 0, width) + signX * offsetX, 6, width - 6);
            const int32_t y = Clamp(Clamp(startY, 0, height) + signY * offsetY, 6, height - 6);
            const int32_t site = FindBuildingSiteInArea(codes[i], x - 12, y - 12, 24, 24, PackCell(x, y), nullptr);
            int32_t siteX = 0;
            int32_t siteY = 0;
            // A failed search has already spent its attempt, so the same code is tried again with
            // wider dice.
            if (!UnpackSite(site, siteX, siteY)) continue;
            if (PlaceGeneratedBuilding(codes[i], owner, siteX, siteY, fortified)) ++placedCount;
            // Set even when the call returned false: that means the code names no building type,
            // and another site would not change it. Such a code is only left out of the count.
            placed = true;
        }
        if (!placed) break;
    }
    return placedCount;
}

bool PlaceGeneratedBuilding(uint32_t code, int16_t owner, int32_t x, int32_t y, bool fortified) {
    BuildingStats stats{};
    // The statistics are looked up under the neutral side whoever the owner is; the owner is
    // written in afterwards.
    if (!InitBuildingStats(kNeutralSide, code, stats)) return false;
    stats.side = owner;
    if (fortified && gHeroSkillTable[kStrongTowerOption] != 0) {
        stats.rateOfFire = 3;
        // Doubled as a 32-bit value and capped before it is narrowed: an armor of 20000 becomes
        // 32767 instead of wrapping to a negative number.
        stats.armor = static_cast<int16_t>(std::min<int32_t>(stats.armor * 2, INT16_MAX));
        stats.hitPoints = kStrongTowerHitPoints;
        stats.maxHitPoints = kStrongTowerHitPoints;
        stats.attack.damage = static_cast<int16_t>(std::min<int32_t>(stats.attack.damage * 2, INT16_MAX));
        stats.attack.range = static_cast<int16_t>(stats.attack.range + 1);
        // Named with the type's own name: the tower shows it without a level.
        stats.ownValuesFlag = 1;
        auto* bytes = reinterpret_cast<uint8_t*>(&stats);
        const char* name = gBuildingTypes[stats.typeIndex].name;
        // Bounded by both the source and the target field. The field is cleared first, so no old
        // bytes follow a shorter name.
        const size_t length = strnlen(name, std::min(kStatsNameSize, sizeof gBuildingTypes[0].name));
        std::memset(bytes + kStatsNameAt, 0, kStatsNameSize);
        std::memcpy(bytes + kStatsNameAt, name, length);
    }
    ResourceSiteStats site{};
    if (ResourceSiteStatsForIndex(stats.typeIndex, site)) {
        // Type index 16 is word 0, step 1: level 2, a reserve of 5000 in counters[0] and a rate of
        // 2 in counters[kResourceCount].
        stats.flag58 = site.level;
        stats.counters[site.word] = site.reserve;
        stats.counters[kResourceCount + site.word] = site.rate;
    }
    int32_t px = 0;
    int32_t py = 0;
    Map::TileToPixelCenter(x, y, &px, &py);
    SendCreateBuildingMessage(code, 0, 0, 0, px, py, stats, false);
    // Blocked here at once, so that the next search of the same pass already sees the building.
    // For x 50 and y 30 the cells are columns 44 to 55 and rows 30 to 37.
    if (gPathGrid != nullptr) gPathGrid->MarkBlocked(x - 6, y, 12, 8);
    return true;
}
