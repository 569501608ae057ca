#pragma once
// Makes the fog's edge masks "fog1.BMP" ... "fog9.BMP", "fogA.BMP", "fogB.BMP" in
// "English\GamePicts.xcr": 8-bit 96 x 72 pictures of shade values 0 (covered) to 7 (clear) under a
// grey palette. Each mask covers the ring cells of the edge piece it draws unmirrored and
// uninverted; the outer border keeps each ring cell's own value so blocks meet edge to edge, and
// the inside ramps smoothly between them.

#include <cstdint>
#include <string>
#include <vector>

class ContentBuild;

inline constexpr int32_t kFogMaskKitCount = 11;
inline constexpr int32_t kFogMaskKitWidth = 96;
inline constexpr int32_t kFogMaskKitHeight = 72;
inline constexpr uint8_t kFogMaskCovered = 0;
inline constexpr uint8_t kFogMaskClear = 7;

// "fog1" ... "fog9", "fogA", "fogB" for masks 0-10, without the ".BMP".
std::string FogMaskName(int32_t mask);
// Bit r set: ring position r (0 top-left, clockwise to 7 left) lies under the mask's cover.
uint8_t FogMaskHiddenRing(int32_t mask);
// The shade values, top row first.
std::vector<uint8_t> FogMaskShades(int32_t mask);
// The mask as a whole BMP file.
std::vector<uint8_t> EncodeFogMask(int32_t mask);

[[nodiscard]] bool WriteFogMasks(ContentBuild& build);
