#include "map/WorldEffects.h"

#include <algorithm>

WorldEffects* gWorldEffects = nullptr;

void WorldEffects::SetMessageText(const char* text, int16_t box) {
    int length = 0;
    if (text != nullptr) {
        while (length < kMessageBoxTextLength && text[length] != '\0') {
            mText[length] = text[length];
            ++length;
        }
    }
    mText[length] = '\0';
}

void WorldEffects::ShowMessageBox(int16_t box, int16_t duration, int32_t colour, int32_t extra) { mShown = true; }

namespace {

constexpr int16_t kTransitionDusk = 1;
constexpr int16_t kTransitionDawn = 2;
constexpr int32_t kFramesPerUnit = 18;
constexpr int32_t kTransitionSteps = 4;

}  // namespace

void WorldEffects::StartDawn(int16_t units) {
    mTransition = kTransitionDawn;
    // Units below 1 would give no step length: take the shortest transition.
    mTransitionFramesPerStep = units > 0 ? std::max<int32_t>(1, units * kFramesPerUnit / kTransitionSteps) : 1;
    mTransitionFrame = 0;
}

void WorldEffects::StartDusk(int16_t units) {
    StartDawn(units);
    mTransition = kTransitionDusk;
}

void WorldEffects::AdvanceDayNight() {
    if (mTransition == 0) return;
    ++mTransitionFrame;
    if (mTransitionFrame / mTransitionFramesPerStep < kTransitionSteps) return;
    mDay = mTransition == kTransitionDawn;
    mNight = !mDay;
    mTransition = 0;
    mTransitionFrame = 0;
}
