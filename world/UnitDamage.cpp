// Hit points set by blows, poison and the host's decisions. Least forms until blows and death are
// built: the value is kept within its bounds, regeneration starts for a hurt unit, and a unit left
// without hit points leaves play.

#include "world/Unit.h"

#include <algorithm>

void Unit::SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t) {
    if (mState == kObjectStateDead) return;
    mStats.hitPoints = std::clamp<int16_t>(hitPoints, 0, std::max<int16_t>(0, mStats.maxHitPoints));
    if (mStats.hitPoints == 0) {
        mTimedEffects.Clear();
        RemoveFromPlay(attacker != nullptr);
        return;
    }
    if (mHitPointTime == 0 && mStats.hitPoints < mStats.maxHitPoints) (void)RegenerateHitPoints(0);
}

void Unit::CreditKill(GameObject*) {}
