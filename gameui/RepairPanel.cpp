/*
 * Gives the bare panel its kind and sprite code and keeps the building's id, -1 for none.
 */
#include "gameui/RepairPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "world/Building.h"

RepairPanel::RepairPanel(Building* building)
    : BarePanel(kPanelKind, MakeSpriteCode("EMDR")), mBuildingId(building != nullptr ? building->GetId() : -1) {}
