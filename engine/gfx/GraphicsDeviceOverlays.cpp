/*
 * Keeps overlays, rectangles of content stacked by depth, and paints their changed parts onto
 * image 0. Used slots of mOverlays form a doubly linked list from the lowest depth at mOverlayHead
 * to the greatest at mOverlayTail. The interface operations and the two advance functions change
 * slots and mark areas dirty. ComposeOverlays then walks the list downwards to gather the pieces
 * to repaint and upwards to draw them. An overlay in transition is first drawn into its own
 * surface through the scratch image. The interface operations take a ScreenLockScope before they
 * change a slot; advancing and composing do not take one themselves.
 */
#include "engine/gfx/GraphicsDevice.h"

#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/PlatformClock.h"

#include <algorithm>
#include <cstdint>

namespace {

// The last slot is never handed out: numbers run 0 to 398.
constexpr int32_t kOverlayNumberLimit = kOverlaySlotCount - 1;

// "a lies before b" on the wrapping millisecond clock.
bool TimeBefore(int32_t a, int32_t b) {
    // The subtraction wraps as unsigned, and its sign gives the order. With a at INT32_MAX and b
    // one millisecond later at INT32_MIN the difference is -1, so a still lies before b. This
    // holds while the two times are less than 2^31 ms, about 24 days, apart.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) < 0;
}

// Adding as unsigned lets the time wrap past INT32_MAX, where a signed addition would be
// undefined.
int32_t TimeAdd(int32_t time, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

// Relies on the transition kinds being numbered without a gap from fade out to grow. With a kind
// outside that range ShowOverlay and HideOverlay switch at once.
bool IsTransitionKind(int32_t kind) { return kind >= kTransitionFadeOut && kind <= kTransitionGrow; }

// Shared edges count as inside. The sums are 64-bit so that a rectangle near INT32_MAX does not
// wrap. A d with a positive size does not fit in a rectangle of zero width or height, which is how
// an overlay in transition hides nothing.
bool Inside(const ScreenRect& d, int32_t x, int32_t y, int32_t width, int32_t height) {
    return d.x >= x && d.y >= y && static_cast<int64_t>(d.x) + d.width <= static_cast<int64_t>(x) + width &&
           static_cast<int64_t>(d.y) + d.height <= static_cast<int64_t>(y) + height;
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- Slots and the depth-ordered list ------------------------------------------------------

const Overlay* GraphicsDevice::GetOverlay(int32_t n) const { return IsOverlayNumber(n) ? &mOverlays[n] : nullptr; }

// The check most operations start with; they treat a number that fails it as nothing to do and
// return true.
bool GraphicsDevice::IsUsedOverlay(int32_t n) const { return IsOverlayNumber(n) && mOverlays[n].used != 0; }

// Inserts the slot by its depth, which must be set beforehand. The slot must not be linked
// already, or its old neighbours would keep pointing at it.
void GraphicsDevice::LinkOverlay(int32_t n) {
    if (!IsOverlayNumber(n)) return;
    Overlay& overlay = mOverlays[n];
    // Passing equal depths too puts the newcomer on top of its peers: a 3 added to depths 1, 3, 3,
    // 5 lands just before the 5.
    int32_t above = mOverlayHead;
    while (above >= 0 && mOverlays[above].depth <= overlay.depth) above = mOverlays[above].next;
    overlay.next = above;
    // With nothing above, the old tail becomes the neighbour below. It has to be read before
    // mOverlayTail is replaced further down.
    overlay.previous = above >= 0 ? mOverlays[above].previous : mOverlayTail;
    if (overlay.previous >= 0) {
        mOverlays[overlay.previous].next = n;
    } else {
        mOverlayHead = n;
    }
    if (above >= 0) {
        mOverlays[above].previous = n;
    } else {
        mOverlayTail = n;
    }
}

void GraphicsDevice::UnlinkOverlay(int32_t n) {
    if (!IsOverlayNumber(n)) return;
    Overlay& overlay = mOverlays[n];
    // Only a linked slot is taken out: it is the head or has a neighbour below.
    if (overlay.previous < 0 && mOverlayHead != n) return;
    if (overlay.previous >= 0) {
        mOverlays[overlay.previous].next = overlay.next;
    } else {
        mOverlayHead = overlay.next;
    }
    if (overlay.next >= 0) {
        mOverlays[overlay.next].previous = overlay.previous;
    } else {
        mOverlayTail = overlay.previous;
    }
    // Cleared links make a second unlink harmless: previous is -1 and the slot is not the head, so
    // the check above returns.
    overlay.next = -1;
    overlay.previous = -1;
}

// Drops the overlay's own reference to its transition surface; does nothing when there is none.
void GraphicsDevice::ReleaseTransitionSurface(Overlay& overlay) {
    DisplaySurface* surface = overlay.transitionSurface;
    if (!surface) return;
    overlay.transitionSurface = nullptr;
    // The scratch image may still show it from the last composition.
    ImageSurface* scratch = GetImageSurface(GetScratchImage());
    // Without this the scratch entry would go on pointing at a surface this overlay has given up.
    // The comparison leaves the entry alone when it shows another overlay's surface.
    if (scratch && scratch->surface == surface) {
        scratch->surface = nullptr;
        scratch->loaded = 0;
    }
    surface->Release();
}

// The order matters: the reset wipes both the links and the surface pointer, so the slot has to be
// unlinked and the surface released first. The caller checks the number and marks the area dirty,
// because the rectangle is gone afterwards.
void GraphicsDevice::FreeOverlaySlot(int32_t n) {
    UnlinkOverlay(n);
    ReleaseTransitionSurface(mOverlays[n]);
    mOverlays[n] = Overlay{};
}

void GraphicsDevice::InvalidateOverlayArea(const Overlay& overlay) {
    (void)AddDirtyRect(overlay.x, overlay.y, overlay.width, overlay.height);
}

// The opaque rectangle is kept in screen coordinates, not relative to the overlay, so it has to
// shift by the same amount. A running slide keeps its target, which is an absolute position.
void GraphicsDevice::MoveOverlayBy(Overlay& overlay, int32_t dx, int32_t dy) {
    overlay.x += dx;
    overlay.y += dy;
    overlay.opaqueX += dx;
    overlay.opaqueY += dy;
    // The opaque rectangle put back when a transition ends moves along.
    overlay.savedOpaqueX += dx;
    overlay.savedOpaqueY += dy;
}

// Goes through the slots rather than the list. mOverlayHighWater stays as it is, so CreateOverlay
// finds the freed numbers again by its scan.
void GraphicsDevice::ReleaseOverlays() {
    ScreenLockScope lock;
    for (int32_t n = 0; n < kOverlaySlotCount; ++n) {
        if (mOverlays[n].used) FreeOverlaySlot(n);
    }
    mOverlayHead = -1;
    mOverlayTail = -1;
}

// ---- Operations of the interface code ------------------------------------------------------

int32_t GraphicsDevice::CreateOverlay(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t transparent,
                                      int32_t depth, uint8_t visible, const OverlayContent& content, int32_t opaqueX,
                                      int32_t opaqueY, int32_t opaqueWidth, int32_t opaqueHeight) {
    ScreenLockScope lock;
    int32_t n = -1;
    // The lowest free number below the high-water mark is reused before a new one is opened, so a
    // number may come back for a different overlay after its first owner is destroyed.
    for (int32_t i = 0; i < mOverlayHighWater; ++i) {
        if (!mOverlays[i].used) {
            n = i;
            break;
        }
    }
    if (n < 0) {
        // Numbers from the high-water mark up have not been handed out yet. At 399 all of 0 to 398
        // are taken and the call fails with -1.
        if (mOverlayHighWater >= kOverlayNumberLimit) {
            SetError(kGfxErrorNoOverlaySlot, 0);
            return -1;
        }
        n = mOverlayHighWater++;
    }
    Overlay& overlay = mOverlays[n];
    overlay = Overlay{};
    overlay.used = 1;
    overlay.x = x;
    overlay.y = y;
    overlay.width = width;
    overlay.height = height;
    overlay.transparent = transparent ? 1 : 0;
    overlay.depth = depth;
    overlay.visible = visible ? 1 : 0;
    overlay.content = content;
    // Only a transparent overlay uses the caller's opaque rectangle, the part that hides what lies
    // beneath. A solid one hides its whole area and ignores those arguments.
    if (overlay.transparent) {
        overlay.opaqueX = opaqueX;
        overlay.opaqueY = opaqueY;
        overlay.opaqueWidth = opaqueWidth;
        overlay.opaqueHeight = opaqueHeight;
    } else {
        overlay.opaqueX = x;
        overlay.opaqueY = y;
        overlay.opaqueWidth = width;
        overlay.opaqueHeight = height;
    }
    // The first frame lasts until its end time from now. Without timing data it is due as soon as
    // the clock moves on.
    if (content.kind == kOverlayAnimation) {
        const AnimationTiming* timing = IsAnimationNumber(content.first) ? GetAnimationTiming(content.first) : nullptr;
        overlay.nextFrameTime = TimeAdd(static_cast<int32_t>(PlatformTimeMs()), timing ? timing->frameEnd[0] : 0);
    }
    // Images are loaded and all fields filled before linking, since composition and the advance
    // functions reach overlays through the list.
    LoadContentImages(content);
    LinkOverlay(n);
    if (overlay.visible) InvalidateOverlayArea(overlay);
    return n;
}

bool GraphicsDevice::DestroyOverlay(int32_t n) {
    if (!IsUsedOverlay(n)) return true;
    ScreenLockScope lock;
    // Marked dirty before the slot is freed, while its rectangle is still known. HideOverlay calls
    // in here with its own ScreenLockScope open, so the scope has to allow nesting on one thread.
    if (mOverlays[n].visible) InvalidateOverlayArea(mOverlays[n]);
    FreeOverlaySlot(n);
    return true;
}

bool GraphicsDevice::MoveOverlay(int32_t n, int32_t x, int32_t y) {
    if (!IsUsedOverlay(n)) return true;
    ScreenLockScope lock;
    Overlay& overlay = mOverlays[n];
    // Both places are marked: the old one so that what lay beneath is repainted, the new one so
    // that the overlay appears there.
    if (overlay.visible) InvalidateOverlayArea(overlay);
    MoveOverlayBy(overlay, x - overlay.x, y - overlay.y);
    if (overlay.visible) InvalidateOverlayArea(overlay);
    return true;
}

bool GraphicsDevice::GetOverlayContent(int32_t n, OverlayContent* out) const {
    // Only the number is checked, not whether the slot is in use. With a bad number or a null out
    // nothing is written and the result is still true.
    if (!IsOverlayNumber(n) || !out) return true;
    *out = mOverlays[n].content;
    return true;
}

bool GraphicsDevice::SetOverlayContent(int32_t n, const OverlayContent& content) {
    if (!IsUsedOverlay(n)) return true;
    ScreenLockScope lock;
    Overlay& overlay = mOverlays[n];
    overlay.content = content;
    LoadContentImages(content);
    if (overlay.visible) InvalidateOverlayArea(overlay);
    return true;
}

bool GraphicsDevice::SetOverlayDepth(int32_t n, int32_t depth) {
    if (!IsUsedOverlay(n)) return true;
    ScreenLockScope lock;
    // Unlinked before the depth changes and linked again after, because LinkOverlay finds the
    // place by depth. Setting the depth an overlay already has therefore raises it above the
    // others of that depth.
    UnlinkOverlay(n);
    mOverlays[n].depth = depth;
    LinkOverlay(n);
    if (mOverlays[n].visible) InvalidateOverlayArea(mOverlays[n]);
    return true;
}

// The tail has the greatest depth, hidden overlays included. An empty list gives 0, which can also
// be a real depth.
int32_t GraphicsDevice::GetTopOverlayDepth() const { return mOverlayTail >= 0 ? mOverlays[mOverlayTail].depth : 0; }

bool GraphicsDevice::InvalidateOverlay(int32_t n) {
    if (!IsUsedOverlay(n)) return true;
    ScreenLockScope lock;
    InvalidateOverlayArea(mOverlays[n]);
    return true;
}

// ---- Transitions and slides ----------------------------------------------------------------

bool GraphicsDevice::StartOverlayTransition(Overlay& overlay, int32_t kind, int32_t durationMs) {
    // On any failure up to the point where the surface is stored, the overlay is unchanged and the
    // result false; ShowOverlay and HideOverlay then switch without a transition.
    if (!mDisplay || overlay.width <= 0 || overlay.height <= 0) return false;
    DisplaySurface* surface = nullptr;
    if (mDisplay->CreateSurface(overlay.width, overlay.height, SurfacePlacement::SystemMemory, &surface) !=
            kDisplayOk ||
        !surface) {
        return false;
    }
    if (surface->QuerySurface4() != kDisplayOk) {
        surface->Release();
        return false;
    }
    // From here the overlay owns the surface, and ReleaseTransitionSurface gives it back when the
    // transition ends, is cancelled or the slot is freed.
    overlay.transitionSurface = surface;
    // Needed for showing as well: composition skips invisible overlays, so the state to end in is
    // kept apart in visibleAfter.
    overlay.visible = 1;
    overlay.transitionKind = kind;
    overlay.transitionStep = 0;
    // Whole milliseconds per step. A duration shorter than kTransitionSteps gives 0, and all steps
    // then run together once the clock has passed nextStepTime.
    overlay.stepDuration = durationMs / kTransitionSteps;
    overlay.nextStepTime = TimeAdd(static_cast<int32_t>(PlatformTimeMs()), overlay.stepDuration);
    // Saved before the opaque size is zeroed below. Ending or cancelling puts these values back,
    // and drawing reads savedTransparent meanwhile.
    overlay.savedOpaqueX = overlay.opaqueX;
    overlay.savedOpaqueY = overlay.opaqueY;
    overlay.savedOpaqueWidth = overlay.opaqueWidth;
    overlay.savedOpaqueHeight = overlay.opaqueHeight;
    overlay.savedTransparent = overlay.transparent;
    // While it changes it hides nothing beneath it.
    overlay.transparent = 1;
    overlay.opaqueWidth = 0;
    overlay.opaqueHeight = 0;
    return true;
}

// Restores what StartOverlayTransition saved, but leaves visible to the caller. Without a running
// transition it must return early, as the saved values would then be stale or unset.
void GraphicsDevice::CancelOverlayTransition(Overlay& overlay) {
    if (overlay.transitionKind == kTransitionNone) return;
    overlay.transparent = overlay.savedTransparent;
    overlay.opaqueX = overlay.savedOpaqueX;
    overlay.opaqueY = overlay.savedOpaqueY;
    overlay.opaqueWidth = overlay.savedOpaqueWidth;
    overlay.opaqueHeight = overlay.savedOpaqueHeight;
    overlay.transitionKind = kTransitionNone;
    ReleaseTransitionSurface(overlay);
}

bool GraphicsDevice::ShowOverlay(int32_t n, int32_t kind, int32_t durationMs) {
    if (!IsUsedOverlay(n)) return true;
    Overlay& overlay = mOverlays[n];
    // A visible overlay that is still in transition goes on, since it may be on its way to being
    // hidden and has to be brought back.
    if (overlay.visible && overlay.transitionKind == kTransitionNone) return true;
    ScreenLockScope lock;
    const bool running = overlay.transitionKind != kTransitionNone;
    // A second transition is not started over a running one. Such a call, like an unknown kind or
    // a failed start, shows the overlay fully at once and cancels what was running.
    if (!running && IsTransitionKind(kind) && StartOverlayTransition(overlay, kind, durationMs)) {
        overlay.visibleAfter = 1;
        overlay.destroyAfterTransition = 0;
        return true;
    }
    overlay.visible = 1;
    InvalidateOverlayArea(overlay);
    CancelOverlayTransition(overlay);
    return true;
}

bool GraphicsDevice::HideOverlay(int32_t n, int32_t kind, int32_t durationMs, uint8_t destroyAfter) {
    if (!IsUsedOverlay(n)) return true;
    Overlay& overlay = mOverlays[n];
    if (!overlay.visible) {
        // Asked to go away, a hidden overlay still gives its slot back.
        if (destroyAfter) return DestroyOverlay(n);
        return true;
    }
    ScreenLockScope lock;
    const bool running = overlay.transitionKind != kTransitionNone;
    if (!running && IsTransitionKind(kind) && StartOverlayTransition(overlay, kind, durationMs)) {
        // Read by EndOverlayTransition after the last step. Until then the overlay stays visible
        // and keeps its slot, even when it is to be destroyed.
        overlay.visibleAfter = 0;
        overlay.destroyAfterTransition = destroyAfter ? 1 : 0;
        InvalidateOverlayArea(overlay);
        return true;
    }
    // The immediate path, also taken when a transition is already running. With visible cleared
    // first, DestroyOverlay below does not mark the area a second time.
    overlay.visible = 0;
    InvalidateOverlayArea(overlay);
    CancelOverlayTransition(overlay);
    if (destroyAfter) (void)DestroyOverlay(n);
    return true;
}

bool GraphicsDevice::SlideOverlay(int32_t n, int32_t x, int32_t y, int32_t timeMs, uint8_t destroyAfter) {
    if (!IsUsedOverlay(n)) return true;
    Overlay& overlay = mOverlays[n];
    // Already in place, so there is no distance to slide and a requested destruction happens now.
    if (overlay.x == x && overlay.y == y) {
        if (destroyAfter) (void)DestroyOverlay(n);
        return true;
    }
    // The slide is counted in calls of AdvanceOverlaySlides, not in time: 500 ms at an interval of
    // 16 gives 31 frames, the remainder being dropped.
    ScreenLockScope lock;
    overlay.sliding = 1;
    overlay.destroyAfterSlide = destroyAfter ? 1 : 0;
    overlay.slideTargetX = x;
    overlay.slideTargetY = y;
    // Before the device runs the interval is not set; such a slide ends at the next present.
    overlay.slideFramesLeft = mRefreshInterval > 0 ? timeMs / mRefreshInterval : 0;
    InvalidateOverlayArea(overlay);
    return true;
}

void GraphicsDevice::AdvanceOverlaySlides() {
    for (int32_t n = mOverlayHead; n >= 0;) {
        // Read before the slot is worked on, because FreeOverlaySlot resets its links and the walk
        // would stop there.
        const int32_t next = mOverlays[n].next;
        Overlay& overlay = mOverlays[n];
        if (overlay.sliding) {
            const int32_t frames = overlay.slideFramesLeft;
            int32_t newX = overlay.slideTargetX;
            int32_t newY = overlay.slideTargetY;
            // Each frame covers the remaining distance divided by the remaining frames, so
            // rounding evens out and the last frame lands exactly. From 0 to 10 in 3 frames gives
            // 3, 6, 10. A distance of 5 over 30 frames divides to 0 until 5 frames are left, then
            // moves one pixel a frame. With fewer than one frame left the overlay jumps to the
            // target.
            if (frames >= 1) {
                newX = ClampToInt32(overlay.x + (static_cast<int64_t>(overlay.slideTargetX) - overlay.x) / frames);
                newY = ClampToInt32(overlay.y + (static_cast<int64_t>(overlay.slideTargetY) - overlay.y) / frames);
            }
            overlay.slideFramesLeft = frames - 1;
            if (newX != overlay.x || newY != overlay.y) {
                if (overlay.visible) InvalidateOverlayArea(overlay);
                MoveOverlayBy(overlay, newX - overlay.x, newY - overlay.y);
                if (overlay.visible) InvalidateOverlayArea(overlay);
            }
            // Ends when the frames run out or when rounding reached the target early.
            if (overlay.slideFramesLeft < 1 ||
                (overlay.x == overlay.slideTargetX && overlay.y == overlay.slideTargetY)) {
                overlay.sliding = 0;
                // The area is marked here again because the overlay may not have moved in this
                // frame, and freeing it must still uncover what lies beneath.
                if (overlay.destroyAfterSlide) {
                    if (overlay.visible) InvalidateOverlayArea(overlay);
                    FreeOverlaySlot(n);
                }
            }
        }
        n = next;
    }
}

// Called by AdvanceOverlayEffects after the last step. Unlike CancelOverlayTransition it applies
// the end state chosen at the start: visibleAfter or destruction.
void GraphicsDevice::EndOverlayTransition(int32_t n) {
    Overlay& overlay = mOverlays[n];
    overlay.transitionKind = kTransitionNone;
    ReleaseTransitionSurface(overlay);
    // Has to come before visible takes its final value and before the slot is freed; otherwise an
    // overlay that faded out would leave its last picture on the screen.
    if (overlay.visible) InvalidateOverlayArea(overlay);
    if (overlay.destroyAfterTransition) {
        // Return at once after this: the slot is reset, and restoring the saved values would write
        // into a free one.
        FreeOverlaySlot(n);
        return;
    }
    overlay.opaqueX = overlay.savedOpaqueX;
    overlay.opaqueY = overlay.savedOpaqueY;
    overlay.opaqueWidth = overlay.savedOpaqueWidth;
    overlay.opaqueHeight = overlay.savedOpaqueHeight;
    overlay.transparent = overlay.savedTransparent;
    overlay.visible = overlay.visibleAfter;
}

void GraphicsDevice::AdvanceOverlayEffects(uint32_t nowMs) {
    const int32_t now = static_cast<int32_t>(nowMs);
    for (int32_t n = mOverlayHead; n >= 0;) {
        // Kept in advance because ending a transition below can free this slot and clear its
        // links.
        const int32_t next = mOverlays[n].next;
        Overlay& overlay = mOverlays[n];
        // At most one frame is advanced per call, so an animation that fell behind catches up one
        // frame at a time instead of skipping.
        if (overlay.content.kind == kOverlayAnimation && TimeBefore(overlay.nextFrameTime, now)) {
            const AnimationRecord* animation =
                IsAnimationNumber(overlay.content.first) ? GetAnimationRecord(overlay.content.first) : nullptr;
            // A record without frames is not animated.
            const int32_t count = animation ? std::clamp(animation->frameCount, 0, kMaxAnimationFrames) : 0;
            if (count > 0) {
                // Wraps to the first frame after the last: index 3 of 4 frames gives 4 % 4 = 0. A
                // negative index is treated as 0.
                overlay.frameIndex = (std::max(overlay.frameIndex, 0) + 1) % count;
                // Counted from the time the frame was due, not from now, so late calls do not make
                // the animation drift. The duration is that of the frame just entered.
                overlay.nextFrameTime = TimeAdd(overlay.nextFrameTime, animation->frames[overlay.frameIndex].duration);
                InvalidateOverlayArea(overlay);
            }
        }
        if (overlay.transitionKind != kTransitionNone && !TimeBefore(now, overlay.nextStepTime)) {
            InvalidateOverlayArea(overlay);
            // Unlike frames, late steps are all made up for. With 20 ms steps, a next step at 100
            // and now at 150, the time moves to 120, 140 and 160, which is three steps. The step
            // limit also ends the loop when stepDuration is 0.
            while (overlay.transitionStep < kTransitionSteps && TimeBefore(overlay.nextStepTime, now)) {
                overlay.nextStepTime = TimeAdd(overlay.nextStepTime, overlay.stepDuration);
                ++overlay.transitionStep;
            }
            // Comes last for this slot, since the call may free it.
            if (overlay.transitionStep >= kTransitionSteps) EndOverlayTransition(n);
        }
        n = next;
    }
}

// ---- Composition ---------------------------------------------------------------------------

void GraphicsDevice::AddOverlayPiece(int32_t n, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Keeps a part of the overlay to repaint, in coordinates relative to its upper left corner.
    // The list stays short by dropping pieces already covered and by growing a kept piece that the
    // new one contains.
    if (!IsOverlayNumber(n)) return;
    Overlay& overlay = mOverlays[n];
    if (overlay.whole) return;
    // A piece covering the whole overlay replaces the list; later pieces then return at the check
    // above, and DrawOverlay builds the single full piece itself.
    if (x <= 0 && y <= 0 && static_cast<int64_t>(x) + width >= overlay.width &&
        static_cast<int64_t>(y) + height >= overlay.height) {
        overlay.whole = 1;
        overlay.hasPieces = 1;
        return;
    }
    const ScreenRect piece{x, y, width, height};
    for (int32_t i = 0; i < overlay.pieceCount; ++i) {
        if (Inside(piece, overlay.pieceX[i], overlay.pieceY[i], overlay.pieceWidth[i], overlay.pieceHeight[i])) return;
    }
    for (int32_t i = 0; i < overlay.pieceCount; ++i) {
        const ScreenRect existing{overlay.pieceX[i], overlay.pieceY[i], overlay.pieceWidth[i], overlay.pieceHeight[i]};
        if (Inside(existing, x, y, width, height)) {
            overlay.pieceX[i] = x;
            overlay.pieceY[i] = y;
            overlay.pieceWidth[i] = width;
            overlay.pieceHeight[i] = height;
            return;
        }
    }
    if (overlay.pieceCount >= kOverlayMaxPieces) {
        // Too many pieces to keep: every visible overlay is redrawn whole instead.
        overlay.whole = 1;
        overlay.hasPieces = 1;
        // Drawing this overlay whole also paints outside the dirty area, over parts of those above
        // it, so these have to be repainted too.
        for (int32_t i = mOverlayHead; i >= 0; i = mOverlays[i].next) {
            if (!mOverlays[i].visible) continue;
            mOverlays[i].whole = 1;
            mOverlays[i].hasPieces = 1;
        }
        return;
    }
    int32_t clippedX = x;
    int32_t clippedY = y;
    int32_t clippedWidth = width;
    int32_t clippedHeight = height;
    // Cut to the overlay's own size. A piece left without width or height still takes a place in
    // the list, and DrawOverlay passes over it.
    ClipRect(0, 0, overlay.width, overlay.height, clippedX, clippedY, clippedWidth, clippedHeight);
    const int32_t i = overlay.pieceCount++;
    overlay.pieceX[i] = clippedX;
    overlay.pieceY[i] = clippedY;
    overlay.pieceWidth[i] = clippedWidth;
    overlay.pieceHeight[i] = clippedHeight;
    overlay.hasPieces = 1;
}

// Records what the dirty rectangle touches of this overlay. True means that its opaque part covers
// the dirty rectangle completely, so nothing beneath needs drawing there and ComposeOverlays stops
// going down.
bool GraphicsDevice::CollectOverlayPiece(const ScreenRect& dirty, int32_t n) {
    if (!IsOverlayNumber(n)) return false;
    Overlay& overlay = mOverlays[n];
    const bool hidden = Inside(dirty, overlay.opaqueX, overlay.opaqueY, overlay.opaqueWidth, overlay.opaqueHeight);
    if (overlay.whole) return hidden;
    const int64_t right = static_cast<int64_t>(overlay.x) + overlay.width;
    const int64_t bottom = static_cast<int64_t>(overlay.y) + overlay.height;
    const int64_t dirtyRight = static_cast<int64_t>(dirty.x) + dirty.width;
    const int64_t dirtyBottom = static_cast<int64_t>(dirty.y) + dirty.height;
    // Right and bottom edges are exclusive, so rectangles that only touch do not overlap.
    if (dirty.x >= right || dirty.y >= bottom || dirtyRight <= overlay.x || dirtyBottom <= overlay.y) return false;
    const int64_t left = std::max<int64_t>(dirty.x, overlay.x);
    const int64_t top = std::max<int64_t>(dirty.y, overlay.y);
    // The overlap, moved to the overlay's coordinates. For an overlay at 100, 50 of 200 by 100 and
    // a dirty rectangle at 80, 60 of 60 by 20, the piece is at 0, 10 and measures 40 by 20.
    AddOverlayPiece(n, ClampToInt32(std::max<int64_t>(static_cast<int64_t>(dirty.x) - overlay.x, 0)),
                    ClampToInt32(std::max<int64_t>(static_cast<int64_t>(dirty.y) - overlay.y, 0)),
                    ClampToInt32(std::min(dirtyRight, right) - left),
                    ClampToInt32(std::min(dirtyBottom, bottom) - top));
    // While it slides, the overlay does not stop the walk here, so those beneath are collected as
    // well.
    return !overlay.sliding && hidden;
}

// Only file images are loaded here. A failed load is ignored and does not keep the overlay from
// being created or changed.
void GraphicsDevice::LoadContentImages(const OverlayContent& content) {
    // Loaded by the thread that sets the content up: the refresh thread composing it never loads.
    if (content.kind == kOverlayImage && IsFileImage(content.first)) (void)EnsureImage(content.first);
    if (content.kind == kOverlayAnimation && IsAnimationNumber(content.first)) {
        const int32_t image = GetAnimationRecord(content.first)->image;
        if (IsFileImage(image)) (void)EnsureImage(image);
    }
    if (content.text != nullptr) (void)EnsureFontImage(content.font);
}

void GraphicsDevice::DrawOverlayContent(const Overlay& overlay, int32_t target, int32_t originX, int32_t originY,
                                        const ScreenRect& piece, bool keyed) {
    // The numbered fields change their meaning with the kind: colour channels for a plain fill,
    // image number and source position for an image, a selector followed by parameters for a
    // gradient.
    const OverlayContent& content = overlay.content;
    const int32_t pieceX = originX + piece.x;
    const int32_t pieceY = originY + piece.y;
    switch (content.kind) {
        case kOverlayColour:
            (void)FillRectRgb(target, pieceX, pieceY, piece.width, piece.height, content.first, content.second,
                              content.third);
            break;
        // The source position moves with the piece, so a partial repaint matches a full one: with
        // second at 32 and a piece at x 10, copying starts at source x 42.
        case kOverlayImage:
            if (keyed) {
                (void)BlitImageKeyed(content.first, content.second + piece.x, content.third + piece.y, piece.width,
                                     piece.height, target, pieceX, pieceY);
            } else {
                (void)BlitImage(content.first, content.second + piece.x, content.third + piece.y, piece.width,
                                piece.height, target, pieceX, pieceY);
            }
            break;
        case kOverlayAnimation:
            // The animation is drawn from the overlay's origin and cut to the piece by the clip
            // rectangle, so its position does not depend on which piece is repainted.
            SetClipRect(pieceX, pieceY, piece.width, piece.height);
            (void)DrawAnimation(content.first, target, originX, originY, 0, overlay.frameIndex, -1);
            SetClipRect(0, 0, 0, 0);
            break;
        case kOverlayFunction:
            // No clip rectangle is in force during this call, so the function has to keep to the
            // piece it is given.
            if (content.drawFunction) {
                content.drawFunction(target, originX, originY, piece.x, piece.y, piece.width, piece.height,
                                     content.second, this);
            }
            break;
        case kOverlayGradient:
            // The gradient is computed over the full overlay and only clipped to the piece.
            // Computed per piece, its colours would not meet at the edges.
            SetClipRect(pieceX, pieceY, piece.width, piece.height);
            // Only the low byte selects: a value of 0x100 takes the two-step gradient.
            if ((content.first & 0xFF) != 0) {
                (void)FillGradient(target, originX, originY, overlay.width, overlay.height, content.second,
                                   content.third, content.fourth, content.fifth, content.sixth, content.seventh);
            } else {
                (void)FillTwoStepGradient(target, originX, originY, overlay.width, overlay.height, content.second,
                                          content.third, content.fourth, content.fifth, content.sixth,
                                          content.seventh, content.eighth, content.ninth, content.tenth);
            }
            SetClipRect(0, 0, 0, 0);
            break;
        default:
            break;
    }
}

// Puts the finished scratch picture on the screen at the current step. The fades copy only the
// given area; shrink and grow stretch the whole surface and do not use it.
void GraphicsDevice::PutOverlayTransition(const Overlay& overlay, const ScreenRect& area) {
    const int32_t step = std::clamp(overlay.transitionStep, 0, kTransitionSteps);
    switch (overlay.transitionKind) {
        case kTransitionFadeOut:
        case kTransitionFadeIn: {
            // The level tells how far the overlay has gone. Fade in runs the same scale backwards,
            // from kTransitionSteps down to 0.
            const int32_t level = overlay.transitionKind == kTransitionFadeOut ? step : kTransitionSteps - step;
            (void)BlitImageBlended(GetScratchImage(), area.x, area.y, area.width, area.height, 0, overlay.x + area.x,
                                   overlay.y + area.y, overlay.savedTransparent, level);
            break;
        }
        case kTransitionShrink:
        case kTransitionGrow: {
            ImageSurface* screen = GetImageSurface(0);
            if (!screen || !screen->surface) return;
            const int32_t k = overlay.transitionKind == kTransitionShrink ? step : kTransitionSteps - step;
            // The inset applies on both sides, so it grows to half the size. At the halfway step a
            // width of 100 is inset by 25 on each side and 50 remain.
            const int32_t insetX = (overlay.width / 2) * k / kTransitionSteps;
            const int32_t insetY = (overlay.height / 2) * k / kTransitionSteps;
            // The surface clips the stretched rectangle to the screen itself, keeping its scale.
            const DisplayRect to{overlay.x + insetX, overlay.y + insetY, overlay.x + overlay.width - insetX,
                                 overlay.y + overlay.height - insetY};
            // Fully shrunk, an even width or height leaves nothing to stretch, and the put is
            // skipped.
            if (to.right <= to.left || to.bottom <= to.top) return;
            const DisplayRect from{0, 0, overlay.width, overlay.height};
            const uint32_t flags = kBltWait | (overlay.savedTransparent ? kBltKeySource : 0u);
            DisplayResult result;
            // Repeats while the surface is busy, and after restoring a lost screen surface. Once
            // mReleasing is set a lost surface ends the loop, so that shutting down does not wait
            // for it.
            for (;;) {
                result = screen->surface->Blt(&to, overlay.transitionSurface, &from, flags);
                if (result == kDisplayStillDrawing) continue;
                if (result != kDisplaySurfaceLost || mReleasing) break;
                (void)screen->surface->Restore();
            }
            break;
        }
        default:
            break;
    }
}

void GraphicsDevice::DrawOverlay(int32_t n) {
    Overlay& overlay = mOverlays[n];
    if (overlay.whole) {
        overlay.pieceCount = 1;
        overlay.pieceX[0] = 0;
        overlay.pieceY[0] = 0;
        overlay.pieceWidth[0] = overlay.width;
        overlay.pieceHeight[0] = overlay.height;
    }
    // Both conditions are needed, as the transition path draws into the surface and the put reads
    // from it.
    const bool inTransition = overlay.transitionKind != kTransitionNone && overlay.transitionSurface != nullptr;
    int32_t target = 0;
    int32_t originX = overlay.x;
    int32_t originY = overlay.y;
    if (inTransition) {
        target = GetScratchImage();
        if (!BindScratchImage(overlay.width, overlay.height, overlay.savedTransparent, overlay.transitionSurface))
            return;
        // The surface keeps its pixels between compositions, so a transparent overlay is filled
        // first; otherwise remains of the last drawing would show where the content leaves gaps.
        if (overlay.savedTransparent) (void)FillRectRgb(target, 0, 0, overlay.width, overlay.height, 255, 0, 255);
        // The scratch image holds just this overlay, so its corner is the origin there; the screen
        // position comes back in PutOverlayTransition.
        originX = 0;
        originY = 0;
    }
    // During a transition the scratch image was prepared for the overlay's own transparency.
    const bool keyed = inTransition ? overlay.savedTransparent != 0 : overlay.transparent != 0;
    // The bounds start inverted, so that left stays above right when no piece is drawn and the put
    // at the end is skipped.
    int32_t left = INT32_MAX;
    int32_t top = INT32_MAX;
    int32_t right = INT32_MIN;
    int32_t bottom = INT32_MIN;
    const int32_t count = std::clamp(overlay.pieceCount, 0, kOverlayMaxPieces);
    for (int32_t i = 0; i < count; ++i) {
        const ScreenRect piece{overlay.pieceX[i], overlay.pieceY[i], overlay.pieceWidth[i], overlay.pieceHeight[i]};
        if (piece.width <= 0 || piece.height <= 0) continue;
        DrawOverlayContent(overlay, target, originX, originY, piece, keyed);
        if (overlay.content.text) {
            // Text is placed relative to the whole overlay and clipped to the piece, as a piece
            // may cut through letters. It is drawn after the content, so it lies on top.
            SetClipRect(originX + piece.x, originY + piece.y, piece.width, piece.height);
            (void)DrawText(overlay.content.font, target, originX + overlay.content.textX,
                           originY + overlay.content.textY, overlay.content.text, overlay.content.alignment,
                           overlay.content.textEffect);
            SetClipRect(0, 0, 0, 0);
        }
        // Grows the box around all drawn pieces: 0, 0 of 10 by 10 and 30, 5 of 10 by 10 give a box
        // of 40 by 15.
        left = std::min(left, piece.x);
        top = std::min(top, piece.y);
        right = std::max(right, piece.x + piece.width);
        bottom = std::max(bottom, piece.y + piece.height);
    }
    // Put once over all the pieces: a blend applied per piece would darken where pieces meet.
    if (inTransition && left < right) PutOverlayTransition(overlay, ScreenRect{left, top, right - left, bottom - top});
}

// Turns the dirty list into drawing. The list may be rewritten here but is not emptied.
void GraphicsDevice::ComposeOverlays() {
    DirtyRectList& dirty = mDirty;
    dirty.count = std::clamp(dirty.count, 0, kDirtyRectCapacity);
    if (dirty.count > 0) {
        const ScreenRect& first = dirty.rects[0];
        // A first rectangle covering the screen is treated as a full redraw, so that the excluded
        // rectangle is respected for it too.
        if (first.x <= 0 && first.y <= 0 && first.width >= mWidth && first.height >= mHeight) dirty.fullRedraw = 1;
    }
    if (dirty.fullRedraw) {
        // With an excluded rectangle the screen is replaced by the at most two pieces around it;
        // when none remain there is nothing to compose.
        if (mExcludedSet) {
            DisplayRect pieces[2];
            const int32_t count =
                SplitAroundExcludedRect(DisplayRect{0, 0, mWidth, mHeight}, &pieces[0], &pieces[1]);
            dirty.count = std::clamp(count, 0, 2);
            for (int32_t i = 0; i < dirty.count; ++i) {
                dirty.rects[i] = ScreenRect{pieces[i].left, pieces[i].top, pieces[i].right - pieces[i].left,
                                            pieces[i].bottom - pieces[i].top};
            }
            if (dirty.count == 0) return;
        } else {
            dirty.count = 1;
            dirty.rects[0] = ScreenRect{0, 0, mWidth, mHeight};
        }
    }
    if (mOverlayHead < 0) return;

    for (int32_t i = 0; i < dirty.count; ++i) {
        const ScreenRect& area = dirty.rects[i];
        if (area.width <= 0 || area.height <= 0) continue;
        // From the top down, so that an overlay whose opaque part covers the area spares those
        // beneath it. All areas are collected before anything is drawn, which lets AddOverlayPiece
        // merge pieces from different areas.
        for (int32_t n = mOverlayTail; n >= 0; n = mOverlays[n].previous) {
            if (!mOverlays[n].visible) continue;
            if (CollectOverlayPiece(area, n)) break;
        }
    }

    // A clip rectangle left by other drawing must not cut the composition.
    const ScreenRect savedClip = mClipRect;
    SetClipRect(0, 0, 0, 0);
    // From the lowest depth up, so that higher overlays paint over lower ones.
    for (int32_t n = mOverlayHead; n >= 0; n = mOverlays[n].next) {
        Overlay& overlay = mOverlays[n];
        if (overlay.visible && overlay.hasPieces) DrawOverlay(n);
        // Cleared for hidden overlays as well, so that each composition starts without pieces from
        // the one before.
        overlay.pieceCount = 0;
        overlay.whole = 0;
        overlay.hasPieces = 0;
    }
    mClipRect = savedClip;
}
