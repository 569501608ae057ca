/*
 * Changes single pixels in 16-bit words, with a 555 and a 565 version of each effect. Level
 * effects shift the channels by a given level; blend effects look the source colour up in the
 * picture's palette chosen by gSpritePaletteIndex and mix it in. MakeSpritePixelOps lists the
 * functions of one layout in a table, and EnsureSpritePixelOps stores that table in
 * gSpritePixelOps once, so the layout need not be tested for each pixel.
 */
#include "engine/sprites/PixelEffects.h"

#include "engine/core/GameState.h"
#include "engine/sprites/PixelEffectsInline.h"
#include "engine/sprites/SpriteSet.h"

using PixelMath::ChannelRule;
using PixelMath::Layout555;
using PixelMath::Layout565;

SpritePixelOpTable gSpritePixelOps = {};
PROGRAM_STATE(gSpritePixelOps);
bool gSpriteOpsReady = false;
PROGRAM_STATE(gSpriteOpsReady);
int16_t gSpritePaletteIndex = 0;
PROGRAM_STATE(gSpritePaletteIndex);

namespace {

// The palette number is masked so a stray value can never index past the eight palettes.
inline uint16_t SourceColour(const SpritePicture* picture, uint8_t v) {
    // An index of 9 picks palette 1 and -1 picks palette 7.
    return picture->palettes[gSpritePaletteIndex & 7][v];
}

constexpr ChannelRule kKeep = ChannelRule::Keep;
constexpr ChannelRule kRaise = ChannelRule::RaiseStep;
constexpr ChannelRule kLower = ChannelRule::LowerStep;
constexpr ChannelRule kRaise2 = ChannelRule::RaiseDoubleStep;

template <class L>
inline uint16_t GreyColour(uint16_t p);

template <>
inline uint16_t GreyColour<Layout555>(uint16_t p) {
    // The plain average of three 5-bit channels, rounded down: 31, 10 and 4 give 45 / 3 = 15. The
    // top bit belongs to no channel and is carried over.
    const unsigned g = (((p >> 10) & 31u) + ((p >> 5) & 31u) + (p & 31u)) / 3;
    return static_cast<uint16_t>((p & 0x8000) | g << 10 | g << 5 | g);
}

template <>
inline uint16_t GreyColour<Layout565>(uint16_t p) {
    // Red and blue are doubled to reach the scale of the 6-bit green. Channels of 31, 20 and 5
    // give t = 62 + 20 + 10 = 92, so red and blue become 15 and green 30. White gives 187, hence
    // 31, 62 and 31, so no channel can outgrow its bits.
    const unsigned t = 2 * ((p >> 11) & 31u) + ((p >> 5) & 63u) + 2 * (p & 31u);
    const unsigned rb = t / 6;
    return static_cast<uint16_t>(rb << 11 | (t / 3) << 5 | rb);
}

}  // namespace

// The unnamed byte is not used; it gives the level effects one common signature, which the table
// needs.
void DarkenPixel555(uint16_t* pixel, uint8_t, int level) { PixelMath::DarkenPixel<Layout555>(pixel, level); }
void DarkenPixel565(uint16_t* pixel, uint8_t, int level) { PixelMath::DarkenPixel<Layout565>(pixel, level); }

void WhitenPixel555(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout555, kRaise, kRaise, kRaise>(pixel, level);
}
void WhitenPixel565(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout565, kRaise, kRaise, kRaise>(pixel, level);
}
void WarmPixel555(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout555, kRaise, kLower, kLower>(pixel, level);
}
void WarmPixel565(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout565, kRaise, kLower, kLower>(pixel, level);
}
void GreenPixel555(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout555, kLower, kRaise, kLower>(pixel, level);
}
void GreenPixel565(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout565, kLower, kRaise, kLower>(pixel, level);
}
// The one level effect that leaves a channel alone: the first is lowered, the second kept and the
// third raised by a double step.
void CoolPixel555(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout555, kLower, kKeep, kRaise2>(pixel, level);
}
void CoolPixel565(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout565, kLower, kKeep, kRaise2>(pixel, level);
}
void PurplePixel555(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout555, kRaise, kLower, kRaise2>(pixel, level);
}
void PurplePixel565(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout565, kRaise, kLower, kRaise2>(pixel, level);
}
void YellowPixel555(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout555, kRaise, kRaise, kLower>(pixel, level);
}
void YellowPixel565(uint16_t* pixel, uint8_t, int level) {
    PixelMath::LevelPixel<Layout565, kRaise, kRaise, kLower>(pixel, level);
}

// The level is ignored, so the pixel turns fully grey. The grey pair is not in the table that
// MakeSpritePixelOps builds.
void GreyPixel555(uint16_t* pixel, uint8_t, int) { *pixel = GreyColour<Layout555>(*pixel); }
void GreyPixel565(uint16_t* pixel, uint8_t, int) { *pixel = GreyColour<Layout565>(*pixel); }

// Fills blend slots 0 and 5, so those slots can be called without a null test.
void DoNothing(uint16_t*, uint8_t, const SpritePicture*) {}

// W becomes part of the name and a template argument, so each weight is fixed at compile time: 8
// gives Blend8Pixel555, which calls BlendPixel with Layout555 and 8.
#define SKARNHOLD_BLEND_PAIR(W)                                                              \
    void Blend##W##Pixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture) { \
        PixelMath::BlendPixel<Layout555, W>(pixel, SourceColour(picture, source));           \
    }                                                                                        \
    void Blend##W##Pixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture) { \
        PixelMath::BlendPixel<Layout565, W>(pixel, SourceColour(picture, source));           \
    }

SKARNHOLD_BLEND_PAIR(15)
SKARNHOLD_BLEND_PAIR(14)
SKARNHOLD_BLEND_PAIR(13)
SKARNHOLD_BLEND_PAIR(12)
SKARNHOLD_BLEND_PAIR(11)
SKARNHOLD_BLEND_PAIR(10)
SKARNHOLD_BLEND_PAIR(9)
SKARNHOLD_BLEND_PAIR(8)
SKARNHOLD_BLEND_PAIR(7)
SKARNHOLD_BLEND_PAIR(6)
SKARNHOLD_BLEND_PAIR(5)
SKARNHOLD_BLEND_PAIR(4)
SKARNHOLD_BLEND_PAIR(3)
SKARNHOLD_BLEND_PAIR(2)

#undef SKARNHOLD_BLEND_PAIR

void GradedBlendPixel555(uint16_t* pixel, uint8_t source, const SpritePicture* picture) {
    // Only the 16 source values 239 to 254 are blended; 238, 255 and the rest leave the pixel as
    // it was.
    if (source >= 239 && source <= 254)
        PixelMath::GradedBlendPixel<Layout555>(pixel, source, SourceColour(picture, source));
}
void GradedBlendPixel565(uint16_t* pixel, uint8_t source, const SpritePicture* picture) {
    if (source >= 239 && source <= 254)
        PixelMath::GradedBlendPixel<Layout565>(pixel, source, SourceColour(picture, source));
}

void HalveRun555(uint16_t* first, int count) { PixelMath::HalveRun<Layout555>(first, count); }
void HalveRun565(uint16_t* first, int count) { PixelMath::HalveRun<Layout565>(first, count); }

// Functions are found by position, so both layouts must keep the same order. In the blend list the
// weights 15 down to 2 fill slots 6 to 19, which puts weight W at slot 21 - W, for example 8 at
// 13. Weights 11, 8 and 5 also appear at slots 1 to 3.
SpritePixelOpTable MakeSpritePixelOps(bool is555) {
    if (is555) {
        return {{DarkenPixel555, WhitenPixel555, WarmPixel555, GreenPixel555, CoolPixel555, PurplePixel555,
                 YellowPixel555},
                {DoNothing, Blend11Pixel555, Blend8Pixel555, Blend5Pixel555, GradedBlendPixel555, DoNothing,
                 Blend15Pixel555, Blend14Pixel555, Blend13Pixel555, Blend12Pixel555, Blend11Pixel555,
                 Blend10Pixel555, Blend9Pixel555, Blend8Pixel555, Blend7Pixel555, Blend6Pixel555, Blend5Pixel555,
                 Blend4Pixel555, Blend3Pixel555, Blend2Pixel555},
                HalveRun555};
    }
    return {{DarkenPixel565, WhitenPixel565, WarmPixel565, GreenPixel565, CoolPixel565, PurplePixel565,
             YellowPixel565},
            {DoNothing, Blend11Pixel565, Blend8Pixel565, Blend5Pixel565, GradedBlendPixel565, DoNothing,
             Blend15Pixel565, Blend14Pixel565, Blend13Pixel565, Blend12Pixel565, Blend11Pixel565, Blend10Pixel565,
             Blend9Pixel565, Blend8Pixel565, Blend7Pixel565, Blend6Pixel565, Blend5Pixel565, Blend4Pixel565,
             Blend3Pixel565, Blend2Pixel565},
            HalveRun565};
}

// The first call decides the layout. Later calls return at once, even with another is555, as long
// as gSpriteOpsReady stays set.
void EnsureSpritePixelOps(bool is555) {
    if (gSpriteOpsReady) return;
    gSpritePixelOps = MakeSpritePixelOps(is555);
    gSpriteOpsReady = true;
}
