#pragma once
// The in-game panel that saves (mode 0) or loads (mode 1) a game. Its first form opens nothing.

#include <cstdint>

class SaveLoadPanel {
public:
    // False while no panel could be opened.
    static bool Open(int16_t mode);
};
