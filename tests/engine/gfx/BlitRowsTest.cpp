/*
 * Holds the row-blending routines of each available vector unit to ReferenceBlend, pixel by pixel.
 * PickBlendRowsIn chooses a routine by unit, pixel layout, whether it mixes and whether it skips a
 * key colour, and the tests run it on whole rows. The first test varies width, level and starting
 * pixel over random colours and also watches the pixels around the rows. The second goes through
 * the pairs of component values for the unkeyed mix. Fixed random seeds repeat the same data on
 * each run.
 */
#include "engine/gfx/BlitRows.h"

#include "tests/engine/gfx/BlendReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using gfxtest::ReferenceBlend;

// Full red and blue with no green. The 5-5-5 key also has its top bit set, so a pixel of 0x7C1F is
// not the key.
constexpr uint16_t kKey565 = 0xF81F;
constexpr uint16_t kKey555 = 0xFC1F;

const char* UnitName(BlitVectorUnit unit) {
    switch (unit) {
        case BlitVectorUnit::kAvx2:
            return "avx2";
        case BlitVectorUnit::kAvx512:
            return "avx512";
        default:
            return "portable";
    }
}

struct RowCase {
    bool is555;
    bool mix;
    bool keyed;
};

std::vector<RowCase> AllRowCases() {
    std::vector<RowCase> cases;
    for (const bool is555 : {false, true}) {
        for (const bool mix : {false, true}) {
            for (const bool keyed : {false, true}) cases.push_back({is555, mix, keyed});
        }
    }
    return cases;
}

// Without mixing the level must make no difference, so values outside 1 to 14 are tried, among
// them 0xFFFFFFFD, which is -3 as an unsigned number.
std::vector<uint32_t> LevelsFor(bool mix) {
    if (!mix) return {0, 15, 16, 0xFFFFFFFDu};
    std::vector<uint32_t> levels;
    for (uint32_t level = 1; level <= 14; ++level) levels.push_back(level);
    return levels;
}

// Every width up to a few times the widest lanes (so every mix of full lanes, narrower steps and
// single pixels runs), three rows at strides wider than the rows, from an aligned and an
// unaligned start; the pixels around and between the rows must come back untouched.
TEST(BlitRowsTest, EveryUnitBlendsRowsOfEveryWidthLikeTheReference) {
    std::mt19937 random(20240601);
    // Wider than the 32 pixels of a 512-bit lane, so a store that runs one lane too far still
    // lands inside the buffer and is caught by the comparison.
    constexpr int32_t kGuard = 40;
    constexpr int32_t kMaxWidth = 140;
    constexpr int32_t kRows = 3;
    for (const BlitVectorUnit unit : kBlitVectorUnits) {
        if (!BlitVectorUnitAvailable(unit)) continue;
        for (const RowCase& c : AllRowCases()) {
            const BlendRowsFunction rows = PickBlendRowsIn(unit, c.is555, c.mix, c.keyed);
            ASSERT_NE(rows, nullptr);
            const uint16_t key = c.is555 ? kKey555 : kKey565;
            for (const uint32_t level : LevelsFor(c.mix)) {
                for (int32_t width = 0; width <= kMaxWidth; ++width) {
                    // Starts at pixel 40 or 41; the odd start moves the rows by two bytes.
                    const int32_t start = kGuard + static_cast<int32_t>(random() % 2);
                    // The gaps differ, 3 pixels here and 17 in the destination, so a routine that
                    // mixed up the strides would go wrong from the second row on.
                    const int32_t inStride = width + 3;
                    const int32_t outStride = width + 17;
                    std::vector<uint16_t> source(static_cast<size_t>(kRows * inStride + 2 * kGuard));
                    std::vector<uint16_t> dest(static_cast<size_t>(kRows * outStride + 2 * kGuard));
                    // At least about one pixel in six is the key, in unkeyed cases too, where it
                    // must blend like any other colour.
                    for (uint16_t& pixel : source) pixel = random() % 6 == 0 ? key : static_cast<uint16_t>(random());
                    for (uint16_t& pixel : dest) pixel = static_cast<uint16_t>(random());
                    // Starting from a copy means that guards, gaps and skipped key pixels already
                    // hold what is expected of them.
                    std::vector<uint16_t> expected = dest;
                    for (int32_t row = 0; row < kRows; ++row) {
                        for (int32_t x = 0; x < width; ++x) {
                            const uint16_t s = source[start + row * inStride + x];
                            uint16_t& d = expected[start + row * outStride + x];
                            // Even without mixing a pixel can change, because the bit outside the
                            // components is dropped: 0xFFFF becomes 0xFFDF in 5-6-5 and 0x7FFF in
                            // 5-5-5.
                            if (!c.keyed || s != key) d = ReferenceBlend(s, d, level, c.is555, c.mix);
                        }
                    }
                    rows(dest.data() + start, outStride, source.data() + start, inStride, width, kRows, level, key);
                    // Goes over the whole buffer, not just the rows, so writes before, between or
                    // after them fail as well.
                    for (size_t at = 0; at < dest.size(); ++at) {
                        ASSERT_EQ(dest[at], expected[at])
                            << UnitName(unit) << (c.is555 ? " 555" : " 565") << (c.mix ? " mix" : " copy")
                            << (c.keyed ? " keyed" : "") << " level " << level << " width " << width << " at "
                            << static_cast<int32_t>(at) - start;
                    }
                }
            }
        }
    }
}

// Every pair of component values at every level, with the bits outside the components (5-6-5
// green's lowest, 5-5-5's top) set at random on both sides.
TEST(BlitRowsTest, EveryComponentPairBlendsExactly) {
    std::mt19937 random(7);
    for (const BlitVectorUnit unit : kBlitVectorUnits) {
        if (!BlitVectorUnitAvailable(unit)) continue;
        for (const bool is555 : {false, true}) {
            const BlendRowsFunction rows = PickBlendRowsIn(unit, is555, true, false);
            const int red = is555 ? 10 : 11;
            const int green = is555 ? 5 : 6;
            const uint16_t spare = is555 ? 0x8000 : 0x0020;
            std::vector<uint16_t> source;
            std::vector<uint16_t> dest;
            // The two loops give 32 x 32 = 1024 pixels, blended below as one long row.
            for (uint32_t s = 0; s < 32; ++s) {
                for (uint32_t d = 0; d < 32; ++d) {
                    // Each component meets a different partner so no two components see the same pair.
                    const uint32_t d2 = (d + 11) % 32;
                    // The shifts wrap around, so each component still meets all 32 destination
                    // values for each source value. With d at 30, green gets 9 and blue 21.
                    const uint32_t d3 = (d + 23) % 32;
                    source.push_back(static_cast<uint16_t>(s << red | s << green | s | (random() % 2 ? spare : 0)));
                    dest.push_back(static_cast<uint16_t>(d << red | d2 << green | d3 | (random() % 2 ? spare : 0)));
                }
            }
            for (uint32_t level = 1; level <= 14; ++level) {
                // The routine overwrites its destination, so each level needs a fresh copy, and
                // dest stays intact for the reference.
                std::vector<uint16_t> out = dest;
                const auto width = static_cast<int32_t>(out.size());
                // The routine was picked as unkeyed, so the key of 0 has no effect and source
                // pixels of 0 are blended too.
                rows(out.data(), width, source.data(), width, width, 1, level, 0);
                for (size_t i = 0; i < out.size(); ++i) {
                    ASSERT_EQ(out[i], ReferenceBlend(source[i], dest[i], level, is555, true))
                        << UnitName(unit) << (is555 ? " 555" : " 565") << " level " << level << std::hex
                        << " source " << source[i] << " dest " << dest[i];
                }
            }
        }
    }
}

}  // namespace
