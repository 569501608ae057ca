/*
 * Translates between SDL keys and Windows virtual keys, in both directions, by linear search of
 * constant tables. An SDL key event's keycode settles letters and digits; other keys fall through
 * to a lookup by physical position. The reverse lookup lists the positions that can produce a
 * virtual key. Both directions take the Num Lock state from the caller, since the keypad digits
 * and decimal point mean different keys with it on and off. Nothing here keeps state between
 * calls.
 */
#include "platform/win/KeyTable.h"

#include "platform/win/WindowMessages.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace {

// One scancode gives one virtual key, but a virtual key may sit in several rows: both Shift keys
// give kVkShift, and the main and keypad Enter give kVkReturn.
struct KeyPlace {
    int scancode;
    int virtualKey;
};

// Keys named by position. Letters and digits come first so the reverse lookup finds their US
// places; the keypad is handled apart because Num Lock changes its meaning.
constexpr KeyPlace kPlaces[] = {
    {SDL_SCANCODE_A, 'A'}, {SDL_SCANCODE_B, 'B'}, {SDL_SCANCODE_C, 'C'}, {SDL_SCANCODE_D, 'D'},
    {SDL_SCANCODE_E, 'E'}, {SDL_SCANCODE_F, 'F'}, {SDL_SCANCODE_G, 'G'}, {SDL_SCANCODE_H, 'H'},
    {SDL_SCANCODE_I, 'I'}, {SDL_SCANCODE_J, 'J'}, {SDL_SCANCODE_K, 'K'}, {SDL_SCANCODE_L, 'L'},
    {SDL_SCANCODE_M, 'M'}, {SDL_SCANCODE_N, 'N'}, {SDL_SCANCODE_O, 'O'}, {SDL_SCANCODE_P, 'P'},
    {SDL_SCANCODE_Q, 'Q'}, {SDL_SCANCODE_R, 'R'}, {SDL_SCANCODE_S, 'S'}, {SDL_SCANCODE_T, 'T'},
    {SDL_SCANCODE_U, 'U'}, {SDL_SCANCODE_V, 'V'}, {SDL_SCANCODE_W, 'W'}, {SDL_SCANCODE_X, 'X'},
    {SDL_SCANCODE_Y, 'Y'}, {SDL_SCANCODE_Z, 'Z'},
    {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_2, '2'}, {SDL_SCANCODE_3, '3'}, {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'}, {SDL_SCANCODE_6, '6'}, {SDL_SCANCODE_7, '7'}, {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'}, {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, kVkReturn}, {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape}, {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab}, {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_MINUS, kVkOemMinus}, {SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, kVkOem4}, {SDL_SCANCODE_RIGHTBRACKET, kVkOem6},
    {SDL_SCANCODE_BACKSLASH, kVkOem5}, {SDL_SCANCODE_NONUSHASH, kVkOem5},
    {SDL_SCANCODE_SEMICOLON, kVkOem1}, {SDL_SCANCODE_APOSTROPHE, kVkOem7},
    {SDL_SCANCODE_GRAVE, kVkOem3}, {SDL_SCANCODE_COMMA, kVkOemComma},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod}, {SDL_SCANCODE_SLASH, kVkOem2},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital},
    {SDL_SCANCODE_F1, kVkF1}, {SDL_SCANCODE_F2, kVkF2}, {SDL_SCANCODE_F3, kVkF3},
    {SDL_SCANCODE_F4, kVkF4}, {SDL_SCANCODE_F5, kVkF5}, {SDL_SCANCODE_F6, kVkF6},
    {SDL_SCANCODE_F7, kVkF7}, {SDL_SCANCODE_F8, kVkF8}, {SDL_SCANCODE_F9, kVkF9},
    {SDL_SCANCODE_F10, kVkF10}, {SDL_SCANCODE_F11, kVkF11}, {SDL_SCANCODE_F12, kVkF12},
    {SDL_SCANCODE_F13, kVkF13}, {SDL_SCANCODE_F14, kVkF13 + 1}, {SDL_SCANCODE_F15, kVkF13 + 2},
    {SDL_SCANCODE_F16, kVkF13 + 3}, {SDL_SCANCODE_F17, kVkF13 + 4}, {SDL_SCANCODE_F18, kVkF13 + 5},
    {SDL_SCANCODE_F19, kVkF13 + 6}, {SDL_SCANCODE_F20, kVkF13 + 7}, {SDL_SCANCODE_F21, kVkF13 + 8},
    {SDL_SCANCODE_F22, kVkF13 + 9}, {SDL_SCANCODE_F23, kVkF13 + 10}, {SDL_SCANCODE_F24, kVkF24},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot}, {SDL_SCANCODE_SCROLLLOCK, kVkScroll},
    {SDL_SCANCODE_PAUSE, kVkPause},
    {SDL_SCANCODE_INSERT, kVkInsert}, {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_PAGEUP, kVkPrior}, {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_END, kVkEnd}, {SDL_SCANCODE_PAGEDOWN, kVkNext},
    {SDL_SCANCODE_RIGHT, kVkRight}, {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_DOWN, kVkDown}, {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide}, {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract}, {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_APPLICATION, kVkApps},
    {SDL_SCANCODE_LCTRL, kVkControl}, {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LSHIFT, kVkShift}, {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LALT, kVkMenu}, {SDL_SCANCODE_RALT, kVkMenu},
    {SDL_SCANCODE_LGUI, kVkLWin}, {SDL_SCANCODE_RGUI, kVkRWin},
};

// The keypad in order 0-9 and its decimal point, with and without Num Lock.
constexpr int kKeypadScancodes[11] = {
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
    SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,
    SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_PERIOD,
};
// Shares its index with kKeypadScancodes, as does the navigation table below, so the three must
// keep the same order. Index 7 is keypad 7: kVkNumpad7 with Num Lock, kVkHome without.
constexpr int kKeypadNumbers[11] = {
    kVkNumpad0, kVkNumpad1, kVkNumpad2, kVkNumpad3, kVkNumpad4, kVkNumpad5,
    kVkNumpad6, kVkNumpad7, kVkNumpad8, kVkNumpad9, kVkDecimal,
};
constexpr int kKeypadNavigation[11] = {
    kVkInsert, kVkEnd, kVkDown, kVkNext, kVkLeft, kVkClear,
    kVkRight, kVkHome, kVkUp, kVkPrior, kVkDelete,
};

// The left-hand and right-hand virtual keys of the modifiers also name one physical key each.
struct SidedKey {
    // The virtual key comes first here but second in KeyPlace; both fields are int, so a swapped
    // row would still compile.
    int virtualKey;
    int scancode;
};
// Used only by the reverse lookup. In the other direction a left Shift scancode gives the plain
// kVkShift from kPlaces, not kVkLShift.
constexpr SidedKey kSidedKeys[] = {
    {kVkLShift, SDL_SCANCODE_LSHIFT},  {kVkRShift, SDL_SCANCODE_RSHIFT},
    {kVkLControl, SDL_SCANCODE_LCTRL}, {kVkRControl, SDL_SCANCODE_RCTRL},
    {kVkLMenu, SDL_SCANCODE_LALT},     {kVkRMenu, SDL_SCANCODE_RALT},
};

}  // namespace

namespace KeyTable {

// Returns 0 for a scancode found in neither the keypad tables nor kPlaces.
int VirtualKeyForScancode(int scancode, bool numLock) {
    for (int i = 0; i < 11; ++i) {
        if (kKeypadScancodes[i] == scancode) return numLock ? kKeypadNumbers[i] : kKeypadNavigation[i];
    }
    for (const KeyPlace& place : kPlaces) {
        if (place.scancode == scancode) return place.virtualKey;
    }
    return 0;
}

int VirtualKeyForSdlKey(int32_t keycode, int scancode, bool numLock) {
    // Letters follow the keyboard layout, not the position: on a French layout the key at the US A
    // position sends SDLK_q, 16 after SDLK_a, and becomes 'A' + 16, which is 'Q'.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
    // A top-row key whose keycode is a symbol, such as '&' on a French layout, still gets its
    // digit from its position. Keypad digits come here too, because their SDL keycodes lie outside
    // the SDLK_0 to SDLK_9 range.
    return VirtualKeyForScancode(scancode, numLock);
}

// Fills scancodes from the front and returns how many were written; entries past that count are
// left untouched, and 0 means no key matches.
int ScancodesForVirtualKey(int virtualKey, bool numLock, int scancodes[kMaxScancodes]) {
    int count = 0;
    for (const SidedKey& sided : kSidedKeys) {
        if (sided.virtualKey == virtualKey) {
            scancodes[count++] = sided.scancode;
            // A sided key names a single physical key, so the other tables need no search.
            return count;
        }
    }
    // No early exit, since several keys can match: kVkControl yields the left and then the right
    // Ctrl. Matches beyond kMaxScancodes are dropped.
    for (const KeyPlace& place : kPlaces) {
        if (place.virtualKey == virtualKey && count < kMaxScancodes) scancodes[count++] = place.scancode;
    }
    // Keypad keys join the result only under their present meaning: kVkInsert gives the Insert key
    // and keypad 0 with Num Lock off, but Insert alone with it on.
    const int* keypad = numLock ? kKeypadNumbers : kKeypadNavigation;
    for (int i = 0; i < 11; ++i) {
        if (keypad[i] == virtualKey && count < kMaxScancodes) scancodes[count++] = kKeypadScancodes[i];
    }
    return count;
}

}  // namespace KeyTable
