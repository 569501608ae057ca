#pragma once
// A panel drawn over the map view (one at a time). The map owns it once attached and draws it
// with the map's layers; the in-game panels implement it.

#include <cstdint>

class MapPopup {
public:
    virtual ~MapPopup() = default;
    // A rectangle of the view in pixels; all four -1 for the whole view.
    virtual void Draw(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
};
