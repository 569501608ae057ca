/*
 * Presents the front buffer in the main window through an SDL streaming texture. Flush converts
 * the changes, uploads them and draws the texture scaled into a letterbox, while EnsureTexture
 * remakes the texture when the picture's size changes. Flush does its work only on the main
 * thread.
 */
#include "platform/display/SdlDisplaySink.h"

#include "platform/display/FrontBuffer.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"
#include "platform/win/SdlEventTranslator.h"

#include <SDL.h>

namespace {

constexpr auto kMinimumFlushInterval = std::chrono::milliseconds(8);

}  // namespace

SdlDisplaySink::~SdlDisplaySink() {
    if (mTexture) SDL_DestroyTexture(mTexture);
}

bool SdlDisplaySink::Start() {
    return IsMainThread() && MainSdlRenderer(mWindow) != nullptr;
}

bool SdlDisplaySink::CanFlushHere() const { return IsMainThread(); }

bool SdlDisplaySink::EnsureTexture() {
    SDL_Renderer* renderer = MainSdlRenderer(mWindow);
    if (!renderer) return false;
    if (mTexture && mTextureWidth == mWidth && mTextureHeight == mHeight) return true;
    if (mTexture) SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    if (mWidth <= 0 || mHeight <= 0) return false;
    mTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, mWidth, mHeight);
    if (!mTexture) return false;
    SDL_SetTextureScaleMode(mTexture, SDL_ScaleModeNearest);
    mTextureWidth = mWidth;
    mTextureHeight = mHeight;
    // A new mode: the window takes the new logical size, and the pointer follows it.
    (void)SetMainWindowLogicalSize(mWindow, mWidth, mHeight);
    return true;
}

void SdlDisplaySink::Flush(FrontBuffer& front) {
    if (!IsMainThread()) return;
    const auto now = std::chrono::steady_clock::now();
    // A flush that comes too soon returns before Convert, so the changes stay in the front buffer
    // for a later one; nothing here schedules that flush.
    if (mShownOnce && now - mLastFlush < kMinimumFlushInterval) return;
    SDL_Renderer* renderer = MainSdlRenderer(mWindow);
    if (!renderer) return;
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;

    const DisplayRect changed = Convert(front, nullptr);
    const bool sizeChanged = outputWidth != mOutputWidth || outputHeight != mOutputHeight;
    // Has to be worked out before EnsureTexture, which updates the sizes compared here. If
    // creating the texture fails, mTexture stays null and the next flush that gets one uploads the
    // whole picture, including changes Convert has already taken.
    const bool textureNew = !mTexture || mTextureWidth != mWidth || mTextureHeight != mHeight;
    if (!EnsureTexture()) return;
    if (textureNew) {
        SDL_UpdateTexture(mTexture, nullptr, mShown.data(), mWidth * 4);
    } else if (changed.right > changed.left && changed.bottom > changed.top) {
        const SDL_Rect area{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
        const uint32_t* first = mShown.data() + static_cast<size_t>(changed.top) * mWidth + changed.left;
        // The pitch is that of the full picture, as first points into it.
        SDL_UpdateTexture(mTexture, &area, first, mWidth * 4);
    } else if (!sizeChanged && mShownOnce) {
        // With nothing to upload and the same output size, the window needs no new frame. A
        // resized window falls through and is drawn again.
        return;
    }
    mOutputWidth = outputWidth;
    mOutputHeight = outputHeight;
    const LetterboxRect box = ComputeLetterbox(outputWidth, outputHeight, mWidth, mHeight);
    const SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Clears the whole output, so the bars around the letterbox are black also after the window's
    // shape has changed.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, mTexture, nullptr, &target);
    SDL_RenderPresent(renderer);
    mShownOnce = true;
    mLastFlush = now;
}

bool SdlDisplaySink::ReadWindowPixel(int32_t x, int32_t y, uint32_t* argb) const {
    SDL_Renderer* renderer = MainSdlRenderer(mWindow);
    if (!renderer || !argb) return false;
    const SDL_Rect area{x, y, 1, 1};
    uint32_t pixel = 0;
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return false;
    *argb = pixel;
    return true;
}
