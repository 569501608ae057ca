/*
 * Holds the lookup data behind the unit's combat, speed and missile hit values. The four
 * leadership tables are written as short runs, checked at compile time and expanded to one entry
 * per leadership point, so readers only index them. The affinity rows are tied to the function at
 * the end, which turns a hero's race bits into a row number. Readers must keep their indexes in
 * range, since nothing here checks them.
 */
#include "world/UnitCombatValuesTables.h"

#include <cstddef>

namespace {

constexpr uint32_t kHuman = kRaceHuman;
constexpr uint32_t kDwarf = kRaceDwarf;
constexpr uint32_t kUndead = kRaceUndead;
constexpr uint32_t kHighElf = kRaceHighElf;
constexpr uint32_t kWoodElf = kRaceWoodElf;
constexpr uint32_t kDarkElf = kRaceDarkElf;
constexpr uint32_t kMinotaur = kRaceMinotaur;
constexpr uint32_t kOrc = kRaceOrc;

// One value held from the previous run's end up to and including last.
struct Step {
    // With {1, 0} followed by {4, 1}, entries 0-1 hold 0 and entries 2-4 hold 1.
    int last;
    int16_t value;
};

// Expands runs that must end at entry 99; a gap or overlap fails to compile through the
// static_asserts below.
template <size_t N>
constexpr std::array<int16_t, kLeadershipTableSize> Expand(const Step (&steps)[N]) {
    std::array<int16_t, kLeadershipTableSize> table{};
    // Carries on from run to run, so each run starts right after the one before. The size test in
    // the loop stops a run from writing past the table.
    int next = 0;
    for (const Step& step : steps) {
        for (; next <= step.last && next < kLeadershipTableSize; ++next) table[static_cast<size_t>(next)] = step.value;
    }
    return table;
}

// The ends must rise strictly and the last must be 99; a shorter list would leave zeros at the
// high end of the table.
template <size_t N>
constexpr bool EndsAtLastEntry(const Step (&steps)[N]) {
    int previous = -1;
    for (const Step& step : steps) {
        if (step.last <= previous) return false;
        previous = step.last;
    }
    return previous == kLeadershipTableSize - 1;
}

// At leadership 45 a unit inside the command radius gets 10 from this list, one outside gets 6
// from the next.
constexpr Step kCombatInsideSteps[] = {{1, 0},   {4, 1},   {10, 2},  {15, 3},  {17, 4},  {20, 5},
                                       {23, 6},  {26, 7},  {29, 8},  {40, 9},  {50, 10}, {60, 11},
                                       {70, 12}, {80, 13}, {90, 14}, {99, 15}};
constexpr Step kCombatOutsideSteps[] = {{12, 0}, {14, 1}, {18, 2}, {22, 3}, {28, 4},
                                        {40, 5}, {60, 6}, {80, 7}, {99, 8}};
constexpr Step kSpeedInsideSteps[] = {{8, 0},  {13, 1}, {16, 2},  {18, 3},  {21, 4},  {24, 5},  {27, 6},
                                      {40, 7}, {50, 8}, {60, 9}, {70, 10}, {80, 11}, {90, 12}, {99, 13}};
constexpr Step kSpeedOutsideSteps[] = {{16, 0}, {19, 1}, {25, 2}, {40, 3}, {60, 4}, {80, 5}, {99, 6}};

static_assert(EndsAtLastEntry(kCombatInsideSteps));
static_assert(EndsAtLastEntry(kCombatOutsideSteps));
static_assert(EndsAtLastEntry(kSpeedInsideSteps));
static_assert(EndsAtLastEntry(kSpeedOutsideSteps));

}  // namespace

const std::array<int16_t, kLeadershipTableSize> kLeadershipCombatInside = Expand(kCombatInsideSteps);
const std::array<int16_t, kLeadershipTableSize> kLeadershipCombatOutside = Expand(kCombatOutsideSteps);
const std::array<int16_t, kLeadershipTableSize> kLeadershipSpeedInside = Expand(kSpeedInsideSteps);
const std::array<int16_t, kLeadershipTableSize> kLeadershipSpeedOutside = Expand(kSpeedOutsideSteps);

// Rises in steps of five from entry 2 to 13 and flattens after that: entry 13 gives 75, entry 25
// gives 99.
const std::array<int16_t, kMissileHitTableSize> kMissileHitTable = {
    1, 10, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 78, 81, 84, 87, 90, 92, 94, 95, 96, 97, 98, 99};

// The row number is the group that AffinityGroupOfRaceBits returns, so moving a row means changing
// kOrder as well.
const std::array<AffinityGroup, kAffinityGroupCount> kAffinityGroups = {{
    {kHuman | kDwarf | kHighElf, kOrc},
    {kHuman | kDwarf, kWoodElf},
    {kHighElf | kWoodElf, kDarkElf},
    {kHighElf | kWoodElf, kDwarf},
    {kUndead | kDarkElf | kOrc, kHighElf},
    {kMinotaur | kOrc, kUndead},
    {kUndead | kDarkElf, kHuman | kMinotaur},
    {kMinotaur | kOrc, kHuman},
}};

int16_t AffinityGroupOfRaceBits(uint32_t abilityMask) {
    // Later matches win, so a hero of several races takes the last group of this order.
    struct Match {
        uint32_t bit;
        int16_t group;
    };
    // The order decides ties and is not the order of group numbers: a human and dwarf hero matches
    // 0 first, then 1, and ends in group 1.
    constexpr Match kOrder[] = {{kHuman, 0},   {kUndead, 6},  {kDwarf, 1},   {kOrc, 7},
                                {kMinotaur, 5}, {kHighElf, 2}, {kWoodElf, 3}, {kDarkElf, 4}};
    // Stays -1 without a race match, so callers must test the result before using it as an index.
    int16_t group = -1;
    for (const Match& match : kOrder) {
        if ((abilityMask & match.bit) != 0) group = match.group;
    }
    return group;
}
