/*
 * Checks per-pixel colour routines for the 5-5-5 and 5-6-5 layouts against slow reference formulas
 * that work on one channel at a time. A tested routine changes a pixel in place, while the
 * reference unpacks the same input, computes the channels and packs them again; the two 16-bit
 * results must be equal. Level effects are described by one Rule per channel, blends by a weight
 * and a list of shifted terms. The blend tests share a fixture that sets a global palette index
 * and puts it back to 0, and the last test clears the ready flag of a global operation table
 * before and after its work.
 */
#include "engine/sprites/PixelEffects.h"

#include "engine/sprites/SpriteSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A layout described by numbers, so the reference formulas below unpack channels the long way.
struct Layout {
    bool is555;
    // Only red's position and green's width differ between the two layouts. Blue starts at bit 0
    // and green at bit 5 in both, so Unpack and Pack write those shifts as constants.
    int redShift;
    int greenBits;
};
constexpr Layout k555{true, 10, 5};
constexpr Layout k565{false, 11, 6};

struct Rgb {
    int r, g, b;
};

Rgb Unpack(const Layout& l, uint16_t p) {
    // Red needs its mask in 5-5-5, where bit 15 is still there after the shift: 0xFFFF >> 10 is
    // 63, and & 31 brings it back to 31.
    return {(p >> l.redShift) & 31, (p >> 5) & ((1 << l.greenBits) - 1), p & 31};
}

// Bit 15 of a 5-5-5 pixel carries no colour and is kept.
uint16_t Pack(const Layout& l, uint16_t original, Rgb c) {
    const int spare = l.is555 ? (original & 0x8000) : 0;
    // Channels are not masked here, so each must already fit its field. A blue of 32 would set the
    // lowest bit of green.
    return static_cast<uint16_t>(spare | c.r << l.redShift | c.g << 5 | c.b);
}

// How one channel moves at level k. kScale takes k eighths of the channel, kRaise adds k/32 of its
// headroom, kLower removes k/32 of the channel itself, and kRaise2 adds k/16 of the headroom,
// twice the step of kRaise.
enum Rule { kKeep, kScale, kRaise, kLower, kRaise2 };

// How far a channel may be raised: up to its maximum, except that a channel whose lower channels
// are all zero is measured from the maximum + 1, so a zero channel there gets nothing.
int Headroom(int c, int max, bool lowerAllZero) {
    // The modulo changes the result only for c == 0, where 32 % 32 gives 0. With max 31 and all
    // lower channels zero, c = 1 has a headroom of 31 instead of 30, and c = 31 has 1 instead of
    // 0.
    return lowerAllZero ? (max + 1 - c) % (max + 1) : max - c;
}

int ReferenceChannel(Rule rule, int c, int bits, int k, int headroom) {
    // Level 3 of a 5-bit channel uses 1/11 instead of 3/32. The 6-bit green keeps 3/32, and kScale
    // and kRaise2 do not use this step at all.
    const double step = (bits == 5 && k == 3) ? 1.0 / 11 : k / 32.0;
    switch (rule) {
    case kKeep: return c;
    // Rounding turns from down to up above level 4. For c = 31, level 4 gives floor(15.5) = 15 and
    // level 5 gives ceil(19.375) = 20; level 8 returns c itself.
    case kScale: return k <= 4 ? static_cast<int>(std::floor(c * k / 8.0)) : static_cast<int>(std::ceil(c * k / 8.0));
    // 1.0 / 11 has no exact binary form, so a product that should be whole, such as 22 / 11, could
    // land just under 2 and be floored to 1. The tiny addend prevents that, here and in kLower.
    case kRaise: return c + static_cast<int>(std::floor(headroom * step + 1e-9));
    case kLower: return c - static_cast<int>(std::floor(c * step + 1e-9));
    // No addend is needed: the product is an integer and dividing it by 16 is exact in a double.
    case kRaise2: return c + static_cast<int>(std::floor(headroom * k / 16.0));
    }
    return c;
}

uint16_t ReferenceLevel(const Layout& l, Rule r, Rule g, Rule b, uint16_t p, int level) {
    if (level < 1 || level > 8) return p;
    const Rgb c = Unpack(l, p);
    const int greenMax = (1 << l.greenBits) - 1;
    Rgb out;
    // Blue has no lower channels, so it counts as having them all zero. The tests for green and
    // red look at the input channels in c, not at the new values in out, so the order of these
    // three lines does not affect the result.
    out.b = ReferenceChannel(b, c.b, 5, level, Headroom(c.b, 31, true));
    out.g = ReferenceChannel(g, c.g, l.greenBits, level, Headroom(c.g, greenMax, c.b == 0));
    out.r = ReferenceChannel(r, c.r, 5, level, Headroom(c.r, 31, c.b == 0 && c.g == 0));
    return Pack(l, p, out);
}

struct LevelFamily {
    const char* name;
    SpriteLevelOp op555;
    SpriteLevelOp op565;
    // Rules in the order red, green, blue, the same for both layouts. "warm", for example, raises
    // red and lowers the other two.
    Rule r, g, b;
};

const LevelFamily kFamilies[] = {
    {"darken", DarkenPixel555, DarkenPixel565, kScale, kScale, kScale},
    {"whiten", WhitenPixel555, WhitenPixel565, kRaise, kRaise, kRaise},
    {"warm", WarmPixel555, WarmPixel565, kRaise, kLower, kLower},
    {"green", GreenPixel555, GreenPixel565, kLower, kRaise, kLower},
    {"cool", CoolPixel555, CoolPixel565, kLower, kKeep, kRaise2},
    {"purple", PurplePixel555, PurplePixel565, kRaise, kLower, kRaise2},
    {"yellow", YellowPixel555, YellowPixel565, kRaise, kRaise, kLower},
};

// Takes the pixel by value, so the routine writes to a copy and the caller's input stays available
// for comparison.
uint16_t Apply(SpriteLevelOp op, uint16_t p, int level) {
    op(&p, 0, level);
    return p;
}

TEST(PixelEffectsTest, LevelRoutinesKnownValues) {
    struct Case {
        SpriteLevelOp op;
        uint16_t in;
        int level;
        uint16_t out;
    };
    // First row traced: blue 1 has headroom 31, and 31 * 8 / 32 floors to 7, giving 8. Green and
    // red are 0 but have a nonzero channel below them, so their headroom is also 31 and they
    // become 7. Packed, 7, 7, 8 is 0x1CE8.
    const Case cases[] = {
        {WhitenPixel555, 0x0001, 8, 0x1CE8},
        {WhitenPixel565, 0x0020, 1, 0x0040},
        {WhitenPixel565, 0x0001, 8, 0x39E8},
        {DarkenPixel555, 0x7FFF, 1, 0x0C63},
        {DarkenPixel555, 0x7FFF, 5, 0x5294},
        {DarkenPixel555, 0x7FFF, 8, 0x7FFF},
        // A 5-bit channel at level 1 does not move; the 6-bit green and the double step do.
        {WhitenPixel555, 0x0421, 1, 0x0421},
        {CoolPixel555, 0x0010, 1, 0x0011},
        // Level 3 of a 5-bit channel steps by an eleventh: green 22 - 2, red 0 + 31 / 11.
        {WarmPixel555, 0x02C0, 3, 0x0A80},
        // 5-5-5 keeps bit 15 whatever it does to the colour.
        {DarkenPixel555, 0xFFFF, 1, 0x8C63},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(c.op, c.in, c.level), c.out) << std::hex << c.in << " level " << std::dec << c.level;
    }
}

TEST(PixelEffectsTest, LevelsOutsideOneToEightLeaveThePixel) {
    for (const LevelFamily& f : kFamilies) {
        for (int level : {-1, 0, 9, 100}) {
            for (uint16_t p : {0x0000, 0x1234, 0x7FFF, 0xFFFF}) {
                EXPECT_EQ(Apply(f.op555, p, level), p) << f.name << " " << level;
                EXPECT_EQ(Apply(f.op565, p, level), p) << f.name << " " << level;
            }
        }
    }
}

TEST(PixelEffectsTest, BlackAndWhiteStayUnderTheirRules) {
    // White holds because green and red have no headroom left and blue has 1, of which level 8
    // takes a quarter, floored to 0. Black holds because zero channels above nothing but zeros get
    // no headroom. Levels 0 and 9 lie outside the working range and change nothing anyway.
    for (int level = 0; level <= 9; ++level) {
        EXPECT_EQ(Apply(WhitenPixel555, 0x0000, level), 0x0000);
        EXPECT_EQ(Apply(WhitenPixel555, 0x7FFF, level), 0x7FFF);
        EXPECT_EQ(Apply(WhitenPixel565, 0x0000, level), 0x0000);
        EXPECT_EQ(Apply(WhitenPixel565, 0xFFFF, level), 0xFFFF);
        EXPECT_EQ(Apply(CoolPixel555, 0x0000, level), 0x0000);
        EXPECT_EQ(Apply(CoolPixel565, 0x0000, level), 0x0000);
    }
}

TEST(PixelEffectsTest, EveryLevelRoutineMatchesTheReferenceOnEveryPixel) {
    for (const LevelFamily& f : kFamilies) {
        for (int level = 1; level <= 8; ++level) {
            int failures = 0;
            // The counter is wider than a pixel because a 16-bit one would wrap to 0 and never
            // reach 65536. The failure cap stops one broken routine from flooding the log, and it
            // starts afresh for each family and level.
            for (uint32_t v = 0; v < 65536 && failures < 5; ++v) {
                const uint16_t p = static_cast<uint16_t>(v);
                const uint16_t want555 = ReferenceLevel(k555, f.r, f.g, f.b, p, level);
                const uint16_t want565 = ReferenceLevel(k565, f.r, f.g, f.b, p, level);
                const uint16_t got555 = Apply(f.op555, p, level);
                const uint16_t got565 = Apply(f.op565, p, level);
                if (got555 != want555) {
                    ++failures;
                    ADD_FAILURE() << f.name << "555 level " << level << " pixel " << std::hex << p << ": got " << got555
                                  << " want " << want555;
                }
                if (got565 != want565) {
                    ++failures;
                    ADD_FAILURE() << f.name << "565 level " << level << " pixel " << std::hex << p << ": got " << got565
                                  << " want " << want565;
                }
            }
        }
    }
}

TEST(PixelEffectsTest, GreyOnEveryPixelIgnoresTheLevel) {
    // Pure red by hand: 2 * 31 = 62, and 62 / 6 = 10 for red and blue, 62 / 3 = 20 for green.
    uint16_t red = 0xF800;
    GreyPixel565(&red, 0, 4);
    EXPECT_EQ(red, (10 << 11) | (20 << 5) | 10);

    for (uint32_t v = 0; v < 65536; ++v) {
        const uint16_t p = static_cast<uint16_t>(v);
        const Rgb c555 = Unpack(k555, p);
        const int g = (c555.r + c555.g + c555.b) / 3;
        const uint16_t want555 = Pack(k555, p, {g, g, g});
        const Rgb c565 = Unpack(k565, p);
        // Red and blue count double to bring 5-bit values near the 6-bit scale of green. The sum
        // is at most 62 + 63 + 62 = 187, which gives 31, 62, 31, so white 0xFFFF turns into 0xFFDF
        // and every result fits its field.
        const int t = 2 * c565.r + c565.g + 2 * c565.b;
        const uint16_t want565 = Pack(k565, p, {t / 6, t / 3, t / 6});
        // Levels 0 and 9 stop the other level routines, but grey must still be applied there.
        for (int level : {0, 4, 9}) {
            uint16_t a = p, b = p;
            GreyPixel555(&a, 0, level);
            GreyPixel565(&b, 0, level);
            ASSERT_EQ(a, want555) << std::hex << p;
            ASSERT_EQ(b, want565) << std::hex << p;
        }
    }
}

// The shift-and-add sums as lists of terms (multiplier, source or pixel, shift).
struct Term {
    int mul;
    bool source;
    int shift;
};
// For each entry, mul / 2^shift adds up to the weight over the source terms and to 16 - weight
// over the pixel terms. Weight 13 has 9 + 8/2 = 13 for the source and 8/4 + 8/8 = 3 for the pixel.
// A changed entry must keep both totals.
struct WeightSum {
    int weight;
    std::vector<Term> terms;
};
const WeightSum kSums[] = {
    {16, {{16, true, 0}}},
    {15, {{9, true, 0}, {8, true, 1}, {8, true, 2}, {8, false, 3}}},
    {14, {{10, true, 0}, {8, true, 1}, {8, false, 2}}},
    {13, {{9, true, 0}, {8, true, 1}, {8, false, 2}, {8, false, 3}}},
    {12, {{12, true, 0}, {8, false, 1}}},
    {11, {{9, true, 0}, {8, true, 2}, {8, false, 1}, {8, false, 3}}},
    {10, {{10, true, 0}, {8, false, 1}, {8, false, 2}}},
    {9, {{9, true, 0}, {8, false, 1}, {8, false, 2}, {8, false, 3}}},
    {8, {{8, true, 0}, {8, false, 0}}},
    {7, {{9, false, 0}, {8, true, 1}, {8, true, 2}, {8, true, 3}}},
    {6, {{6, true, 0}, {8, false, 0}, {4, false, 1}}},
    {5, {{9, false, 0}, {8, false, 2}, {8, true, 1}, {8, true, 3}}},
    {4, {{4, true, 0}, {12, false, 0}}},
    {3, {{9, false, 0}, {8, false, 1}, {8, true, 2}, {8, true, 3}}},
    {2, {{2, true, 0}, {10, false, 0}, {8, false, 1}}},
    {1, {{1, true, 0}, {15, false, 0}}},
};

int ReferenceBlendChannel(int weight, int a, int b) {
    for (const WeightSum& sum : kSums) {
        if (sum.weight != weight) continue;
        int e = 0;
        // Each term drops its low bits before it is multiplied, so the sum can fall short of the
        // true mean. Weight 15 with source 31 over pixel 15 gives 279 + 120 + 56 + 8 = 463, and
        // 463 / 16 = 28, where the exact mean is 480 / 16 = 30.
        for (const Term& t : sum.terms) e += t.mul * ((t.source ? a : b) >> t.shift);
        return e / 16;
    }
    // Reached only for a weight without an entry in kSums; no real channel can be -1.
    return -1;
}

uint16_t ReferenceBlend(const Layout& l, int weight, uint16_t p, uint16_t s) {
    const uint16_t colourMask = l.is555 ? 0x7FFF : 0xFFFF;
    // Equal colours skip the sums, which could darken them: weight 15 of 31 over 31 adds up to
    // 479, and 479 / 16 is 29. Bit 15 is left out of the comparison in 5-5-5 because it is not
    // colour.
    if ((p & colourMask) == (s & colourMask)) return p;
    const Rgb a = Unpack(l, s);
    const Rgb b = Unpack(l, p);
    // Red and green go through the truncated terms, while blue is the exact weighted mean rounded
    // down. Pack takes the spare bit from the pixel p, not from the source s.
    return Pack(l, p, {ReferenceBlendChannel(weight, a.r, b.r), ReferenceBlendChannel(weight, a.g, b.g),
                       (weight * a.b + (16 - weight) * b.b) / 16});
}

struct BlendCase {
    int weight;
    SpritePixelOp op555;
    SpritePixelOp op565;
};
const BlendCase kBlends[] = {
    {15, Blend15Pixel555, Blend15Pixel565}, {14, Blend14Pixel555, Blend14Pixel565},
    {13, Blend13Pixel555, Blend13Pixel565}, {12, Blend12Pixel555, Blend12Pixel565},
    {11, Blend11Pixel555, Blend11Pixel565}, {10, Blend10Pixel555, Blend10Pixel565},
    {9, Blend9Pixel555, Blend9Pixel565},    {8, Blend8Pixel555, Blend8Pixel565},
    {7, Blend7Pixel555, Blend7Pixel565},    {6, Blend6Pixel555, Blend6Pixel565},
    {5, Blend5Pixel555, Blend5Pixel565},    {4, Blend4Pixel555, Blend4Pixel565},
    {3, Blend3Pixel555, Blend3Pixel565},    {2, Blend2Pixel555, Blend2Pixel565},
};

class PixelBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        mPicture = std::make_unique<SpritePicture>();
        // Palette 5 holds scattered colours; the blends must read that one, not palette 0.
        uint32_t seed = 12345;
        for (int pal = 0; pal < 8; ++pal) {
            for (int i = 0; i < 256; ++i) {
                // A fixed seed makes the colours the same on every run, so a reported failure can
                // be repeated.
                seed = seed * 1103515245u + 12345u;
                mPicture->palettes[pal][i] = static_cast<uint16_t>(pal == 5 ? seed >> 16 : 0x1234);
            }
        }
        mPicture->palettes[5][0] = 0x0000;
        mPicture->palettes[5][1] = 0xFFFF;
        mPicture->palettes[5][2] = 0x7FFF;
        gSpritePaletteIndex = 5;
    }
    // The index is a global that outlives the fixture, so it must be put back or later tests would
    // start with palette 5 selected.
    void TearDown() override { gSpritePaletteIndex = 0; }

    uint16_t Run(SpritePixelOp op, uint16_t p, uint8_t v) {
        op(&p, v, mPicture.get());
        return p;
    }

    std::unique_ptr<SpritePicture> mPicture;
};

// Each pixel meets the extremes, itself, and a few scattered source colours.
std::vector<uint8_t> SourcesFor(uint16_t p) {
    // These are palette indices, not colours. Entries 0 to 2 are set in SetUp and entry 3 is
    // rewritten by the caller for each pixel. The last one stays within 239 to 254: pixel 0x1234
    // gives 52, 18 and 239 + 4 = 243.
    return {0, 1, 2, 3, static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(239 + p % 16)};
}

TEST_F(PixelBlendTest, FixedBlendsMatchTheReferenceOnEveryPixel) {
    for (const BlendCase& c : kBlends) {
        int failures = 0;
        for (uint32_t v = 0; v < 65536 && failures < 5; ++v) {
            const uint16_t p = static_cast<uint16_t>(v);
            mPicture->palettes[5][3] = p;   // a source equal to the pixel
            for (uint8_t source : SourcesFor(p)) {
                const uint16_t s = mPicture->palettes[5][source];
                const uint16_t want555 = ReferenceBlend(k555, c.weight, p, s);
                const uint16_t want565 = ReferenceBlend(k565, c.weight, p, s);
                if (Run(c.op555, p, source) != want555 || Run(c.op565, p, source) != want565) {
                    ++failures;
                    ADD_FAILURE() << "blend " << c.weight << " pixel " << std::hex << p << " source " << s;
                }
            }
        }
    }
}

// Whatever the exact sums, a blend stays within two steps below the true weighted mean, equals it
// for weights 8 and 4, and mixes blue exactly.
TEST_F(PixelBlendTest, BlendsStayWithinTwoStepsOfTheWeightedMean) {
    for (const BlendCase& c : kBlends) {
        for (uint32_t v = 0; v < 65536; v += 3) {
            const uint16_t p = static_cast<uint16_t>(v);
            for (uint8_t source : {uint8_t{0}, uint8_t{1}, static_cast<uint8_t>(v >> 5)}) {
                const uint16_t s = mPicture->palettes[5][source];
                for (const Layout& l : {k555, k565}) {
                    const uint16_t colourMask = l.is555 ? 0x7FFF : 0xFFFF;
                    if ((p & colourMask) == (s & colourMask)) continue;
                    const Rgb a = Unpack(l, s);
                    const Rgb b = Unpack(l, p);
                    const Rgb got = Unpack(l, Run(l.is555 ? c.op555 : c.op565, p, source));
                    const int w = c.weight;
                    // The sums for weights 8 and 4 contain no shifts, so nothing is lost before
                    // the final division. The other sums here shift at least one term and may end
                    // up to 2 low.
                    const int slack = (w == 8 || w == 4) ? 0 : 2;
                    const int qr = (w * a.r + (16 - w) * b.r) / 16;
                    const int qg = (w * a.g + (16 - w) * b.g) / 16;
                    EXPECT_EQ(got.b, (w * a.b + (16 - w) * b.b) / 16);
                    EXPECT_TRUE(got.r <= qr && got.r >= qr - slack) << w << " red " << got.r << " vs " << qr;
                    EXPECT_TRUE(got.g <= qg && got.g >= qg - slack) << w << " green " << got.g << " vs " << qg;
                }
            }
        }
    }
}

TEST_F(PixelBlendTest, GradedBlendTakesItsWeightFromTheSourceByte) {
    for (uint32_t v = 0; v < 65536; ++v) {
        const uint16_t p = static_cast<uint16_t>(v);
        for (int source = 230; source < 256; ++source) {
            const uint16_t s = mPicture->palettes[5][source];
            // The weight is 255 - source, so 239 means 16 (all source) and 254 means 1. Byte 255
            // and the bytes below 239 must leave the pixel as it is, and the loop starts at 230 to
            // cover both edges.
            const bool graded = source >= 239 && source <= 254;
            const uint16_t want555 = graded ? ReferenceBlend(k555, 255 - source, p, s) : p;
            const uint16_t want565 = graded ? ReferenceBlend(k565, 255 - source, p, s) : p;
            ASSERT_EQ(Run(GradedBlendPixel555, p, static_cast<uint8_t>(source)), want555) << source;
            ASSERT_EQ(Run(GradedBlendPixel565, p, static_cast<uint8_t>(source)), want565) << source;
        }
    }
    // 239 puts the source colour in place; the 5-5-5 pixel keeps its spare bit.
    const uint16_t s = mPicture->palettes[5][239];
    EXPECT_EQ(Run(GradedBlendPixel565, 0x0000, 239), s);
    EXPECT_EQ(Run(GradedBlendPixel555, 0x8000, 239), 0x8000 | (s & 0x7FFF));
}

TEST_F(PixelBlendTest, APixelOfTheSourceColourNeverChanges) {
    // A full-white source over full white would lose a step in the truncated sums without the
    // early return.
    for (const BlendCase& c : kBlends) {
        // Entry 1 is white in 5-6-5 and entry 2, 0x7FFF, is white in 5-5-5.
        EXPECT_EQ(Run(c.op565, 0xFFFF, 1), 0xFFFF) << c.weight;
        EXPECT_EQ(Run(c.op555, 0x7FFF, 2), 0x7FFF) << c.weight;
        // Equal colours with a different spare bit are the same colour.
        EXPECT_EQ(Run(c.op555, 0xFFFF, 2), 0xFFFF) << c.weight;
    }
    for (int source = 239; source <= 254; ++source) {
        // Overwrites the graded entries with white. GoogleTest builds a new fixture for each test,
        // so the change does not reach the others.
        mPicture->palettes[5][source] = 0xFFFF;
        EXPECT_EQ(Run(GradedBlendPixel565, 0xFFFF, static_cast<uint8_t>(source)), 0xFFFF);
    }
}

TEST_F(PixelBlendTest, DoNothingLeavesThePixel) {
    EXPECT_EQ(Run(DoNothing, 0xBEEF, 240), 0xBEEF);
}

TEST(PixelEffectsTest, HalveRunsHalveExactlyTheirPixels) {
    for (bool is555 : {true, false}) {
        const SpriteRunOp halve = is555 ? HalveRun555 : HalveRun565;
        // The mask clears the bits that a shift of the whole pixel pushes into the channel below.
        // In 5-5-5 it also drops the spare bit, which lands on bit 14, so halving does not keep
        // bit 15: 0xFFFF becomes 0x3DEF, with 15 in each channel.
        const uint16_t mask = is555 ? 0x3DEF : 0x7BEF;
        // A zero or negative count must write nothing. The longest run ends at index 10 of 16, so
        // pixels on both sides of the run are checked for stray writes.
        for (int count : {-3, 0, 1, 2, 3, 8, 9}) {
            for (int start : {0, 1}) {   // also a run that starts between two 32-bit words
                std::vector<uint16_t> row(16);
                for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint16_t>(0xFFFF - i * 0x1111);
                const std::vector<uint16_t> before = row;
                halve(row.data() + 1 + start, count);
                for (int i = 0; i < static_cast<int>(row.size()); ++i) {
                    const bool inside = i >= 1 + start && i < 1 + start + count;
                    const uint16_t want = inside ? static_cast<uint16_t>((before[i] >> 1) & mask) : before[i];
                    EXPECT_EQ(row[i], want) << (is555 ? "555" : "565") << " count " << count << " pixel " << i;
                }
            }
        }
    }
}

TEST(PixelEffectsTest, HalveRunsOverEveryPixel) {
    for (bool is555 : {true, false}) {
        std::vector<uint16_t> all(65537);
        // Value v sits at index v + 1, which makes the run start at an odd index. Index 0 lies
        // before the run.
        for (uint32_t v = 0; v < 65536; ++v) all[v + 1] = static_cast<uint16_t>(v);
        // An odd run starting at an odd position: one single pixel, then word pairs.
        (is555 ? HalveRun555 : HalveRun565)(all.data() + 1, 65535);
        for (uint32_t v = 0; v < 65535; ++v) {
            const Layout& l = is555 ? k555 : k565;
            const Rgb c = Unpack(l, static_cast<uint16_t>(v));
            // Put together by hand instead of with Pack, which would keep bit 15 of a 5-5-5 pixel.
            const uint16_t want = static_cast<uint16_t>(c.r / 2 << l.redShift | c.g / 2 << 5 | c.b / 2);
            ASSERT_EQ(all[v + 1], want) << std::hex << v;
        }
        // The run covers indices 1 to 65535, so this last element must come through unchanged.
        EXPECT_EQ(all[65536], 0xFFFF);
    }
}

TEST(PixelEffectsTest, OperationTableFollowsTheDrawModes) {
    for (bool is555 : {true, false}) {
        const SpritePixelOpTable t = MakeSpritePixelOps(is555);
        const SpriteLevelOp levels555[] = {DarkenPixel555, WhitenPixel555, WarmPixel555, GreenPixel555,
                                           CoolPixel555, PurplePixel555, YellowPixel555};
        const SpriteLevelOp levels565[] = {DarkenPixel565, WhitenPixel565, WarmPixel565, GreenPixel565,
                                           CoolPixel565, PurplePixel565, YellowPixel565};
        for (int mode = 1; mode <= 7; ++mode) {
            EXPECT_EQ(t.LevelOp(mode), (is555 ? levels555 : levels565)[mode - 1]) << mode;
        }
        EXPECT_EQ(t.PixelOp(11), DoNothing);
        EXPECT_EQ(t.PixelOp(15), is555 ? GradedBlendPixel555 : GradedBlendPixel565);
        EXPECT_EQ(t.halveRun, is555 ? HalveRun555 : HalveRun565);
        // From mode 16 on, the weight is 31 - mode, from 15 down to 2. Modes 12 to 14 stand apart
        // with weights 11, 8 and 5 and share their routines with modes 20, 23 and 26.
        const struct {
            int mode;
            int weight;
        } blends[] = {{12, 11}, {13, 8}, {14, 5}, {16, 15}, {17, 14}, {18, 13}, {19, 12}, {20, 11}, {21, 10},
                      {22, 9},  {23, 8}, {24, 7}, {25, 6},  {26, 5},  {27, 4},  {28, 3},  {29, 2}};
        for (const auto& b : blends) {
            // Finds the routine by weight. A weight missing from kBlends would match nothing and
            // go unchecked, so a new mode needs its weight listed there too.
            for (const BlendCase& c : kBlends) {
                if (c.weight == b.weight) {
                    EXPECT_EQ(t.PixelOp(b.mode), is555 ? c.op555 : c.op565) << b.mode;
                }
            }
        }
    }
}

TEST(PixelEffectsTest, TableIsFilledOnceForTheFirstLayoutAsked) {
    // The flag is global, so it is cleared first to make the next call really fill the table,
    // whatever ran before.
    gSpriteOpsReady = false;
    EnsureSpritePixelOps(true);
    EXPECT_TRUE(gSpriteOpsReady);
    // Asks for the other layout while the flag is set. The table must stay 5-5-5, as the
    // DarkenPixel555 check shows.
    EnsureSpritePixelOps(false);
    EXPECT_EQ(gSpritePixelOps.LevelOp(1), DarkenPixel555);
    // Clears the flag again so that a later EnsureSpritePixelOps call in this process fills the
    // table for its own layout and does not inherit this one.
    gSpriteOpsReady = false;
}

}  // namespace
