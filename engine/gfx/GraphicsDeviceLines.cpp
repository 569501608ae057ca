// Translucent lines: a pixel, horizontal, vertical and general lines mixed half and half with the
// current drawing colour, and the glow line whose colour fades along its length. They clip and
// step as the solid primitives do; every write is also checked against the locked image's real
// size, so no coordinate reaches outside it whatever image or clip rectangle is in force.

#include "engine/gfx/GraphicsDevice.h"

#include "engine/gfx/LineStepper.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The part of an image a blended line may touch: the image, cut by the clip rectangle when set.
struct LineArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

LineArea ClippedLineArea(int32_t width, int32_t height, const ScreenRect& clip) {
    LineArea area{0, 0, width, height};
    if (clip.width > 0) {
        area.left = std::max(area.left, clip.x);
        area.top = std::max(area.top, clip.y);
        area.right = std::min(area.right, clip.x + clip.width);
        area.bottom = std::min(area.bottom, clip.y + clip.height);
    }
    return area;
}

// Half and half. In 5-6-5 the green is averaged on its upper five bits, its lowest bit left 0,
// so both layouts mix the same 5-bit channels.
inline uint16_t MixHalf(uint16_t p, uint16_t c, bool is555) {
    if (is555) {
        const unsigned r = (((p >> 10) & 31u) + ((c >> 10) & 31u)) >> 1;
        const unsigned g = (((p >> 5) & 31u) + ((c >> 5) & 31u)) >> 1;
        const unsigned b = ((p & 31u) + (c & 31u)) >> 1;
        return static_cast<uint16_t>((p & 0x8000u) | r << 10 | g << 5 | b);
    }
    const unsigned r = ((p >> 11) + (c >> 11)) >> 1;
    const unsigned g = (((p >> 6) & 31u) + ((c >> 6) & 31u)) >> 1;
    const unsigned b = ((p & 31u) + (c & 31u)) >> 1;
    return static_cast<uint16_t>(r << 11 | g << 6 | b);
}

// w sixteenths of the colour over the pixel; the 5-6-5 green again on its upper five bits.
inline uint16_t MixWeighted(uint16_t p, uint16_t c, unsigned w, bool is555) {
    if (w >= 16) return c;
    const unsigned rest = 16 - w;
    const unsigned shiftR = is555 ? 10 : 11;
    const unsigned shiftG = is555 ? 5 : 6;
    const unsigned r = (w * ((c >> shiftR) & 31u) + rest * ((p >> shiftR) & 31u)) / 16;
    const unsigned g = (w * ((c >> shiftG) & 31u) + rest * ((p >> shiftG) & 31u)) / 16;
    const unsigned b = (w * (c & 31u) + rest * (p & 31u)) / 16;
    return static_cast<uint16_t>((is555 ? (p & 0x8000u) : 0u) | r << shiftR | g << shiftG | b);
}

constexpr int32_t kGlowLengths[3] = {8, 12, 16};

// The weight of pixel i of a glow line of n pixels without fade-in.
constexpr int GlowWeight(int n, int i) { return 16 * (n - i) / n; }

// The locked pixels of one image, with their real size.
struct LockedPixels {
    uint8_t* base = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;

    uint16_t* At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return reinterpret_cast<uint16_t*>(base + static_cast<intptr_t>(y) * pitch) + x;
    }
};

// The glow's pixels. The shape is a template so each of the six is a fixed run of writes with
// constant weights once the compiler unrolls it.
template <int N, bool FadeIn>
void WriteGlow(const LockedPixels& target, int32_t x, int32_t y, int32_t stepX, int32_t stepY, uint16_t colour,
               bool is555) {
    for (int i = 0; i < N; ++i) {
        const unsigned weight = static_cast<unsigned>(FadeIn ? GlowWeight(N, N - 1 - i) : GlowWeight(N, i));
        if (uint16_t* p = target.At(x + i * stepX, y + i * stepY)) *p = MixWeighted(*p, colour, weight, is555);
    }
}

// Locks the image for the blended writes; false with error 5022 when it cannot be locked.
bool LockLinePixels(GraphicsDevice& device, int32_t image, LockedPixels& out) {
    int32_t pitch = 0;
    uint8_t* pixels = device.LockImage(image, nullptr, &pitch);
    const ImageSurface* entry = device.GetImageSurface(image);
    if (pixels == nullptr || entry == nullptr) {
        device.SetError(kGfxErrorLockFailed, image);
        return false;
    }
    out.base = pixels;
    out.pitch = pitch;
    out.width = entry->description.width;
    out.height = entry->description.height;
    return true;
}

void ResetIdleCount(const GraphicsDevice& device, int32_t image) {
    if (ImageSurface* entry = device.GetImageSurface(image)) entry->idleCount = 0;
}

}  // namespace

bool GraphicsDevice::BlendPixel(int32_t image, int32_t x, int32_t y) {
    ResetIdleCount(*this, image);
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return true;
    if (!EnsureDrawTarget(image)) return false;
    OffsetForPrimary(image, x, y);
    LockedPixels target;
    if (!LockLinePixels(*this, image, target)) return false;
    if (uint16_t* p = target.At(x, y)) *p = MixHalf(*p, mDrawColour, Is555());
    UnlockImage(image);
    return true;
}

bool GraphicsDevice::DrawBlendedHLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t) {
    return DrawBlendedAxisLine(image, x1, y1, x2, y1);
}

bool GraphicsDevice::DrawBlendedVLine(int32_t image, int32_t x1, int32_t y1, int32_t, int32_t y2) {
    return DrawBlendedAxisLine(image, x1, y1, x1, y2);
}

// A horizontal or vertical blended line: the one-pixel-wide rectangle it covers, clipped.
bool GraphicsDevice::DrawBlendedAxisLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ResetIdleCount(*this, image);
    if (x2 < x1 || y2 < y1) return true;
    int32_t boundWidth = 0;
    int32_t boundHeight = 0;
    if (!GetImageBounds(image, &boundWidth, &boundHeight)) {
        SetError(kGfxErrorLockFailed, image);
        return false;
    }
    const LineArea area = ClippedLineArea(boundWidth, boundHeight, mClipRect);
    if (x2 < area.left || x1 >= area.right || y2 < area.top || y1 >= area.bottom) return true;
    x1 = std::max(x1, area.left);
    x2 = std::min(x2, area.right - 1);
    y1 = std::max(y1, area.top);
    y2 = std::min(y2, area.bottom - 1);
    int32_t originX = 0;
    int32_t originY = 0;
    OffsetForPrimary(image, originX, originY);
    LockedPixels target;
    if (!LockLinePixels(*this, image, target)) return false;
    const bool is555 = Is555();
    for (int32_t y = y1; y <= y2; ++y) {
        for (int32_t x = x1; x <= x2; ++x) {
            if (uint16_t* p = target.At(x + originX, y + originY)) *p = MixHalf(*p, mDrawColour, is555);
        }
    }
    UnlockImage(image);
    return true;
}

bool GraphicsDevice::DrawBlendedLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ResetIdleCount(*this, image);
    if (!EnsureDrawTarget(image)) return false;
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 == y2) {
        if (x1 == x2) return BlendPixel(image, x1, y1);
        return DrawBlendedHLine(image, x1, y1, x2, y2);
    }
    if (x1 == x2) return DrawBlendedVLine(image, x1, y1, x2, y2);

    // The clip rectangle when set, else the image; always inside the image's real size.
    int32_t boundWidth = 0;
    int32_t boundHeight = 0;
    if (!GetImageBounds(image, &boundWidth, &boundHeight)) {
        SetError(kGfxErrorLockFailed, image);
        return false;
    }
    const LineArea area = ClippedLineArea(boundWidth, boundHeight, mClipRect);
    const int32_t left = area.left;
    const int32_t top = area.top;
    const int32_t right = area.right;
    const int32_t bottom = area.bottom;
    const int32_t minY = std::min(y1, y2);
    const int32_t maxY = std::max(y1, y2);
    if (x2 < left || x1 >= right || maxY < top || minY >= bottom) return true;
    const bool inside = x1 >= left && x2 < right && minY >= top && maxY < bottom;

    LockedPixels target;
    if (!LockLinePixels(*this, image, target)) return false;
    int32_t originX = 0;
    int32_t originY = 0;
    OffsetForPrimary(image, originX, originY);
    const bool is555 = Is555();
    const uint16_t colour = mDrawColour;
    auto plot = [&](int32_t x, int32_t y) {
        if (!inside && (x < left || x >= right || y < top || y >= bottom)) return;
        if (uint16_t* p = target.At(x + originX, y + originY)) *p = MixHalf(*p, colour, is555);
    };

    StepLine(x1, y1, x2, y2, plot);
    UnlockImage(image);
    return true;
}

bool GraphicsDevice::DrawGlowLine(int32_t image, int32_t x, int32_t y, uint8_t fadeIn, uint8_t horizontal,
                                  int32_t lengthIndex, uint16_t colour) {
    ResetIdleCount(*this, image);
    if (lengthIndex < 0 || lengthIndex > 2) return true;
    const int32_t n = kGlowLengths[lengthIndex];
    // Clipping works along the line's own axis; the fixed coordinate only decides whether the
    // line is drawn at all.
    int32_t& start = horizontal ? x : y;
    const int32_t fixed = horizontal ? y : x;
    if (image == 0) {
        const int32_t axisSize = horizontal ? mWidth : mHeight;
        const int32_t fixedSize = horizontal ? mHeight : mWidth;
        if (fixed < 0 || fixed >= fixedSize || start + n < 0 || start >= axisSize) return true;
        start = std::max(start, 0);
    }
    if (mClipRect.width > 0) {
        const int32_t nearEdge = horizontal ? mClipRect.x : mClipRect.y;
        const int32_t farEdge = nearEdge + (horizontal ? mClipRect.width : mClipRect.height);
        const int32_t fixedNear = horizontal ? mClipRect.y : mClipRect.x;
        const int32_t fixedFar = fixedNear + (horizontal ? mClipRect.height : mClipRect.width);
        if (fixed < fixedNear || fixed >= fixedFar || start + n < nearEdge || start >= farEdge) return true;
        // A moved start moves the whole line; the far edge never shortens it.
        start = std::max(start, nearEdge);
    }

    // Only image 0 is bounded by the screen; any image by its own pixels.
    int32_t limitWidth = 0;
    int32_t limitHeight = 0;
    if (!GetImageBounds(image, &limitWidth, &limitHeight)) {
        SetError(kGfxErrorLockFailed, image);
        return false;
    }
    OffsetForPrimary(image, x, y);
    LockedPixels target;
    if (!LockLinePixels(*this, image, target)) return false;
    int32_t originX = 0;
    int32_t originY = 0;
    OffsetForPrimary(image, originX, originY);
    target.width = std::min(target.width, limitWidth + originX);
    target.height = std::min(target.height, limitHeight + originY);

    const bool is555 = Is555();
    const int32_t stepX = horizontal ? 1 : 0;
    const int32_t stepY = horizontal ? 0 : 1;
    switch (lengthIndex * 2 + (fadeIn ? 1 : 0)) {
    case 0: WriteGlow<8, false>(target, x, y, stepX, stepY, colour, is555); break;
    case 1: WriteGlow<8, true>(target, x, y, stepX, stepY, colour, is555); break;
    case 2: WriteGlow<12, false>(target, x, y, stepX, stepY, colour, is555); break;
    case 3: WriteGlow<12, true>(target, x, y, stepX, stepY, colour, is555); break;
    case 4: WriteGlow<16, false>(target, x, y, stepX, stepY, colour, is555); break;
    default: WriteGlow<16, true>(target, x, y, stepX, stepY, colour, is555); break;
    }
    UnlockImage(image);
    return true;
}
