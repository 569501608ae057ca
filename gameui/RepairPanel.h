#pragma once
// The panel that repairs the selected building. Its least form is the bare panel: kind, size,
// place, background, close button and Escape.

#include "gameui/BarePanel.h"

#include <cstdint>

class Building;

class RepairPanel : public BarePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindRepair;

    explicit RepairPanel(Building* building);

    int32_t BuildingId() const { return mBuildingId; }

private:
    int32_t mBuildingId = -1;
};
