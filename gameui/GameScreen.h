#pragma once
// The game screen around the map view. So far only the frame loop's call.

class GameScreen {
public:
    // Scrolls the map view while the pointer touches a screen edge; nothing until the map view
    // can scroll.
    static void EdgeScroll() {}
};
