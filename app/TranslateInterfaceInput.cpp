/*
 * Turns window messages into calls on the interface manager and reports whether one of them took
 * the message. Keys travel by two routes: InterfaceKeyCode turns a key-down into an interface
 * code, and what it declines arrives later as a character message. Each key or mouse message first
 * refreshes gKeyModifiers, which is then handed to the manager and reused by character and timer
 * messages. Whatever is not taken goes to the default window procedure.
 */
#include "app/TranslateInterfaceInput.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformWindow.h"

int32_t gKeyModifiers = 0;
PROGRAM_STATE(gKeyModifiers);
uint8_t gFirstKeyDown = 1;
PROGRAM_STATE(gFirstKeyDown);

namespace {

constexpr int32_t kModShift = 4;
constexpr int32_t kModControl = 8;
constexpr int32_t kModAlt = 32;

bool KeyHeld(int virtualKey) { return PlatformAsyncKeyState(virtualKey) != 0; }

void ReadModifierKeys() {
    // Only the three key bits are cleared, so the mouse button bits of the last mouse message
    // survive a key press.
    int32_t modifiers = gKeyModifiers & ~(kModShift | kModControl | kModAlt);
    if (KeyHeld(kVkMenu)) modifiers |= kModAlt;
    if (KeyHeld(kVkShift)) modifiers |= kModShift;
    if (KeyHeld(kVkControl)) modifiers |= kModControl;
    gKeyModifiers = modifiers;
}

// The system's button and key flags of a pointer message, with the Alt key in bit 32.
int32_t PointerModifiers(uintptr_t flags) {
    // In the system's flags bit 32 stands for an extra mouse button, so it is cleared first and
    // then set from the real Alt key.
    int32_t modifiers = static_cast<int32_t>(LowWord(flags)) & ~kModAlt;
    if (KeyHeld(kVkMenu)) modifiers |= kModAlt;
    return modifiers;
}

}  // namespace

// The first matching range decides, and a key in none of them keeps its virtual key as the code.
// The code is written even when the result is false.
bool InterfaceKeyCode(int virtualKey, int32_t modifiers, int32_t* code) {
    const bool shift = (modifiers & kModShift) != 0;
    const bool control = (modifiers & kModControl) != 0;
    const bool alt = (modifiers & kModAlt) != 0;
    int32_t result = virtualKey;
    if (virtualKey == kVkTab) {
        result = control ? (shift ? 311 : 310) : (shift ? 11 : 9);
    } else if (virtualKey == kVkReturn) {
        // Control wins over Shift: with both held Return gives -2, with Shift alone -1, and with
        // neither 13.
        result = control ? -2 : (shift ? -1 : 13);
    } else if (virtualKey == kVkPrior) {
        result = 260;
    } else if (virtualKey == kVkNext) {
        result = 261;
    } else if (virtualKey == kVkEnd) {
        result = 265;
    } else if (virtualKey == kVkHome) {
        result = 264;
    } else if (virtualKey == kVkLeft) {
        result = 258;
    } else if (virtualKey == kVkUp) {
        result = 256;
    } else if (virtualKey == kVkRight) {
        result = 259;
    } else if (virtualKey == kVkDown) {
        result = 257;
    } else if (virtualKey == kVkInsert) {
        result = 262;
    } else if (virtualKey == kVkDelete) {
        result = 263;
    } else if (virtualKey >= kVk0 && virtualKey <= kVk9) {
        const int32_t digit = virtualKey - kVk0;
        // Both keys together are tested first, as either single test would also match. For the 5
        // key: 705 with both, 453 with Alt, 305 with Control; plain it stays 53 and is left to the
        // character message.
        if (control && alt) {
            result = 700 + digit;
        } else if (alt) {
            result = 448 + digit;
        } else if (control) {
            result = 300 + digit;
        }
    } else if (virtualKey >= kVkA && virtualKey <= kVkZ) {
        const int32_t letter = virtualKey - kVkA;
        // For C, the letter 2: 403 with both keys, 467 with Alt, 3 with Control, which is the
        // usual control character.
        if (control && alt) {
            result = 401 + letter;
        } else if (alt) {
            result = 465 + letter;
        } else if (control) {
            result = 1 + letter;
        }
    } else if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad9) {
        // Keypad digits and function keys ignore the modifiers in their code: keypad 5 is 505, F1
        // is 266 and F12 is 277.
        result = 500 + (virtualKey - kVkNumpad0);
    } else if (virtualKey >= kVkF1 && virtualKey <= kVkF12) {
        result = 266 + (virtualKey - kVkF1);
    }
    *code = result;
    // Codes from 32 to 255 are characters: they come through the character message.
    return result < 32 || result > 255;
}

intptr_t TranslateInterfaceInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 InterfaceManager* manager) {
    if (manager == nullptr) return DefaultWindowProc(window, message, wParam, lParam);
    const int32_t x = LowWord(static_cast<uint64_t>(lParam));
    const int32_t y = HighWord(static_cast<uint64_t>(lParam));
    bool taken = false;

    switch (message) {
    case kWmKeyDown:
    case kWmSysKeyDown: {
        ReadModifierKeys();
        if (gFirstKeyDown) {
            gFirstKeyDown = 0;
            ReadModifierKeys();
        }
        int32_t code = 0;
        // Leaving here keeps taken false, so the default procedure still gets the key.
        if (!InterfaceKeyCode(static_cast<int>(wParam & 0xFF), gKeyModifiers, &code)) break;
        taken = manager->OnKeyDown(code, gKeyModifiers);
        break;
    }
    case kWmKeyUp:
    case kWmSysKeyUp:
        ReadModifierKeys();
        break;
    case kWmChar: {
        const int32_t character = static_cast<int32_t>(wParam & 0xFF);
        // Space is let through with Alt or Control held, because its key-down code is 32 and was
        // declined there. Other characters are dropped with those keys held, and so are codes
        // below 32 such as Tab and Return, since their key-down messages were already delivered.
        if (character == ' ') {
            taken = manager->OnKeyDown(character, gKeyModifiers);
        } else if (!KeyHeld(kVkMenu) && !KeyHeld(kVkControl) && character >= 32) {
            taken = manager->OnKeyDown(character, gKeyModifiers);
        }
        break;
    }
    case kWmTimer:
        // While minimised neither the timer callback nor the tick runs.
        if (gGraphics != nullptr && gGraphics->IsMinimised()) return 1;
        // The callback runs for a timer of any id, the interface tick only for its own.
        manager->RunTimerCallback();
        if (wParam == static_cast<uintptr_t>(kInterfaceTimerId)) taken = manager->OnTimerTick(gKeyModifiers);
        break;
    case kWmMouseMove:
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnMouseMove(x, y, gKeyModifiers);
        break;
    case kWmLButtonDown:
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnLeftButtonDown(x, y, gKeyModifiers);
        break;
    case kWmLButtonUp:
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnLeftButtonUp(x, y, gKeyModifiers);
        break;
    case kWmLButtonDblClk:
        gKeyModifiers = PointerModifiers(wParam);
        // The second press of a double click arrives as this message in place of a button-down, so
        // it is offered as a press first. The double-click handler is called only if the press was
        // not taken.
        taken = manager->OnLeftButtonDown(x, y, gKeyModifiers) || manager->OnLeftDoubleClick(x, y, gKeyModifiers);
        break;
    case kWmRButtonDown:
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnRightButtonDown(x, y, gKeyModifiers);
        break;
    case kWmRButtonUp:
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnRightButtonUp(x, y, gKeyModifiers);
        break;
    case kWmRButtonDblClk:
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnRightButtonDown(x, y, gKeyModifiers) || manager->OnRightDoubleClick(x, y, gKeyModifiers);
        break;
    case kWmMouseWheel:
        // The button and key flags are the low word; the high word is the turn, not flags.
        gKeyModifiers = PointerModifiers(wParam);
        taken = manager->OnMouseWheel(x, y, HighWord(static_cast<uint64_t>(wParam)));
        break;
    default:
        break;
    }
    return taken ? 1 : DefaultWindowProc(window, message, wParam, lParam);
}
