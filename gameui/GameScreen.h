#pragma once
// The game screen around the map view. So far the frame loop's call and what the map frame asks
// of it; the screen's input code fills them in.

#include <cstdint>

class GameScreen {
public:
    // Scrolls the map view while the pointer touches a screen edge; nothing until the map view
    // can scroll.
    static void EdgeScroll() {}
    // A wall line is being placed. No wall placement exists yet.
    static bool IsPlacingWall() { return false; }
    // The drag selection box (x, y, width, height in view pixels, each at least 1); false when
    // none is being dragged, which is always until the screen takes mouse drags.
    static bool GetDragSelectRect(int16_t (&box)[4]) { return false; }
};
