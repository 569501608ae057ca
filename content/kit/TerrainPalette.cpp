/*
 * Lays colour ramps out as consecutive runs in a 256-entry palette and records each run in a slot,
 * through which Index later finds its colours. Shared and Own differ in how many entries a ramp
 * gets; both then write the transparent colour at index 255.
 */
#include "content/kit/TerrainPalette.h"

namespace {

ArtColour RampShade(const TerrainRamp& ramp, int32_t level, int32_t count) {
    // Dark to mid over the first half, mid to light over the second.
    const int32_t steps = 2 * (count - 1);
    // Positions are doubled so the middle stays whole for even counts. With count 4, level 1 is
    // 2/3 from dark to mid and level 2 is 1/3 from mid to light.
    const int32_t at = 2 * level;
    if (at <= count - 1) return MixArtColour(ramp.dark, ramp.mid, at, count - 1);
    return MixArtColour(ramp.mid, ramp.light, at - (count - 1), steps - (count - 1));
}

}  // namespace

void TerrainPalette::Fill(const TerrainRamp& ramp, int32_t rampIndex, int32_t start, int32_t count) {
    mSlots[rampIndex] = Slot{start, count};
    for (int32_t i = 0; i < count; ++i) mColours[start + i] = RampShade(ramp, i, count);
}

TerrainPalette TerrainPalette::Shared(const TerrainTable& table) {
    TerrainPalette palette;
    palette.mSlots.resize(table.ramps.size());
    int32_t next = 0;
    for (size_t r = 0; r < table.ramps.size(); ++r) {
        palette.Fill(table.ramps[r], static_cast<int32_t>(r), next, table.ramps[r].shades);
        next += table.ramps[r].shades;
    }
    palette.mColours[kTerrainTransparentIndex] = kTerrainTransparentColour;
    return palette;
}

TerrainPalette TerrainPalette::Own(const TerrainTable& table, const std::vector<int32_t>& ramps) {
    TerrainPalette palette;
    // One slot per ramp of the table; ramps left out keep count 0, so Has denies them.
    palette.mSlots.resize(table.ramps.size());
    int32_t wanted = 0;
    // Shades become proportions: ramps of 6 and 10 get 6 * 255 / 16 = 95 and the remaining 160.
    for (int32_t r : ramps) wanted += table.ramps[r].shades;
    int32_t next = 0;
    for (size_t i = 0; i < ramps.size(); ++i) {
        const TerrainRamp& ramp = table.ramps[ramps[i]];
        // The last ramp takes what is left, so the 255 colours are used up exactly.
        const int32_t count = i + 1 == ramps.size() ? kTerrainTransparentIndex - next
                                                    : ramp.shades * kTerrainTransparentIndex / wanted;
        palette.Fill(ramp, ramps[i], next, count);
        next += count;
    }
    palette.mColours[kTerrainTransparentIndex] = kTerrainTransparentColour;
    return palette;
}
