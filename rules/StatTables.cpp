/*
 * Expands short lists of runs into full lookup tables at compile time. Each list is checked by
 * RunsAreConsistent in a static_assert, then BuildTable writes out its entries and the result
 * becomes one of the exported constants. BuildTable relies on that check, so a new list needs both
 * steps with the same size in each. The pip table has no runs and is computed from a formula by
 * BuildLevelPips.
 */
#include "rules/StatTables.h"

#include <cstddef>

namespace {

// A run of table entries first..last: values from firstValue to lastValue by step, each value held
// for repeat entries in a row. Writing a run with both its end values lets the compiler check
// each run against its length.
struct TableRun {
    // Both bounds are inclusive table indexes, so a run holds last - first + 1 entries.
    int first;
    int last;
    int32_t firstValue;
    int32_t lastValue;
    // Negative for a falling run, 0 for a constant one.
    int32_t step;
    // At least 1, because the offset into the run is divided by it. The run length must be a
    // multiple of it.
    int repeat;
};

// A step of 0 keeps the run on one value whatever its length, and still passes the end value
// check.
constexpr TableRun Fixed(int first, int last, int32_t value) { return {first, last, value, value, 0, 1}; }
constexpr TableRun Fixed(int index, int32_t value) { return {index, index, value, value, 0, 1}; }
constexpr TableRun Steps(int first, int last, int32_t from, int32_t to, int32_t step) {
    return {first, last, from, to, step, 1};
}
// For example, Groups(36, 55, 49, 40, -1, 2) gives 49 at 36 and 37, 48 at 38 and 39, and 40 at 54
// and 55.
constexpr TableRun Groups(int first, int last, int32_t from, int32_t to, int32_t step, int repeat) {
    return {first, last, from, to, step, repeat};
}

// The runs cover firstIndex..size-1 in order without gaps, and every run ends on its last value.
template <size_t R>
constexpr bool RunsAreConsistent(const TableRun (&runs)[R], int firstIndex, int size) {
    int next = firstIndex;
    for (const TableRun& run : runs) {
        // next is the index this run must start at, so a gap, an overlap or a run out of order
        // fails here. The repeat test has to come before the divisions below.
        if (run.first != next || run.last < run.first || run.repeat < 1) return false;
        const int length = run.last - run.first + 1;
        if (length % run.repeat != 0) return false;
        // The last group lies length / repeat - 1 steps after the first: Steps(9, 20, 1, 12, 1)
        // has 12 entries, so 1 + 11 * 1 must equal 12.
        if (run.firstValue + (length / run.repeat - 1) * run.step != run.lastValue) return false;
        next = run.last + 1;
    }
    // Rejects a list that stops short of the table's end or runs past it.
    return next == size;
}

template <typename T, size_t N, size_t R>
constexpr std::array<T, N> BuildTable(const TableRun (&runs)[R]) {
    // Zero-filled first, so an index that no run covers reads as 0.
    std::array<T, N> table{};
    for (const TableRun& run : runs) {
        for (int i = run.first; i <= run.last; ++i) {
            // The integer division gives the group number: index 38 in a run from 36 with repeat 2
            // is in group 1. The cast narrows to T without a range check, so run values for the
            // int16_t tables have to fit that type.
            table[static_cast<size_t>(i)] =
                static_cast<T>(run.firstValue + ((i - run.first) / run.repeat) * run.step);
        }
    }
    return table;
}

constexpr TableRun kLevelBonusRuns[] = {
    Fixed(0, 8, 0), Steps(9, 20, 1, 12, 1), Steps(21, 29, 14, 30, 2), Steps(30, 84, 35, 89, 1),
    Fixed(85, 80), Steps(86, 98, 91, 103, 1), Fixed(99, 10),
};
// The bands from 30 up differ in width: 30 to 35 holds six entries, 96 to 99 holds four, and those
// between hold five.
constexpr TableRun kModifierRuns[] = {
    Fixed(0, -10), Fixed(1, -4), Fixed(2, -3), Fixed(3, 5, -2), Fixed(6, 8, -1), Fixed(9, 12, 0),
    Fixed(13, 15, 1), Fixed(16, 18, 2), Fixed(19, 3), Steps(20, 29, 3, 12, 1), Fixed(30, 35, 15),
    Fixed(36, 40, 16), Fixed(41, 45, 17), Fixed(46, 50, 18), Fixed(51, 55, 19), Fixed(56, 60, 20),
    Fixed(61, 65, 21), Fixed(66, 70, 22), Fixed(71, 75, 23), Fixed(76, 80, 24), Fixed(81, 85, 25),
    Fixed(86, 90, 26), Fixed(91, 95, 27), Fixed(96, 99, 28),
};
constexpr TableRun kCapacityRuns[] = {
    Fixed(0, 1), Steps(1, 10, 2, 20, 2), Steps(11, 14, 25, 40, 5), Steps(15, 30, 50, 200, 10),
    Steps(31, 99, 205, 545, 5),
};
constexpr TableRun kRegenIntervalRuns[] = {
    Fixed(0, 60000), Fixed(1, 45000), Fixed(2, 37000), Steps(3, 5, 30000, 20000, -5000),
    Steps(6, 8, 16000, 12000, -2000), Fixed(9, 11000), Steps(10, 15, 10000, 7500, -500),
    Steps(16, 25, 7250, 5000, -250), Fixed(26, 4800), Steps(27, 30, 4600, 4300, -100),
    Steps(31, 76, 4250, 2000, -50), Steps(77, 81, 1975, 1875, -25), Steps(82, 99, 1870, 1785, -5),
};
constexpr TableRun kRecoveryIntervalRuns[] = {
    Fixed(0, 45000), Steps(1, 16, 40000, 10000, -2000), Steps(17, 30, 9500, 3000, -500),
    Steps(31, 50, 2950, 2000, -50), Steps(51, 86, 1975, 1100, -25), Steps(87, 93, 1090, 1030, -10),
    Steps(94, 99, 1025, 1000, -5),
};
constexpr TableRun kRecoveryIntervalHighRuns[] = {
    Steps(6, 10, 45, 33, -3), Fixed(11, 32), Steps(12, 30, 30, 12, -1), Fixed(31, 35, 12),
    Fixed(36, 40, 11), Fixed(41, 50, 10), Fixed(51, 60, 9), Fixed(61, 70, 8), Fixed(71, 80, 7),
    Fixed(81, 90, 6), Fixed(91, 99, 5),
};
constexpr TableRun kSmallTableRuns[] = {
    Fixed(0, 3), Fixed(1, 5, 4), Fixed(6, 10, 5), Fixed(11, 15, 6), Fixed(16, 20, 7), Fixed(21, 25, 8),
    Steps(26, 30, 9, 13, 1),
};
constexpr TableRun kTierRuns[] = {
    Fixed(0, 12, 0), Fixed(13, 18, 1), Fixed(19, 24, 2), Fixed(25, 40, 3), Fixed(41, 60, 4),
    Fixed(61, 90, 5), Fixed(91, 98, 6), Fixed(99, 7),
};
// Starts below zero: -30 at index 0, 0 at index 6, 100 at index 40. The list ends at 89, so an
// index that is valid for the 100-entry tables can lie past the end of this one.
constexpr TableRun kPercentARuns[] = {
    Steps(0, 16, -30, 50, 5), Steps(17, 21, 53, 65, 3), Steps(22, 27, 67, 77, 2), Steps(28, 30, 78, 80, 1),
    Steps(31, 40, 82, 100, 2), Steps(41, 89, 101, 149, 1),
};
constexpr TableRun kPercentBRuns[] = {
    Fixed(0, 150), Steps(1, 9, 140, 100, -5), Steps(10, 19, 97, 70, -3), Steps(20, 24, 68, 60, -2),
    Steps(25, 34, 59, 50, -1), Fixed(35, 50), Groups(36, 55, 49, 40, -1, 2), Groups(56, 85, 39, 30, -1, 3),
    Fixed(86, 89, 29), Fixed(90, 93, 28), Fixed(94, 97, 27), Fixed(98, 26), Fixed(99, 25),
};
// Indexes 0 and 1 both give 10, and the value stays at 100 from index 30 on.
constexpr TableRun kLevelPercentRuns[] = {
    Fixed(0, 10), Steps(1, 3, 10, 30, 10), Fixed(4, 35), Steps(5, 10, 40, 60, 4), Steps(11, 20, 63, 90, 3),
    Steps(21, 30, 91, 100, 1), Fixed(31, 40, 100),
};
constexpr TableRun kFrameStepRuns[] = {
    Fixed(0, 1, 4), Fixed(2, 4, 7), Fixed(5, 8, 10), Fixed(9, 12, 13), Fixed(13, 15, 16), Fixed(16, 18, 19),
    Fixed(19, 21, 13), Fixed(22, 24, 16), Fixed(25, 27, 13), Fixed(28, 30, 16), Fixed(31, 33, 13),
    Fixed(34, 36, 16), Fixed(37, 39, 13), Fixed(40, 42, 16), Fixed(43, 45, 13), Fixed(46, 48, 16),
};

static_assert(RunsAreConsistent(kLevelBonusRuns, 0, kAttributeTableSize));
static_assert(RunsAreConsistent(kModifierRuns, 0, kAttributeTableSize));
static_assert(RunsAreConsistent(kCapacityRuns, 0, kAttributeTableSize));
static_assert(RunsAreConsistent(kRegenIntervalRuns, 0, kAttributeTableSize));
static_assert(RunsAreConsistent(kRecoveryIntervalRuns, 0, kAttributeTableSize));
// This list starts at kStatRecoveryHighFirst instead of 0, so its first run and that constant must
// change together. Entries 0 to 5 keep the zero fill.
static_assert(RunsAreConsistent(kRecoveryIntervalHighRuns, kStatRecoveryHighFirst, kAttributeTableSize));
static_assert(RunsAreConsistent(kSmallTableRuns, 0, kStatSmallTableSize));
static_assert(RunsAreConsistent(kTierRuns, 0, kAttributeTableSize));
static_assert(RunsAreConsistent(kPercentARuns, 0, kStatPercentASize));
static_assert(RunsAreConsistent(kPercentBRuns, 0, kAttributeTableSize));
static_assert(RunsAreConsistent(kLevelPercentRuns, 0, kLevelPercentSize));
static_assert(RunsAreConsistent(kFrameStepRuns, 0, kAnimationClassCount));

constexpr std::array<int16_t, kLevelPipTableSize> BuildLevelPips() {
    std::array<int16_t, kLevelPipTableSize> table{};
    // Integer division raises the value at every third level: levels 0 and 1 give 1, level 2 gives
    // 2, and level 20 gives 21 / 3 + 1 = 8.
    for (int level = 0; level < kLevelPipTableSize; ++level) table[static_cast<size_t>(level)] = static_cast<int16_t>((level + 1) / 3 + 1);
    return table;
}

}  // namespace

// A constexpr variable at namespace scope is private to its source file by default. The extern
// declaration in the included header gives these tables external linkage.
constexpr std::array<int32_t, kAttributeTableSize> kStatLevelBonusTable =
    BuildTable<int32_t, kAttributeTableSize>(kLevelBonusRuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatModifierTable =
    BuildTable<int32_t, kAttributeTableSize>(kModifierRuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatCapacityTable =
    BuildTable<int32_t, kAttributeTableSize>(kCapacityRuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatRegenIntervalTable =
    BuildTable<int32_t, kAttributeTableSize>(kRegenIntervalRuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatRecoveryIntervalTable =
    BuildTable<int32_t, kAttributeTableSize>(kRecoveryIntervalRuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatRecoveryIntervalHighTable =
    BuildTable<int32_t, kAttributeTableSize>(kRecoveryIntervalHighRuns);
constexpr std::array<int32_t, kStatSmallTableSize> kStatSmallTableTable =
    BuildTable<int32_t, kStatSmallTableSize>(kSmallTableRuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatTierTable = BuildTable<int32_t, kAttributeTableSize>(kTierRuns);
constexpr std::array<int32_t, kStatPercentASize> kStatPercentATable =
    BuildTable<int32_t, kStatPercentASize>(kPercentARuns);
constexpr std::array<int32_t, kAttributeTableSize> kStatPercentBTable =
    BuildTable<int32_t, kAttributeTableSize>(kPercentBRuns);
constexpr std::array<int16_t, kLevelPercentSize> kLevelPercentTable =
    BuildTable<int16_t, kLevelPercentSize>(kLevelPercentRuns);
constexpr std::array<int16_t, kLevelPipTableSize> kLevelPipTable = BuildLevelPips();
constexpr std::array<int16_t, kAnimationClassCount> kAnimationFrameSteps =
    BuildTable<int16_t, kAnimationClassCount>(kFrameStepRuns);
