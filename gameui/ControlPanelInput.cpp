#include "gameui/ControlPanel.h"

#include "engine/ui/InterfaceTypes.h"

int32_t ControlPanel::OnPanelEvent(InterfaceEvent*) { return 0; }
bool ControlPanel::OnMouseDown(const InterfaceEvent&) { return false; }
bool ControlPanel::OnMouseUp(const InterfaceEvent&) { return false; }
void ControlPanel::OnHover(const InterfaceEvent&) {}
bool ControlPanel::OnKey(const InterfaceEvent&) { return false; }
int16_t ControlPanel::ButtonAt(int32_t, int32_t, bool) const { return -1; }
int16_t ControlPanel::HeroBoxHit(int32_t, int32_t, int16_t*) const { return -1; }
int16_t ControlPanel::SelectionBoxHit(int32_t, int32_t, int16_t*, GameObject**) const { return -1; }
bool ControlPanel::PinnedBoxHit(int32_t, int32_t) const { return false; }
void ControlPanel::ShowTooltip(int16_t, int16_t, int16_t) {}
void ControlPanel::HideTooltip() {}
void ControlPanel::MarkAreasUnder(const PanelBox&) {}
void ControlPanel::DrawTooltip(bool) {}

int32_t ControlPanelOnPanelEvent(InterfaceEvent* event) {
    return gControlPanel != nullptr && event != nullptr ? gControlPanel->OnPanelEvent(event) : 0;
}
