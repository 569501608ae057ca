#include "gameui/ControlPanel.h"

// The least panel has no areas 4 and 5.
void ControlPanel::InvalidateAll() {
    for (int16_t area = 0; area < 4; ++area) InvalidateArea(area);
}
