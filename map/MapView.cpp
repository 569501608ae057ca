// Where the map view looks, the conversions between view pixels, map pixels and tiles, the dirty
// rectangles of the view, the scroll step that moves the drawn picture, and the bottom panel.

#include "map/Map.h"

#include "engine/gfx/GraphicsDevice.h"
#include "platform/display/DisplaySurface.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kMergeDistance = 64;
// A jump of more tiles than this on either axis makes ScrollView redraw the view instead of moving
// the drawn picture.
constexpr int32_t kMaxScrollTiles = 5;

bool Inside(const DirtyRect& a, const DirtyRect& b) {
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

// Compares left with left, right with right and so on, so the rectangles need not touch: spans
// 0-40 and 50-90 are near, their left edges being 50 apart. One close pair of edges on each axis
// is enough.
bool Near(const DirtyRect& a, const DirtyRect& b) {
    return (std::abs(a.left - b.left) < kMergeDistance || std::abs(a.right - b.right) < kMergeDistance) &&
           (std::abs(a.top - b.top) < kMergeDistance || std::abs(a.bottom - b.bottom) < kMergeDistance);
}

void Grow(DirtyRect& a, const DirtyRect& b) {
    a.left = std::min(a.left, b.left);
    a.top = std::min(a.top, b.top);
    a.right = std::max(a.right, b.right);
    a.bottom = std::max(a.bottom, b.bottom);
}

// One copy inside the back buffer; the display layer's copy keeps an overlapping source intact.
// False when the surface was lost (it is restored) or stayed busy.
bool CopyWithinBackBuffer(DisplaySurface* back, int32_t x, int32_t y, const DisplayRect& source) {
    // An empty source counts as success, so a move with nothing left to copy does not force a full
    // redraw.
    if (source.right <= source.left || source.bottom <= source.top) return true;
    for (int attempt = 0; attempt < kScreenCopyAttempts; ++attempt) {
        const DisplayResult result = back->BltFast(x, y, back, &source, kBltFastWait);
        if (result == kDisplayOk) return true;
        if (result == kDisplaySurfaceLost) {
            (void)back->Restore();
            // A restored surface does not get its old pixels back, so the copy counts as failed
            // and ScrollView falls back to a full redraw.
            return false;
        }
        // A copy that is still drawing is tried again, up to kScreenCopyAttempts times; other
        // errors end the attempts at once.
        if (result != kDisplayStillDrawing) return false;
    }
    return false;
}

}  // namespace

// --- origin ---

bool Map::SetViewOrigin(int32_t x, int32_t y) {
    if (x < 0) x = 0;
    if (x >= mMapWidth - mViewTilesX) x = mMapWidth - mViewTilesX - 1;
    if (y < 0) y = 0;
    if (y >= mMapHeight - mViewTilesY) y = mMapHeight - mViewTilesY - 1;
    // A map smaller than the view would clamp below 0; the origin never leaves the map.
    mPendingOriginX = std::max(x, 0);
    mPendingOriginY = std::max(y, 0);
    return true;
}

bool Map::CenterViewOn(int32_t x, int32_t y) { return SetViewOrigin(x - mViewTilesX / 2, y - mViewTilesY / 2); }

// Until the terrain is loaded the request stays in the pending origin and the view does not move.
// An active placement preview is invalidated because the picture under it changes.
void Map::CommitViewOrigin() {
    if (mTerrainLoaded == 0) return;
    mOriginX = mPendingOriginX;
    mOriginY = mPendingOriginY;
    if (IsPlacementPreviewActive()) InvalidatePlacementPreview();
}

// Takes effect at once, without the terrain test and the preview update of CommitViewOrigin.
void Map::PlaceView(int32_t x, int32_t y) {
    (void)SetViewOrigin(x, y);
    mOriginX = mPendingOriginX;
    mOriginY = mPendingOriginY;
}

// Mode 0 answers in tiles, any other mode in map pixels.
int32_t Map::ViewOriginX(int32_t mode) const { return mode == 0 ? mOriginX : mOriginX * kTileWidth; }

int32_t Map::ViewOriginY(int32_t mode) const { return mode == 0 ? mOriginY : mOriginY * kTileHeight; }

// --- conversions ---

void Map::ScreenToTile(int32_t viewX, int32_t viewY, int32_t* tileX, int32_t* tileY) const {
    // Either output may be null. The division truncates toward zero, so a view pixel just left of
    // the view still gives the origin tile, not the one before it.
    if (tileX) *tileX = mOriginX + viewX / kTileWidth;
    if (tileY) *tileY = mOriginY + viewY / kTileHeight;
}

// Adds half a tile on each axis: the corner that TileToViewPixel gives for a tile comes back as
// the centre that TileToPixelCenter gives for it.
void Map::ViewPixelToWorldPixel(int32_t viewX, int32_t viewY, int32_t* mapX, int32_t* mapY) const {
    if (mapX) *mapX = mOriginX * kTileWidth + viewX + kTileWidth / 2;
    if (mapY) *mapY = mOriginY * kTileHeight + viewY + kTileHeight / 2;
}

void Map::TileToPixelCenter(int32_t tileX, int32_t tileY, int32_t* mapX, int32_t* mapY) {
    if (mapX) *mapX = tileX * kTileWidth + kTileWidth / 2;
    if (mapY) *mapY = tileY * kTileHeight + kTileHeight / 2;
}

// Measured from the committed origin, not the pending one; tiles left of or above the view come
// out negative.
void Map::TileToViewPixel(int32_t tileX, int32_t tileY, int32_t* viewX, int32_t* viewY) const {
    if (viewX) *viewX = (tileX - mOriginX) * kTileWidth;
    if (viewY) *viewY = (tileY - mOriginY) * kTileHeight;
}

void Map::PixelToTile(int32_t mapX, int32_t mapY, int32_t* tileX, int32_t* tileY) {
    if (tileX) *tileX = mapX / kTileWidth;
    if (tileY) *tileY = mapY / kTileHeight;
}

// --- dirty rectangles ---

void Map::InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height, bool merge) {
    // A pending full redraw covers the whole view, so single rectangles add nothing to it.
    if (mFullRedraw != 0) return;
    mDirtyPending = 1;
    const int32_t viewRight = mViewX + mViewWidth;
    const int32_t viewBottom = mViewY + mViewHeight;
    if (x >= viewRight || y >= viewBottom || x + width <= 0 || y + height <= 0) return;
    // Cutting at the left edge must shorten the width by the same amount: x -10 with width 30
    // becomes x 0 with width 20.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    width = std::min(width, viewRight - x);
    height = std::min(height, viewBottom - y);
    if (width <= 0 || height <= 0) return;
    // Horizontal extents on 8-pixel boundaries, so the terrain writes 8 pixels at a time.
    width += x % 8;
    x -= x % 8;
    // Rounds the width up to a multiple of 8 after x has moved left. For x 13 and width 10, x
    // becomes 8 and width 15, then 15 - 6 + 7 = 16, so the span 8-24 covers the wanted 13-23.
    width = width - ((width - 1) % 8) + 7;

    const DirtyRect added{x, y, x + width, y + height};
    // A rectangle that is already covered adds nothing, and one that covers an older one takes
    // over its slot. The search stops at the first match; further slots that the new rectangle
    // covers stay for MergeDirtyRects.
    for (int16_t i = 0; i < mDirtyCount; ++i) {
        if (mDirtyRectUsed[i] == 0) continue;
        if (Inside(added, mDirtyRects[i])) return;
        if (Inside(mDirtyRects[i], added)) {
            mDirtyRects[i] = added;
            return;
        }
    }
    if (merge) {
        for (int16_t i = 0; i < mDirtyCount; ++i) {
            if (mDirtyRectUsed[i] == 0 || !Near(mDirtyRects[i], added)) continue;
            // The grown rectangle can also cover clean ground between the two, which costs some
            // drawing but saves a slot.
            Grow(mDirtyRects[i], added);
            return;
        }
    }
    // With no slot left the list can no longer describe what is stale, so the whole view is
    // redrawn.
    if (mDirtyCount >= kMapDirtyLimit) {
        mFullRedraw = 1;
        return;
    }
    mDirtyRects[mDirtyCount] = added;
    mDirtyRectUsed[mDirtyCount] = 1;
    ++mDirtyCount;
    mDirtyPending = 1;
}

// Reduces the list in place by clearing used flags. The count does not shrink and slots are not
// moved, so code that walks the list has to test the flag. The rectangles left in use still cover
// what the list covered before.
void Map::MergeDirtyRects() {
    for (int16_t i = 0; i < mDirtyCount; ++i) {
        if (mDirtyRectUsed[i] == 0) continue;
        for (int16_t j = static_cast<int16_t>(i + 1); j < mDirtyCount; ++j) {
            if (mDirtyRectUsed[j] == 0) continue;
            if (Inside(mDirtyRects[i], mDirtyRects[j])) {
                mDirtyRectUsed[i] = 0;
                // Rectangle i is gone, and j, which covers it, gets its own turn later in the
                // outer loop.
                break;
            }
            if (Inside(mDirtyRects[j], mDirtyRects[i])) {
                mDirtyRectUsed[j] = 0;
            } else if (Near(mDirtyRects[i], mDirtyRects[j])) {
                Grow(mDirtyRects[i], mDirtyRects[j]);
                mDirtyRectUsed[j] = 0;
            }
        }
    }
}

// --- scrolling ---

bool Map::ScrollView() {
    if (mFullRedraw != 0) return false;
    // A negative previous origin means there is no drawn picture to move.
    if (mPreviousOriginX < 0 || mPreviousOriginY < 0) {
        mFullRedraw = 1;
        return false;
    }
    // Positive dx means the view went right and the picture moves left by that many pixels; dy
    // works alike downwards.
    const int32_t dx = (mOriginX - mPreviousOriginX) * kTileWidth;
    const int32_t dy = (mOriginY - mPreviousOriginY) * kTileHeight;
    if (dx == 0 && dy == 0) return false;
    if (std::abs(mOriginX - mPreviousOriginX) > kMaxScrollTiles || std::abs(mOriginY - mPreviousOriginY) > kMaxScrollTiles ||
        mPopup != nullptr || mPreviousDragBoxShown != 0) {
        mFullRedraw = 1;
        return false;
    }
    DisplaySurface* back = gGraphics != nullptr ? gGraphics->GetBackBuffer() : nullptr;
    if (back == nullptr) {
        mFullRedraw = 1;
        return false;
    }

    // These move with the picture and so cover the copies of the widgets it carries along.
    InvalidateRect(0, mViewHeight - mBottomPanelHeight, mViewWidth, mBottomPanelHeight, true);
    // Must come before the copy and the shift below. These rectangles then travel with the picture
    // to where the old widget pixels land.
    InvalidateAllWidgets();

    const int32_t w = mViewWidth;
    const int32_t h = mViewHeight;
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    bool copied = true;
    if (dx >= 0 && dy >= 0) {
        copied = CopyWithinBackBuffer(back, 0, 0, DisplayRect{dx, dy, w, h});
    } else if (dy >= 0) {
        // Content moves right: strips no wider than the move, from the right edge leftwards, so no
        // strip's source is written before it is read.
        for (int32_t right = w; copied && right > ax; ) {
            // With w 160 and ax 64 the first strip copies 32-96 to 96-160 and the second 0-32 to
            // 64-96. A strip's source ends at or before its destination begins, so the two never
            // overlap.
            const int32_t left = std::max(right - ax, ax);
            copied = CopyWithinBackBuffer(back, left, 0, DisplayRect{left - ax, dy, right - ax, h});
            right = left;
        }
    } else {
        // Moving down works in strips from the bottom edge upwards; the sideways move is done in
        // the same copies, by offsetting the destination against the source columns.
        const int32_t sourceLeft = dx > 0 ? dx : 0;
        const int32_t sourceRight = dx > 0 ? w : w - ax;
        const int32_t destX = dx > 0 ? 0 : ax;
        for (int32_t bottom = h; copied && bottom > ay; ) {
            const int32_t top = std::max(bottom - ay, ay);
            copied = CopyWithinBackBuffer(back, destX, top, DisplayRect{sourceLeft, top - ay, sourceRight, bottom - ay});
            bottom = top;
        }
    }
    if (!copied) {
        mFullRedraw = 1;
        return false;
    }

    // Stale areas recorded before the move now lie elsewhere in the picture. They are shifted by
    // the same distance, then cut to the view, or dropped when they have left it.
    for (int16_t i = 0; i < mDirtyCount; ++i) {
        if (mDirtyRectUsed[i] == 0) continue;
        DirtyRect& r = mDirtyRects[i];
        r.left -= dx;
        r.right -= dx;
        r.top -= dy;
        r.bottom -= dy;
        if (r.left >= w || r.top >= h || r.right <= 0 || r.bottom <= 0) {
            mDirtyRectUsed[i] = 0;
            continue;
        }
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, w);
        r.bottom = std::min(r.bottom, h);
    }

    if (dx >= 0 && dy >= 0) {
        // The uncovered area is an L of two strips that do not overlap: here the right one stops
        // where the bottom one begins. On an axis that did not move, the strip has no size and
        // InvalidateRect ignores it.
        InvalidateRect(w - dx, 0, dx, h - dy, true);
        InvalidateRect(0, h - dy, w, dy, true);
    } else if (dy >= 0) {
        InvalidateRect(0, 0, ax, h - dy, true);
        InvalidateRect(0, h - dy, w, dy, true);
    } else if (dx <= 0) {
        InvalidateRect(0, 0, w, ay, true);
        InvalidateRect(0, ay, ax, h - ay, true);
    } else {
        InvalidateRect(0, 0, w, ay, true);
        InvalidateRect(w - dx, ay, dx, h - ay, true);
    }
    // The second call marks the widgets' fixed places, which now hold map picture that was moved
    // into them.
    InvalidateAllWidgets();
    // Moving down puts map picture over the panel and pushes the panel's shifted rectangle towards
    // or past the lower edge, so the panel is drawn again whole.
    if (dy < 0) DrawBottomPanel(-1, -1, -1, -1);
    return true;
}

// --- bottom panel ---

void Map::SetBottomPanelImage(int32_t image, int32_t width, int32_t height) {
    // A negative image switches the panel off. The height also sets the panel's top edge and the
    // strip ScrollView invalidates.
    mBottomPanelImage = image;
    mBottomPanelWidth = width;
    mBottomPanelHeight = height;
}

void Map::DrawBottomPanel(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (mBottomPanelImage < 0 || gGraphics == nullptr) return;
    const int32_t top = mViewHeight - mBottomPanelHeight;
    // A negative x asks for the whole panel; the other arguments are then ignored.
    if (x < 0) {
        (void)gGraphics->BlitImageKeyed(mBottomPanelImage, 0, 0, mBottomPanelWidth, mBottomPanelHeight, 0, 0, top);
        return;
    }
    if (width <= 0 || height <= 0 || y + height < top) return;
    const int32_t from = std::max(y, top);
    // Cuts off the rows above the panel. With top 400, y 390 and height 30, drawing starts at 400
    // with 20 rows, from image row 0. x and width go through unchanged.
    const int32_t rows = height - (from - y);
    if (rows <= 0) return;
    (void)gGraphics->BlitImageKeyedUnclipped(mBottomPanelImage, x, from - top, width, rows, 0, x, from);
}
