#pragma once
// The game map. So far only the part the rules use: the four resource counters of the game
// screen, which the map frame redraws when they are marked.

#include <cstdint>

inline constexpr int kResourceCounterCount = 4;

class Map {
public:
    // Marks one of the four resource counters (0-3) for redrawing; other numbers are ignored.
    void InvalidateResourceCounters(int counter);
    // The marked counters as bits 0-3, clearing the marks; the map frame redraws these.
    uint8_t TakeDirtyResourceCounters();

private:
    uint8_t mDirtyResourceCounters = 0;
};

// Null outside a game.
extern Map* gMap;
