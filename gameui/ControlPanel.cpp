#include "gameui/ControlPanel.h"

ControlPanel* gControlPanel = nullptr;

void ControlPanel::OnGameEvent(const ControlPanelEvent&) {}
