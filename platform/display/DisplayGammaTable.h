#pragma once
// Every 16-bit pixel value mapped to the ARGB8888 colour it shows as through three gamma ramps,
// so a sink converts a pixel with one lookup and gamma changes what is shown, not the pixels.

#include "platform/display/DisplayTypes.h"

#include <cstdint>
#include <vector>

class DisplayGammaTable {
public:
    void Build(const GammaRamps& ramps, bool is555);
    bool IsBuilt() const { return !mTable.empty(); }
    bool Is555() const { return mIs555; }
    uint32_t operator[](uint16_t pixel) const { return mTable[pixel]; }

    // The 8-bit components a pixel stands for, before gamma.
    static void Expand(uint16_t pixel, bool is555, uint8_t* red, uint8_t* green, uint8_t* blue);

private:
    std::vector<uint32_t> mTable;
    bool mIs555 = false;
};
