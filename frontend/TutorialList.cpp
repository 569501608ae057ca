/*
 * Opens the tutorial dialog, fills its list from scenario files on disk and handles its input
 * until Back or Escape. gOpen ties the functions together: Open sets it once the dialog exists,
 * HandleInput ignores events without it, and Close clears it, so a second Close does nothing.
 */
#include "frontend/TutorialList.h"

#include "engine/ui/InterfaceManager.h"
#include "frontend/MainMenu.h"
#include "frontend/ScreenSounds.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformThread.h"

#include <string>

namespace {

constexpr int32_t kTutorialDepth = 20000;
constexpr int32_t kScenarioList = 9018;
constexpr int32_t kScrollBar = 6009;
constexpr int32_t kStartButton = 231;
constexpr int32_t kBackButton = 221;
constexpr int32_t kShowTransition = 3;
constexpr int32_t kHideTransition = 1;
constexpr int32_t kShowMs = 300;
constexpr int32_t kEmptyLabel = 12102;
constexpr int32_t kTutorialTexts = 237;

bool gOpen = false;

}  // namespace

namespace TutorialList {

void Open() {
    if (gInterface == nullptr) return;
    if (!gInterface->OpenDialog(kTutorialDialog, 1000, 1000, kTutorialDepth, HandleInput)) {
        // gOpen stays false here, and the menu gets the same choice value as when the list is
        // left.
        SetMainMenuChoice(1);
        return;
    }
    gOpen = true;
    (void)gInterface->HideDialog(kTutorialDialog, 0, 0, 0);
    (void)gInterface->MoveDialog(kTutorialDialog, 135, 57);
    (void)gInterface->SetButtonState(kTutorialDialog, kBackButton, 0, kStateNormal);
    (void)gInterface->SetButtonState(kTutorialDialog, kStartButton, 0, kStateDisabled);
    (void)gInterface->SetScrollBarState(kTutorialDialog, kScrollBar, 0, kStateNormal);
    // Filled between hiding and showing the dialog, so the transition starts with the contents in
    // place.
    Fill();
    (void)gInterface->ShowDialog(kTutorialDialog, kShowTransition, kShowMs);
    // Blocks the calling thread for the 300 ms given to the transition.
    PlatformSleep(kShowMs);
}

void Fill() {
    if (gInterface == nullptr || gPlatformFiles == nullptr) return;
    (void)gInterface->ClearList(kTutorialDialog, kScenarioList, 0);
    for (const std::string& name : gPlatformFiles->FindFiles("TUTORIAL\\*.SCN")) {
        // Keeps what precedes the first dot: "INTRO.SCN" is listed as "INTRO".
        const std::string base = name.substr(0, name.find('.'));
        (void)gInterface->AddListItem(kTutorialDialog, kScenarioList, 0, base.c_str());
    }
    // An empty list says why rather than leaving a blank box and an OK that does nothing.
    const DialogControl* list = gInterface->FindControl(kTutorialDialog, kScenarioList, 0);
    // Judged by the items the control holds, not the files found, so a missing list control shows
    // the message too.
    const bool none = list == nullptr || list->itemCount == 0;
    (void)gInterface->SetLabelText(kTutorialDialog, kEmptyLabel, 0,
                                   none ? gInterface->GetXciString(kTutorialTexts, 0) : "");
}

int32_t HandleInput(InterfaceEvent* event) {
    if (event == nullptr || !gOpen) return 0;
    // For a key event, controlId carries the key code.
    const bool back = (event->kind == kEventClick && event->controlId == kBackButton) ||
                      (event->kind == kEventKey && event->controlId == kKeyEscape);
    if (back) {
        PlayScreenVoice(gClickVoice);
        Close(true);
        MainMenu::ResumeTitleAfterList();
        // The menu beneath takes input again.
        SetMainMenuChoice(1);
    } else if (event->kind == kEventSelect && event->controlId == kScenarioList && gInterface != nullptr) {
        const char* chosen = gInterface->GetSelectedListText(kTutorialDialog, kScenarioList, 0);
        const bool valid = chosen != nullptr && chosen[0] != '\0';
        (void)gInterface->SetButtonState(kTutorialDialog, kStartButton, 0, valid ? kStateNormal : kStateDisabled);
    }
    // While the list is open every non-null event returns 1, even one that matched no branch.
    return 1;
}

void Close(bool transition) {
    if (!gOpen || gInterface == nullptr) return;
    // Cleared before the hide and the wait, so HandleInput returns 0 for an event delivered
    // meanwhile.
    gOpen = false;
    if (transition) {
        (void)gInterface->HideDialog(kTutorialDialog, kHideTransition, kShowMs, 1);
        PlatformSleep(kShowMs);
    } else {
        (void)gInterface->CloseDialog(kTutorialDialog);
    }
}

bool IsOpen() { return gOpen; }

}  // namespace TutorialList
