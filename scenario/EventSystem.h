#pragma once
// The scenario's event system: triggers, conditions and actions. Only the condition check that
// the path grid hands an entered event area to, so far; the scenario code builds the rest.

#include <cstdint>

class MapSprite;

class EventSystem {
public:
    virtual ~EventSystem() = default;
    // Checks the conditions of the event whose area the sprite's unit entered; no events exist
    // yet, so nothing is checked.
    virtual void CheckCondition(int16_t player, int16_t eventIndex, MapSprite* sprite) {}
};

// Null when the scenario has no event system.
extern EventSystem* gEventSystem;
