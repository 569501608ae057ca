// The map frame: the per-frame world work between two pictures, the layers of the map in their
// fixed order for the whole view or each dirty rectangle, the overlays, and the copy to the
// screen.

#include "map/Map.h"

#include "engine/gfx/GraphicsDevice.h"
#include "map/FogOfWar.h"
#include "map/MapPopup.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/PlatformClock.h"
#include "world/InterfaceHooks.h"

#include <algorithm>
#include <cstring>

namespace {

// Effects drawn straight into the back buffer outside the dirty list.
bool EffectsForceWholeView() {
    return gWorldEffects != nullptr && (gWorldEffects->IsWeatherActive() || gWorldEffects->UnitCirclesActive() ||
                                        gWorldEffects->MessageBoxesActive());
}

void WaitForVerticalBlank() {
    if (gGraphics != nullptr && gGraphics->GetDirectDraw() != nullptr) {
        (void)gGraphics->GetDirectDraw()->WaitForVerticalBlank(kWaitBlankBegin);
    }
}

}  // namespace

void Map::InvalidateBoxEdges(const int16_t (&box)[4]) {
    const int32_t x = box[0];
    const int32_t y = box[1];
    const int32_t w = box[2];
    const int32_t h = box[3];
    InvalidateRect(x, y, w, 1, false);
    InvalidateRect(x, y, 1, h, false);
    InvalidateRect(x, y + h - 1, w, 1, false);
    InvalidateRect(x + w - 1, y, 1, h, false);
}

bool Map::CopyViewToScreen(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (gGraphics == nullptr) return false;
    DisplaySurface* primary = gGraphics->GetPrimarySurface();
    DisplaySurface* back = gGraphics->GetBackBuffer();
    if (primary == nullptr || back == nullptr) return false;
    if (right <= left || bottom <= top) return true;
    int32_t x = 0;
    int32_t y = 0;
    gGraphics->ClientToScreenPoint(left, top, &x, &y);
    const DisplayRect source{left, top, right, bottom};
    // A surface that stays lost or busy must not hang the frame: a few attempts, then the frame
    // gives the copy up and the next one copies the whole view.
    for (int attempt = 0; attempt < kScreenCopyAttempts; ++attempt) {
        const DisplayResult result = primary->BltFast(x, y, back, &source, kBltFastWait);
        if (result == kDisplayOk) return true;
        if (result == kDisplaySurfaceLost) (void)primary->Restore();
    }
    return false;
}

void Map::DrawMapLayers(const ViewRect* rect, int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawTerrain(rect);
    if (FogEnabled(gFogOfWar)) gFogOfWar->DrawFogLayer(rect);
    if (gScene != nullptr) gScene->DrawSprites(rect);
    if (ShroudEnabled(gFogOfWar)) gFogOfWar->DrawShroudLayer(rect);
    DrawWidgets(x, y, width, height);
    if (mPopup != nullptr) mPopup->Draw(x, y, width, height);
}

bool Map::RenderFrame(int32_t, int32_t x, int32_t y, int32_t width, int32_t height) {
    const uint32_t now = PlatformTimeMs();
    // The refresh thread presents the back buffer on its own: the whole frame, from the first
    // drawing step to the last copy, holds the screen mutex so it never shows a half-drawn map.
    GraphicsDevice::ScreenLockScope screenLock;

    if (gGraphics != nullptr && gGraphics->IsScreenHeld()) {
        (void)gGraphics->FillRectRgb(0, x < 0 ? mViewX : x, y < 0 ? mViewY : y, width < 0 ? mViewWidth : width,
                                     height < 0 ? mViewHeight : height, 0, 0, 0);
        gGraphics->DrawHoldPicture();
        return true;
    }
    if (gInterfaceHooks->IsPlacingWall()) mFullRedraw = 1;
    if (x < 0) x = mViewX;
    if (y < 0) y = mViewY;
    if (width < 0) width = mViewWidth;
    if (height < 0) height = mViewHeight;
    if (gWorldEffects != nullptr) gWorldEffects->UpdateRainVolume();

    bool scrolled = false;
    if ((mFullRedraw != 0 || mDirtyPending != 0) && mWorldLoaded == 0) {
        // The world is not there yet: a blank view, and nothing is ticked.
        if (gGraphics != nullptr) (void)gGraphics->FillRectRgb(0, x, y, width, height, 0, 0, 0);
        DrawBottomPanel(-1, -1, -1, -1);
    } else {
        if (gWorldEffects != nullptr) gWorldEffects->RestoreUnderMessageBoxes();
        if (mOriginX != mPreviousOriginX || mOriginY != mPreviousOriginY) scrolled = ScrollView();
        if (mWorldLoaded != 0 && gScene != nullptr) gScene->Tick();
        if (IsCountdownRunning()) AdvanceCountdown();

        mDragBoxShown = gInterfaceHooks->GetDragSelectRect(mDragBox) ? 1 : 0;
        if (mPreviousDragBoxShown != 0 &&
            (mDragBoxShown == 0 || std::memcmp(mDragBox, mPreviousDragBox, sizeof mDragBox) != 0)) {
            InvalidateBoxEdges(mPreviousDragBox);
        }

        if (gWorldEffects != nullptr) {
            gWorldEffects->EraseUnitCircles();
            gWorldEffects->EraseWeatherParticles();
            gWorldEffects->AdvanceDayNight();
            gWorldEffects->StepLightning();
            if (gWorldEffects->OrderLinesShown()) gWorldEffects->EraseOrderLines();
        }
        // Fog and shroud refresh the same cell rectangle: the view and one cell around it.
        if (FogEnabled(gFogOfWar)) {
            gFogOfWar->UpdateFogBlocks(mOriginX - 1, mOriginY - 1, mViewTilesX + 2, mViewTilesY + 2, true);
        }
        if (ShroudEnabled(gFogOfWar)) {
            gFogOfWar->UpdateShroudBlocks(mOriginX - 1, mOriginY - 1, mViewTilesX + 2, mViewTilesY + 2, true);
        }
        if (gScene != nullptr) gScene->UpdateSpriteVisibility(0, 0, mMapWidth, mMapHeight);
        // The ghost of the last frame is drawn over; the layers under it are drawn again.
        if (IsPlacementPreviewActive()) InvalidatePlacementPreview();

        if (mFullRedraw != 0) {
            DrawMapLayers(nullptr, -1, -1, -1, -1);
        } else if (mDirtyPending != 0) {
            MergeDirtyRects();
            for (int16_t i = 0; i < mDirtyCount; ++i) {
                if (mDirtyRectUsed[i] == 0) continue;
                const DirtyRect r = mDirtyRects[i];
                DrawMapLayers(&r, r.left, r.top, r.right - r.left, r.bottom - r.top);
            }
        }
        if (gWorldEffects != nullptr) {
            gWorldEffects->DrawWeather();
            gWorldEffects->DrawUnitCircles();
            if (gWorldEffects->OrderLinesShown()) gWorldEffects->DrawOrderLines();
            gWorldEffects->DrawMessageBoxes();
        }
    }
    // Also over the blank view of a world not yet there: the ghost follows the mouse regardless.
    if (IsPlacementPreviewActive()) (void)DrawPlacementPreview();

    if (mDragBoxShown != 0) {
        InvalidateBoxEdges(mDragBox);
        if (gGraphics != nullptr) {
            gGraphics->SetClipRect(mViewX, mViewY, mViewWidth, mViewHeight);
            (void)gGraphics->DrawFrameRgb(0, mDragBox[0], mDragBox[1], mDragBox[2], mDragBox[3], 0, 255, 0);
            gGraphics->SetClipRect(0, 0, 0, 0);
        }
    }

    // After a scroll the panel's strips are in the dirty list (and a downward scroll drew it
    // whole already); only the copy to the screen takes the whole view then.
    const bool wholePanel = mFullRedraw != 0 || EffectsForceWholeView();
    const bool wholeView = wholePanel || scrolled;
    if (wholePanel) {
        DrawBottomPanel(-1, -1, -1, -1);
    } else if (mDirtyPending != 0) {
        for (int16_t i = 0; i < mDirtyCount; ++i) {
            if (mDirtyRectUsed[i] == 0) continue;
            const DirtyRect& r = mDirtyRects[i];
            DrawBottomPanel(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }

    bool copied = true;
    if (gGraphics != nullptr) {
        gGraphics->AdvanceOverlaySlides();
        gGraphics->AdvanceOverlayEffects(now);
        gGraphics->ComposeOverlays();
        (void)gGraphics->DrawCursor(now);
        if (wholeView) {
            WaitForVerticalBlank();
            copied = CopyViewToScreen(x, y, x + width, y + height);
        } else {
            if (mDirtyPending != 0) {
                WaitForVerticalBlank();
                for (int16_t i = 0; i < mDirtyCount; ++i) {
                    if (mDirtyRectUsed[i] == 0) continue;
                    const DirtyRect& r = mDirtyRects[i];
                    copied = CopyViewToScreen(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, mViewWidth),
                                              std::min(r.bottom, mViewHeight)) &&
                             copied;
                }
            }
            (void)gGraphics->PresentCursorRect(0);
            (void)gGraphics->PresentCursorRect(1);
        }
        gGraphics->PresentFrame(false, false, false, false);
        (void)gGraphics->RestoreUnderCursor();
    }

    mPreviousDragBoxShown = mDragBoxShown;
    std::memcpy(mPreviousDragBox, mDragBox, sizeof mDragBox);
    mPreviousOriginX = mOriginX;
    mPreviousOriginY = mOriginY;
    mDirtyPending = 0;
    mDirtyCount = 0;
    mLastCopyOk = copied ? 1 : 0;
    // A copy given up leaves the screen behind the back buffer: the next frame copies it all.
    mFullRedraw = copied ? 0 : 1;
    return true;
}
