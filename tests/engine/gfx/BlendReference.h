#pragma once
// The blended blit's arithmetic written out one component at a time, as plainly as it can be
// said, for the tests that hold the fast routines to it.

#include <cstdint>

namespace gfxtest {

// Levels 1-14 mix in sixteenths with level as the destination's weight; without mixing the
// destination comes back in the blend's packing.
inline uint16_t ReferenceBlend(uint16_t source, uint16_t dest, uint32_t level, bool is555, bool mix) {
    const int shifts[3] = {is555 ? 10 : 11, is555 ? 5 : 6, 0};
    uint32_t result = 0;
    for (const int shift : shifts) {
        uint32_t component = (dest >> shift) & 31u;
        if (mix) component = (component * level + ((source >> shift) & 31u) * (16 - level)) / 16;
        result |= component << shift;
    }
    return static_cast<uint16_t>(result);
}

}  // namespace gfxtest
