#include "world/TimedEffectList.h"

const TimedEffect* TimedEffectList::FindStrongest(int16_t kind) const {
    const TimedEffect* strongest = nullptr;
    for (const TimedEffect& effect : mEffects) {
        if (effect.kind != kind) continue;
        if (strongest == nullptr || effect.value > strongest->value) strongest = &effect;
    }
    return strongest;
}
