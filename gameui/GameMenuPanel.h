#pragma once
// The in-game menu over the map. Its least form is the bare panel: kind, size, place, background,
// close button and Escape.

#include "gameui/GamePanel.h"

#include <cstdint>

class GameMenuPanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindGameMenu;
    // Attaches a new panel to the map; false without a map or while another panel is attached.
    static bool Open();

    GameMenuPanel();

    bool OnMouseMove(const InterfaceEvent& event) override;
    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnMouseUp(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    const PanelPointerState& PointerState() const { return mPointer; }

private:
    PanelPointerState mPointer;
};
