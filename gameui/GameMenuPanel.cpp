/*
 * Creates the menu panel and hands it to the map, which then owns and later deletes it.
 */
#include "gameui/GameMenuPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"

bool GameMenuPanel::Open() {
    if (gMap == nullptr || gMap->Popup() != nullptr) return false;
    gMap->AttachPopup(new GameMenuPanel());
    return true;
}

GameMenuPanel::GameMenuPanel() : BarePanel(kPanelKind, MakeSpriteCode("EMDG")) {}
