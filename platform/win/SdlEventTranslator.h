#pragma once
// Turns SDL events into the window messages of one window: virtual keys (kWmSysKeyDown while
// Alt is held, repeats sent again), text input as CP1252 kWmChar, pointer messages in logical
// pixels with the kMk flags as they are after the event, double clicks, wheel notches of 120,
// focus as kWmActivateApp, exposure as kWmPaint, and the close button and quit requests as
// kWmSysCommand/kScClose. Holds no SDL resources, so tests feed it synthetic events.

#include "platform/win/ClickTracker.h"
#include "platform/win/WindowMessages.h"

#include <cstdint>
#include <vector>

union SDL_Event;

// Where a logical picture of logicalWidth x logicalHeight sits in a window of windowWidth x
// windowHeight: as large as fits with its shape kept, centred. The display draws there and
// pointer positions are read back through it, so the two always agree.
struct LetterboxRect {
    int x;
    int y;
    int width;
    int height;
};
LetterboxRect ComputeLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

class SdlEventTranslator {
public:
    // Messages are addressed to target. Events of other SDL windows than sdlWindowId are
    // ignored; 0 takes events of any window.
    void SetTarget(WindowHandle target, uint32_t sdlWindowId);
    // The window's size in SDL window coordinates and the logical size the game draws at;
    // pointer positions are mapped from one to the other. Until a window size is known the two
    // are taken to be the same.
    void SetWindowSize(int width, int height);
    void SetLogicalSize(int width, int height);
    // With keepActive set, losing the focus is not reported.
    void SetKeepActive(bool keepActive) { mKeepActive = keepActive; }

    // Appends the messages the event becomes (often none).
    void Translate(const SDL_Event& event, std::vector<WindowMessage>& out);

    // The pointer's logical position as of the last mouse event; false before the first.
    bool PointerPosition(int* x, int* y) const;
    // Where the pointer has been moved to by the program (logical pixels).
    void SetPointerPosition(int x, int y);
    // Window coordinates of a logical point (the centre of its pixel block).
    void LogicalToWindow(int x, int y, int* windowX, int* windowY) const;
    // kMk flags of the buttons and keys held now.
    uintptr_t ModifierFlags() const;

private:
    enum HeldKey : uint8_t {
        kLeftShift = 1,
        kRightShift = 2,
        kLeftControl = 4,
        kRightControl = 8,
        kLeftAlt = 16,
        kRightAlt = 32,
    };

    bool IsForUs(uint32_t windowId) const { return mSdlWindowId == 0 || windowId == 0 || windowId == mSdlWindowId; }
    bool AltHeld() const { return (mHeldKeys & (kLeftAlt | kRightAlt)) != 0; }
    void MapToLogical(int windowX, int windowY, int* x, int* y) const;
    void TranslateKey(const SDL_Event& event, std::vector<WindowMessage>& out);
    void TranslateWindowEvent(const SDL_Event& event, std::vector<WindowMessage>& out);
    void TranslateText(const char* text, std::vector<WindowMessage>& out);
    void Add(std::vector<WindowMessage>& out, uint32_t message, uintptr_t wParam, intptr_t lParam) const;

    WindowHandle mTarget = 0;
    uint32_t mSdlWindowId = 0;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    int mLogicalWidth = 0;
    int mLogicalHeight = 0;
    bool mKeepActive = false;
    uint8_t mHeldKeys = 0;
    uintptr_t mButtons = 0;  // kMkLButton, kMkRButton, kMkMButton
    bool mHavePointer = false;
    int mPointerX = 0;
    int mPointerY = 0;
    ClickTracker mClicks;
};
