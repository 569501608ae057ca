#include "gameui/ControlPanel.h"

ControlPanel* gControlPanel = nullptr;

void ControlPanel::OnGameEvent(const ControlPanelEvent&) {}

void ControlPanel::InvalidateArea(int16_t) {}

// Until the minimap takes clicks no point lies on it.
bool ControlPanel::MinimapPointToTile(int32_t, int32_t, int32_t*, int32_t*) { return false; }

// Until the production panel exists there is nothing to open.
void OpenProductionPanel(int32_t) {}

int32_t ControlPanelOnPanelEvent(InterfaceEvent*) { return 0; }

void DrawControlPanel(ControlPanel* panel) {
    if (panel) panel->Draw();
}
