#pragma once
// The main window's procedure: shutdown on destroy, the close command, focus loss and return,
// and everything else through the interface framework.

#include "platform/win/WindowMessages.h"

#include <cstdint>

// The redraw after the game comes back to the foreground, in two stages counted in window
// timer ticks: the screen first, then the map view and the control panel.
extern uint8_t gRedrawPending;
extern uint8_t gRedrawCountdown;
extern uint8_t gSecondRedrawPending;
extern uint8_t gSecondRedrawCountdown;

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
