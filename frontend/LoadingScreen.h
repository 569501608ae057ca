#pragma once
// The loading screen shown while a world is built. So far only its progress: the last percent
// reported, which the screen will show and send to the other players of a network game.

#include <cstdint>

class LoadingScreen {
public:
    static void SetProgress(int16_t percent);
    // The last percent given, 0 before any.
    static int16_t Progress();
};
