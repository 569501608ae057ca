#include "gameui/GameMenuPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"

bool GameMenuPanel::Open() {
    if (gMap == nullptr || gMap->Popup() != nullptr) return false;
    gMap->AttachPopup(new GameMenuPanel());
    return true;
}

GameMenuPanel::GameMenuPanel()
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kPanelKind) {}

// No controls yet: only the close button answers the pointer.
bool GameMenuPanel::OnMouseMove(const InterfaceEvent& event) { return StandardMove(mPointer, event, -1); }

bool GameMenuPanel::OnMouseDown(const InterfaceEvent& event) {
    return StandardPress(mPointer, event, false) != PressResult::kNotConsumed;
}

bool GameMenuPanel::OnMouseUp(const InterfaceEvent& event) { return StandardRelease(mPointer, event); }

bool GameMenuPanel::OnKey(const InterfaceEvent& event) { return StandardEscape(event); }

bool GameMenuPanel::HitTest(const InterfaceEvent& event) {
    return ApplyPointerShape(StandardPointerShape(event, false));
}

void GameMenuPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawStandardFrame(MakeSpriteCode("EMDG"), mPointer.closeLook, x, y, width, height);
}
