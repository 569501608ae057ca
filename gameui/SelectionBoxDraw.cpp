#include "gameui/ControlPanel.h"

void ControlPanel::DrawSelectionBox() {}
void DrawUnitIcon(const Unit&, int32_t, int32_t) {}
void FormatBaseAndBonus(int32_t, int32_t, char* out, int outSize) {
    if (out != nullptr && outSize > 0) out[0] = '\0';
}
void GetResistanceLevelText(int32_t, char* out, int outSize) {
    if (out != nullptr && outSize > 0) out[0] = '\0';
}
