/*
 * Attaches a panel as the map's popup when none is attached and leaves the rest to BarePanel.
 */
#include "gameui/SendResourcesPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"

bool SendResourcesPanel::Open() {
    if (gMap == nullptr || gMap->Popup() != nullptr) return false;
    gMap->AttachPopup(new SendResourcesPanel());
    return true;
}

SendResourcesPanel::SendResourcesPanel() : BarePanel(kPanelKind, MakeSpriteCode("EMDA")) {}
