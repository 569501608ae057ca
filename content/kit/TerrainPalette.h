#pragma once
// The palettes of the terrain pictures. The shared palette holds every ramp of ramps.tsv in
// order from index 0; the pieces without palettes of their own all carry it, since the game
// builds one palette set from the first of them it loads. A piece with its own palette carries
// only the ramps it uses, with the colours shared out among them for finer shading. Index 255 is
// the transparent colour of overlays in every palette, and no other picture uses it.

#include "content/kit/TerrainTable.h"

#include <cstdint>
#include <vector>

inline constexpr uint8_t kTerrainTransparentIndex = 255;
inline constexpr ArtColour kTerrainTransparentColour{255, 0, 255};

class TerrainPalette {
public:
    static TerrainPalette Shared(const TerrainTable& table);
    static TerrainPalette Own(const TerrainTable& table, const std::vector<int32_t>& ramps);

    bool Has(int32_t ramp) const { return ramp >= 0 && ramp < static_cast<int32_t>(mSlots.size()) && mSlots[ramp].count > 0; }
    // The colour of a shade (Q12, 0 darkest) of a ramp; dither (0..4095) decides between the two
    // nearest shades, so gradients need few colours.
    uint8_t Index(int32_t ramp, int32_t shade, int32_t dither) const {
        const Slot& slot = mSlots[ramp];
        int32_t level = (ClampShade(shade) * (slot.count - 1) + dither) >> 12;
        if (level >= slot.count) level = slot.count - 1;
        return static_cast<uint8_t>(slot.start + level);
    }
    const ArtColour& Colour(int32_t index) const { return mColours[index]; }

private:
    struct Slot {
        int32_t start = 0;
        int32_t count = 0;
    };
    static int32_t ClampShade(int32_t shade) { return shade < 0 ? 0 : (shade > 4095 ? 4095 : shade); }
    void Fill(const TerrainRamp& ramp, int32_t rampIndex, int32_t start, int32_t count);

    std::vector<Slot> mSlots;
    ArtColour mColours[256] = {};
};
