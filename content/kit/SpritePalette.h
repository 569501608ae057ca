#pragma once
// The palette every generated sprite shares. Index layout:
//   0 black, 1-15 greys, 16-223 twenty-six colour ramps of 8 shades (dark to light),
//   224-238 team colours (the game puts a team's ramp here when it draws for a team),
//   239-246 secondary effect pixels, 247-254 primary effect pixels, 255 transparent.
// In shadowed ("RS") sheets 250 is the shadow code, so no art uses it as a colour; its palette
// entry is the solid shadow a plain draw shows. Units and buildings never use 239-254: they are
// codes the draw modes act on, not colours.
// Palette 0 is daylight; the others darken toward night (the world steps through 0, 4, 5, 3).

#include <cstdint>
#include <string>

// Ramps named as the art tables name them. Red, blue, purple and gold read like team colours
// and serve effects, ore and items only; race and building colours come from the others.
enum class SpriteRamp : uint8_t {
    kStone, kIron, kSkin, kWood, kLeaf, kDarkLeaf, kRed, kBlue, kPurple, kGold, kBone, kTeal, kFire,
    kLeather, kTan, kOrcSkin, kAsh, kFur, kTerracotta, kThatch, kOrange, kRose, kLinen, kCharcoal, kBronze,
    kMoss,
};

inline constexpr int32_t kSpriteRampCount = 26;
inline constexpr int32_t kSpriteRampShades = 8;
inline constexpr uint8_t kSpriteRampFirst = 16;
inline constexpr uint8_t kTeamShadeFirst = 224;
inline constexpr int32_t kTeamShades = 15;
inline constexpr uint8_t kSecondaryEffectFirst = 239;   // levels 1-8
inline constexpr uint8_t kPrimaryEffectFirst = 247;     // levels 1-8

// The palette index of a ramp's shade (0 dark to 7 light, clamped).
uint8_t RampIndex(SpriteRamp ramp, int32_t shade);
// A team-colour shade, 0 dark to 14 light (clamped).
uint8_t TeamIndex(int32_t shade);
// A grey, 0 black to 15 white.
uint8_t GreyIndex(int32_t shade);
// An effect pixel of level 1-8 (clamped); never the shadow code 250.
uint8_t PrimaryEffectIndex(int32_t level);
uint8_t SecondaryEffectIndex(int32_t level);

// A ramp by its name in the sprite tables ("stone", "leaf", ...); false when unknown.
[[nodiscard]] bool ParseSpriteRamp(const std::string& name, SpriteRamp& ramp);
const char* SpriteRampName(SpriteRamp ramp);

// The ramp's colour at a shade, 8-bit components, as daylight shows it.
struct SpriteRgb {
    int32_t r;
    int32_t g;
    int32_t b;
};
SpriteRgb RampColour(SpriteRamp ramp, int32_t shade);

// Fills the eight 5-6-5 palettes.
void BuildSpritePalettes(uint16_t (&palettes)[8][256]);
// The night variants 1-7 of a palette 0 that came from elsewhere (a drawn sheet).
void DeriveTimeOfDayPalettes(uint16_t (&palettes)[8][256]);
