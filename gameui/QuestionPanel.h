#pragma once
// A yes-or-no question over the map: kind 4 resigns the game, kind 5 quits it. Its first form asks nothing.

#include <cstdint>

class QuestionPanel {
public:
    static constexpr int kTextCount = 5;
    // The game texts of the title, the two lines and the two buttons. False while no panel
    // could be opened.
    static bool Open(int16_t kind, const int32_t (&texts)[kTextCount]);
};
