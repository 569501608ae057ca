#pragma once
// The in-game interface's side of the session's hooks: the game screen, the control panel, the
// loading screen, the results screen and the menu. The shell derives from it for its frame flag.

#include "scenario/SessionHooks.h"

class GameSessionHooks : public SessionHooks {
public:
    void EnterGameScreen() override;
    void LeaveGameScreen() override;
    void SetLoadingProgress(int16_t percent) override;
    void CloseLoadingScreen() override;
    bool CreateControlPanel() override;
    void DestroyControlPanel() override;
    void InvalidateControlPanel() override;
    void OpenDialog(int32_t dialog) override;
    void CloseDialog(int32_t dialog) override;
    void SetCursorShape(int32_t shape) override;
    void BindStoredQuickSpells() override;
    void OpenResultsScreen(uint8_t won) override;
    void ShowMainMenu() override;
    void ShowStartFailure(const char* text) override;
};
