#pragma once
// What the front end's screens use of the shell's plain screen input (cursor feedback and the
// held-button flags), which lives in the shell above them; the shell installs it at start-up.
// Until then the screens open their backdrops without it and read the buttons as not held.

#include "engine/ui/InterfaceTypes.h"

#include <cstdint>

struct ScreenInputHooks {
    InterfaceEventCallback screenInput = nullptr;
    uint8_t* leftButtonHeld = nullptr;
    uint8_t* rightButtonHeld = nullptr;
};

extern ScreenInputHooks gScreenInputHooks;

// Passes an event to the shell's plain screen input; 0 without one.
int32_t PlainScreenInput(InterfaceEvent* event);
bool IsLeftButtonHeld();
void ClearHeldButtons();
