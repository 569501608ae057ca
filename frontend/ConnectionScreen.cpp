/*
 * Closes any open session before showing the main menu; the argument is ignored.
 */
#include "frontend/ConnectionScreen.h"

#include "frontend/MainMenu.h"
#include "net/NetSession.h"

void OpenConnectionScreen(uint8_t) {
    if (gNetSession != nullptr) gNetSession->Close();
    ShowMainMenu(1);
}
