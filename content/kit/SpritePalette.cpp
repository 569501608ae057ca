#include "content/kit/SpritePalette.h"

#include <algorithm>

namespace {

struct Rgb {
    int32_t r;
    int32_t g;
    int32_t b;
};

// Dark and light ends of each ramp; the shades between are mixed in sixteenths.
constexpr Rgb kRampEnds[kSpriteRampCount][2] = {
    {{40, 40, 44}, {214, 210, 200}},    // stone
    {{92, 52, 32}, {250, 206, 170}},    // skin
    {{44, 26, 12}, {196, 150, 96}},     // wood
    {{18, 52, 14}, {150, 220, 96}},     // leaf
    {{8, 30, 16}, {84, 150, 92}},       // dark leaf
    {{60, 8, 8}, {250, 120, 104}},      // red
    {{10, 20, 70}, {130, 176, 250}},    // blue
    {{40, 10, 56}, {206, 140, 240}},    // purple
    {{70, 46, 6}, {255, 230, 110}},     // gold
    {{80, 74, 60}, {250, 246, 226}},    // bone
    {{24, 28, 34}, {168, 180, 196}},    // iron
    {{6, 50, 56}, {120, 230, 220}},     // teal
    {{110, 20, 0}, {255, 230, 90}},     // fire
};

constexpr const char* kRampNames[kSpriteRampCount] = {"stone", "skin", "wood", "leaf",  "darkleaf", "red", "blue",
                                                      "purple", "gold", "bone", "iron", "teal", "fire"};

// Brightness in sixteenths and a blue lift for each time-of-day palette.
constexpr int32_t kPaletteLight[8] = {16, 15, 14, 7, 13, 10, 16, 12};
constexpr int32_t kPaletteBlue[8] = {0, 0, 8, 36, 4, 20, 0, 12};

Rgb Mix(Rgb a, Rgb b, int32_t step, int32_t steps) {
    return {a.r + (b.r - a.r) * step / steps, a.g + (b.g - a.g) * step / steps, a.b + (b.b - a.b) * step / steps};
}

uint16_t Pack565(Rgb c) {
    const int32_t r = std::clamp(c.r, 0, 255);
    const int32_t g = std::clamp(c.g, 0, 255);
    const int32_t b = std::clamp(c.b, 0, 255);
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

Rgb Unpack565(uint16_t c) {
    return {((c >> 11) & 31) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31};
}

Rgb Shade(Rgb c, int32_t palette) {
    const int32_t light = kPaletteLight[palette];
    return {c.r * light / 16, c.g * light / 16, c.b * light / 16 + kPaletteBlue[palette]};
}

bool IsUnshaded(int32_t index) {
    // Glows and the team ramp look the same by night; the team ramp is replaced when drawn anyway.
    return index >= kTeamShadeFirst && index != 250 && index != 255;
}

}  // namespace

uint8_t RampIndex(SpriteRamp ramp, int32_t shade) {
    return static_cast<uint8_t>(16 + static_cast<int32_t>(ramp) * kSpriteRampShades +
                                std::clamp(shade, 0, kSpriteRampShades - 1));
}

uint8_t TeamIndex(int32_t shade) { return static_cast<uint8_t>(kTeamShadeFirst + std::clamp(shade, 0, kTeamShades - 1)); }

uint8_t GreyIndex(int32_t shade) { return static_cast<uint8_t>(std::clamp(shade, 0, 15)); }

uint8_t PrimaryEffectIndex(int32_t level) {
    const uint8_t index = static_cast<uint8_t>(kPrimaryEffectFirst + std::clamp(level, 1, 8) - 1);
    return index == 250 ? 251 : index;
}

uint8_t SecondaryEffectIndex(int32_t level) {
    return static_cast<uint8_t>(kSecondaryEffectFirst + std::clamp(level, 1, 8) - 1);
}

bool ParseSpriteRamp(const std::string& name, SpriteRamp& ramp) {
    for (int32_t i = 0; i < kSpriteRampCount; ++i) {
        if (name == kRampNames[i]) {
            ramp = static_cast<SpriteRamp>(i);
            return true;
        }
    }
    return false;
}

void BuildSpritePalettes(uint16_t (&palettes)[8][256]) {
    Rgb base[256];
    for (int32_t i = 0; i < 16; ++i) base[i] = {i * 17, i * 17, i * 17};
    for (int32_t r = 0; r < kSpriteRampCount; ++r) {
        for (int32_t s = 0; s < kSpriteRampShades; ++s) {
            base[16 + r * kSpriteRampShades + s] = Mix(kRampEnds[r][0], kRampEnds[r][1], s, kSpriteRampShades - 1);
        }
    }
    // A neutral steel-blue team ramp for sprites drawn without a team.
    for (int32_t s = 0; s < kTeamShades; ++s) base[kTeamShadeFirst + s] = Mix({20, 30, 60}, {170, 190, 240}, s, 14);
    for (int32_t l = 0; l < 8; ++l) {
        base[kSecondaryEffectFirst + l] = Mix({40, 120, 160}, {200, 250, 255}, l, 7);
        base[kPrimaryEffectFirst + l] = Mix({160, 110, 20}, {255, 255, 220}, l, 7);
    }
    base[250] = {24, 24, 28};
    base[255] = {255, 0, 255};
    for (int32_t p = 0; p < 8; ++p) {
        for (int32_t i = 0; i < 256; ++i) palettes[p][i] = Pack565(IsUnshaded(i) ? base[i] : Shade(base[i], p));
    }
}

void DeriveTimeOfDayPalettes(uint16_t (&palettes)[8][256]) {
    for (int32_t p = 1; p < 8; ++p) {
        for (int32_t i = 0; i < 256; ++i) {
            palettes[p][i] = IsUnshaded(i) ? palettes[0][i] : Pack565(Shade(Unpack565(palettes[0][i]), p));
        }
    }
}
