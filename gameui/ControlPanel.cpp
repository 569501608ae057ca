#include "gameui/ControlPanel.h"

ControlPanel* gControlPanel = nullptr;

void ControlPanel::OnGameEvent(const ControlPanelEvent&) {}

void ControlPanel::InvalidateArea(int16_t) {}

void DrawControlPanel(ControlPanel* panel) {
    if (panel) panel->Draw();
}
