#include "gameui/ControlPanel.h"

void ControlPanel::DrawSelectionBox() {}
