#include "platform/win/ClickTracker.h"

#include "platform/win/WindowMessages.h"

#include <cstdlib>

namespace {

uint32_t DownMessage(ClickTracker::Button button) {
    switch (button) {
    case ClickTracker::Button::Left: return kWmLButtonDown;
    case ClickTracker::Button::Right: return kWmRButtonDown;
    case ClickTracker::Button::Middle: return kWmMButtonDown;
    }
    return kWmLButtonDown;
}

}  // namespace

uint32_t ClickTracker::Press(Button button, int x, int y, uint32_t timeMs) {
    // Unsigned difference, so a press just after the clock wraps still pairs up.
    const bool paired = mArmed && button == mButton && timeMs - mTime <= kDoubleClickMs &&
                        std::abs(x - mX) <= kDoubleClickDistance && std::abs(y - mY) <= kDoubleClickDistance;
    if (paired) {
        mArmed = false;
        // Each button's double-click message follows its down message by 2.
        return DownMessage(button) + 2;
    }
    mArmed = true;
    mButton = button;
    mX = x;
    mY = y;
    mTime = timeMs;
    return DownMessage(button);
}

uint32_t ClickTracker::Release(Button button) {
    return DownMessage(button) + 1;
}
