#pragma once
// The timed effects a unit is under (spells, potions, auras). Only what the rules ask of it so
// far; the spell code adds, ages and removes the effects.

#include <cstdint>
#include <vector>

struct TimedEffect {
    int16_t kind;
    int16_t value;
    int16_t spell;       // the spell that caused it, -1 none
    int32_t endTimeMs;
};

class TimedEffectList {
public:
    void Add(const TimedEffect& effect) { mEffects.push_back(effect); }
    void Clear() { mEffects.clear(); }
    // The active effect of that kind with the highest value; the first of equals; null for none.
    const TimedEffect* FindStrongest(int16_t kind) const;
    // The spell of the first effect, -1 for an empty list.
    int16_t FirstSpell() const { return mEffects.empty() ? int16_t{-1} : mEffects.front().spell; }

private:
    std::vector<TimedEffect> mEffects;
};
