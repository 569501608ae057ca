#pragma once
// The window procedure's translation of keyboard, mouse and timer messages into calls of the
// interface manager's input handlers, with the key codes the interface works with.

#include "platform/win/WindowMessages.h"

#include <cstdint>

class InterfaceManager;

// InputModifiers of the last key or mouse message: 1 left, 2 right, 4 Shift, 8 Control,
// 16 middle button, 32 Alt. Key messages update 4, 8 and 32; mouse messages replace the word.
extern int32_t gKeyModifiers;
// Set until the first key-down message.
extern uint8_t gFirstKeyDown;

// The message result: 1 when a handler took the message, else the default window procedure's.
intptr_t TranslateInterfaceInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 InterfaceManager* manager);

// The key code of a key-down message for a virtual key under the modifier word. False when the
// key takes the default path instead (plain digits and letters, and the other keys from 32 to 255,
// whose characters arrive as character messages).
[[nodiscard]] bool InterfaceKeyCode(int virtualKey, int32_t modifiers, int32_t* code);
