#pragma once
// The SDL window's events as window messages (through SdlEventTranslator), optionally followed
// by a script's events, and the keyboard state from SDL. Main thread only.

#include "platform/win/EventSource.h"
#include "platform/win/SdlEventTranslator.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Window;
class ScriptedEventSource;

class SdlEventSource final : public EventSource {
public:
    // The window whose events become messages for handle; the renderer (may be null) is cleared
    // to black on exposure while no present hook draws the window.
    void Attach(WindowHandle handle, SDL_Window* window, SDL_Renderer* renderer, int logicalWidth,
                int logicalHeight);
    void Detach(WindowHandle handle);
    WindowHandle Attached() const { return mHandle; }
    void SetLogicalSize(int width, int height) { mTranslator.SetLogicalSize(width, height); }
    void SetKeepActive(bool keepActive) { mTranslator.SetKeepActive(keepActive); }
    // A script polled after the SDL events (null for none); not owned.
    void SetScript(ScriptedEventSource* script) { mScript = script; }
    // Called after each poll, on the main thread; it shows the display. Null for none.
    void SetPresentHook(void (*hook)()) { mPresentHook = hook; }

    void Poll(MessageQueue& queue) override;
    bool IsKeyDown(int virtualKey) const override;

    // Moves the system pointer to a logical position of the attached window.
    void WarpPointer(int x, int y);

private:
    SdlEventTranslator mTranslator;
    std::vector<WindowMessage> mMessages;
    WindowHandle mHandle = 0;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    ScriptedEventSource* mScript = nullptr;
    void (*mPresentHook)() = nullptr;
};
