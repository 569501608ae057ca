/*
 * Turns map sizes, options, die rolls and type indexes into the counts, codes and scores the
 * placement passes work with. Every function depends on its arguments and constant tables alone:
 * none rolls a die or keeps state, so equal input gives equal output. The arithmetic is in whole
 * numbers, and the order of multiplying and dividing is part of the result.
 */
#include "engine/core/FourCharCode.h"
#include "scenario/StartPositions.h"

#include <algorithm>

namespace {

// Tenths, so that every machine computes the same count without floating point.
constexpr int32_t kDensityTenths[] = {0, 7, 10, 15, 17};

constexpr const char* kResourceSiteCodes[4][3] = {
    {"BRC0", "BRC1", "BRC2"}, {"BRG0", "BRG1", "BRG2"}, {"BRM0", "BRM1", "BRM2"}, {"BRS0", "BRS1", "BRS2"}};

// The first list index of each resource word's three sites.
constexpr int32_t kResourceSiteFirstIndex[4] = {15, 42, 32, 48};
constexpr int16_t kSiteReserves[3] = {2000, 5000, 10000};
constexpr int16_t kSiteRates[3] = {1, 2, 4};

}  // namespace

int32_t ResourceDensityTenths(int32_t mapWidth) {
    if (mapWidth < 64) return 0;
    return kDensityTenths[std::min(mapWidth / 64, 4)];
}

// Multiplies before dividing, so the tenths are lost only once: width 192, option 2 and five
// players give 15 * 3 * 5 / 10 = 22.
int32_t ResourceSiteDensity(int32_t mapWidth, int32_t option, int32_t playerCount) {
    const int32_t c = playerCount <= 4 ? 4 : 5;
    if (option < 0 || option > 1000) return 0;
    return ResourceDensityTenths(mapWidth) * (option + 1) * c / 10;
}

uint32_t ResourceSiteCode(int32_t kind, int32_t digit) {
    if (kind < 0 || kind > 3 || digit < 0 || digit > 2) return 0;
    return MakeFourCharCode(kResourceSiteCodes[kind][digit]);
}

uint32_t WatchtowerCode(int32_t race) {
    if (race < 0 || race > 8) return 0;
    if (race <= 2) return MakeFourCharCode("BWTC");
    if (race <= 5) return MakeFourCharCode("BWTR");
    return MakeFourCharCode("BWTM");
}

uint32_t CreatureCodeForRoll(int32_t roll) {
    if (roll <= 5) return MakeFourCharCode("ACSH");
    if (roll <= 8) return MakeFourCharCode("ACCO");
    return MakeFourCharCode("ACGO");
}

// The four ranges of three indexes must not overlap, as the first match wins. Index 43 is word 1,
// level 2. On false, out is left untouched.
bool ResourceSiteStatsForIndex(int32_t typeIndex, ResourceSiteStats& out) {
    for (int32_t word = 0; word < 4; ++word) {
        const int32_t step = typeIndex - kResourceSiteFirstIndex[word];
        if (step < 0 || step > 2) continue;
        out = ResourceSiteStats{word, static_cast<uint8_t>(step + 1), kSiteReserves[step], kSiteRates[step]};
        return true;
    }
    return false;
}

// The score jumps at 80: 79 stays 79, but 80 gives 120.
int32_t StartDistanceScore(int32_t distance) {
    if (distance < 25) return -10000;
    if (distance < 50) return -1000;
    if (distance < 64) return -500;
    if (distance < 80) return distance;
    return distance + (distance >> 1);
}

// The size factor comes after the roll and rounds down: 3 groups become 7 on size 256.
int32_t CreatureGroupCount(int32_t density, int32_t roll, int32_t mapSize) {
    int32_t n = density + roll;
    switch (mapSize) {
    case 128: n = n * 3 / 2; break;
    case 192: n = n * 2; break;
    case 256: n = n * 5 / 2; break;
    default: break;
    }
    return std::max(n, 0);
}
