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
    // --- switches (EventSystem.cpp) ---
    // Turns an event switch on or off (the countdown clock sets its switch at zero); the scenario
    // code keeps the switches, so nothing is stored yet.
    virtual void SetSwitch(int16_t number, bool on) {}
};

// Null when the scenario has no event system.
extern EventSystem* gEventSystem;
