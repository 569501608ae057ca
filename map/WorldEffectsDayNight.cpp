// Day and night: the hours that say which holds, the four palette steps of a dawn or a dusk, and
// the hour cycle a restored record may have switched on.

#include "engine/core/GameClock.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kFramesPerUnit = 18;
constexpr uint8_t kTransitionHour = 1;
constexpr uint8_t kLaterHour = 2;

int NextHour(int hour) { return (hour + 1) % kHoursPerDay; }

// The lightning may record whatever palette was in force, so any palette of the set is accepted.
bool IsSpritePalette(int32_t palette) { return palette >= 0 && palette < kSpritePaletteCount; }

}  // namespace

bool WorldEffects::IsDay() const {
    const DayNightState& s = mDayNight;
    if (s.hour == s.dawnHour) return false;
    // Whichever of the two hours comes first going forward decides; one lap is enough.
    int h = s.hour;
    for (int walked = 0; h != s.duskHour && walked < kHoursPerDay; ++walked) {
        h = NextHour(h);
        if (h == s.dawnHour) break;
    }
    return h != s.dawnHour && h == s.duskHour;
}

bool WorldEffects::IsNight() const {
    const DayNightState& s = mDayNight;
    int h = s.hour;
    for (int walked = 0; h != s.dawnHour && h != s.duskHour && walked < kHoursPerDay; ++walked) h = NextHour(h);
    return h != s.duskHour && h == s.dawnHour;
}

void WorldEffects::SetDay(bool day) {
    if (day) {
        mDayNight.hour = kTransitionHour;
        mDayNight.duskHour = kLaterHour;
        mDayNight.dawnHour = 0;
    } else if (IsDay()) {
        mDayNight.hour = mDayNight.duskHour = mDayNight.dawnHour = 0;
    }
}

void WorldEffects::SetNight(bool night) {
    if (night) {
        mDayNight.hour = kTransitionHour;
        mDayNight.duskHour = 0;
        mDayNight.dawnHour = kLaterHour;
    } else if (IsNight()) {
        mDayNight.hour = mDayNight.duskHour = mDayNight.dawnHour = 0;
    }
}

void WorldEffects::SetDayNightPalette(int32_t palette) {
    {
        // The refresh thread may present at any moment; it must not see the palette word change
        // halfway through a frame.
        GraphicsDevice::ScreenMutexScope lock;
        if (gSprites != nullptr) gSprites->SetCurrentPalette(static_cast<int16_t>(palette));
    }
    if (gMap != nullptr) gMap->RequestFullRedraw();
    mDayNight.palette = palette;
}

void WorldEffects::StartDayNightTransition(uint8_t kind, int16_t units) {
    // Units below 1 would leave no step length to divide by: the shortest transition instead. A
    // length too long for the saved int16 field saturates.
    const int32_t frames = units > 0 ? units * kFramesPerUnit / kDayNightPaletteStepCount : 1;
    mDayNight.framesPerStep =
        static_cast<int16_t>(std::clamp<int32_t>(frames, 1, std::numeric_limits<int16_t>::max()));
    mDayNight.transition = kind;
    mDayNight.transitionFrameCounter = 0;
    mDayNight.lastStep = 0;
    // A dawn starts from the night palette, a dusk from the day palette.
    SetDayNightPalette(kDayNightPaletteSteps[kind == kDayNightDawn ? kDayNightPaletteStepCount - 1 : 0]);
    mWeatherRollTime = gGameTimeMs;
}

void WorldEffects::StartDawn(int16_t units) { StartDayNightTransition(kDayNightDawn, units); }

void WorldEffects::StartDusk(int16_t units) { StartDayNightTransition(kDayNightDusk, units); }

void WorldEffects::StepDayNightTransition() {
    DayNightState& s = mDayNight;
    ++s.transitionFrameCounter;
    const int32_t step = s.transitionFrameCounter / std::max<int32_t>(1, s.framesPerStep);
    if (step == s.lastStep) return;
    if (step < kDayNightPaletteStepCount) {
        const int index = s.transition == kDayNightDusk ? step : kDayNightPaletteStepCount - 1 - step;
        SetDayNightPalette(kDayNightPaletteSteps[index]);
        s.lastStep = static_cast<uint8_t>(step);
        return;
    }
    s.hour = kTransitionHour;
    if (s.transition == kDayNightDawn) {
        s.duskHour = kLaterHour;
        s.dawnHour = 0;
    } else {
        s.duskHour = 0;
        s.dawnHour = kLaterHour;
    }
    s.hourCycle = 0;
    s.transition = kDayNightNone;
    s.transitionFrameCounter = 0;
    // The night and the day have different ambience loops.
    if (gScene != nullptr) (void)gScene->UpdateTerrainAmbience(false);
}

void WorldEffects::AdvanceDayNight() {
    DayNightState& s = mDayNight;
    if (s.hourCycle != 0) {
        // Restarted on every frame of the hour, so the steps run only once the hour has passed.
        const int16_t units = static_cast<int16_t>(2 * s.hourLength);
        if (s.hour == s.duskHour) {
            StartDusk(units);
        } else if (s.hour == s.dawnHour) {
            StartDawn(units);
        }
        ++s.hourFrameCounter;
        if (s.hourFrameCounter >= s.hourLength * kFramesPerUnit) {
            s.hourFrameCounter = 0;
            s.hour = static_cast<uint8_t>(NextHour(s.hour));
        }
    }
    if (s.transition == kDayNightDusk || s.transition == kDayNightDawn) StepDayNightTransition();
}

bool WorldEffects::IsValidDayNight(const DayNightState& s) {
    if (s.hour >= kHoursPerDay || s.duskHour >= kHoursPerDay || s.dawnHour >= kHoursPerDay) return false;
    if (s.transition > kDayNightDawn || s.lastStep >= kDayNightPaletteStepCount || s.hourCycle > 1) return false;
    if (s.transitionFrameCounter < 0 || s.hourFrameCounter < 0 || !IsSpritePalette(s.palette)) return false;
    // A running transition divides by its step length, and one that has not ended stands before
    // its last step: a counter past it would count on until it overflows.
    if (s.transition != kDayNightNone &&
        (s.framesPerStep < 1 || s.transitionFrameCounter >= kDayNightPaletteStepCount * s.framesPerStep)) {
        return false;
    }
    // A running cycle must reach the end of its hour.
    if (s.hourCycle != 0 && (s.hourLength == 0 || s.hourFrameCounter >= s.hourLength * kFramesPerUnit)) return false;
    return true;
}

bool WorldEffects::RestoreDayNight(const DayNightState& state) {
    if (!IsValidDayNight(state)) return false;
    mDayNight = state;
    return true;
}
