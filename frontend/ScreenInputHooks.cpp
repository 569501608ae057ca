/*
 * Reaches screen input and the held-button flags through installed pointers, checking each for
 * null separately, so a partly filled set of hooks works too.
 */
#include "frontend/ScreenInputHooks.h"

ScreenInputHooks gScreenInputHooks;

int32_t PlainScreenInput(InterfaceEvent* event) {
    return gScreenInputHooks.screenInput != nullptr ? gScreenInputHooks.screenInput(event) : 0;
}

bool IsLeftButtonHeld() { return gScreenInputHooks.leftButtonHeld != nullptr && *gScreenInputHooks.leftButtonHeld != 0; }

void ClearHeldButtons() {
    if (gScreenInputHooks.leftButtonHeld != nullptr) *gScreenInputHooks.leftButtonHeld = 0;
    if (gScreenInputHooks.rightButtonHeld != nullptr) *gScreenInputHooks.rightButtonHeld = 0;
}
