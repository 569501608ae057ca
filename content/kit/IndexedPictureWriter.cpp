/*
 * Encodes a canvas as a palette picture in one pass over the pixels, giving each new colour the
 * next free index as it is met, and then writes the palettes from the colours collected. The
 * buffer is sized first, and header, palettes and pixels go to fixed offsets in it.
 */
#include "content/kit/IndexedPictureWriter.h"

#include <cstring>
#include <map>

namespace {

constexpr char kMagic[8] = "TVK8BMP";

// Stores the low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The team range of palette p shades hue p from dark to light.
ArtColour TeamShade(size_t palette, size_t step, size_t steps) {
    static constexpr ArtColour kHues[8] = {{200, 40, 40},  {40, 80, 210},  {40, 170, 60},  {220, 200, 40},
                                           {150, 60, 190}, {230, 130, 30}, {40, 190, 200}, {190, 190, 190}};
    const ArtColour hue = kHues[palette % 8];
    // The eight hues repeat at rising strength: palettes 0 to 7 mix with weight 2 of 6, and 24 to
    // 31 with 5 of 6.
    const ArtColour dark = MixArtColour({0, 0, 0}, hue, static_cast<int32_t>(palette / 8 + 2), 6);
    // With 15 steps the weight runs from 0 of 19 to 14 of 19, so the lightest shade stays short of
    // white.
    return MixArtColour(dark, {255, 255, 255}, static_cast<int32_t>(step), static_cast<int32_t>(steps + 4));
}

}  // namespace

uint16_t PackRgb565(ArtColour colour) {
    // For example (200, 40, 40) gives 25, 10 and 5, packed as 0xC945.
    return static_cast<uint16_t>((colour.r >> 3) << 11 | (colour.g >> 2) << 5 | colour.b >> 3);
}

bool EncodeIndexedPicture(const GeneratedArtCanvas& picture, std::vector<uint8_t>& bytes, std::string& problem) {
    bytes.clear();
    const int32_t width = picture.Width();
    const int32_t height = picture.Height();
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        problem = "an indexed picture is 1 to 65535 pixels wide and high";
        return false;
    }
    std::map<uint32_t, uint8_t> indexOf;
    std::vector<ArtColour> colours(kTvbPaletteColours);
    size_t next = 1;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    bytes.assign(kTvbPixelOffset + pixelCount, 0);
    std::memcpy(bytes.data(), kMagic, sizeof(kMagic));
    Put16(bytes, 8, static_cast<uint32_t>(width));
    Put16(bytes, 10, static_cast<uint32_t>(height));
    bytes[14] = kTvbTeamFirst;
    bytes[16] = kTvbTeamLast;

    size_t at = kTvbPixelOffset;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const ArtColour c = picture.At(x, y);
            if (c == kArtKey) {
                bytes[at++] = 0;
                continue;
            }
            const uint32_t key = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
            auto found = indexOf.find(key);
            if (found == indexOf.end()) {
                // Indices 1 to 223 are free for picture colours; the 224th distinct colour would
                // run into the team range.
                if (next >= kTvbTeamFirst) {
                    problem = "an indexed picture holds at most " + std::to_string(kTvbTeamFirst - 1) + " colours";
                    bytes.clear();
                    return false;
                }
                found = indexOf.emplace(key, static_cast<uint8_t>(next)).first;
                colours[next++] = c;
            }
            bytes[at++] = found->second;
        }
    }

    // Index 0 was kept out of the numbering above for the transparent colour.
    colours[0] = kArtKey;
    const size_t teamSteps = kTvbTeamLast - kTvbTeamFirst + 1;
    for (size_t p = 0; p < kTvbPaletteCount; ++p) {
        for (size_t i = 0; i < kTvbPaletteColours; ++i) {
            ArtColour c = colours[i];
            if (i >= kTvbTeamFirst && i <= kTvbTeamLast) c = TeamShade(p, i - kTvbTeamFirst, teamSteps);
            // Each palette takes 512 bytes, so palette 1 starts at 20 + 512 = 532.
            Put16(bytes, kTvbHeaderSize + (p * kTvbPaletteColours + i) * 2, PackRgb565(c));
        }
    }
    return true;
}
