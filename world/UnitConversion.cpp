// A unit's conversion of enemies in its radius. Only the progress query so far; conversion itself
// is built with the group behaviour.

#include "world/Unit.h"

#include "engine/core/GameClock.h"

#include <algorithm>

int32_t Unit::GetConversionProgress() const {
    if (mConversion.converting == 0) return 0;
    const int32_t span = mConversion.end - mConversion.start;
    if (span <= 0) return 100;
    const int64_t done = static_cast<int64_t>(gGameTimeMs - mConversion.start) * 100 / span;
    return static_cast<int32_t>(std::clamp<int64_t>(done, 1, 100));
}

bool Unit::StartConversion(int32_t) { return false; }

void Unit::CompleteConversion() {}
