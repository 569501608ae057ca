#pragma once
// The in-game menu over the map. Its least form is the bare panel: kind, size, place, background,
// close button and Escape.

#include "gameui/BarePanel.h"

class GameMenuPanel : public BarePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindGameMenu;
    // Attaches a new panel to the map; false without a map or while another panel is attached.
    static bool Open();

    GameMenuPanel();
};
