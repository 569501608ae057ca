/*
 * Tabulates all 65536 pixel values as opaque 32-bit colours, with each channel widened to 8 bits
 * and then sent through its gamma ramp.
 */
#include "platform/display/DisplayGammaTable.h"

namespace {

// Repeating the top bits below fills the whole range: 31 gives 255, 16 gives 132 and 0 stays 0.
uint8_t Widen5(uint32_t value) { return static_cast<uint8_t>((value << 3) | (value >> 2)); }
uint8_t Widen6(uint32_t value) { return static_cast<uint8_t>((value << 2) | (value >> 4)); }

}  // namespace

void DisplayGammaTable::Expand(uint16_t pixel, bool is555, uint8_t* red, uint8_t* green, uint8_t* blue) {
    if (is555) {
        *red = Widen5((pixel >> 10) & 31u);
        *green = Widen5((pixel >> 5) & 31u);
    } else {
        *red = Widen5(pixel >> 11);
        *green = Widen6((pixel >> 5) & 63u);
    }
    *blue = Widen5(pixel & 31u);
}

void DisplayGammaTable::Build(const GammaRamps& ramps, bool is555) {
    mTable.resize(65536);
    mIs555 = is555;
    for (uint32_t pixel = 0; pixel < 65536; ++pixel) {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        Expand(static_cast<uint16_t>(pixel), is555, &red, &green, &blue);
        // The ramp is indexed by the widened channel, and its entry loses the low 8 bits: 0xFFFF
        // becomes 255.
        const uint32_t shownRed = ramps.red[red] >> 8;
        const uint32_t shownGreen = ramps.green[green] >> 8;
        const uint32_t shownBlue = ramps.blue[blue] >> 8;
        mTable[pixel] = 0xFF000000u | shownRed << 16 | shownGreen << 8 | shownBlue;
    }
}
