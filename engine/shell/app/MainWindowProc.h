#pragma once
#include "platform/win/WindowMessages.h"

// The main window's procedure: shutdown on destroy, the close command, and default handling.
intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
