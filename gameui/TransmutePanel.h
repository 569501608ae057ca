#pragma once
// The resource exchange panel: a title, an exchange rate in percent and whether it closes after one
// exchange. Its least form is the bare panel: kind, size, place, background, close button and
// Escape.

#include "gameui/GamePanel.h"

#include <cstdint>

class TransmutePanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindTransmute;

    TransmutePanel(const char* title, int16_t rate, int16_t closeAfter);

    bool OnMouseMove(const InterfaceEvent& event) override;
    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnMouseUp(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    int16_t Rate() const { return mRate; }
    bool ClosesAfterOneExchange() const { return mCloseAfter; }
    const PanelPointerState& PointerState() const { return mPointer; }

private:
    PanelPointerState mPointer;
    int16_t mRate;
    bool mCloseAfter;
};
