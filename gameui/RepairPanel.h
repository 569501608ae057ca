#pragma once
// The panel that repairs the selected building. Its least form is the bare panel: kind, size,
// place, background, close button and Escape.

#include "gameui/GamePanel.h"

#include <cstdint>

class Building;

class RepairPanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindRepair;

    explicit RepairPanel(Building* building);

    bool OnMouseMove(const InterfaceEvent& event) override;
    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnMouseUp(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    int32_t BuildingId() const { return mBuildingId; }
    const PanelPointerState& PointerState() const { return mPointer; }

private:
    PanelPointerState mPointer;
    int32_t mBuildingId = -1;
};
