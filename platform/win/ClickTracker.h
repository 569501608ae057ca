#pragma once
// Turns button presses into single or double clicks: a press of the same button within
// kDoubleClickMs and kDoubleClickDistance pixels (each axis) of the previous single press is a
// double click, and the press after a double click starts over, so three quick presses give
// down, double click, down.

#include <cstdint>

class ClickTracker {
public:
    enum class Button { Left, Right, Middle };

    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 4;

    // The message the press becomes: kWm?ButtonDown or kWm?ButtonDblClk.
    uint32_t Press(Button button, int x, int y, uint32_t timeMs);
    // The matching kWm?ButtonUp.
    static uint32_t Release(Button button);
    // Forgets the last press (focus lost, window changed).
    void Reset() { mArmed = false; }

private:
    bool mArmed = false;
    Button mButton = Button::Left;
    int mX = 0;
    int mY = 0;
    uint32_t mTime = 0;
};
