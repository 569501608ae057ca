#pragma once
// Virtual keys of the physical keys. Letters and digits follow the key's symbol, so the keys
// marked A-Z give those letters on any layout; every other key (arrows, F-keys, keypad,
// punctuation) is named by its position, as on a US keyboard.
//
// Key positions are SDL scancode numbers and symbols SDL keycode numbers, passed as plain
// integers so this header stays free of SDL.

#include <cstdint>

namespace KeyTable {

// The virtual key of a key event, 0 when the key has none. Without Num Lock the keypad gives
// the navigation keys (Insert, End, Down, ...) as the system's keyboard driver does.
int VirtualKeyForSdlKey(int32_t keycode, int scancode, bool numLock);

// The virtual key of a key position alone (letters and digits at their US places).
int VirtualKeyForScancode(int scancode, bool numLock);

// The key positions that produce virtual key, at most kMaxScancodes of them (kVkShift: both
// Shift keys; kVkReturn: both Enter keys). Letters and digits at their US places. Returns the
// count written.
inline constexpr int kMaxScancodes = 3;
int ScancodesForVirtualKey(int virtualKey, bool numLock, int scancodes[kMaxScancodes]);

}  // namespace KeyTable
