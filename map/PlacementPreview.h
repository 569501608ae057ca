#pragma once
// The placement preview's state kept by the map: the ghost of the object being placed, its
// footprint grid and the circle the placement is limited to. The drawing is Map's
// (PlacementPreview.cpp); the footprint grid's line codes are worked out here so that they can be
// checked without a screen.

#include "rules/FootprintMask.h"

#include <cstdint>

class GameObject;

// A type record's footprint: width and height in cells, then one row mask per row (bit c of row
// r set: cell (c, r) is not part of the object).
#pragma pack(push, 1)
struct PlacementFootprint {
    uint8_t width;
    uint8_t height;
    FootprintMask rows;
};
#pragma pack(pop)
static_assert(sizeof(PlacementFootprint) == 34);

struct PlacementPreview {
    PlacementFootprint footprint{};
    uint8_t footprintValid = 0;
    uint8_t active = 0;
    int16_t height = 0;  // the rectangle the ghost invalidates: frame box + 96 high, + 128 wide
    int16_t width = 0;
    int32_t x = 0;  // top-left of that rectangle in view pixels, set when drawn
    int32_t y = 0;
    int32_t boxBottom = 0;  // the frame box's bottom + 48 and right + 64, from the hot spot
    int32_t boxRight = 0;
    int32_t spriteIndex = -1;
    int32_t frame = 0;
    int32_t facing = 0;
    const GameObject* placer = nullptr;
    uint8_t rangeActive = 0;
    int32_t rangeRadius = 0;
    int32_t rangeX = 0;
    int32_t rangeY = 0;
};

// What is drawn from one grid vertex along each of its four segments: nothing (0 and 5), a glow
// stroke of 8, 12 or 16 pixels pointing away from the footprint (1, 2, 3), or a plain line to the
// next vertex (4, down and right only, so each cell edge is drawn once).
struct PlacementGridVertex {
    uint8_t up = 0;
    uint8_t down = 0;
    uint8_t left = 0;
    uint8_t right = 0;
};

inline constexpr int kPlacementGridVertices = kMaxFootprintCells + 1;

// The codes of the (height + 1) x (width + 1) vertices, [row][column]; a footprint larger than 16
// cells each way is cut to 16.
void ComputePlacementGrid(const PlacementFootprint& footprint,
                          PlacementGridVertex (&vertices)[kPlacementGridVertices][kPlacementGridVertices]);
