/*
 * Stores the main-menu mode, then shows the menu; the argument is ignored.
 */
#include "frontend/ResultsScreen.h"

#include "frontend/MainMenu.h"
#include "scenario/GameMode.h"

void ResultsScreen::Open(uint8_t) {
    gGameMode = kGameModeMainMenu;
    ShowMainMenu(1);
}
