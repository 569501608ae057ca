#pragma once
// The pixel arithmetic behind PixelEffects, as templates on the pixel layout so the exported
// routines and the sprite decoders expand the same code with every constant known at compile
// time. Every function works on one packed 16-bit pixel; the colour-free bit 15 of 5-5-5 is
// carried through untouched by all of them except the halving, whose mask clears it.

#include <cstdint>
#include <cstring>

namespace PixelMath {

// 5-5-5: x rrrrr ggggg bbbbb.
struct Layout555 {
    static constexpr unsigned kRedShift = 10;
    static constexpr unsigned kGreenShift = 5;
    static constexpr unsigned kGreenBits = 5;
    static constexpr uint16_t kColourMask = 0x7FFF;
    static constexpr uint16_t kHalveMask = 0x3DEF;
};

// 5-6-5: rrrrr gggggg bbbbb.
struct Layout565 {
    static constexpr unsigned kRedShift = 11;
    static constexpr unsigned kGreenShift = 5;
    static constexpr unsigned kGreenBits = 6;
    static constexpr uint16_t kColourMask = 0xFFFF;
    static constexpr uint16_t kHalveMask = 0x7BEF;
};

enum class ChannelRule { Keep, Scale, RaiseStep, LowerStep, RaiseDoubleStep };

// One channel of value c at level K. n is the same field of the pixel negated as a 16-bit number:
// raising by it lifts a channel towards its maximum while leaving black black.
template <unsigned Bits, int K, ChannelRule Rule>
constexpr unsigned LevelChannel(unsigned c, unsigned n) {
    // Level 3 of a 5-bit channel steps by 1/11 instead of 3/32.
    constexpr bool kEleventh = Bits == 5 && K == 3;
    if constexpr (Rule == ChannelRule::Scale) {
        return K <= 4 ? c * K / 8 : (c * K + 7) / 8;
    } else if constexpr (Rule == ChannelRule::RaiseStep) {
        return c + (kEleventh ? n / 11 : n * K / 32);
    } else if constexpr (Rule == ChannelRule::LowerStep) {
        return c - (kEleventh ? c / 11 : c * K / 32);
    } else if constexpr (Rule == ChannelRule::RaiseDoubleStep) {
        return c + n * K / 16;
    } else {
        return c;
    }
}

template <class L, int K, ChannelRule R, ChannelRule G, ChannelRule B>
constexpr uint16_t LevelColour(uint16_t p) {
    constexpr unsigned kGreenMax = (1u << L::kGreenBits) - 1;
    const uint16_t n = static_cast<uint16_t>(0x10000u - p);
    const unsigned red = LevelChannel<5, K, R>((p >> L::kRedShift) & 31u, (n >> L::kRedShift) & 31u);
    const unsigned green = LevelChannel<L::kGreenBits, K, G>((p >> L::kGreenShift) & kGreenMax,
                                                             (n >> L::kGreenShift) & kGreenMax);
    const unsigned blue = LevelChannel<5, K, B>(p & 31u, n & 31u);
    return static_cast<uint16_t>((p & ~L::kColourMask) | red << L::kRedShift | green << L::kGreenShift | blue);
}

// Levels 1 to 8 each get their own constant expression; any other level leaves the pixel.
template <class L, ChannelRule R, ChannelRule G, ChannelRule B>
inline void LevelPixel(uint16_t* pixel, int level) {
    uint16_t p = *pixel;
    switch (level) {
    case 1: p = LevelColour<L, 1, R, G, B>(p); break;
    case 2: p = LevelColour<L, 2, R, G, B>(p); break;
    case 3: p = LevelColour<L, 3, R, G, B>(p); break;
    case 4: p = LevelColour<L, 4, R, G, B>(p); break;
    case 5: p = LevelColour<L, 5, R, G, B>(p); break;
    case 6: p = LevelColour<L, 6, R, G, B>(p); break;
    case 7: p = LevelColour<L, 7, R, G, B>(p); break;
    case 8: p = LevelColour<L, 8, R, G, B>(p); break;
    default: return;
    }
    *pixel = p;
}

template <class L>
inline void DarkenPixel(uint16_t* pixel, int level) {
    LevelPixel<L, ChannelRule::Scale, ChannelRule::Scale, ChannelRule::Scale>(pixel, level);
}

// Red and green of a blend with source weight W/16: a shift-and-add of the source channel a and
// the pixel's channel b, each shifted term truncated on its own, so the sum stays below 16 x max.
template <int W>
constexpr unsigned BlendSum(unsigned a, unsigned b) {
    if constexpr (W == 16) return 16 * a;
    else if constexpr (W == 15) return 9 * a + 8 * (a >> 1) + 8 * (a >> 2) + 8 * (b >> 3);
    else if constexpr (W == 14) return 10 * a + 8 * (a >> 1) + 8 * (b >> 2);
    else if constexpr (W == 13) return 9 * a + 8 * (a >> 1) + 8 * (b >> 2) + 8 * (b >> 3);
    else if constexpr (W == 12) return 12 * a + 8 * (b >> 1);
    else if constexpr (W == 11) return 9 * a + 8 * (a >> 2) + 8 * (b >> 1) + 8 * (b >> 3);
    else if constexpr (W == 10) return 10 * a + 8 * (b >> 1) + 8 * (b >> 2);
    else if constexpr (W == 9) return 9 * a + 8 * (b >> 1) + 8 * (b >> 2) + 8 * (b >> 3);
    else if constexpr (W == 8) return 8 * a + 8 * b;
    else if constexpr (W == 7) return 9 * b + 8 * (a >> 1) + 8 * (a >> 2) + 8 * (a >> 3);
    else if constexpr (W == 6) return 6 * a + 8 * b + 4 * (b >> 1);
    else if constexpr (W == 5) return 9 * b + 8 * (b >> 2) + 8 * (a >> 1) + 8 * (a >> 3);
    else if constexpr (W == 4) return 4 * a + 12 * b;
    else if constexpr (W == 3) return 9 * b + 8 * (b >> 1) + 8 * (a >> 2) + 8 * (a >> 3);
    else if constexpr (W == 2) return 2 * a + 10 * b + 8 * (b >> 1);
    else {
        static_assert(W == 1, "blend weights run from 1 to 16");
        return a + 15 * b;
    }
}

// W/16 of the source colour s over the pixel p. Blue is mixed exactly; red and green follow
// BlendSum. An equal pixel is left as it is (the truncated sums would darken it slightly).
template <class L, int W>
inline void BlendPixel(uint16_t* pixel, uint16_t s) {
    constexpr unsigned kGreenMax = (1u << L::kGreenBits) - 1;
    const uint16_t p = *pixel;
    if (((p ^ s) & L::kColourMask) == 0) return;
    const unsigned red = BlendSum<W>((s >> L::kRedShift) & 31u, (p >> L::kRedShift) & 31u) / 16;
    const unsigned green =
        BlendSum<W>((s >> L::kGreenShift) & kGreenMax, (p >> L::kGreenShift) & kGreenMax) / 16;
    const unsigned blue = (W * (s & 31u) + (16 - W) * (p & 31u)) / 16;
    *pixel = static_cast<uint16_t>((p & ~L::kColourMask) | red << L::kRedShift | green << L::kGreenShift | blue);
}

// Source byte 239 gives the whole source colour, 240 15/16 of it, down to 254 with 1/16.
template <class L>
inline void GradedBlendPixel(uint16_t* pixel, uint8_t v, uint16_t s) {
    switch (v) {
    case 239: BlendPixel<L, 16>(pixel, s); break;
    case 240: BlendPixel<L, 15>(pixel, s); break;
    case 241: BlendPixel<L, 14>(pixel, s); break;
    case 242: BlendPixel<L, 13>(pixel, s); break;
    case 243: BlendPixel<L, 12>(pixel, s); break;
    case 244: BlendPixel<L, 11>(pixel, s); break;
    case 245: BlendPixel<L, 10>(pixel, s); break;
    case 246: BlendPixel<L, 9>(pixel, s); break;
    case 247: BlendPixel<L, 8>(pixel, s); break;
    case 248: BlendPixel<L, 7>(pixel, s); break;
    case 249: BlendPixel<L, 6>(pixel, s); break;
    case 250: BlendPixel<L, 5>(pixel, s); break;
    case 251: BlendPixel<L, 4>(pixel, s); break;
    case 252: BlendPixel<L, 3>(pixel, s); break;
    case 253: BlendPixel<L, 2>(pixel, s); break;
    case 254: BlendPixel<L, 1>(pixel, s); break;
    default: break;
    }
}

// Every channel of count pixels halved; two pixels per 32-bit word after an odd first one.
template <class L>
inline void HalveRun(uint16_t* first, int count) {
    if (count <= 0) return;
    if (count & 1) {
        *first = static_cast<uint16_t>((*first >> 1) & L::kHalveMask);
        ++first;
    }
    constexpr uint32_t kPairMask = uint32_t{L::kHalveMask} << 16 | L::kHalveMask;
    for (int pairs = count >> 1; pairs > 0; --pairs, first += 2) {
        uint32_t word;
        std::memcpy(&word, first, sizeof word);
        word = (word >> 1) & kPairMask;
        std::memcpy(first, &word, sizeof word);
    }
}

}  // namespace PixelMath
