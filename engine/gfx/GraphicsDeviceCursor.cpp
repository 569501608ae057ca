// The software cursor: drawn into the back buffer for every present and taken out again after
// the copy, and moved or animated directly on the primary surface between presents, saving and
// restoring the pixels under it in two small surfaces.

#include "engine/gfx/GraphicsDevice.h"

#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/PlatformWindow.h"

#include <algorithm>

namespace {

// Cursor frames larger than this are cut: the save-under surfaces never grow past it.
constexpr int32_t kMaxCursorSide = 1024;

// Right and bottom are exclusive, so equal edges already mean no pixels; reversed edges count as
// empty too.
bool IsEmpty(const DisplayRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The timer wraps like the system's; a time is reached once the signed distance is not negative.
bool Reached(uint32_t now, int32_t time) { return static_cast<int32_t>(now - static_cast<uint32_t>(time)) >= 0; }

DisplayRect Offset(const DisplayRect& r, int32_t x, int32_t y) {
    return DisplayRect{r.left + x, r.top + y, r.right + x, r.bottom + y};
}

}  // namespace

// Cursor records are numbered from 1. Width and height are maximised separately, so cursors of
// 32x64 and 48x16 give 48x64, which fits both. Without a cursor table the result is 0x0.
void GraphicsDevice::GetLargestCursorSize(int32_t* width, int32_t* height) const {
    int32_t w = 0;
    int32_t h = 0;
    for (int32_t n = 1; mCursors != nullptr && n <= mCursorCount; ++n) {
        w = std::max(w, std::min(mCursors[n].frameWidth, kMaxCursorSide));
        h = std::max(h, std::min(mCursors[n].frameHeight, kMaxCursorSide));
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

bool GraphicsDevice::InitCursor() {
    ScreenMutexScope lock;
    // The flag stays 0 until both save-under surfaces exist. Every early return therefore leaves
    // the software cursor switched off, and the drawing methods do nothing.
    mCursor.initialised = 0;
    int32_t width = 0;
    int32_t height = 0;
    GetLargestCursorSize(&width, &height);
    // A shape of -1 means none. DrawCursor and UpdateCursorOnScreen return early until
    // SetCursorShape asks for a shape.
    mCursor.requestedShape = -1;
    mCursor.drawnShape = -1;
    mCursor.lastMouseX = mWidth / 2;
    mCursor.lastMouseY = mHeight / 2;
    if (mCursor.saveUnderA != nullptr) mCursor.saveUnderA->Release();
    if (mCursor.saveUnderB != nullptr) mCursor.saveUnderB->Release();
    mCursor.saveUnderA = nullptr;
    mCursor.saveUnderB = nullptr;
    mCursor.nextFrameTime = 0;
    mCursor.hideCount = 0;
    mCursor.shownAtLastDraw = 0;
    mCursor.visible = 1;
    mCursor.savedUnderValid = 0;
    // With no cursor of a usable size this is a success, but the software cursor stays off and the
    // platform's own pointer is not hidden.
    if (width < 1 || height < 1) return true;

    DisplaySurface* made[2] = {nullptr, nullptr};
    for (DisplaySurface*& surface : made) {
        if (mDisplay == nullptr ||
            mDisplay->CreateSurface(width, height, SurfacePlacement::SystemMemory, &surface) != kDisplayOk) {
            surface = nullptr;
            SetError(kGfxErrorImageSurface, -1);
        } else if (surface->QuerySurface4() != kDisplayOk) {
            // A surface that lacks the needed interface is released here and treated like one that
            // was never created.
            surface->Release();
            surface = nullptr;
            SetError(kGfxErrorNoInterface, -1);
        }
        if (surface == nullptr) {
            // If the second surface fails, the first is released as well, so the cursor has either
            // both surfaces or none. On a failed first pass made[0] is already null.
            if (made[0] != nullptr) made[0]->Release();
            return false;
        }
    }
    mCursor.saveUnderA = made[0];
    mCursor.saveUnderB = made[1];
    // The platform pointer is hidden only after nothing more can fail, so a failed start does not
    // leave the user without a pointer.
    PlatformShowCursor(false);
    mCursor.initialised = 1;
    return true;
}

// The flag is cleared and the pointers are nulled under the screen mutex, so later draws return
// early and a repeated call does not release a surface twice.
void GraphicsDevice::ReleaseCursor() {
    ScreenMutexScope lock;
    mCursor.initialised = 0;
    if (mCursor.saveUnderA != nullptr) mCursor.saveUnderA->Release();
    if (mCursor.saveUnderB != nullptr) mCursor.saveUnderB->Release();
    mCursor.saveUnderA = nullptr;
    mCursor.saveUnderB = nullptr;
    PlatformShowCursor(true);
}

// This only records a request. The next DrawCursor or UpdateCursorOnScreen sees that it differs
// from the drawn shape and switches. Unknown numbers and shapes without frames are ignored, and
// the current cursor stays.
void GraphicsDevice::SetCursorShape(int32_t cursor) {
    ScreenMutexScope lock;
    if (!mCursor.initialised || mCursors == nullptr || cursor < 1 || cursor > mCursorCount) return;
    if (mCursors[cursor].frameCount <= 0) return;
    // The refresh thread draws the cursor but never loads pictures, so the shape's image is
    // loaded here, on the main thread.
    (void)EnsureImage(mCursors[cursor].image);
    mCursor.requestedShape = cursor;
}

// Hides are counted, so nested callers work: after two hides the cursor returns only with the
// second ShowCursor. The pixels change at the next draw, not here.
void GraphicsDevice::HideCursor() {
    ScreenMutexScope lock;
    ++mCursor.hideCount;
    mCursor.visible = mCursor.hideCount == 0 ? 1 : 0;
}

void GraphicsDevice::ShowCursor() {
    ScreenMutexScope lock;
    // A surplus ShowCursor is dropped. Otherwise the count would go below zero and the next
    // HideCursor would not hide anything.
    if (mCursor.hideCount <= 0) return;
    --mCursor.hideCount;
    if (mCursor.hideCount == 0) mCursor.visible = 1;
}

void GraphicsDevice::GetMousePosition(int32_t* x, int32_t* y) const {
    int px = 0;
    int py = 0;
    (void)PlatformGetCursorPos(&px, &py);
    if (x != nullptr) *x = px - mClientOriginX;
    if (y != nullptr) *y = py - mClientOriginY;
}

void GraphicsDevice::SetMousePosition(int32_t x, int32_t y) {
    if (!mCursor.initialised) return;
    ScreenMutexScope lock;
    (void)PlatformSetCursorPos(x + mClientOriginX, y + mClientOriginY);
}

void GraphicsDevice::GetCursorMetrics(int32_t* width, int32_t* height, int32_t* hotSpotX, int32_t* hotSpotY) const {
    if (width != nullptr) *width = mCursor.width;
    if (height != nullptr) *height = mCursor.height;
    if (hotSpotX != nullptr) *hotSpotX = mCursor.hotSpotX;
    if (hotSpotY != nullptr) *hotSpotY = mCursor.hotSpotY;
}

// Compares the present mouse, shape, timer and visibility with what the last draw recorded. It
// changes only the step, so the caller can still decide to do nothing.
void GraphicsDevice::ReadCursorFlags(uint32_t now, CursorStep* step) const {
    int px = 0;
    int py = 0;
    if (PlatformGetCursorPos(&px, &py)) {
        step->mouseX = px - mClientOriginX;
        step->mouseY = py - mClientOriginY;
    } else {
        // If the position cannot be read, the last known one is used and the cursor counts as not
        // moved.
        step->mouseX = mCursor.lastMouseX;
        step->mouseY = mCursor.lastMouseY;
    }
    step->moved = step->mouseX != mCursor.lastMouseX || step->mouseY != mCursor.lastMouseY;
    step->changed = mCursor.requestedShape != mCursor.drawnShape;
    // A new shape always animates, so that its first frame gets loaded. A next time of -1 means
    // the current frame stays for good. The signed test survives the timer's wrap: a time of
    // 0xFFFFFFF0 checked at 0x10 is 32 past and counts as reached.
    step->animate = step->changed || (mCursor.nextFrameTime != -1 && Reached(now, mCursor.nextFrameTime));
    // These flags compare visibility now with that of the last draw, and at most one of them is
    // set. None is set when the cursor was visible and still is.
    step->justHidden = !mCursor.visible && mCursor.shownAtLastDraw;
    step->justShown = mCursor.visible && !mCursor.shownAtLastDraw;
    step->stillHidden = !mCursor.visible && !mCursor.shownAtLastDraw;
}

// Applies the step to the cursor state: shape first, then frame, then the clipped rectangle on the
// screen. It returns false when there is no valid shape, and then the step's rectangle has not
// been filled in, so callers must stop.
bool GraphicsDevice::AdvanceCursor(uint32_t now, CursorStep* step) {
    const int32_t shape = step->changed ? mCursor.requestedShape : mCursor.drawnShape;
    if (mCursors == nullptr || shape < 1 || shape > mCursorCount) return false;
    const CursorRecord& record = mCursors[shape];
    if (step->changed) {
        mCursor.image = record.image;
        mCursor.hotSpotX = record.hotSpotX;
        mCursor.hotSpotY = record.hotSpotY;
        // Never larger than the save-under surfaces, which hold what the cursor covers.
        mCursor.width = std::clamp(record.frameWidth, 0, kMaxCursorSide);
        mCursor.height = std::clamp(record.frameHeight, 0, kMaxCursorSide);
    }
    if (step->animate) {
        // A new shape starts at frame 0; otherwise the index moves on and wraps, so with 4 frames
        // 3 is followed by 0. Testing the frame count first also avoids a remainder by zero.
        if (step->changed || record.frameCount <= 0) {
            mCursor.frameIndex = 0;
        } else {
            mCursor.frameIndex = (mCursor.frameIndex + 1) % record.frameCount;
        }
        const XcgFrame& frame = record.frames[std::clamp(mCursor.frameIndex, 0, kMaxCursorFrames - 1)];
        // A frame of duration 80 shown at 1000 is due for replacement at 1080. A duration of 0 or
        // less stores -1, which stops the animation at this frame.
        mCursor.nextFrameTime =
            frame.duration > 0 ? static_cast<int32_t>(now + static_cast<uint32_t>(frame.duration)) : -1;
        mCursor.frameSourceX = frame.sourceX;
        mCursor.frameSourceY = frame.sourceY;
    }
    // The hot spot is the point that lies on the mouse position, so the image starts that far up
    // and left. With the mouse at x 5 and a hot spot of 8, a cursor 32 wide starts at -3; clipping
    // gives x 0, width 29 and a source start 3 columns further right.
    int32_t x = step->mouseX - mCursor.hotSpotX;
    int32_t y = step->mouseY - mCursor.hotSpotY;
    int32_t width = mCursor.width;
    int32_t height = mCursor.height;
    // Clipping works on copies in the step and in local variables. The cursor's own size and frame
    // position stay whole, so a cursor cut at the edge is complete again when it moves back.
    step->sourceX = mCursor.frameSourceX;
    step->sourceY = mCursor.frameSourceY;
    ClipBlit(0, 0, mWidth, mHeight, x, y, width, height, step->sourceX, step->sourceY);
    step->rect = width > 0 && height > 0 ? DisplayRect{x, y, x + width, y + height} : DisplayRect{x, y, x, y};
    return true;
}

// Never loads the image, since the refresh thread may be the caller. On null the drawing methods
// skip the cursor picture but still carry on with their bookkeeping.
DisplaySurface* GraphicsDevice::CursorImageSurface() {
    ImageSurface* entry = GetImageSurface(mCursor.image);
    if (entry == nullptr || !entry->loaded || entry->surface == nullptr) return nullptr;
    SetIdleCount(*entry, 0);
    return entry->surface;
}

// Repeats only while the surface is busy. A lost target is restored but the copy is not repeated,
// because its old pixels cannot be relied on; the caller gets false with no error set. Other
// failures do set one.
bool GraphicsDevice::CursorCopy(DisplaySurface* target, int32_t x, int32_t y, DisplaySurface* source,
                                const DisplayRect& from, uint32_t flags) {
    if (target == nullptr || source == nullptr) return false;
    for (;;) {
        const DisplayResult result = target->BltFast(x, y, source, &from, kBltFastWait | flags);
        if (result == kDisplayOk) return true;
        if (result == kDisplayStillDrawing) continue;
        if (result == kDisplaySurfaceLost) {
            (void)target->Restore();
            return false;
        }
        SetError(kGfxErrorBlitFailed, result);
        return false;
    }
}

// Draws the cursor into the back buffer before a present; RestoreUnderCursor must follow once the
// copy is done, to take it out again. Having no cursor or no valid shape counts as success.
bool GraphicsDevice::DrawCursor(uint32_t now) {
    if (!mCursor.initialised || (mCursor.requestedShape < 1 && mCursor.drawnShape < 1)) return true;
    CursorStep step{};
    ReadCursorFlags(now, &step);
    if (!AdvanceCursor(now, &step)) return true;
    mCursor.previousCursorRect = mCursor.cursorRect;
    mCursor.cursorRect = step.rect;
    mCursor.screenCursorRect = step.rect;
    mCursor.savedUnderValid = step.stillHidden ? 0 : 1;

    if (!IsEmpty(step.rect) && !step.stillHidden) {
        const int32_t width = step.rect.right - step.rect.left;
        const int32_t height = step.rect.bottom - step.rect.top;
        // The pixels must be saved before the cursor is drawn over them, or the restore would put
        // the cursor itself back. If the save fails, the flag is cleared so that
        // RestoreUnderCursor does not copy stale pixels.
        if (!CursorCopy(mCursor.saveUnderB, 0, 0, mBackBuffer, step.rect, 0)) {
            mCursor.savedUnderValid = 0;
            return false;
        }
        // When the cursor has just been hidden its area is still saved but nothing is drawn, so
        // the present shows the bare background there.
        if (!step.justHidden) {
            const DisplayRect frame{step.sourceX, step.sourceY, step.sourceX + width, step.sourceY + height};
            DisplaySurface* image = CursorImageSurface();
            if (image != nullptr &&
                !CursorCopy(mBackBuffer, step.rect.left, step.rect.top, image, frame, kBltFastSourceColorKey)) {
                return false;
            }
        }
    }
    // The area the cursor has left must be presented too, or its old image would stay on the
    // screen.
    if (step.moved || step.changed || step.animate) {
        const DisplayRect& old = mCursor.previousCursorRect;
        (void)AddDirtyRect(old.left, old.top, old.right - old.left, old.bottom - old.top);
    }
    (void)AddDirtyRect(step.rect.left, step.rect.top, step.rect.right - step.rect.left,
                       step.rect.bottom - step.rect.top);
    // Recorded only at the end: after a failed copy above, the next call still sees the move,
    // shape change or change of visibility.
    mCursor.shownAtLastDraw = mCursor.visible;
    mCursor.drawnShape = mCursor.requestedShape;
    mCursor.lastMouseX = step.mouseX;
    mCursor.lastMouseY = step.mouseY;
    return true;
}

// Surface B holds the back buffer's pixels from the last DrawCursor. They go back first, and are
// then passed on to surface A, which UpdateCursorOnScreen uses to clear the cursor from the
// primary.
bool GraphicsDevice::RestoreUnderCursor() {
    bool ok = true;
    if (mCursor.initialised && mCursor.savedUnderValid && !IsEmpty(mCursor.cursorRect)) {
        const DisplayRect& rect = mCursor.cursorRect;
        const DisplayRect saved{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        ok = CursorCopy(mBackBuffer, rect.left, rect.top, mCursor.saveUnderB, saved, 0);
        // A now holds what the screen shows under the cursor once the frame is presented.
        ok = ok && CursorCopy(mCursor.saveUnderA, 0, 0, mCursor.saveUnderB, saved, 0);
    }
    mCursor.savedUnderValid = 1;
    return ok;
}

// Works between presents and touches only the primary, so positions get the client origin added.
// The order is fixed: put the old background back from A, save the new background into A, then
// draw the cursor.
bool GraphicsDevice::UpdateCursorOnScreen(uint32_t now) {
    if (!mCursor.initialised) return true;
    CursorStep step{};
    ReadCursorFlags(now, &step);
    // With no move, no new frame and no change of visibility the screen is already right, and the
    // primary is left alone.
    if (!step.moved && !step.changed && !step.animate && !step.justHidden && !step.justShown) return true;
    if (mCursor.requestedShape < 1 && mCursor.drawnShape < 1) return true;
    if (!AdvanceCursor(now, &step)) return true;
    mCursor.previousScreenCursorRect = mCursor.screenCursorRect;
    mCursor.screenCursorRect = step.rect;

    if (!IsEmpty(step.rect) && !step.stillHidden) {
        const DisplayRect& old = mCursor.previousScreenCursorRect;
        // A cursor that has just been shown has no image on the screen, so there is nothing to
        // take away first.
        if (!step.justShown && !IsEmpty(old)) {
            const DisplayRect saved{0, 0, old.right - old.left, old.bottom - old.top};
            if (!CursorCopy(mPrimary, old.left + mClientOriginX, old.top + mClientOriginY, mCursor.saveUnderA, saved,
                            0)) {
                return false;
            }
        }
        // This must come after the old background is back. If a cursor 32 wide moves by 4, 28
        // columns overlap, and saving earlier would store pieces of the old cursor as background.
        if (!CursorCopy(mCursor.saveUnderA, 0, 0, mPrimary, Offset(step.rect, mClientOriginX, mClientOriginY), 0)) {
            return false;
        }
        // For a cursor that was just hidden the work ends here: the old image has been removed and
        // no new one is drawn.
        if (!step.justHidden) {
            const DisplayRect frame{step.sourceX, step.sourceY, step.sourceX + (step.rect.right - step.rect.left),
                                    step.sourceY + (step.rect.bottom - step.rect.top)};
            DisplaySurface* image = CursorImageSurface();
            if (image != nullptr && !CursorCopy(mPrimary, step.rect.left + mClientOriginX,
                                                step.rect.top + mClientOriginY, image, frame, kBltFastSourceColorKey)) {
                return false;
            }
        }
    }
    mCursor.shownAtLastDraw = mCursor.visible;
    // The next DrawCursor takes this as the previous rectangle and marks it dirty, so the present
    // also covers a place the cursor reached between presents.
    mCursor.cursorRect = mCursor.screenCursorRect;
    mCursor.drawnShape = mCursor.requestedShape;
    mCursor.lastMouseX = step.mouseX;
    mCursor.lastMouseY = step.mouseY;
    return true;
}

// Copies one of the four remembered cursor areas from the back buffer to the primary: 0 and 1 are
// the present and previous rectangles of the back buffer's cursor, 2 and 3 those of the screen's.
// An unknown number, an empty rectangle or a missing surface is a success with nothing done.
bool GraphicsDevice::PresentCursorRect(int32_t which) {
    const DisplayRect* rects[4] = {&mCursor.cursorRect, &mCursor.previousCursorRect, &mCursor.screenCursorRect,
                                   &mCursor.previousScreenCursorRect};
    if (which < 0 || which > 3 || mPrimary == nullptr || mBackBuffer == nullptr) return true;
    const DisplayRect rect = *rects[which];
    if (IsEmpty(rect)) return true;
    // A primary that stays lost is given a few restores; the next present shows the area anyway.
    for (int32_t attempt = 0; attempt < 4; ++attempt) {
        const DisplayResult result =
            mPrimary->BltFast(rect.left + mClientOriginX, rect.top + mClientOriginY, mBackBuffer, &rect, kBltFastWait);
        if (result == kDisplayOk) return true;
        // A busy primary uses up one of the four attempts as well, so this loop always ends. Any
        // other error leaves it at once.
        if (result == kDisplayStillDrawing) continue;
        if (result != kDisplaySurfaceLost) break;
        (void)mPrimary->Restore();
    }
    SetError(kGfxErrorBlitFailed, 0);
    return false;
}

// The modes belong together in order: 1 saves the background into the given surface, 2 draws the
// cursor and 3 puts the background back. Mode 1 fixes the position and size in the shared
// gVideoCursor values, and the other two reuse them, so a mouse move in between does not shift the
// restore.
bool GraphicsDevice::BlitCursorPart(int32_t mode, DisplaySurface* surface) {
    if (mBackBuffer == nullptr) return false;
    switch (mode) {
        case 1: {
            gVideoCursorX = mCursor.lastMouseX - mCursor.hotSpotX;
            gVideoCursorY = mCursor.lastMouseY - mCursor.hotSpotY;
            gVideoCursorWidth = mCursor.width;
            gVideoCursorHeight = mCursor.height;
            if (surface == nullptr) return false;
            // Only the part of the cursor area inside the screen can be read from the back buffer;
            // an area wholly outside is a success with nothing saved.
            const DisplayRect under{std::max(gVideoCursorX, 0), std::max(gVideoCursorY, 0),
                                    std::min(gVideoCursorX + gVideoCursorWidth, mWidth),
                                    std::min(gVideoCursorY + gVideoCursorHeight, mHeight)};
            if (IsEmpty(under)) return true;
            // The saved part keeps its place within the cursor: with the cursor at x -5 the
            // readable part starts at 0 and is stored from column 5 of the surface.
            return CursorCopy(surface, under.left - gVideoCursorX, under.top - gVideoCursorY, mBackBuffer, under, 0);
        }
        case 2: {
            DisplaySurface* image = CursorImageSurface();
            if (image == nullptr) return false;
            const DisplayRect frame{mCursor.frameSourceX, mCursor.frameSourceY,
                                    mCursor.frameSourceX + gVideoCursorWidth,
                                    mCursor.frameSourceY + gVideoCursorHeight};
            return CursorCopy(mBackBuffer, gVideoCursorX, gVideoCursorY, image, frame, kBltFastSourceColorKey);
        }
        case 3: {
            if (surface == nullptr) return false;
            const DisplayRect saved{0, 0, gVideoCursorWidth, gVideoCursorHeight};
            return CursorCopy(mBackBuffer, gVideoCursorX, gVideoCursorY, surface, saved, 0);
        }
        default:
            return false;
    }
}
