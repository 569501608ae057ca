#pragma once
// The results screen after a game: statistics, rankings and the hero's progress. Its least form
// until the results exist leads straight back to the main menu.

#include <cstdint>

class ResultsScreen {
public:
    static void Open(uint8_t won);
};
