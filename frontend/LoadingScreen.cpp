#include "frontend/LoadingScreen.h"

#include "engine/ui/InterfaceManager.h"

namespace {

constexpr int32_t kLoadingDepth = 2000;

bool gOpen = false;
uint8_t gSkip = 0;
int32_t gProgress = 0;

}  // namespace

namespace LoadingScreen {

void Open(uint8_t skip) {
    if (gOpen) return;
    gOpen = true;
    gSkip = skip;
    gProgress = 0;
    if (gInterface != nullptr) (void)gInterface->OpenDialog(kLoadingDialog, 0, 0, kLoadingDepth, nullptr);
}

void SetProgress(int32_t percent) {
    if (!gOpen) return;
    gProgress = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (gProgress == 100) Close();
}

void Close() {
    if (!gOpen) return;
    gOpen = false;
    gSkip = 0;
    if (gInterface != nullptr) (void)gInterface->CloseDialog(kLoadingDialog);
}

bool IsOpen() { return gOpen; }
int32_t Progress() { return gProgress; }

}  // namespace LoadingScreen
