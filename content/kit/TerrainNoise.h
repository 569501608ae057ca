#pragma once
// Fixed-point helpers and noise for the terrain generator. Values are Q12 (4096 = 1) and every
// step is integer arithmetic, so the pictures and cells come out the same on every machine. The
// noise repeats every 320 x 240 pixels, the size of a block, so whatever is drawn from it runs on
// without a seam into the block beside, whichever piece lies there.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int32_t kQ = 4096;
inline constexpr int32_t kNoisePeriodX = 320;
inline constexpr int32_t kNoisePeriodY = 240;

inline uint32_t TerrainHash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u;
    h ^= (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
inline int32_t MulQ(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} * b) / kQ); }
inline int32_t ClampQ(int32_t value, int32_t low = 0, int32_t high = kQ) {
    return value < low ? low : (value > high ? high : value);
}
// 3t^2 - 2t^3 of t clamped to 0..1.
inline int32_t SmoothQ(int32_t t) {
    t = ClampQ(t);
    return static_cast<int32_t>(int64_t{t} * t / kQ * (3 * kQ - 2 * t) / kQ);
}
// The smooth step from edge0 to edge1.
int32_t SmoothBetween(int32_t value, int32_t edge0, int32_t edge1);
// Sine of an angle in 1024ths of a turn, Q12.
int32_t SineQ(int32_t angle);
// The whole square root.
uint32_t IntSqrt(uint64_t value);

class TerrainNoise {
public:
    // Tables of -2048..2047, built once.
    TerrainNoise();

    enum Table { kWarp, kBroad, kFine, kGrain, kTableCount };
    // Wraps any coordinates into the period.
    int32_t At(Table table, int32_t x, int32_t y) const {
        x %= kNoisePeriodX;
        y %= kNoisePeriodY;
        if (x < 0) x += kNoisePeriodX;
        if (y < 0) y += kNoisePeriodY;
        return mTables[table][static_cast<size_t>(y) * kNoisePeriodX + static_cast<size_t>(x)];
    }

private:
    std::vector<int16_t> mTables[kTableCount];
};
