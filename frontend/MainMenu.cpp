#include "frontend/MainMenu.h"

#include "engine/ui/InterfaceManager.h"
#include "scenario/GameMode.h"

namespace {

// The title screen stands in for the menu until the front end builds it: screen 0, and dialog
// 209 with the game's name and a Quit button.
constexpr int32_t kTitleScreen = 0;
constexpr int32_t kTitleDialog = 209;
constexpr int32_t kQuitButton = 270;
constexpr int32_t kTitleLabel = 12050;
constexpr int32_t kButtonNormal = 0;
constexpr int32_t kAlignCentre = 1;
constexpr int32_t kTitleDepth = 10000;

int32_t TitleScreenInput(InterfaceEvent*) { return 0; }

int32_t TitleDialogInput(InterfaceEvent* event) {
    if (event->kind == kEventClick && event->controlId == kQuitButton && gInterface) gInterface->RequestQuit();
    return 0;
}

}  // namespace

void ShowMainMenu(int32_t, int32_t) {
    gGameMode = kGameModeMainMenu;
    if (!gInterface) return;
    (void)gInterface->OpenScreen(kTitleScreen, TitleScreenInput);
    if (!gInterface->OpenDialog(kTitleDialog, 0, 0, kTitleDepth, TitleDialogInput)) return;
    // Buttons open hidden until their screen sets them up.
    (void)gInterface->SetButtonState(kTitleDialog, kQuitButton, 0, kButtonNormal);
    (void)gInterface->SetLabelAlignment(kTitleDialog, kTitleLabel, 0, kAlignCentre);
}
