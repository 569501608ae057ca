#pragma once
// The footprint row masks of building and feature records: row 0 first, bit j of row i set means
// the cell in column j of row i is not part of the object.

#include "engine/core/LittleEndian.h"

#include <cstdint>

inline constexpr int kFootprintMaskRows = 16;
inline constexpr int kMaxFootprintCells = 16;

#pragma pack(push, 1)
struct FootprintMask {
    uint16_t rows[kFootprintMaskRows];
};
#pragma pack(pop)

static_assert(sizeof(FootprintMask) == 32);

inline FootprintMask DecodeFootprintMask(const uint8_t* bytes) {
    FootprintMask mask{};
    for (int i = 0; i < kFootprintMaskRows; ++i) mask.rows[i] = LoadU16(bytes + 2 * i);
    return mask;
}

inline void EncodeFootprintMask(const FootprintMask& mask, uint8_t* bytes) {
    for (int i = 0; i < kFootprintMaskRows; ++i) StoreU16(bytes + 2 * i, mask.rows[i]);
}
