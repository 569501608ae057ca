#include "gameui/SendResourcesPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"

bool SendResourcesPanel::Open() {
    if (gMap == nullptr || gMap->Popup() != nullptr) return false;
    gMap->AttachPopup(new SendResourcesPanel());
    return true;
}

SendResourcesPanel::SendResourcesPanel()
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kPanelKind) {}

// No controls yet: only the close button answers the pointer.
bool SendResourcesPanel::OnMouseMove(const InterfaceEvent& event) { return StandardMove(mPointer, event, -1); }

bool SendResourcesPanel::OnMouseDown(const InterfaceEvent& event) {
    return StandardPress(mPointer, event, false) != PressResult::kNotConsumed;
}

bool SendResourcesPanel::OnMouseUp(const InterfaceEvent& event) { return StandardRelease(mPointer, event); }

bool SendResourcesPanel::OnKey(const InterfaceEvent& event) { return StandardEscape(event); }

bool SendResourcesPanel::HitTest(const InterfaceEvent& event) {
    return ApplyPointerShape(StandardPointerShape(event, false));
}

void SendResourcesPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawStandardFrame(MakeSpriteCode("EMDA"), mPointer.closeLook, x, y, width, height);
}
