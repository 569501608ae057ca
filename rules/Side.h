#pragma once
// Rule questions asked of one side (0-6) by its index.

#include <cstdint>

class Side {
public:
    // Whether the side's race may use a type of that race mask: bits 0-2 name the race's column
    // (race mod 3), bits 3-5 its row (race / 3); with bit 6 both must match, else either.
    static bool RaceMatchesMask(int16_t side, int16_t mask);

    // For a family code ('P' ... 'X'): the highest level done, 1-5 for the levels '0'-'4', 0 for
    // none. For any other code: 1 when done. 0 for a side outside 0-6.
    static uint8_t GetResearchLevel(int16_t side, uint32_t code);
};
