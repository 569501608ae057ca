#pragma once
// The path grid of the map, one cell per map cell. Only its size so far; the path search builds
// its layers on it.

#include <cstdint>

class PathGrid {
public:
    PathGrid(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // Frees both layers; the caller then deletes the grid.
    void Free() {}

private:
    int32_t mWidth;
    int32_t mHeight;
};

// Null outside a game.
extern PathGrid* gPathGrid;
