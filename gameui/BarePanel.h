#pragma once
// A panel of the standard size at the default place with its background and close button only:
// the close button and Escape close it. The panels whose controls come later start from it.

#include "gameui/GamePanel.h"

#include <cstdint>

class BarePanel : public GamePanel {
public:
    // background: the sprite code of its picture.
    BarePanel(uint8_t kind, uint32_t background);

    bool OnMouseMove(const InterfaceEvent& event) override;
    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnMouseUp(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    const PanelPointerState& PointerState() const { return mPointer; }

private:
    PanelPointerState mPointer;
    uint32_t mBackground;
};
