#include "gameui/ControlPanel.h"

void ControlPanel::LoadRaceArt() { mArtLoaded = true; }
void ControlPanel::SetLayout(int32_t) {}
void ControlPanel::Draw() {}
void ControlPanel::DrawButton(int16_t, int16_t, bool, bool) {}
void ControlPanel::DrawHeroBox() {}
void ControlPanel::DrawHoverBox(bool) {}
void ControlPanel::DrawMinimapArea() {}
void ControlPanel::DrawSmallButtons() {}

void DrawControlPanel(ControlPanel* panel) {
    if (panel != nullptr) panel->Draw();
}
