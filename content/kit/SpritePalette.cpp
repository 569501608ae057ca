#include "content/kit/SpritePalette.h"

#include <algorithm>

namespace {

// Dark, middle and light colour of each ramp; shades 0-3 mix dark to middle, 4-7 middle to light,
// so shadows stay saturated and highlights pale as painted ramps do.
constexpr SpriteRgb kRampKeys[kSpriteRampCount][3] = {
    {{38, 36, 40}, {122, 118, 110}, {224, 218, 202}},    // stone
    {{22, 26, 34}, {102, 112, 126}, {222, 230, 238}},    // iron
    {{84, 44, 30}, {198, 132, 98}, {255, 224, 192}},     // skin
    {{36, 20, 10}, {114, 72, 38}, {212, 168, 112}},      // wood
    {{14, 44, 12}, {60, 130, 40}, {172, 228, 112}},      // leaf
    {{6, 26, 14}, {30, 80, 44}, {102, 162, 100}},        // dark leaf
    {{52, 6, 6}, {160, 30, 24}, {255, 140, 120}},        // red
    {{8, 16, 60}, {40, 80, 170}, {150, 196, 255}},       // blue
    {{34, 8, 50}, {110, 50, 150}, {220, 160, 250}},      // purple
    {{70, 42, 4}, {200, 150, 30}, {255, 240, 140}},      // gold
    {{70, 62, 48}, {180, 170, 142}, {252, 248, 230}},    // bone
    {{4, 44, 48}, {20, 140, 140}, {150, 245, 230}},      // teal
    {{110, 20, 0}, {240, 120, 10}, {255, 245, 150}},     // fire
    {{40, 24, 14}, {120, 80, 46}, {208, 162, 114}},      // leather
    {{60, 32, 18}, {152, 98, 62}, {232, 182, 138}},      // tan
    {{30, 40, 18}, {98, 114, 52}, {186, 198, 122}},      // orc skin
    {{30, 30, 46}, {94, 94, 126}, {182, 184, 216}},      // ash
    {{44, 22, 12}, {124, 68, 36}, {216, 158, 106}},      // fur
    {{70, 24, 14}, {172, 78, 44}, {242, 162, 112}},      // terracotta
    {{70, 56, 24}, {178, 150, 86}, {246, 228, 162}},     // thatch
    {{90, 30, 0}, {222, 112, 20}, {255, 202, 122}},      // orange
    {{70, 16, 40}, {202, 72, 122}, {255, 182, 212}},     // rose
    {{90, 84, 70}, {202, 194, 172}, {255, 252, 242}},    // linen
    {{12, 12, 16}, {48, 46, 54}, {112, 108, 120}},       // charcoal
    {{60, 34, 10}, {162, 106, 42}, {252, 212, 142}},     // bronze
    {{28, 34, 16}, {86, 98, 50}, {172, 182, 112}},       // moss
};

constexpr const char* kRampNames[kSpriteRampCount] = {
    "stone",  "iron",    "skin",  "wood",   "leaf",       "darkleaf", "red",   "blue",     "purple",
    "gold",   "bone",    "teal",  "fire",   "leather",    "tan",      "orcskin", "ash",    "fur",
    "terracotta", "thatch", "orange", "rose", "linen",    "charcoal", "bronze", "moss"};

// Brightness in sixteenths and a blue lift for each time-of-day palette. Palette 6 is the fogged
// one the game draws buildings and features with where no unit sees them: grey, as the fogged
// ground is.
constexpr int32_t kPaletteLight[8] = {16, 15, 14, 7, 13, 10, 16, 12};
constexpr int32_t kPaletteBlue[8] = {0, 0, 8, 36, 4, 20, 0, 12};
constexpr int32_t kFoggedPalette = 6;

SpriteRgb Mix(SpriteRgb a, SpriteRgb b, int32_t step, int32_t steps) {
    return {a.r + (b.r - a.r) * step / steps, a.g + (b.g - a.g) * step / steps, a.b + (b.b - a.b) * step / steps};
}

uint16_t Pack565(SpriteRgb c) {
    const int32_t r = std::clamp(c.r, 0, 255);
    const int32_t g = std::clamp(c.g, 0, 255);
    const int32_t b = std::clamp(c.b, 0, 255);
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

SpriteRgb Unpack565(uint16_t c) {
    return {((c >> 11) & 31) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31};
}

SpriteRgb Shade(SpriteRgb c, int32_t palette) {
    if (palette == kFoggedPalette) {
        const int32_t grey = (c.r + c.g + c.b) / 3;
        return {grey, grey, grey};
    }
    return {c.r * kPaletteLight[palette] / 16, c.g * kPaletteLight[palette] / 16,
            c.b * kPaletteLight[palette] / 16 + kPaletteBlue[palette]};
}

bool IsUnshaded(int32_t index) {
    // Glows and the team ramp look the same by night; the team ramp is replaced when drawn anyway.
    return index >= kTeamShadeFirst && index != 250 && index != 255;
}

// Magenta is the key of keyed pictures; a colour that packs to it in either screen layout would
// punch a hole wherever a sprite is copied through a keyed surface.
uint16_t AvoidKey(uint16_t c) {
    const uint16_t key565 = 0xF81F;
    const bool key555 = (((c >> 1) & 0x7FE0) | (c & 0x1F)) == 0x7C1F;
    return c == key565 || key555 ? static_cast<uint16_t>(c ^ 0x0020) : c;
}

}  // namespace

uint8_t RampIndex(SpriteRamp ramp, int32_t shade) {
    return static_cast<uint8_t>(kSpriteRampFirst + static_cast<int32_t>(ramp) * kSpriteRampShades +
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

const char* SpriteRampName(SpriteRamp ramp) { return kRampNames[static_cast<int32_t>(ramp)]; }

SpriteRgb RampColour(SpriteRamp ramp, int32_t shade) {
    const SpriteRgb* keys = kRampKeys[static_cast<int32_t>(ramp)];
    const int32_t s = std::clamp(shade, 0, kSpriteRampShades - 1);
    return s < 4 ? Mix(keys[0], keys[1], s, 4) : Mix(keys[1], keys[2], s - 4, 3);
}

void BuildSpritePalettes(uint16_t (&palettes)[8][256]) {
    SpriteRgb base[256];
    for (int32_t i = 0; i < 16; ++i) base[i] = {i * 17, i * 17, i * 17};
    for (int32_t r = 0; r < kSpriteRampCount; ++r) {
        for (int32_t s = 0; s < kSpriteRampShades; ++s) {
            base[kSpriteRampFirst + r * kSpriteRampShades + s] = RampColour(static_cast<SpriteRamp>(r), s);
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
        for (int32_t i = 0; i < 256; ++i) {
            const uint16_t packed = Pack565(IsUnshaded(i) ? base[i] : Shade(base[i], p));
            palettes[p][i] = i == 255 ? packed : AvoidKey(packed);
        }
    }
}

void DeriveTimeOfDayPalettes(uint16_t (&palettes)[8][256]) {
    for (int32_t p = 1; p < 8; ++p) {
        for (int32_t i = 0; i < 256; ++i) {
            palettes[p][i] = IsUnshaded(i) ? palettes[0][i] : AvoidKey(Pack565(Shade(Unpack565(palettes[0][i]), p)));
        }
    }
}
