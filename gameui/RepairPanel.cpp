#include "gameui/RepairPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "world/Building.h"

RepairPanel::RepairPanel(Building* building)
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kPanelKind),
      mBuildingId(building != nullptr ? building->GetId() : -1) {}

// No controls yet: only the close button answers the pointer.
bool RepairPanel::OnMouseMove(const InterfaceEvent& event) { return StandardMove(mPointer, event, -1); }

bool RepairPanel::OnMouseDown(const InterfaceEvent& event) {
    return StandardPress(mPointer, event, false) != PressResult::kNotConsumed;
}

bool RepairPanel::OnMouseUp(const InterfaceEvent& event) { return StandardRelease(mPointer, event); }

bool RepairPanel::OnKey(const InterfaceEvent& event) { return StandardEscape(event); }

bool RepairPanel::HitTest(const InterfaceEvent& event) {
    return ApplyPointerShape(StandardPointerShape(event, false));
}

void RepairPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawStandardFrame(MakeSpriteCode("EMDR"), mPointer.closeLook, x, y, width, height);
}
