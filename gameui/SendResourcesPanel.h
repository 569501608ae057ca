#pragma once
// The panel that gives an amount of one resource to another player. Its least form is the bare
// panel: kind, size, place, background, close button and Escape.

#include "gameui/BarePanel.h"

class SendResourcesPanel : public BarePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindSendResources;
    // Attaches a new panel to the map; false without a map or while another panel is attached.
    static bool Open();

    SendResourcesPanel();
};
