#pragma once
// Writes generated pictures as "TVK8BMP" indexed pictures: a 20-byte header (magic, width,
// height, the team colour range), 32 palettes of 256 colours in 5-6-5, then one palette index
// per pixel, rows from the top. Magenta pixels take index 0, the transparent one; other colours
// take indices from 1 in order of first appearance. Every palette holds the same picture
// colours; the palettes differ only in the team colour range, each shading a hue of its own.

#include "content/kit/GeneratedArtCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kTvbHeaderSize = 20;
inline constexpr size_t kTvbPaletteCount = 32;
inline constexpr size_t kTvbPaletteColours = 256;
inline constexpr size_t kTvbPixelOffset = kTvbHeaderSize + kTvbPaletteCount * kTvbPaletteColours * 2;
inline constexpr uint8_t kTvbTeamFirst = 224;
inline constexpr uint8_t kTvbTeamLast = 238;

// Packs 8-bit components as a 5-6-5 pixel.
uint16_t PackRgb565(ArtColour colour);

// False, with the reason, for an empty picture, one wider or taller than 65535 pixels, or one
// with more colours than the indices below the team range can hold.
[[nodiscard]] bool EncodeIndexedPicture(const GeneratedArtCanvas& picture, std::vector<uint8_t>& bytes,
                                        std::string& problem);
