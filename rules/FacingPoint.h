#pragma once
// A pixel offset stored with a type record, one per facing of its sprite.

#include "engine/core/LittleEndian.h"

#include <cstdint>

#pragma pack(push, 1)
struct FacingPoint {
    int16_t x;
    int16_t y;
};
#pragma pack(pop)

static_assert(sizeof(FacingPoint) == 4);

inline void DecodeFacingPoints(const uint8_t* bytes, FacingPoint* points, int count) {
    for (int i = 0; i < count; ++i) points[i] = FacingPoint{LoadI16(bytes + 4 * i), LoadI16(bytes + 4 * i + 2)};
}

inline void EncodeFacingPoints(const FacingPoint* points, int count, uint8_t* bytes) {
    for (int i = 0; i < count; ++i) {
        StoreI16(bytes + 4 * i, points[i].x);
        StoreI16(bytes + 4 * i + 2, points[i].y);
    }
}
