#pragma once
// What the game session asks of the screens above the model: the game screen, the control panel,
// the loading, retinue, synchronize and results screens, the menu and the shell's frame flag. The
// screens install their implementation at start-up; without one (headless runs, tests) every call
// does nothing, and the screens that would lead on into play lead straight on.

#include <cstdint>

class AiRoster;

class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    // The main loop's per-frame map work.
    virtual void SetGameFrameEnabled(uint8_t enabled) {}
    // The game screen's own opening and closing (screen 1, the control panel's dialog).
    virtual void EnterGameScreen() {}
    virtual void LeaveGameScreen() {}
    virtual void SetLoadingProgress(int16_t percent) {}
    virtual void CloseLoadingScreen() {}
    // False when the control panel could not be made.
    virtual bool CreateControlPanel() { return true; }
    // Closes the minimap window, then deletes the panel.
    virtual void DestroyControlPanel() {}
    virtual void InvalidateControlPanel() {}
    virtual void DestroyMinimap() {}
    virtual void CloseDialog(int32_t dialog) {}
    virtual void SetCursorShape(int32_t shape) {}
    // The retinue screen for the points given; its Continue begins play. Returns false when no
    // such screen is installed, and the session begins play itself.
    virtual bool OpenRetinueScreen(int16_t points) { return false; }
    // The synchronize screen of a network start; false when none is installed.
    virtual bool ShowSynchronizeScreen() { return false; }
    // The quick-spell slots kept from the last game bound again.
    virtual void BindStoredQuickSpells() {}
    // After the game: the results screen, or the menu.
    virtual void OpenResultsScreen(uint8_t won) {}
    virtual void ShowMainMenu() {}
    // Back to the menu after a start that failed, telling the player why.
    virtual void ShowStartFailure(const char* text) {}
    // An interface dialog opened over the game screen (the map generator's progress panel, 292).
    virtual void OpenDialog(int32_t dialog) {}
};

// Never null: a do-nothing set stands in until the screens install theirs.
SessionHooks& GetSessionHooks();
// Null puts the do-nothing set back.
void SetSessionHooks(SessionHooks* hooks);

// The roster of a new world. Without a factory the session makes the computer players' own
// roster; tests and tools may install one that makes a roster of their own.
using AiRosterFactory = AiRoster* (*)();
void SetAiRosterFactory(AiRosterFactory factory);
AiRoster* MakeAiRoster();
