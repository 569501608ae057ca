/*
 * Builds four noise tables from layered lattice noise and supplies the fixed-point step, sine and
 * square root helpers. The constructor hands lists of octaves to BuildTable, which sums
 * LatticeNoise over every pixel of one period and stretches the result to the full range. Later
 * reads through At are plain lookups with no noise arithmetic. The sine table is separate and gets
 * filled on the first call of SineQ.
 */
#include "content/kit/TerrainNoise.h"

#include <cmath>

namespace {

// Lattice cell sizes that divide the period, coarse to fine, with their weights.
struct Octave {
    int32_t cellX;
    int32_t cellY;
    int32_t weight;
};

// Value noise on a lattice that wraps at the period, smoothly interpolated.
int32_t LatticeNoise(int32_t x, int32_t y, const Octave& octave, uint32_t seed) {
    // Lattice points per period. The cell size must divide the period without remainder, or the
    // wrap in value() would leave a seam.
    const int32_t nx = kNoisePeriodX / octave.cellX;
    const int32_t ny = kNoisePeriodY / octave.cellY;
    const int32_t i = x / octave.cellX;
    const int32_t j = y / octave.cellY;
    // The position inside the cell as a Q12 fraction, eased so that the slope is flat at the
    // lattice lines and the cells join without creases.
    const int32_t u = SmoothQ((x % octave.cellX) * kQ / octave.cellX);
    const int32_t v = SmoothQ((y % octave.cellY) * kQ / octave.cellY);
    // The modulo makes the first lattice column the right neighbour of the last one, and likewise
    // for rows. The low 12 bits less 2048 give -2048..2047.
    auto value = [&](int32_t a, int32_t b) {
        return static_cast<int32_t>(TerrainHash(static_cast<uint32_t>(a % nx), static_cast<uint32_t>(b % ny), seed) &
                                    0xFFF) - 2048;
    };
    const int32_t top = value(i, j) + MulQ(value(i + 1, j) - value(i, j), u);
    const int32_t bottom = value(i, j + 1) + MulQ(value(i + 1, j + 1) - value(i, j + 1), u);
    return top + MulQ(bottom - top, v);
}

std::vector<int16_t> BuildTable(const Octave* octaves, int count, uint32_t seed) {
    std::vector<int16_t> table(static_cast<size_t>(kNoisePeriodX) * kNoisePeriodY);
    int32_t weights = 0;
    for (int o = 0; o < count; ++o) weights += octaves[o].weight;
    int32_t low = 0, high = 0;
    std::vector<int32_t> sums(table.size());
    for (int32_t y = 0; y < kNoisePeriodY; ++y) {
        for (int32_t x = 0; x < kNoisePeriodX; ++x) {
            int32_t sum = 0;
            for (int o = 0; o < count; ++o) {
                // Each octave gets a seed of its own, so equal lattice positions in different
                // octaves draw different values.
                sum += LatticeNoise(x, y, octaves[o], seed + static_cast<uint32_t>(o) * 7919u) * octaves[o].weight;
            }
            sum /= weights;
            sums[static_cast<size_t>(y) * kNoisePeriodX + x] = sum;
            low = sum < low ? sum : low;
            high = sum > high ? sum : high;
        }
    }
    // Stretched to the full range, so every table swings as far as its users expect.
    const int32_t span = high - low > 0 ? high - low : 1;
    // The lowest sum becomes -2048 and the highest 2047. The product stays within 4095 * 4095,
    // which fits 32 bits.
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<int16_t>((sums[i] - low) * 4095 / span - 2048);
    }
    return table;
}

}  // namespace

// The edges may come in falling order: with edge0 100 and edge1 0, value 25 gives -75 * 4096 /
// -100 = 3072, smoothed to 3456. Equal edges make a hard step and avoid a division by zero.
int32_t SmoothBetween(int32_t value, int32_t edge0, int32_t edge1) {
    if (edge1 == edge0) return value < edge0 ? 0 : kQ;
    return SmoothQ(static_cast<int32_t>(int64_t{value - edge0} * kQ / (edge1 - edge0)));
}

namespace {

// A rational approximation of the half wave (within 0.2 %), exact at 0, 1/4 and 1/2 turn.
int32_t SineOfHalfTurn(int64_t t) {
    // At t = 256, p is 65536 and the quotient is 16 * 65536 * 4096 / 1048576 = 4096, a full 1.
    const int64_t p = t * (512 - t);
    return static_cast<int32_t>(16 * p * kQ / (5 * 512 * 512 - 4 * p));
}

struct SineTable {
    int32_t values[1024];
    SineTable() {
        for (int32_t a = 0; a < 1024; ++a) values[a] = a < 512 ? SineOfHalfTurn(a) : -SineOfHalfTurn(a - 512);
    }
};

}  // namespace

int32_t SineQ(int32_t angle) {
    static const SineTable kTable;
    // The mask wraps any angle into one turn, negative ones too: -1 reads entry 1023.
    return kTable.values[angle & 1023];
}

uint32_t IntSqrt(uint64_t value) {
    // The double's square root is correctly rounded on every machine; the steps make it exact.
    uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    return static_cast<uint32_t>(root);
}

TerrainNoise::TerrainNoise() {
    static constexpr Octave kWarpOctaves[] = {{80, 60, 4}, {40, 40, 2}, {20, 20, 1}};
    static constexpr Octave kBroadOctaves[] = {{80, 60, 4}, {40, 30, 2}, {20, 15, 1}};
    static constexpr Octave kFineOctaves[] = {{10, 10, 2}, {5, 5, 1}};
    static constexpr Octave kGrainOctaves[] = {{4, 4, 2}, {2, 2, 1}};
    // The counts must match the array lengths, since BuildTable sees a bare pointer. Changing a
    // seed changes everything drawn from that table.
    mTables[kWarp] = BuildTable(kWarpOctaves, 3, 101);
    mTables[kBroad] = BuildTable(kBroadOctaves, 3, 202);
    mTables[kFine] = BuildTable(kFineOctaves, 2, 303);
    mTables[kGrain] = BuildTable(kGrainOctaves, 2, 404);
}
