#pragma once
// Window messages as the game's window procedure receives them: the message numbers, button
// flags and virtual-key numbers keep the values the game's input code is written against.

#include <cstdint>

using WindowHandle = uint32_t;  // 0 = no window
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct WindowMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t time;  // platform clock when the message was posted
};

// Message numbers.
inline constexpr uint32_t kWmNull = 0x0000;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmMove = 0x0003;
inline constexpr uint32_t kWmActivate = 0x0006;
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmQuit = 0x0012;
inline constexpr uint32_t kWmActivateApp = 0x001C;
inline constexpr uint32_t kWmSetCursor = 0x0020;
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmChar = 0x0102;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmSysKeyUp = 0x0105;
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uint32_t kWmTimer = 0x0113;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
inline constexpr uint32_t kWmRButtonDblClk = 0x0206;
inline constexpr uint32_t kWmMButtonDown = 0x0207;
inline constexpr uint32_t kWmMButtonUp = 0x0208;
inline constexpr uint32_t kWmMButtonDblClk = 0x0209;
inline constexpr uint32_t kWmMouseWheel = 0x020A;
inline constexpr uint32_t kWmUser = 0x0400;

// kWmSysCommand commands (compare wParam & 0xFFF0).
inline constexpr uintptr_t kScClose = 0xF060;

// Button and key flags in the low word of mouse messages' wParam.
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr uintptr_t kMkRButton = 0x0002;
inline constexpr uintptr_t kMkShift = 0x0004;
inline constexpr uintptr_t kMkControl = 0x0008;
inline constexpr uintptr_t kMkMButton = 0x0010;

// One notch of the wheel; a turn toward the user is -120 (0xFF88 as a 16-bit word).
inline constexpr int kWheelDelta = 120;

// Virtual keys. Digits are their characters '0'-'9' (48-57), letters 'A'-'Z' (65-90).
inline constexpr int kVkLButton = 0x01;
inline constexpr int kVkRButton = 0x02;
inline constexpr int kVkMButton = 0x04;
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkClear = 0x0C;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;  // Alt
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkCapital = 0x14;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPrior = 0x21;  // Page Up
inline constexpr int kVkNext = 0x22;   // Page Down
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkSnapshot = 0x2C;  // Print Screen
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVk0 = 0x30;
inline constexpr int kVk9 = 0x39;
inline constexpr int kVkA = 0x41;
inline constexpr int kVkZ = 0x5A;
inline constexpr int kVkLWin = 0x5B;
inline constexpr int kVkRWin = 0x5C;
inline constexpr int kVkApps = 0x5D;
inline constexpr int kVkNumpad0 = 0x60;
inline constexpr int kVkNumpad1 = 0x61;
inline constexpr int kVkNumpad2 = 0x62;
inline constexpr int kVkNumpad3 = 0x63;
inline constexpr int kVkNumpad4 = 0x64;
inline constexpr int kVkNumpad5 = 0x65;
inline constexpr int kVkNumpad6 = 0x66;
inline constexpr int kVkNumpad7 = 0x67;
inline constexpr int kVkNumpad8 = 0x68;
inline constexpr int kVkNumpad9 = 0x69;
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF2 = 0x71;
inline constexpr int kVkF3 = 0x72;
inline constexpr int kVkF4 = 0x73;
inline constexpr int kVkF5 = 0x74;
inline constexpr int kVkF6 = 0x75;
inline constexpr int kVkF7 = 0x76;
inline constexpr int kVkF8 = 0x77;
inline constexpr int kVkF9 = 0x78;
inline constexpr int kVkF10 = 0x79;
inline constexpr int kVkF11 = 0x7A;
inline constexpr int kVkF12 = 0x7B;
inline constexpr int kVkF13 = 0x7C;
inline constexpr int kVkF24 = 0x87;
inline constexpr int kVkNumLock = 0x90;
inline constexpr int kVkScroll = 0x91;
inline constexpr int kVkLShift = 0xA0;
inline constexpr int kVkRShift = 0xA1;
inline constexpr int kVkLControl = 0xA2;
inline constexpr int kVkRControl = 0xA3;
inline constexpr int kVkLMenu = 0xA4;
inline constexpr int kVkRMenu = 0xA5;
// The punctuation keys, named by what they carry on a US keyboard.
inline constexpr int kVkOem1 = 0xBA;       // ;:
inline constexpr int kVkOemPlus = 0xBB;    // =+
inline constexpr int kVkOemComma = 0xBC;   // ,<
inline constexpr int kVkOemMinus = 0xBD;   // -_
inline constexpr int kVkOemPeriod = 0xBE;  // .>
inline constexpr int kVkOem2 = 0xBF;       // /?
inline constexpr int kVkOem3 = 0xC0;       // `~
inline constexpr int kVkOem4 = 0xDB;       // [{
inline constexpr int kVkOem5 = 0xDC;       // \|
inline constexpr int kVkOem6 = 0xDD;       // ]}
inline constexpr int kVkOem7 = 0xDE;       // '"
inline constexpr int kVkOem102 = 0xE2;     // the extra key beside left Shift on non-US keyboards

// Words of a wParam or lParam; mouse coordinates are the two words of lParam.
constexpr uint16_t LowWord(uint64_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HighWord(uint64_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }

constexpr intptr_t MakeLParam(int low, int high) {
    return static_cast<intptr_t>((static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF));
}

constexpr uintptr_t MakeWParam(int low, int high) {
    return static_cast<uintptr_t>(static_cast<uint32_t>(MakeLParam(low, high)));
}
