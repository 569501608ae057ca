// The game screen's command state that the world's casts and the spell book use: the pointer's
// command mode and the drag selection flag. The screen's input code sets them.

#include "gameui/GameScreen.h"

namespace {

GameScreen::CommandMode gCommandMode = {0, 0, 0, 0, 0};
bool gDragSelecting = false;

}  // namespace

void GameScreen::SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) {
    gCommandMode = CommandMode{mode, code, radius, x, y};
}

const GameScreen::CommandMode& GameScreen::GetCommandMode() { return gCommandMode; }

bool GameScreen::IsDragSelecting() { return gDragSelecting; }

void GameScreen::SetDragSelecting(bool dragging) { gDragSelecting = dragging; }

// Least form until the mouse commands destroy the selection: nothing is destroyed.
void GameScreen::DestroySelection() {}
