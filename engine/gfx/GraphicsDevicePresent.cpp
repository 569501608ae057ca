/*
 * Brings the back buffer onto the visible primary surface and handles what concerns the whole
 * screen: gamma, captures to BMP and a hold that blanks the picture. PresentFrame chooses per call
 * between the hold picture, an installed hook, one full copy and a list of dirty rectangles. Its
 * own copies pass through CopyToPrimary, which clips them and shifts them by the client origin.
 * gScreenMutex is shared by locked presents, hook changes, hold changes and captures, which keeps
 * them from overlapping across threads.
 */
#include "engine/gfx/GraphicsDevice.h"

#include "platform/display/Bmp24Header.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/FrontBuffer.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformThread.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGammaStepMs = 40;
// Goes into the BMP header only; 4724 * 0.0254 is about 120 dots per inch. It does not change how
// many pixels are saved.
constexpr int32_t kScreenshotResolution = 4724;   // pixels per metre
constexpr int32_t kMaxScreenshotSide = 16384;

}  // namespace

// With lock false the caller must keep other threads out itself. The order matters: overlays are
// composed first, the cursor goes over them, and the wait for the vertical blank comes right
// before the copy, so that little of the blank is lost.
void GraphicsDevice::PresentFrame(bool drawCursor, bool compose, bool lock, bool waitForVerticalBlank) {
    const uint32_t now = PlatformTimeMs();
    // The held screen is drawn straight onto the primary, which the refresh thread copies to:
    // that needs the mutex as much as a regular present.
    if (lock && gScreenMutex) gScreenMutex->Acquire();
    if (IsScreenHeld()) {
        (void)SetDrawToBackBuffer(false);
        (void)FillRectRgb(0, 0, 0, mWidth, mHeight, 0, 0, 0);
        DrawHoldPicture();
        (void)SetDrawToBackBuffer(true);
        // The hold painted the primary directly, so the dirty rectangles no longer describe how
        // the two surfaces differ. The first present after the hold has to copy the whole area.
        mDirty.fullRedraw = 1;
        if (mDisplay) mDisplay->NotePresent();
        if (lock && gScreenMutex) gScreenMutex->Release();
        return;
    }
    if (compose) {
        AdvanceOverlaySlides();
        AdvanceOverlayEffects(now);
        ComposeOverlays();
    }
    if (drawCursor) (void)DrawCursor(now);
    if (waitForVerticalBlank && mDisplay) (void)mDisplay->WaitForVerticalBlank(kWaitBlankBegin);
    if (mPrimary && mBackBuffer) {
        // A hook replaces the copying altogether. It gets both surfaces but no dirty rectangles,
        // and the dirty state is still reset below.
        if (mPresentHookSet && mPresentHook) {
            mPresentHook(mBackBuffer, mPrimary);
        } else if (mDirty.fullRedraw) {
            CopyToPrimary(DisplayRect{mPresentArea.x, mPresentArea.y, mPresentArea.x + mPresentArea.width,
                                      mPresentArea.y + mPresentArea.height});
        } else {
            const int32_t areaRight = mPresentArea.x + mPresentArea.width;
            const int32_t areaBottom = mPresentArea.y + mPresentArea.height;
            // Keeps the loop inside the rects array whatever the counter holds.
            const int32_t count = std::clamp(mDirty.count, 0, kDirtyRectCapacity);
            for (int32_t i = 0; i < count; ++i) {
                const ScreenRect& dirty = mDirty.rects[i];
                // A rectangle outside the present area comes out inverted, which CopyToPrimary
                // drops. With the area starting at x 20, a dirty span 0 to 10 gives left 20 and
                // right 10.
                const DisplayRect source{std::max(dirty.x, mPresentArea.x), std::max(dirty.y, mPresentArea.y),
                                         std::min(dirty.x + dirty.width, areaRight),
                                         std::min(dirty.y + dirty.height, areaBottom)};
                CopyToPrimary(source);
            }
        }
    }
    // Has to follow the copy: the cursor was needed in the back buffer only while it was being
    // transferred.
    if (drawCursor) (void)RestoreUnderCursor();
    mDirty.fullRedraw = 0;
    mDirty.count = 0;
    if (mDisplay) mDisplay->NotePresent();
    if (lock && gScreenMutex) gScreenMutex->Release();
}

// Both surfaces must exist; PresentFrame checks them before calling. The source is in back buffer
// coordinates and only the target is shifted: with a client origin of (100, 50), source point (10,
// 10) lands at (110, 60).
void GraphicsDevice::CopyToPrimary(const DisplayRect& requested) {
    // Only what lies inside the back buffer is copied, whatever the present area says.
    const DisplayRect source{std::max(requested.left, 0), std::max(requested.top, 0),
                             std::min(requested.right, mBackBuffer->Width()),
                             std::min(requested.bottom, mBackBuffer->Height())};
    if (source.right <= source.left || source.bottom <= source.top) return;
    DisplayResult result;
    // The wait flag asks the blit to wait, and a result of "still drawing" is tried again here, so
    // a busy surface does not cost a rectangle.
    do {
        result = mPrimary->BltFast(mClientOriginX + source.left, mClientOriginY + source.top, mBackBuffer, &source,
                                   kBltFastWait);
    } while (result == kDisplayStillDrawing);
    // A lost primary is restored; this copy is not repeated, the next present brings it.
    if (result == kDisplaySurfaceLost) (void)mPrimary->Restore();
}

// Applies the client origin in windowed mode and passes the point through otherwise. Either output
// may be null.
void GraphicsDevice::ClientToScreenPoint(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const {
    if (outX) *outX = mWindowed ? x + mClientOriginX : x;
    if (outY) *outY = mWindowed ? y + mClientOriginY : y;
}

// Inverse of ClientToScreenPoint: with an origin of 100, screen x 110 gives client x 10. Points
// outside the client area are not clamped and can come out negative.
void GraphicsDevice::ScreenToClientPoint(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const {
    if (outX) *outX = mWindowed ? x - mClientOriginX : x;
    if (outY) *outY = mWindowed ? y - mClientOriginY : y;
}

// Every LockScreen(true) needs a matching LockScreen(false) on the same thread; without a mutex
// both do nothing.
void GraphicsDevice::LockScreen(bool take) {
    if (!gScreenMutex) return;
    if (take) {
        gScreenMutex->Acquire();
    } else {
        (void)gScreenMutex->Release();
    }
}

// Levels run from 0 to 65535. A fade blocks the calling thread: 200 ms makes 5 steps with 4 sleeps
// of 40 ms between them, plus the blank waits. Anything under 80 ms gives at most one step and is
// applied at once.
void GraphicsDevice::SetGamma(int32_t red, int32_t green, int32_t blue, int32_t fadeMs) {
    if (!mGammaControl) return;
    const uint16_t targetRed = static_cast<uint16_t>(red);
    const uint16_t targetGreen = static_cast<uint16_t>(green);
    const uint16_t targetBlue = static_cast<uint16_t>(blue);
    const int32_t steps = fadeMs / kGammaStepMs;
    if (steps <= 1) {
        (void)ApplyGammaRamp(targetRed, targetGreen, targetBlue);
        return;
    }
    // Copied before the loop, because a successful step overwrites the stored levels and the
    // interpolation would otherwise start from a moving point.
    const int32_t startRed = mGammaRed;
    const int32_t startGreen = mGammaGreen;
    const int32_t startBlue = mGammaBlue;
    for (int32_t k = 1; k <= steps; ++k) {
        // The inner call passes a fade of 0 and so goes straight to ApplyGammaRamp. From 0 to
        // 65535 in 4 steps, k = 1 gives 16383, and k = 4 lands exactly on the target.
        SetGamma(startRed + (targetRed - startRed) * k / steps, startGreen + (targetGreen - startGreen) * k / steps,
                 startBlue + (targetBlue - startBlue) * k / steps, 0);
        if (k < steps) PlatformSleep(kGammaStepMs);
    }
}

// Needs a gamma control, which SetGamma has checked. The levels are stored only once the ramp is
// accepted, so GetGamma and the next fade start from what was last set successfully.
bool GraphicsDevice::ApplyGammaRamp(uint16_t red, uint16_t green, uint16_t blue) {
    GammaRamps ramps;
    for (int32_t i = 0; i < 256; ++i) {
        // A straight line from 0 to the level: for 65535, entry 128 is 32896 and entry 255 is
        // 65535. The largest product, 255 * 65535, fits in an int.
        ramps.red[i] = static_cast<uint16_t>(i * red / 255);
        ramps.green[i] = static_cast<uint16_t>(i * green / 255);
        ramps.blue[i] = static_cast<uint16_t>(i * blue / 255);
    }
    if (mDisplay) (void)mDisplay->WaitForVerticalBlank(kWaitBlankBegin);
    if (mGammaControl->SetGammaRamp(0, ramps) != kDisplayOk) return false;
    mGammaRed = red;
    mGammaGreen = green;
    mGammaBlue = blue;
    return true;
}

void GraphicsDevice::GetGamma(uint16_t* red, uint16_t* green, uint16_t* blue) const {
    if (red) *red = mGammaRed;
    if (green) *green = mGammaGreen;
    if (blue) *blue = mGammaBlue;
}

void GraphicsDevice::SetExcludedRect(const ScreenRect& rect) {
    mExcludedRect = rect;
    mExcludedSet = 1;
}

// Drops the flag only; the old coordinates stay in mExcludedRect.
void GraphicsDevice::ClearExcludedRect() { mExcludedSet = 0; }

// Cuts the excluded rectangle out of a and returns how many pieces were written. It uses
// mExcludedRect without looking at mExcludedSet, so that test belongs to the caller. A rectangle
// wholly inside the excluded one gives 0.
int32_t GraphicsDevice::SplitAroundExcludedRect(const DisplayRect& a, DisplayRect* first, DisplayRect* second) const {
    const int32_t x0 = mExcludedRect.x;
    const int32_t y0 = mExcludedRect.y;
    const int32_t x1 = mExcludedRect.x + mExcludedRect.width;
    const int32_t y1 = mExcludedRect.y + mExcludedRect.height;
    DisplayRect pieces[2];
    int32_t count = 0;
    if (a.left > x1 || a.right < x0 || a.top > y1 || a.bottom < y0) {
        pieces[count++] = a;
    } else {
        // Each flag says that a sticks out past that side of the excluded rectangle. One flag
        // leaves a single strip, and two leave two pieces that do not overlap.
        const bool left = a.left < x0;
        const bool top = a.top < y0;
        const bool right = a.right > x1;
        const bool bottom = a.bottom > y1;
        const int sides = int{left} + int{top} + int{right} + int{bottom};
        if (sides == 1) {
            if (left) pieces[count++] = DisplayRect{a.left, a.top, x0, a.bottom};
            if (top) pieces[count++] = DisplayRect{a.left, a.top, a.right, y0};
            if (right) pieces[count++] = DisplayRect{x1, a.top, a.right, a.bottom};
            if (bottom) pieces[count++] = DisplayRect{a.left, y1, a.right, a.bottom};
        } else if (sides == 2) {
            // With 100..200 by 50..150 excluded, {80, 20, 180, 120} sticks out left and top. It
            // gives {80, 20, 180, 50} across the full width and {80, 50, 100, 120} beside the
            // hole.
            if (left && top) {
                pieces[count++] = DisplayRect{a.left, a.top, a.right, y0};
                pieces[count++] = DisplayRect{a.left, y0, x0, a.bottom};
            } else if (left && right) {
                pieces[count++] = DisplayRect{a.left, a.top, x0, a.bottom};
                pieces[count++] = DisplayRect{x1, a.top, a.right, a.bottom};
            } else if (left && bottom) {
                pieces[count++] = DisplayRect{a.left, a.top, x0, y1};
                pieces[count++] = DisplayRect{a.left, y1, a.right, a.bottom};
            } else if (top && right) {
                pieces[count++] = DisplayRect{a.left, a.top, a.right, y0};
                pieces[count++] = DisplayRect{x1, y0, a.right, a.bottom};
            } else if (top && bottom) {
                pieces[count++] = DisplayRect{a.left, a.top, a.right, y0};
                pieces[count++] = DisplayRect{a.left, y1, a.right, a.bottom};
            } else {
                pieces[count++] = DisplayRect{x1, a.top, a.right, y1};
                pieces[count++] = DisplayRect{a.left, y1, a.right, a.bottom};
            }
        }
    }
    // An output without a piece keeps its old contents, so callers must go by the count.
    if (count > 0 && first) *first = pieces[0];
    if (count > 1 && second) *second = pieces[1];
    return count;
}

// The mutex keeps the hook from changing in the middle of a locked present. A null hook brings
// back the normal copying.
void GraphicsDevice::SetPresentHook(PresentHook hook) {
    ScreenMutexScope lock;
    mPresentHook = hook;
    mPresentHookSet = hook ? 1 : 0;
}

bool GraphicsDevice::SaveScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, const char* name) {
    std::string fileName;
    if (name) {
        fileName = name;
    } else {
        // Takes the first number from 01 to 99 whose file cannot be opened for reading. A name
        // passed by the caller is used as it is and overwrites an existing file.
        for (int32_t number = 1; number <= 99 && fileName.empty(); ++number) {
            char candidate[24];
            std::snprintf(candidate, sizeof candidate, "Screen%02d.bmp", number);
            FILE* existing = PlatformFopen(candidate, "rb");
            if (!existing) {
                fileName = candidate;
            } else {
                std::fclose(existing);
            }
        }
        if (fileName.empty()) return false;
    }
    // The back buffer has no client offset: the capture always reads it from its own (0, 0).
    if (x < 0) {
        // A negative x alone selects the whole screen. A negative y with a valid x is kept, and
        // its rows above the screen come out black.
        x = 0;
        y = 0;
        width = mWidth;
        height = mHeight;
    }
    if (width <= 0 || height <= 0 || width > kMaxScreenshotSide || height > kMaxScreenshotSide) return false;
    return WriteScreenshot(fileName.c_str(), x, y, width, height);
}

bool GraphicsDevice::WriteScreenshot(const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
    FILE* file = PlatformFopen(name, "wb");
    if (!file) return false;
    const uint32_t rowBytes = Bmp24RowBytes(width);
    uint8_t header[kBmp24HeaderSize];
    BuildBmp24Header(header, width, height, kScreenshotResolution);
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;

    // Remembered so that the release below matches the acquire exactly. The mutex is taken before
    // the image lock and given back after it.
    const bool locked = ok && gScreenMutex;
    if (locked) gScreenMutex->Acquire();
    int32_t pitch = 0;
    const uint8_t* pixels = ok ? LockImage(0, nullptr, &pitch) : nullptr;
    if (pixels) {
        const ImageSurface* screen = GetImageSurface(0);
        const int32_t surfaceWidth = screen && screen->surface ? screen->surface->Width() : 0;
        const int32_t surfaceHeight = screen && screen->surface ? screen->surface->Height() : 0;
        // The row buffer follows the capture's width; pixels outside the screen are black.
        std::vector<uint8_t> row(rowBytes, 0);
        // BMP rows are stored bottom up, so the last line is written first.
        for (int32_t line = y + height - 1; ok && line >= y; --line) {
            std::fill(row.begin(), row.end(), 0);
            if (line >= 0 && line < surfaceHeight) {
                // The pitch counts bytes, so it is applied before the cast to 16-bit pixels.
                const uint16_t* in = reinterpret_cast<const uint16_t*>(pixels + static_cast<size_t>(line) * pitch);
                for (int32_t column = 0; column < width; ++column) {
                    const int32_t sourceX = x + column;
                    if (sourceX < 0 || sourceX >= surfaceWidth) continue;
                    const uint16_t p = in[sourceX];
                    uint8_t* out = row.data() + static_cast<size_t>(column) * 3;
                    // BMP wants blue, green, red. Channels are scaled by shifting up, so full
                    // white in 5-6-5 is saved as 248, 252, 248.
                    out[0] = static_cast<uint8_t>((p & 31) * 8);
                    if (mIs555) {
                        out[1] = static_cast<uint8_t>(((p >> 5) & 31) * 8);
                        out[2] = static_cast<uint8_t>(((p >> 10) & 31) * 8);
                    } else {
                        out[1] = static_cast<uint8_t>(((p >> 5) & 63) * 4);
                        out[2] = static_cast<uint8_t>((p >> 11) * 8);
                    }
                }
            }
            ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
        }
        UnlockImage(0);
    }
    if (locked) (void)gScreenMutex->Release();
    // Closing flushes buffered data, so a failure here means the file is incomplete.
    if (std::fclose(file) != 0) ok = false;
    return ok && pixels != nullptr;
}

void GraphicsDevice::SetScreenHold(bool hold) {
    {
        // Under the mutex, so that a refresh tick that found the screen free keeps it free
        // until its present is done.
        ScreenMutexScope lock;
        mHold.store(hold ? 1 : 0, std::memory_order_relaxed);
        // Forgotten on release, so a later hold starts black until ShowHoldPicture names a
        // picture.
        if (!hold) mHoldPicture = 0;
    }
    if (hold) return;
    // Only a fade moved the pointer away; a hold without one leaves it where the mouse is, and
    // the place is given back once.
    if (gSavedMouseX != kNoSavedMouse && gSavedMouseY != kNoSavedMouse) {
        SetMousePosition(gSavedMouseX, gSavedMouseY);
        gSavedMouseX = kNoSavedMouse;
        gSavedMouseY = kNoSavedMouse;
    }
    ShowCursor();
    SetCursorBetweenPresents(true);
}

// Shows the picture at once if the screen is held; otherwise this is a normal present and the
// number is kept. PresentFrame takes the mutex again on this thread, so the mutex must allow
// nested acquires.
void GraphicsDevice::ShowHoldPicture(int32_t image) {
    ScreenMutexScope lock;
    mHoldPicture = image;
    PresentFrame(true, true, true, true);
}

void GraphicsDevice::DrawHoldPicture() {
    // Picture 0 means none, and the screen stays black. Otherwise the picture is centred: 640 wide
    // on 800 starts at 80, and 1000 wide starts at -100.
    if (!IsScreenHeld() || mHoldPicture == 0) return;
    int32_t width = 0;
    int32_t height = 0;
    if (!GetImageSize(mHoldPicture, &width, &height)) return;
    (void)BlitImage(mHoldPicture, 0, 0, width, height, 0, (mWidth - width) / 2, (mHeight - height) / 2);
}
