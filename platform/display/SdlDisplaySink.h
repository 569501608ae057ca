#pragma once
// Shows the front buffer in the main window through SDL's renderer: the changed rows go into a
// streaming ARGB8888 texture that is drawn letterboxed with nearest scaling, without waiting for
// the vertical blank. Main thread only, and at most every 8 ms; nothing is drawn when nothing
// changed and the window kept its size.

#include "platform/display/DisplaySink.h"
#include "platform/win/WindowMessages.h"

#include <chrono>

struct SDL_Texture;

class SdlDisplaySink final : public DisplaySink {
public:
    explicit SdlDisplaySink(WindowHandle window) : mWindow(window) {}
    ~SdlDisplaySink() override;

    bool Start() override;
    void Flush(FrontBuffer& front) override;
    bool CanFlushHere() const override;

    // Reads what the window shows at (x, y) of its output (tests); false when it cannot.
    bool ReadWindowPixel(int32_t x, int32_t y, uint32_t* argb) const;

private:
    bool EnsureTexture();

    WindowHandle mWindow;
    SDL_Texture* mTexture = nullptr;
    int32_t mTextureWidth = 0;
    int32_t mTextureHeight = 0;
    int mOutputWidth = 0;
    int mOutputHeight = 0;
    bool mShownOnce = false;
    std::chrono::steady_clock::time_point mLastFlush{};
};
