/*
 * Guards the screen state with a counted lock and gathers the areas that need redrawing. Callers
 * report an area through InvalidateRect or the whole screen through InvalidateScreen, and both
 * take the lock before touching mDirty. The list stays short by dropping covered rectangles, and
 * it gives way to a full redraw when it runs out of room.
 */
#include "engine/gfx/GraphicsDevice.h"

void GraphicsDevice::EnterScreenLock() {
    if (gScreenLockDepth++ == 0 && gScreenMutex) gScreenMutex->Acquire();
}

void GraphicsDevice::LeaveScreenLock() {
    if (gScreenLockDepth <= 0) return;
    if (--gScreenLockDepth == 0 && gScreenMutex) (void)gScreenMutex->Release();
}

GraphicsDevice::ScreenMutexScope::ScreenMutexScope() {
    if (gScreenMutex != nullptr) mHeld = gScreenMutex->Acquire();
}

GraphicsDevice::ScreenMutexScope::~ScreenMutexScope() {
    if (mHeld) (void)gScreenMutex->Release();
}

bool GraphicsDevice::InvalidateScreen() {
    ScreenLockScope lock;
    mDirty.fullRedraw = 1;
    mDirty.count = 0;
    return true;
}

bool GraphicsDevice::InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    ScreenLockScope lock;
    return AddDirtyRect(x, y, width, height);
}

// Takes no lock itself, so the caller must hold the screen lock as InvalidateRect does.
bool GraphicsDevice::AddDirtyRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (mDirty.fullRedraw) return true;
    // An empty rectangle changes nothing on the screen and would only take a slot.
    if (width <= 0 || height <= 0) return true;
    const int32_t right = x + width;
    const int32_t bottom = y + height;
    const int32_t count = mDirty.count;
    for (int32_t i = 0; i < count; ++i) {
        const ScreenRect& entry = mDirty.rects[i];
        if (entry.x <= x && entry.y <= y && entry.x + entry.width >= right && entry.y + entry.height >= bottom) {
            return true;
        }
    }
    bool overwritten = false;
    for (int32_t i = 0; i < count; ++i) {
        ScreenRect& entry = mDirty.rects[i];
        if (x <= entry.x && y <= entry.y && right >= entry.x + entry.width && bottom >= entry.y + entry.height) {
            if (!overwritten) {
                entry = ScreenRect{x, y, width, height};
                overwritten = true;
            } else {
                // The first covered slot takes the new rectangle and later ones are emptied.
                // Adding 0,0 40x10 over 0,0 10x10 and 20,0 10x10 leaves one entry and one free
                // slot.
                entry.width = 0;
                entry.height = 0;
            }
        }
    }
    if (overwritten) return true;
    for (int32_t i = 0; i < count; ++i) {
        // An emptied slot is filled before the list grows, so count includes free slots.
        if (mDirty.rects[i].width <= 0) {
            mDirty.rects[i] = ScreenRect{x, y, width, height};
            return true;
        }
    }
    if (count >= kDirtyRectCapacity) {
        mDirty.fullRedraw = 1;
        return true;
    }
    mDirty.rects[count] = ScreenRect{x, y, width, height};
    mDirty.count = count + 1;
    return true;
}
