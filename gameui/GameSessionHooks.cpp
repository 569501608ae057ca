/*
 * Turns the session's calls into actions on the interface: its screens, dialogs, cursor and
 * control panel. A hook that meets a closed loading screen, or a missing panel, interface or
 * graphics device, does nothing. The control panel is owned here through gControlPanel, which is
 * null whenever no panel exists.
 */
#include "gameui/GameSessionHooks.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MainMenu.h"
#include "frontend/ResultsScreen.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "gameui/SelectionGroups.h"
#include "platform/win/PlatformMessageBox.h"
#include "scenario/GameMode.h"

#include <new>

void GameSessionHooks::EnterGameScreen() { GameScreen::Enter(); }

void GameSessionHooks::LeaveGameScreen() { GameScreen::Leave(); }

void GameSessionHooks::SetLoadingProgress(int16_t percent) {
    if (LoadingScreen::IsOpen()) LoadingScreen::SetProgress(percent);
}

void GameSessionHooks::CloseLoadingScreen() {
    if (LoadingScreen::IsOpen()) LoadingScreen::Close();
}

bool GameSessionHooks::CreateControlPanel() {
    // Drops a panel left from before, so a second call replaces it instead of leaking it.
    DestroyControlPanel();
    gControlPanel = new (std::nothrow) ControlPanel();
    if (gControlPanel == nullptr) return false;
    gControlPanel->LoadRaceArt();
    return true;
}

void GameSessionHooks::DestroyControlPanel() {
    if (gControlPanel == nullptr) return;
    CloseMinimapWindow();
    delete gControlPanel;
    // Null makes a repeated destroy or a later InvalidateControlPanel do nothing.
    gControlPanel = nullptr;
}

void GameSessionHooks::InvalidateControlPanel() {
    if (gControlPanel != nullptr) gControlPanel->InvalidateAll();
}

void GameSessionHooks::OpenDialog(int32_t dialog) {
    // The session's panels (the generator's progress panel, 530 x 200) stand in the middle of the
    // screen, above the game screen.
    constexpr int32_t kSessionPanelDepth = 30000;
    constexpr int32_t kPanelWidth = 530;
    constexpr int32_t kPanelHeight = 200;
    if (gInterface == nullptr || gGraphics == nullptr) return;
    // Half of the space left over: a 1024 x 768 screen gives x 247 and y 284.
    const int32_t x = (gGraphics->GetWidth() - kPanelWidth) / 2;
    const int32_t y = (gGraphics->GetHeight() - kPanelHeight) / 2;
    (void)gInterface->OpenDialog(dialog, x, y, kSessionPanelDepth, nullptr);
}

void GameSessionHooks::CloseDialog(int32_t dialog) {
    if (gInterface != nullptr) (void)gInterface->CloseDialog(dialog);
}

void GameSessionHooks::SetCursorShape(int32_t shape) {
    if (gGraphics != nullptr) gGraphics->SetCursorShape(shape);
}

// The leading :: reaches the free function; without it the method would call itself without end.
void GameSessionHooks::BindStoredQuickSpells() { ::BindStoredQuickSpells(); }

void GameSessionHooks::OpenResultsScreen(uint8_t won) { ResultsScreen::Open(won); }

void GameSessionHooks::ShowMainMenu() {
    gGameMode = kGameModeMainMenu;
    ::ShowMainMenu(1);
}

void GameSessionHooks::ShowStartFailure(const char* text) {
    // Calls the method, not the free function, so the game mode has changed too before the message
    // appears.
    ShowMainMenu();
    PlatformMessageBox("Skarnhold", text != nullptr ? text : "");
}
