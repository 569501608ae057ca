/*
 * Darkens the visible screen step by step, or uncovers a band of the back buffer with a moving
 * edge. The fade works on a system-memory copy: it grabs the screen once, halves the copy with
 * HalvePixels, and puts it back on the primary surface after each step. The wipes copy straight
 * from the back buffer to the primary while holding the screen mutex. Both shift their coordinates
 * by the client origin, because the primary surface is addressed in screen coordinates.
 */
#include "engine/ui/ScreenEffects.h"

#include "engine/gfx/GraphicsDevice.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/PlatformThread.h"

#include <cstring>

namespace {

constexpr int32_t kSurfaceAttempts = 1001;
constexpr int32_t kWipeWidth = 800;
constexpr int32_t kWipeTop = 100;
constexpr int32_t kWipeBottom = 500;
// Step i moves the edge by i columns, so the wipe speeds up: the strip is 1, 3, 6 columns wide
// after steps 1 to 3 and 780 after step 39. Step 40 would make it 820, past kWipeWidth.
constexpr int32_t kWipeSteps = 40;

// Runs a surface call until it succeeds, restoring the surfaces first when their memory was
// lost, at most 1001 times.
template <typename Call>
bool Retry(Call call, DisplaySurface* a, DisplaySurface* b) {
    for (int32_t attempt = 0; attempt < kSurfaceAttempts; ++attempt) {
        const DisplayResult result = call();
        if (result == kDisplayOk) return true;
        // Other errors are simply tried again. Restore results are ignored, since a surface that
        // stays lost makes the next attempt fail too.
        if (result == kDisplaySurfaceLost) {
            if (a != nullptr) (void)a->Restore();
            if (b != nullptr) (void)b->Restore();
        }
    }
    return false;
}

}  // namespace

void HalvePixels(uint16_t* pixels, int32_t count, bool is555) {
    // Shifting a packed pixel moves the low bit of one channel into the top of the next, and in a
    // pair also from one pixel into the other; the mask clears those bits. In 565, 0xFFFF becomes
    // 0x7FFF and then 0x7BEF, which is red 15, green 31, blue 15.
    const uint32_t mask = is555 ? 0x3DEF3DEFu : 0x7BEF7BEFu;
    int32_t i = 0;
    for (; i + 1 < count; i += 2) {
        uint32_t pair;
        std::memcpy(&pair, pixels + i, sizeof pair);
        pair = (pair >> 1) & mask;
        std::memcpy(pixels + i, &pair, sizeof pair);
    }
    // An odd count leaves one pixel, handled with the lower half of the same mask.
    if (i < count) pixels[i] = static_cast<uint16_t>((pixels[i] >> 1) & (mask & 0xFFFF));
}

void FadeScreenOut(int16_t steps, uint8_t showCursor) {
    GraphicsDevice* device = gGraphics;
    if (device == nullptr || device->IsMinimised()) return;
    const int32_t width = device->GetWidth();
    const int32_t height = device->GetHeight();

    device->GetMousePosition(&gSavedMouseX, &gSavedMouseY);
    device->SetMousePosition(width, height);
    device->HideCursor();
    PlatformSleep(100);

    DisplaySurface* copy = nullptr;
    DisplayDevice* display = device->GetDirectDraw();
    if (display == nullptr ||
        display->CreateSurface(width, height, SurfacePlacement::SystemMemory, &copy) != kDisplayOk || copy == nullptr) {
        device->SetScreenHold(true);
        return;
    }
    // Remembered so that presents suspended by the caller stay suspended when the fade ends.
    const bool wasSuspended = device->IsPresentSuspended();
    if (!wasSuspended) device->SetPresentSuspended(true);
    device->SetCursorBetweenPresents(false);

    DisplaySurface* primary = device->GetPrimarySurface();
    int32_t originX = 0;
    int32_t originY = 0;
    device->GetClientOrigin(&originX, &originY);
    const DisplayRect screen{originX, originY, originX + width, originY + height};

    // Every way out leaves the display held and the presents as they were; an early end also
    // brings the cursor back.
    auto finish = [&](bool early) {
        // The hold is set before presents resume. The full fade leaves the cursor-between-presents
        // setting off; an early end turns it back on.
        copy->Release();
        device->SetScreenHold(true);
        if (showCursor || early) device->ShowCursor();
        if (early) device->SetCursorBetweenPresents(true);
        if (!wasSuspended) device->SetPresentSuspended(false);
    };

    if (primary == nullptr ||
        !Retry([&] { return copy->BltFast(0, 0, primary, &screen, kBltFastWait); }, copy, primary)) {
        finish(true);
        return;
    }
    const bool is555 = device->Is555();
    // Each step halves the result of the one before, so a channel at 31 runs 15, 7, 3, 1, 0 and is
    // black after five steps, while a 565 green at 63 needs six. With steps at zero or below
    // nothing is darkened, but finish still runs.
    for (int32_t step = 0; step < steps; ++step) {
        SurfaceDescription description{};
        if (!Retry([&] { return copy->Lock(nullptr, &description); }, copy, nullptr)) {
            finish(true);
            return;
        }
        auto* rows = static_cast<uint8_t*>(description.pixels);
        for (int32_t y = 0; y < height; ++y) {
            // Rows are found by the pitch in bytes, which may be larger than the width times two.
            HalvePixels(reinterpret_cast<uint16_t*>(rows + static_cast<size_t>(y) * description.pitch), width, is555);
        }
        (void)copy->Unlock(nullptr);
        if (!Retry([&] { return primary->BltFast(originX, originY, copy, nullptr, kBltFastWait); }, primary, copy)) {
            finish(true);
            return;
        }
        PlatformSleep(50);
    }
    finish(false);
}

namespace {

// Draws on the visible surface for one call, then selects the back buffer as the target, whatever
// it was before.
void DrawWipeFrame(GraphicsDevice* device, int32_t x, int32_t y) {
    (void)device->SetDrawToBackBuffer(false);
    (void)device->DrawFrameRgb(0, x, y, 2, kWipeBottom - kWipeTop, 70, 70, 10);
    (void)device->SetDrawToBackBuffer(true);
}

void CopyBand(DisplaySurface* backBuffer, DisplaySurface* primary, int32_t left, int32_t right, int32_t originY) {
    // One rectangle serves as both source and destination, so the back buffer is read at the same
    // screen coordinates the primary is written at.
    const DisplayRect band{left, originY + kWipeTop, right, originY + kWipeBottom};
    DisplayResult result = primary->BltFast(left, originY + kWipeTop, backBuffer, &band, kBltFastWait);
    if (result == kDisplaySurfaceLost) {
        (void)primary->Restore();
        (void)primary->BltFast(left, originY + kWipeTop, backBuffer, &band, kBltFastWait);
    }
}

}  // namespace

void PresentWipeLeftward(DisplaySurface* backBuffer, DisplaySurface* primary) {
    GraphicsDevice* device = gGraphics;
    if (device == nullptr || backBuffer == nullptr || primary == nullptr) return;
    // Held for the whole wipe, which sleeps 41 times for 5 ms, so others wanting this mutex wait
    // at least that long.
    GraphicsDevice::ScreenMutexScope lock;
    int32_t originX = 0;
    int32_t originY = 0;
    device->GetClientOrigin(&originX, &originY);
    const int32_t right = originX + kWipeWidth;
    int32_t edge = right;
    for (int32_t i = 0; i <= kWipeSteps; ++i) {
        edge -= i;
        // A step that has left the band copies nothing.
        if (edge >= originX) CopyBand(backBuffer, primary, edge, right, originY);
        // The frame sits just inside the uncovered strip, and the last step draws none.
        if (i < kWipeSteps) DrawWipeFrame(device, edge + 2, originY + kWipeTop);
        PlatformSleep(5);
    }
}

void PresentWipeRightward(DisplaySurface* backBuffer, DisplaySurface* primary) {
    GraphicsDevice* device = gGraphics;
    if (device == nullptr || backBuffer == nullptr || primary == nullptr) return;
    GraphicsDevice::ScreenMutexScope lock;
    int32_t originX = 0;
    int32_t originY = 0;
    device->GetClientOrigin(&originX, &originY);
    // Mirrors the leftward wipe: the left side of the strip stays fixed while its right edge grows
    // by i columns at step i.
    int32_t edge = originX;
    for (int32_t i = 0; i <= kWipeSteps; ++i) {
        edge += i;
        if (edge <= originX + kWipeWidth) CopyBand(backBuffer, primary, originX, edge, originY);
        if (i < kWipeSteps) DrawWipeFrame(device, edge, originY + kWipeTop);
        PlatformSleep(5);
    }
}
