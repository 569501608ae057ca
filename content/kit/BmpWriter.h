#pragma once
// Writes generated pictures as Windows bitmap files in the one form the game's loader reads
// without question: the 14-byte file header, the 40-byte information header, no compression,
// rows from the bottom padded to 4 bytes, 8 bits (a 256-entry palette), 16 bits (5-5-5 words)
// or 24 bits (blue, green, red).

#include "content/kit/GeneratedArtCanvas.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kBmpFileHeaderSize = 14;
inline constexpr int32_t kBmpInfoHeaderSize = 40;

// False, with the reason, for a depth other than 8, 16 or 24, an empty picture, or an 8-bit
// picture of more than 256 colours.
[[nodiscard]] bool EncodeBmp(const GeneratedArtCanvas& picture, int32_t bitsPerPixel, std::vector<uint8_t>& bytes,
                             std::string& problem);
