#include "gameui/TransmutePanel.h"

#include "engine/sprites/SpriteSet.h"

TransmutePanel::TransmutePanel(const char*, int16_t rate, int16_t closeAfter)
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kPanelKind),
      mRate(rate),
      mCloseAfter(closeAfter != 0) {}

// No controls yet: only the close button answers the pointer.
bool TransmutePanel::OnMouseMove(const InterfaceEvent& event) { return StandardMove(mPointer, event, -1); }

bool TransmutePanel::OnMouseDown(const InterfaceEvent& event) {
    return StandardPress(mPointer, event, false) != PressResult::kNotConsumed;
}

bool TransmutePanel::OnMouseUp(const InterfaceEvent& event) { return StandardRelease(mPointer, event); }

bool TransmutePanel::OnKey(const InterfaceEvent& event) { return StandardEscape(event); }

bool TransmutePanel::HitTest(const InterfaceEvent& event) {
    return ApplyPointerShape(StandardPointerShape(event, false));
}

void TransmutePanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawStandardFrame(MakeSpriteCode("EMDX"), mPointer.closeLook, x, y, width, height);
}
