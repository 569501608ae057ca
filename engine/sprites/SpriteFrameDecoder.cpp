#include "engine/sprites/SpriteFrameDecoder.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/PixelEffectsInline.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/RleRowCursor.h"
#include "engine/sprites/SpriteSet.h"

#include <algorithm>

uint16_t gTeamColours[kTeamColourRows][kTeamColourShades] = {};
PROGRAM_STATE(gTeamColours);
SpriteMapViewSize gSpriteMapViewSize = nullptr;
PROGRAM_STATE(gSpriteMapViewSize);

namespace {

// The first primary (mode A) and secondary (mode B) effect values.
constexpr uint8_t kPrimaryEffectFirst = 247;
constexpr uint8_t kSecondaryEffectFirst = 239;

struct SheetBox {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

inline uint16_t* RowPixels(uint8_t* destination, int32_t pitch, int32_t row) {
    return reinterpret_cast<uint16_t*>(destination + static_cast<intptr_t>(row) * pitch);
}

// Each policy names the lowest pixel value it treats as more than a palette colour (`special`):
// the row decoder writes the values below it straight through the palette. The run codes (250,
// 255) are special to all of them.

// Modes 0/0 of a run-length picture: palette colours and solid shadows only.
struct PlainPolicy {
    const uint16_t* palette;
    static constexpr uint8_t special = kRleCodeShadow;

    void Pixel(uint16_t* out, uint8_t v) const { *out = palette[v]; }
    void Shadow(uint16_t* out, int32_t count) const { std::fill(out, out + count, palette[kSheetShadow]); }
};

// Mode A = 1 with mode B = 0: primary effect pixels darken, shadows halve, the rest is plain.
template <class L>
struct DarkenPolicy {
    const uint16_t* palette;
    static constexpr uint8_t special = kPrimaryEffectFirst;

    void Pixel(uint16_t* out, uint8_t v) const {
        if (v >= kPrimaryEffectFirst) {
            PixelMath::DarkenPixel<L>(out, v - 246);
        } else {
            *out = palette[v];
        }
    }
    void Shadow(uint16_t* out, int32_t count) const { PixelMath::HalveRun<L>(out, count); }
};

// Mode A = 1 with a fixed-weight mode B (a unit seen translucent): primary effect pixels
// darken, every other pixel blends over the background with weight W, shadows halve. The same
// arithmetic as the operation table, inlined, since every pixel of such a sprite takes it.
template <class L, int W>
struct TranslucentPolicy {
    const uint16_t* palette;
    // Every pixel blends.
    static constexpr uint8_t special = 0;

    void Pixel(uint16_t* out, uint8_t v) const {
        if (v >= kPrimaryEffectFirst) {
            PixelMath::DarkenPixel<L>(out, v - 246);
        } else {
            PixelMath::BlendPixel<L, W>(out, palette[v]);
        }
    }
    void Shadow(uint16_t* out, int32_t count) const { PixelMath::HalveRun<L>(out, count); }
};

enum class ShadowRule { kSolid, kHalve, kHidden };

// Every other combination, through the operation table.
struct GeneralPolicy {
    const uint16_t* palette = nullptr;
    const SpritePicture* picture = nullptr;
    SpriteLevelOp levelA = nullptr;   // effect pixels 247-254
    SpritePixelOp pixelA = nullptr;
    SpriteLevelOp levelB = nullptr;   // effect pixels 239-246
    SpritePixelOp pixelB = nullptr;
    SpritePixelOp whole = nullptr;    // every other drawn pixel
    ShadowRule shadow = ShadowRule::kHidden;
    SpriteRunOp halve = nullptr;
    // 0 while a whole-sprite operation takes every pixel.
    uint8_t special = kSecondaryEffectFirst;

    void Pixel(uint16_t* out, uint8_t v) const {
        if (v >= kSecondaryEffectFirst) {
            if (v >= kPrimaryEffectFirst) {
                if (levelA) return levelA(out, v, v - 246);
                if (pixelA) return pixelA(out, v, picture);
            } else {
                if (levelB) return levelB(out, v, v - 238);
                if (pixelB) return pixelB(out, v, picture);
            }
        }
        if (whole) {
            whole(out, v, picture);
        } else {
            *out = palette[v];
        }
    }
    void Shadow(uint16_t* out, int32_t count) const {
        if (shadow == ShadowRule::kSolid) {
            std::fill(out, out + count, palette[kSheetShadow]);
        } else if (shadow == ShadowRule::kHalve) {
            halve(out, count);
        }
    }
};

// A code byte: 255 opens a transparent run or ends the row, 250 opens a shadow run in "RS".
template <bool kShadowCodes>
constexpr bool IsCode(uint8_t v) {
    return v == kRleCodeRun || (kShadowCodes && v == kRleCodeShadow);
}

// One row stream from the strip's left edge: skip `skip` pixels, then draw `width` pixels into
// out. Every read is checked against the end of the data block, so a damaged stream just ends.
template <bool kShadowCodes, class Policy>
inline void DecodeRow(const uint8_t* p, const uint8_t* end, int32_t skip, int32_t width, uint16_t* out,
                      const Policy& policy) {
    int32_t x = 0;
    while (skip > 0) {
        if (p >= end) return;
        const uint8_t v = *p++;
        if (!IsCode<kShadowCodes>(v)) {
            --skip;
            continue;
        }
        if (p >= end) return;
        const int32_t n = *p++;
        if (v == kRleCodeRun && n == kRleCodeEndOfRow) return;
        if (n <= skip) {
            skip -= n;
            continue;
        }
        // The run reaches past the skip: its remainder opens the visible part.
        x = n - skip;
        skip = 0;
        if (v == kRleCodeShadow) policy.Shadow(out, std::min(x, width));
    }
    while (x < width) {
        // Literal pixels, as many as the row and the block allow, until the next code.
        const int32_t literal = static_cast<int32_t>(std::min<intptr_t>(width - x, end - p));
        const uint8_t special = policy.special;
        const uint16_t* const palette = policy.palette;
        uint16_t* const row = out + x;
        int32_t k = 0;
        // Four plain pixels at a time while they last; the loop below takes the rest.
        while (k + 4 <= literal) {
            const uint8_t a = p[k];
            const uint8_t b = p[k + 1];
            const uint8_t c = p[k + 2];
            const uint8_t d = p[k + 3];
            if (std::max(std::max(a, b), std::max(c, d)) >= special) break;
            row[k] = palette[a];
            row[k + 1] = palette[b];
            row[k + 2] = palette[c];
            row[k + 3] = palette[d];
            k += 4;
        }
        while (k < literal) {
            const uint8_t v = p[k];
            if (v < special) {
                row[k] = palette[v];
            } else if (IsCode<kShadowCodes>(v)) {
                break;
            } else {
                policy.Pixel(row + k, v);
            }
            ++k;
        }
        p += k;
        x += k;
        if (x >= width || end - p < 2) return;
        const uint8_t v = p[0];
        const int32_t n = p[1];
        p += 2;
        if (v == kRleCodeRun) {
            if (n == kRleCodeEndOfRow) return;
        } else {
            policy.Shadow(out + x, std::min(n, width - x));
        }
        x += n;
    }
}

template <class Policy>
void DecodeRunLength(const SpritePicture& picture, const SheetBox& box, uint8_t* destination, int32_t pitch,
                     const Policy& policy) {
    const uint8_t* data = picture.pixels.get();
    if (data == nullptr || picture.dataSize <= 0) return;
    const uint8_t* end = data + picture.dataSize;
    const bool shadowCodes = picture.format == kSpriteFormatRunLengthShadow;
    const int64_t strip = box.x >> kRleStripShift;
    const int32_t skip = box.x & (kRleStripWidth - 1);
    for (int32_t r = 0; r < box.height; ++r) {
        const int64_t entry = strip * picture.height + box.y + r;
        if ((entry + 1) * 4 > picture.dataSize) continue;
        const uint32_t offset = LoadU32(data + entry * 4);
        if (offset >= static_cast<uint32_t>(picture.dataSize)) continue;
        uint16_t* out = RowPixels(destination, pitch, r);
        if (shadowCodes) {
            DecodeRow<true>(data + offset, end, skip, box.width, out, policy);
        } else {
            DecodeRow<false>(data + offset, end, skip, box.width, out, policy);
        }
    }
}

void DecodeIndexed(const SpritePicture& picture, const SheetBox& box, uint8_t* destination, int32_t pitch,
                   const GeneralPolicy& policy) {
    const uint8_t* data = picture.pixels.get();
    if (data == nullptr || static_cast<int64_t>(picture.width) * picture.height > picture.dataSize) return;
    for (int32_t r = 0; r < box.height; ++r) {
        const uint8_t* source = data + static_cast<int64_t>(box.y + r) * picture.width + box.x;
        uint16_t* out = RowPixels(destination, pitch, r);
        for (int32_t c = 0; c < box.width; ++c) {
            const uint8_t v = source[c];
            if (v != kSheetTransparent) policy.Pixel(out + c, v);
        }
    }
}

// Modes B 8, 9 and 10 blend with source weights 11, 8 and 5 sixteenths.
template <class L>
void DecodeTranslucent(const SpritePicture& picture, const SheetBox& box, uint8_t* destination, int32_t pitch,
                       const uint16_t* colours, int32_t modeB) {
    switch (modeB) {
    case 8: DecodeRunLength(picture, box, destination, pitch, TranslucentPolicy<L, 11>{colours}); break;
    case 9: DecodeRunLength(picture, box, destination, pitch, TranslucentPolicy<L, 8>{colours}); break;
    default: DecodeRunLength(picture, box, destination, pitch, TranslucentPolicy<L, 5>{colours}); break;
    }
}

// The operation that a draw applies to every ordinary pixel, if any.
SpritePixelOp WholeSpriteOp(int32_t modeA, int32_t modeB, bool indexed) {
    if (modeA >= 8 && modeA <= 10) return gSpritePixelOps.PixelOp(modeA + 4);
    if (modeB >= 8 && modeB <= 10) return gSpritePixelOps.PixelOp(modeB + 4);
    // 8-bit pictures keep their palette colours under the fixed-weight modes.
    if (indexed) return nullptr;
    if (modeA >= 16) return gSpritePixelOps.PixelOp(modeA);
    if (modeB >= 16) return gSpritePixelOps.PixelOp(modeB);
    return nullptr;
}

void EffectOps(int32_t mode, SpriteLevelOp& level, SpritePixelOp& pixel) {
    if (mode >= 1 && mode <= 7) level = gSpritePixelOps.LevelOp(mode);
    if (mode >= 11 && mode <= 15) pixel = gSpritePixelOps.PixelOp(mode);
}

}  // namespace

void SpriteFrameDecoder::Draw(const SpritePicture& picture, int16_t palette, int32_t sourceX, int32_t sourceY,
                              int32_t width, int32_t height, uint8_t* destination, int32_t pitch, int32_t modeA,
                              int32_t modeB, bool is555) {
    if (destination == nullptr || palette < 0 || palette >= kSpritePaletteCount) return;
    if (modeA < 0 || modeA >= kSpriteDrawModeCount) modeA = 0;
    if (modeB < 0 || modeB >= kSpriteDrawModeCount) modeB = 0;
    gSpritePaletteIndex = palette;

    // Whatever the record claims, only the sheet itself is read.
    SheetBox box{sourceX, sourceY, width, height};
    if (box.x < 0) {
        destination += static_cast<intptr_t>(-box.x) * 2;
        box.width += box.x;
        box.x = 0;
    }
    if (box.y < 0) {
        destination += static_cast<intptr_t>(-box.y) * pitch;
        box.height += box.y;
        box.y = 0;
    }
    box.width = std::min(box.width, picture.width - box.x);
    box.height = std::min(box.height, picture.height - box.y);
    if (box.width <= 0 || box.height <= 0) return;

    const uint16_t* colours = picture.palettes[palette];
    const bool indexed = picture.format == kSpriteFormatIndexed;
    if (!indexed && modeA == 0 && modeB == 0) {
        DecodeRunLength(picture, box, destination, pitch, PlainPolicy{colours});
        return;
    }

    EnsureSpritePixelOps(is555);
    if (!indexed && modeA == 1 && modeB == 0) {
        // The table's layout, not the argument's, once it has been filled.
        if (gSpritePixelOps.halveRun == HalveRun555) {
            DecodeRunLength(picture, box, destination, pitch, DarkenPolicy<PixelMath::Layout555>{colours});
        } else {
            DecodeRunLength(picture, box, destination, pitch, DarkenPolicy<PixelMath::Layout565>{colours});
        }
        return;
    }

    if (!indexed && modeA == 1 && modeB >= 8 && modeB <= 10) {
        if (gSpritePixelOps.halveRun == HalveRun555) {
            DecodeTranslucent<PixelMath::Layout555>(picture, box, destination, pitch, colours, modeB);
        } else {
            DecodeTranslucent<PixelMath::Layout565>(picture, box, destination, pitch, colours, modeB);
        }
        return;
    }

    GeneralPolicy policy;
    policy.palette = colours;
    policy.picture = &picture;
    EffectOps(modeA, policy.levelA, policy.pixelA);
    EffectOps(modeB, policy.levelB, policy.pixelB);
    policy.whole = WholeSpriteOp(modeA, modeB, indexed);
    policy.shadow = modeA == 0 && modeB == 0 ? ShadowRule::kSolid
                    : modeA == 1              ? ShadowRule::kHalve
                                              : ShadowRule::kHidden;
    policy.halve = gSpritePixelOps.halveRun;
    if (policy.whole != nullptr) policy.special = 0;
    if (indexed) {
        DecodeIndexed(picture, box, destination, pitch, policy);
    } else {
        DecodeRunLength(picture, box, destination, pitch, policy);
    }
}
