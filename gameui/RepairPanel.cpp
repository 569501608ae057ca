#include "gameui/RepairPanel.h"

#include "world/Building.h"

RepairPanel::RepairPanel(Building* building)
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, 0, kPanelKind),
      mBuildingId(building != nullptr ? building->GetId() : -1) {}
