/*
 * Each poll drains SDL's events through the translator into a scratch list, posts that list to the
 * message queue, then lets the script add its own messages and runs the present hook. Nothing is
 * translated until Attach names a window handle, and Detach stops it again. Key state takes
 * another path: it is read from the script and from SDL's current state, not from the posted
 * messages.
 */
#include "platform/win/SdlEventSource.h"

#include "platform/win/KeyTable.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformWindow.h"
#include "platform/win/ScriptedEventSource.h"

#include <SDL.h>

void SdlEventSource::Attach(WindowHandle handle, SDL_Window* window, SDL_Renderer* renderer, int logicalWidth,
                            int logicalHeight) {
    mHandle = handle;
    mWindow = window;
    mRenderer = renderer;
    mTranslator.SetTarget(handle, window ? SDL_GetWindowID(window) : 0);
    int width = 0;
    int height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
    mTranslator.SetWindowSize(width, height);
    mTranslator.SetLogicalSize(logicalWidth, logicalHeight);
    int x = 0;
    int y = 0;
    // A position already known is kept when a window is attached again; otherwise the pointer
    // starts in the middle, (320, 240) for a 640x480 picture.
    if (!mTranslator.PointerPosition(&x, &y)) mTranslator.SetPointerPosition(logicalWidth / 2, logicalHeight / 2);
}

void SdlEventSource::Detach(WindowHandle handle) {
    // A handle that is no longer the attached one changes nothing, so a late detach of an old
    // window leaves its successor connected.
    if (handle != mHandle) return;
    mHandle = 0;
    mWindow = nullptr;
    mRenderer = nullptr;
    mTranslator.SetTarget(0, 0);
}

void SdlEventSource::Poll(MessageQueue& queue) {
    SDL_Event event;
    mMessages.clear();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED && mRenderer &&
            !mPresentHook) {
            SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
            SDL_RenderClear(mRenderer);
            SDL_RenderPresent(mRenderer);
        }
        // Events that come before the window exists (or after it went) have nobody to go to.
        if (mHandle != 0) mTranslator.Translate(event, mMessages);
    }
    for (const WindowMessage& message : mMessages) {
        queue.Post(message.window, message.message, message.wParam, message.lParam);
    }
    int x = 0;
    int y = 0;
    if (!mMessages.empty() && mTranslator.PointerPosition(&x, &y)) NotePointerPosition(x, y);
    if (mScript) mScript->Poll(queue);
    if (mPresentHook) mPresentHook();
}

bool SdlEventSource::IsKeyDown(int virtualKey) const {
    // A key counts as held when either source holds it, so a script can add to the real keyboard
    // but not release its keys.
    if (mScript && mScript->IsKeyDown(virtualKey)) return true;
    if (virtualKey == kVkLButton || virtualKey == kVkRButton || virtualKey == kVkMButton) {
        const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        const uint32_t mask = virtualKey == kVkLButton   ? SDL_BUTTON_LMASK
                              : virtualKey == kVkRButton ? SDL_BUTTON_RMASK
                                                         : SDL_BUTTON_MMASK;
        return (buttons & mask) != 0;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto down = [&](int scancode) { return scancode > 0 && scancode < count && keys[scancode] != 0; };
    // Letters and digits follow the layout, as the key messages do.
    if ((virtualKey >= kVkA && virtualKey <= kVkZ) || (virtualKey >= kVk0 && virtualKey <= kVk9)) {
        // kVkA lies above kVk9, so one test tells letters from digits: 0x43 is 2 past kVkA and
        // gives SDLK_c.
        const SDL_Keycode symbol = virtualKey >= kVkA ? SDLK_a + (virtualKey - kVkA) : SDLK_0 + (virtualKey - kVk0);
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(symbol);
        // A symbol the layout has no key for falls through to the scancode table below.
        if (scancode != SDL_SCANCODE_UNKNOWN) return down(scancode);
    }
    int scancodes[KeyTable::kMaxScancodes];
    const int found = KeyTable::ScancodesForVirtualKey(virtualKey, (SDL_GetModState() & KMOD_NUM) != 0, scancodes);
    for (int i = 0; i < found; ++i) {
        if (down(scancodes[i])) return true;
    }
    return false;
}

void SdlEventSource::WarpPointer(int x, int y) {
    // Recorded first, so the translator has the new position even with no window and before SDL
    // reports any motion.
    mTranslator.SetPointerPosition(x, y);
    if (!mWindow) return;
    int windowX = 0;
    int windowY = 0;
    mTranslator.LogicalToWindow(x, y, &windowX, &windowY);
    SDL_WarpMouseInWindow(mWindow, windowX, windowY);
}
