#include "gameui/ControlPanel.h"

#include "engine/ui/InterfaceTypes.h"

ControlPanel* gControlPanel = nullptr;
int16_t gMinimapWindowX = 133;
int16_t gMinimapWindowY = 626;
bool gMinimapCreated = false;
bool gMinimapDragging = false;
int16_t gMinimapRefreshCounter = 0;
bool gMinimapFlashActive = false;

void DoNothingAction(int16_t) {}

ControlPanel::ControlPanel() = default;
ControlPanel::~ControlPanel() = default;

void ControlPanel::SetAreaState(int16_t area, int16_t value) {
    if (area < 0 || area >= kAreaCount) return;
    mAreaState[area] = value;
}

int16_t ControlPanel::AreaState(int16_t area) const {
    return area >= 0 && area < kAreaCount ? mAreaState[area] : 0;
}

void ControlPanel::InvalidateArea(int16_t area) {
    if (area >= 0 && area < kAreaCount) mDirty[area] = 1;
}

void ControlPanel::InvalidateAll() {
    for (int16_t area = 0; area < 4; ++area) InvalidateArea(area);
}

void ControlPanel::Tick() {}
void ControlPanel::MergeDirtyRect() {}
void ControlPanel::FlashMinimap(int32_t, int32_t) {}
void ControlPanel::OnTimer(const InterfaceEvent&) {}
void ControlPanel::OnGameEvent(const ControlPanelEvent&) {}
void ControlPanel::SetHoverObject(GameObject*) {}
void ControlPanel::SetPinnedObject(GameObject*) {}
void ControlPanel::PlaceMinimap() {}
bool ControlPanel::MinimapPointToTile(int32_t, int32_t, int32_t*, int32_t*) { return false; }

int32_t OnMinimapEvent(InterfaceEvent*) { return 0; }
void CloseMinimapWindow() {}
