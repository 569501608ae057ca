#pragma once
// The in-game control panel with its minimap. Only what the rules call so far.

#include <cstdint>

class GameObject;

// Kind 0: a unit's or building's data changed or it is gone.
struct ControlPanelEvent {
    int16_t kind;
    int16_t side;
    int32_t objectId;
};

inline constexpr int16_t kPanelEventObjectChanged = 0;
// A quest left its giver by completion; side and id name the giver.
inline constexpr int16_t kPanelEventQuestCompleted = 1;

class ControlPanel {
public:
    virtual ~ControlPanel() = default;

    // Refreshes the areas that show the object named by the event.
    virtual void OnGameEvent(const ControlPanelEvent& event);
    // Marks one area (0-5) of the panel for redrawing.
    virtual void InvalidateArea(int16_t area);
    // Marks areas 0-3 dirty, and 4 and 5 when the panel has them.
    virtual void InvalidateAll();
    // Merges the panel's pending dirty rectangle into the screen's.
    virtual void MergeDirtyRect() {}
    // The per-frame step: status indicator, minimap alert, dirty areas to the screen.
    virtual void Tick() {}
    // Draws the panel and its minimap into the owner-drawn control that holds them.
    virtual void Draw() {}
    // The map tile under a screen point on the minimap; false off the minimap.
    virtual bool MinimapPointToTile(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY);
    // The object the pointer rests on, for the hover box (null: none).
    virtual void SetHoverObject(GameObject* object) {}
    // Sets what an area shows (area 0: the commands; 6 while a building is being placed).
    virtual void SetAreaState(int16_t area, int16_t state) {}
    // Rebuilds the command buttons for the selection.
    virtual void Refresh(int16_t reset) {}

    // Runs the action of the first command button with the icon, whether enabled or not; false
    // when no button shows it. Only the unit buttons so far: 1 stop, 2 move, 3 attack, 4 patrol,
    // 5 follow and 31 build, for a selection whose first object is an own unit.
    bool PressButtonByIcon(int16_t icon);
    // Runs the action of the button at grid position 0-8; false when there is none. The unit
    // buttons lie at positions 0-4 in icon order.
    bool PressButtonAt(int16_t position);
};

struct InterfaceEvent;
// The callback of the panel's dialog 123; nothing is handled until the panel takes input.
int32_t ControlPanelOnPanelEvent(InterfaceEvent* event);

// The draw callback of the panel's owner-drawn control.
void DrawControlPanel(ControlPanel* panel);

// Null outside a game.
extern ControlPanel* gControlPanel;
