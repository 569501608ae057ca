#include "gameui/ControlPanel.h"

ControlPanel* gControlPanel = nullptr;

void ControlPanel::OnGameEvent(const ControlPanelEvent&) {}

void ControlPanel::InvalidateArea(int16_t) {}

int32_t ControlPanelOnPanelEvent(InterfaceEvent*) { return 0; }

void DrawControlPanel(ControlPanel* panel) {
    if (panel) panel->Draw();
}
