// Solid-colour drawing on locked 16-bit pixels: pixels, lines, frames, fills and gradients.
// Each primitive keeps its own clipping rule and is always cut to the real size of the image it
// draws into, so no write leaves the locked pixels.

#include "engine/gfx/GraphicsDevice.h"

#include "engine/gfx/LineStepper.h"

#include "platform/display/DisplaySurface.h"

#include <algorithm>
#include <cstdlib>

namespace {

// What a primitive clips to besides the image's own size.
constexpr int32_t kClipScreenAlways = 0;    // the screen, for every image; no clip rectangle
constexpr int32_t kClipScreenThenRect = 1;  // the screen for image 0, then the clip rectangle
constexpr int32_t kClipRectElseScreen = 2;  // the clip rectangle, or else the screen for image 0
// With a clip rectangle set, even an off-screen image is cut to the screen size: on an 800-wide
// screen, a 2000-wide image can be filled only up to column 799. Without one, the whole image is
// open.
constexpr int32_t kClipRectAndScreen = 3;   // the clip rectangle and the screen, or else the screen for image 0

// Narrows a in place. Right and bottom are worked out first because they need the old x and y.
// Rectangles that do not meet give a negative size, which IsEmpty accepts as empty: 0..10 against
// 20..30 gives x 20 and width -10, and further intersections keep it empty.
void Intersect(ScreenRect& a, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t right = std::min(a.x + a.width, x + width);
    const int32_t bottom = std::min(a.y + a.height, y + height);
    a.x = std::max(a.x, x);
    a.y = std::max(a.y, y);
    a.width = right - a.x;
    a.height = bottom - a.y;
}

bool IsEmpty(const ScreenRect& r) { return r.width <= 0 || r.height <= 0; }

// Right and bottom edges are outside: with x 0 and width 10, column 9 is in and column 10 is not.
bool Contains(const ScreenRect& r, int32_t x, int32_t y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

// Packs the colour into the screen's 16-bit format and leaves it in mDrawColour for the primitives
// that follow. Only the low 8 bits of a component count, so 256 acts as 0. Colour (255, 128, 0)
// becomes 0xFC00 in 5-6-5 and 0xFE00 in 5-5-5, where the top bit is set as well.
void GraphicsDevice::SetDrawColour(int32_t red, int32_t green, int32_t blue) {
    const uint32_t r = static_cast<uint32_t>(red) & 0xFF;
    const uint32_t g = static_cast<uint32_t>(green) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(blue) & 0xFF;
    mDrawColour = Is555() ? static_cast<uint16_t>(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                          : static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// Starts from the image's own size and narrows it by the given rule. False means that the bounds
// are unavailable or nothing is left to draw on; the primitives take it as success with no pixels
// written.
bool GraphicsDevice::PrimitiveBound(int32_t image, int32_t rule, ScreenRect* bound) const {
    int32_t width = 0;
    int32_t height = 0;
    if (!GetImageBounds(image, &width, &height)) return false;
    *bound = ScreenRect{0, 0, width, height};
    // The width alone decides whether a clip rectangle is in force. One with a width but no height
    // therefore clips everything away.
    const bool clipSet = mClipRect.width > 0;
    switch (rule) {
        case kClipScreenAlways:
            Intersect(*bound, 0, 0, mWidth, mHeight);
            break;
        case kClipScreenThenRect:
            if (image == 0) Intersect(*bound, 0, 0, mWidth, mHeight);
            if (clipSet) Intersect(*bound, mClipRect.x, mClipRect.y, mClipRect.width, mClipRect.height);
            break;
        case kClipRectElseScreen:
            if (clipSet) {
                Intersect(*bound, mClipRect.x, mClipRect.y, mClipRect.width, mClipRect.height);
            } else if (image == 0) {
                Intersect(*bound, 0, 0, mWidth, mHeight);
            }
            break;
        default:
            if (clipSet) Intersect(*bound, mClipRect.x, mClipRect.y, mClipRect.width, mClipRect.height);
            if (clipSet || image == 0) Intersect(*bound, 0, 0, mWidth, mHeight);
            break;
    }
    // Drawn at the client origin on a window's primary surface, the area must stay inside it.
    const DisplaySurface* surface = mImageSurfaces[image].surface;
    if (surface != nullptr && mImageSurfaces[image].kind != kImageKindIndexed) {
        int32_t ox = 0;
        int32_t oy = 0;
        // Run on zeros, this yields the plain offset. With an offset of 100 on a 1024-wide
        // surface, the bound becomes columns -100 to 923, and column 923 lands on the surface's
        // last one, 1023.
        OffsetForPrimary(image, ox, oy);
        Intersect(*bound, -ox, -oy, surface->Width(), surface->Height());
    }
    return !IsEmpty(*bound);
}

// Locks just the given area, which must already be clipped and not empty. The pointer returned is
// the area's top left pixel, so callers index relative to the area and not to the image. A
// non-null result must be followed by UnlockImage.
uint16_t* GraphicsDevice::LockForDrawing(int32_t image, const ScreenRect& area, int32_t* pitchPixels) {
    int32_t x = area.x;
    int32_t y = area.y;
    OffsetForPrimary(image, x, y);
    const DisplayRect rect{x, y, x + area.width, y + area.height};
    int32_t pitch = 0;
    uint8_t* pixels = LockImage(image, &rect, &pitch);
    if (pixels == nullptr) {
        // An error saying that the image is not loaded tells more than a failed lock, so it is
        // left in place.
        if (GetError() != kGfxErrorImageNotLoaded) SetError(kGfxErrorLockFailed, image);
        return nullptr;
    }
    *pitchPixels = pitch / 2;
    return reinterpret_cast<uint16_t*>(pixels);
}

bool GraphicsDevice::EnsureDrawTarget(int32_t image) {
    if (EnsureImage(image)) return true;
    SetError(kGfxErrorImageNotLoaded, image);
    return false;
}

// Clips to the image and the screen but ignores the clip rectangle. A pixel outside is a success;
// false means that the image is missing or could not be locked.
bool GraphicsDevice::PutPixel(int32_t image, int32_t x, int32_t y) {
    if (!EnsureDrawTarget(image)) return false;
    // Reset before clipping, so the image counts as used even when nothing of the primitive is
    // visible.
    SetIdleCount(mImageSurfaces[image], 0);
    ScreenRect bound{};
    if (!PrimitiveBound(image, kClipScreenAlways, &bound) || !Contains(bound, x, y)) return true;
    int32_t pitch = 0;
    uint16_t* pixels = LockForDrawing(image, ScreenRect{x, y, 1, 1}, &pitch);
    if (pixels == nullptr) return false;
    pixels[0] = mDrawColour;
    UnlockImage(image);
    return true;
}

bool GraphicsDevice::DrawHLine(int32_t image, int32_t x1, int32_t y, int32_t x2) {
    return DrawAxisLine(image, x1, y, x2, y);
}

bool GraphicsDevice::DrawVLine(int32_t image, int32_t x, int32_t y1, int32_t y2) {
    return DrawAxisLine(image, x, y1, x, y2);
}

// A horizontal or vertical line as the one-pixel-wide rectangle it covers.
bool GraphicsDevice::DrawAxisLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Both ends are inclusive and must be in order. A reversed line draws nothing and succeeds,
    // even before the image is checked, so DrawLine sorts its ends first.
    if (x2 < x1 || y2 < y1) return true;
    // Unlike the other primitives, this one only checks that the image is loaded and does not call
    // EnsureDrawTarget.
    if (!IsImageNumber(image) || !mImageSurfaces[image].loaded) {
        SetError(kGfxErrorImageNotLoaded, image);
        return false;
    }
    SetIdleCount(mImageSurfaces[image], 0);
    ScreenRect bound{};
    if (!PrimitiveBound(image, kClipScreenThenRect, &bound)) return true;
    if (x2 < bound.x || x1 >= bound.x + bound.width || y2 < bound.y || y1 >= bound.y + bound.height) return true;
    x1 = std::max(x1, bound.x);
    // The ends are inclusive, hence the - 1: a line from -5 to 20 in a bound of 0..16 becomes 0 to
    // 15, 16 pixels wide.
    x2 = std::min(x2, bound.x + bound.width - 1);
    y1 = std::max(y1, bound.y);
    y2 = std::min(y2, bound.y + bound.height - 1);
    const int32_t width = x2 - x1 + 1;
    int32_t pitch = 0;
    uint16_t* pixels = LockForDrawing(image, ScreenRect{x1, y1, width, y2 - y1 + 1}, &pitch);
    if (pixels == nullptr) return false;
    for (int32_t row = 0; row <= y2 - y1; ++row) {
        uint16_t* out = pixels + static_cast<ptrdiff_t>(row) * pitch;
        std::fill(out, out + width, mDrawColour);
    }
    UnlockImage(image);
    return true;
}

// Sorts the ends so that x grows, then passes points, horizontals and verticals on. These keep the
// clipping of PutPixel and DrawAxisLine; only sloped lines use the rule below.
bool GraphicsDevice::DrawLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!EnsureDrawTarget(image)) return false;
    if (x2 < x1 || (x1 == x2 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 == y2) return x1 == x2 ? PutPixel(image, x1, y1) : DrawHLine(image, x1, y1, x2);
    if (x1 == x2) return DrawVLine(image, x1, y1, y2);

    SetIdleCount(mImageSurfaces[image], 0);
    ScreenRect bound{};
    if (!PrimitiveBound(image, kClipRectElseScreen, &bound)) return true;
    const int32_t right = bound.x + bound.width;
    const int32_t bottom = bound.y + bound.height;
    const int32_t top = std::min(y1, y2);
    const int32_t low = std::max(y1, y2);
    // Leaves early when the line's box misses the bound, which also guarantees that the area
    // locked below is not empty.
    if (x2 < bound.x || x1 >= right || low < bound.y || top >= bottom) return true;
    // The bound is a rectangle, so a line with both ends inside stays inside, and the test per
    // pixel can be skipped.
    const bool test = !Contains(bound, x1, y1) || !Contains(bound, x2, y2);

    // Only the part of the line's box inside the bound is locked.
    ScreenRect area{x1, top, x2 - x1 + 1, low - top + 1};
    Intersect(area, bound.x, bound.y, bound.width, bound.height);
    int32_t pitch = 0;
    uint16_t* pixels = LockForDrawing(image, area, &pitch);
    if (pixels == nullptr) return false;
    auto plot = [&](int32_t x, int32_t y) {
        if (test && !Contains(area, x, y)) return;
        pixels[static_cast<ptrdiff_t>(y - area.y) * pitch + (x - area.x)] = mDrawColour;
    };

    // Stepped from the unclipped ends, with plot dropping what falls outside. Moving the ends to
    // the bound instead would change the slope's rounding and shift visible pixels.
    StepLine(x1, y1, x2, y2, plot);
    UnlockImage(image);
    return true;
}

bool GraphicsDevice::DrawLineRgb(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red,
                                 int32_t green, int32_t blue) {
    SetDrawColour(red, green, blue);
    return DrawLine(image, x1, y1, x2, y2);
}

// Width and height include the border: x 5 and width 10 put the right side at column 14.
bool GraphicsDevice::DrawFrame(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!EnsureDrawTarget(image)) return false;
    const int32_t right = x + width - 1;
    const int32_t bottom = y + height - 1;
    bool ok = DrawHLine(image, x, y, right);
    // The call stands before "&& ok" so that the remaining sides are still drawn after one has
    // failed.
    ok = DrawVLine(image, right, y, bottom) && ok;
    ok = DrawHLine(image, x, bottom, right) && ok;
    ok = DrawVLine(image, x, y, bottom) && ok;
    return ok;
}

bool GraphicsDevice::DrawFrameRgb(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red,
                                  int32_t green, int32_t blue) {
    SetDrawColour(red, green, blue);
    return DrawFrame(image, x, y, width, height);
}

// A rectangle that is empty, has a negative size or is clipped away entirely is a success without
// a lock.
bool GraphicsDevice::FillRect(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!EnsureDrawTarget(image)) return false;
    SetIdleCount(mImageSurfaces[image], 0);
    ScreenRect bound{};
    if (!PrimitiveBound(image, kClipRectAndScreen, &bound)) return true;
    ScreenRect area{x, y, width, height};
    Intersect(area, bound.x, bound.y, bound.width, bound.height);
    if (IsEmpty(area)) return true;
    int32_t pitch = 0;
    uint16_t* pixels = LockForDrawing(image, area, &pitch);
    if (pixels == nullptr) return false;
    for (int32_t row = 0; row < area.height; ++row) {
        uint16_t* out = pixels + static_cast<ptrdiff_t>(row) * pitch;
        std::fill(out, out + area.width, mDrawColour);
    }
    UnlockImage(image);
    return true;
}

bool GraphicsDevice::FillRectRgb(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red,
                                 int32_t green, int32_t blue) {
    SetDrawColour(red, green, blue);
    return FillRect(image, x, y, width, height);
}

// Light goes on the top and left, dark on the right and bottom. Dark is drawn last and so owns the
// shared top right and bottom left corners. The dark colour stays the current draw colour
// afterwards.
bool GraphicsDevice::DrawBevelFrame(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height,
                                    int32_t lightRed, int32_t lightGreen, int32_t lightBlue, int32_t darkRed,
                                    int32_t darkGreen, int32_t darkBlue) {
    if (!EnsureDrawTarget(image)) return false;
    SetDrawColour(lightRed, lightGreen, lightBlue);
    bool ok = DrawHLine(image, x, y, x + width - 1);
    ok = DrawVLine(image, x, y, y + height - 1) && ok;
    SetDrawColour(darkRed, darkGreen, darkBlue);
    ok = DrawVLine(image, x + width - 1, y, y + height - 1) && ok;
    ok = DrawHLine(image, x, y + height - 1, x + width - 1) && ok;
    return ok;
}

// Blends row by row from the first colour towards the second, which is not quite reached: red 0 to
// 200 over 4 rows gives 0, 50, 100, 150. The draw colour is overwritten and ends as that of the
// last visible row.
bool GraphicsDevice::FillGradient(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red1,
                                  int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2) {
    if (!EnsureDrawTarget(image)) return false;
    SetIdleCount(mImageSurfaces[image], 0);
    // Also protects the division by height below.
    if (height <= 0) return true;
    ScreenRect bound{};
    if (!PrimitiveBound(image, kClipRectElseScreen, &bound)) return true;
    ScreenRect area{x, y, width, height};
    Intersect(area, bound.x, bound.y, bound.width, bound.height);
    if (IsEmpty(area)) return true;
    int32_t pitch = 0;
    uint16_t* pixels = LockForDrawing(image, area, &pitch);
    if (pixels == nullptr) return false;
    // Rows follow the whole rectangle, so a clipped gradient shows the same colours where it shows.
    for (int32_t row = 0; row < area.height; ++row) {
        // Distance from the unclipped top: with y at -10 and clipping at 0, the first visible row
        // uses k = 10. 64 bits keep the product below from overflowing.
        const int64_t k = static_cast<int64_t>(area.y) + row - y;
        auto component = [&](int32_t from, int32_t to) {
            return static_cast<int32_t>(from + k * (static_cast<int64_t>(to) - from) / height);
        };
        SetDrawColour(component(red1, red2), component(green1, green2), component(blue1, blue2));
        uint16_t* out = pixels + static_cast<ptrdiff_t>(row) * pitch;
        std::fill(out, out + area.width, mDrawColour);
    }
    UnlockImage(image);
    return true;
}

// Stacks two gradients that meet at the second colour. The upper one stops short of it and the
// lower one begins with it, so it is not doubled at the seam.
bool GraphicsDevice::FillTwoStepGradient(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height,
                                         int32_t red1, int32_t green1, int32_t blue1, int32_t red2, int32_t green2,
                                         int32_t blue2, int32_t red3, int32_t green3, int32_t blue3) {
    // An odd row goes to the lower half: height 5 splits into 2 and 3. With height 1 the upper
    // half is empty and succeeds, and the single row gets the second colour.
    const int32_t upper = height / 2;
    const bool first = FillGradient(image, x, y, width, upper, red1, green1, blue1, red2, green2, blue2);
    const bool second =
        FillGradient(image, x, y + upper, width, height - upper, red2, green2, blue2, red3, green3, blue3);
    // Both halves have been tried by now, so a failure in the upper one does not suppress the
    // lower.
    return first && second;
}
