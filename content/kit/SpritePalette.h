#pragma once
// The palette every generated sprite shares. Index layout:
//   0 black, 1-15 greys, 16-223 thirteen colour ramps of 16 shades (dark to light),
//   224-238 team colours (the game puts a team's ramp here when it draws for a team),
//   239-246 secondary effect pixels, 247-254 primary effect pixels, 255 transparent.
// In shadowed ("RS") sheets 250 is the shadow code, so no art uses it as a colour; its palette
// entry is the solid shadow a plain draw shows.
// Palette 0 is daylight; the others darken toward night (the world steps through 0, 4, 5, 3).

#include <cstdint>
#include <string>

enum class SpriteRamp : uint8_t {
    kStone, kSkin, kWood, kLeaf, kDarkLeaf, kRed, kBlue, kPurple, kGold, kBone, kIron, kTeal, kFire,
};

inline constexpr int32_t kSpriteRampCount = 13;
inline constexpr int32_t kSpriteRampShades = 16;
inline constexpr uint8_t kTeamShadeFirst = 224;
inline constexpr int32_t kTeamShades = 15;
inline constexpr uint8_t kSecondaryEffectFirst = 239;   // levels 1-8
inline constexpr uint8_t kPrimaryEffectFirst = 247;     // levels 1-8

// The palette index of a ramp's shade (0 dark to 15 light, clamped).
uint8_t RampIndex(SpriteRamp ramp, int32_t shade);
// A team-colour shade, 0 dark to 14 light (clamped).
uint8_t TeamIndex(int32_t shade);
// A grey, 0 black to 15 white.
uint8_t GreyIndex(int32_t shade);
// An effect pixel of level 1-8 (clamped); never the shadow code 250.
uint8_t PrimaryEffectIndex(int32_t level);
uint8_t SecondaryEffectIndex(int32_t level);

// A ramp by its name in the sprite table ("stone", "leaf", ...); false when unknown.
[[nodiscard]] bool ParseSpriteRamp(const std::string& name, SpriteRamp& ramp);

// Fills the eight 5-6-5 palettes.
void BuildSpritePalettes(uint16_t (&palettes)[8][256]);
// The night variants 1-7 of a palette 0 that came from elsewhere (a drawn sheet).
void DeriveTimeOfDayPalettes(uint16_t (&palettes)[8][256]);
