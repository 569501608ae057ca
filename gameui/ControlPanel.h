#pragma once
// The in-game control panel with its minimap. Only what the rules call so far.

#include <cstdint>

// Kind 0: a unit's or building's data changed or it is gone.
struct ControlPanelEvent {
    int16_t kind;
    int16_t side;
    int32_t objectId;
};

inline constexpr int16_t kPanelEventObjectChanged = 0;

class ControlPanel {
public:
    virtual ~ControlPanel() = default;

    // Refreshes the areas that show the object named by the event.
    virtual void OnGameEvent(const ControlPanelEvent& event);
};

// Null outside a game.
extern ControlPanel* gControlPanel;
