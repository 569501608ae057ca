#pragma once
// The game menu over the map. Its first form opens nothing.

#include <cstdint>

class GameMenuPanel {
public:
    // False while no panel could be opened.
    static bool Open();
};
