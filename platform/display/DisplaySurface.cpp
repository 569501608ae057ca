/*
 * Allocates blocks of 16-bit pixels and moves pixels between them, one to one in BltFast and
 * scaled in Blt. Both check their arguments and then call BeginWrite, a private copy routine and
 * EndWrite, in that order, so a subclass can lock and record the changed rectangle. Direct access
 * goes through Lock and Unlock instead, and only Unlock reports what was touched, through
 * NoteUnlocked. Colour keys are taken from the source surface, not the destination.
 */
#include "platform/display/DisplaySurface.h"

#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplayFaults.h"

#include <algorithm>
#include <cstring>

namespace {

#ifdef NDEBUG
constexpr int32_t kDebugPitchPadding = 0;
#else
constexpr int32_t kDebugPitchPadding = 32;
#endif

bool IsEmpty(const DisplayRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

// Width 5 needs 10 bytes; (10 + 7) / 8 * 8 gives 16, or 48 with the debug padding. The result is
// even, so mPitch / 2 is a whole number of pixels.
int32_t DisplaySurface::PitchForWidth(int32_t width) {
    return ((std::max(width, 0) * 2 + 7) / 8) * 8 + kDebugPitchPadding;
}

DisplaySurface::DisplaySurface(DisplayDevice* device, int32_t width, int32_t height, SurfacePlacement placement,
                               bool is555)
    : mDevice(device), mPlacement(placement), mIs555(is555) {
    Reallocate(width, height);
}

DisplaySurface::~DisplaySurface() = default;

// Pointers handed out by an earlier Lock must not be used after this. The lock count restarts at
// 0, so an Unlock still owed from before gets kDisplayNotLocked. The colour key is kept.
void DisplaySurface::Reallocate(int32_t width, int32_t height) {
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mPitch = PitchForWidth(mWidth);
    mPixels.assign(static_cast<size_t>(mPitch / 2) * static_cast<size_t>(mHeight), 0);
    mLockCount = 0;
}

DisplayResult DisplaySurface::Lock(const DisplayRect* rect, SurfaceDescription* out) {
    if (!out) return kDisplayInvalidParams;
    const DisplayResult fault = gDisplayFaults.TakeSurfaceFault();
    if (fault != kDisplayOk) return fault;
    DisplayRect area{0, 0, mWidth, mHeight};
    if (rect) {
        // Edges may coincide: an empty rectangle is accepted and counts as a lock, while one that
        // sticks out is refused rather than clipped as the copies do.
        if (rect->left < 0 || rect->top < 0 || rect->right > mWidth || rect->bottom > mHeight ||
            rect->left > rect->right || rect->top > rect->bottom) {
            return kDisplayInvalidParams;
        }
        area = *rect;
    }
    uint16_t* first = mPixels.empty() ? nullptr : MutableRow(area.top) + area.left;
    out->pixels = first;
    // The pitch stays that of the whole surface even for a partial lock, since stepping down a row
    // also crosses the pixels outside the rectangle.
    out->pitch = mPitch;
    out->width = area.right - area.left;
    out->height = area.bottom - area.top;
    out->bitsPerPixel = 16;
    out->redMask = mIs555 ? 0x7C00u : 0xF800u;
    out->greenMask = mIs555 ? 0x3E0u : 0x7E0u;
    out->blueMask = 0x1Fu;
    ++mLockCount;
    return kDisplayOk;
}

DisplayResult DisplaySurface::Unlock(const DisplayRect* rect) {
    if (mLockCount <= 0) return kDisplayNotLocked;
    --mLockCount;
    DisplayRect area{0, 0, mWidth, mHeight};
    if (rect) {
        // Clamping right and bottom against the new left and top turns a reversed or outside
        // rectangle into an empty one.
        area.left = std::clamp(rect->left, 0, mWidth);
        area.top = std::clamp(rect->top, 0, mHeight);
        area.right = std::clamp(rect->right, area.left, mWidth);
        area.bottom = std::clamp(rect->bottom, area.top, mHeight);
    }
    NoteUnlocked(area);
    return kDisplayOk;
}

DisplayResult DisplaySurface::BltFast(int32_t x, int32_t y, DisplaySurface* source, const DisplayRect* sourceRect,
                                      uint32_t flags) {
    if (!source) return kDisplayInvalidParams;
    const DisplayResult fault = gDisplayFaults.TakeSurfaceFault();
    if (fault != kDisplayOk) return fault;
    DisplayRect from = sourceRect ? *sourceRect : DisplayRect{0, 0, source->mWidth, source->mHeight};
    if (from.left > from.right || from.top > from.bottom) return kDisplayInvalidParams;
    // Cut the source to its surface, then the destination to this one, keeping them aligned.
    if (from.left < 0) {
        // Moving the destination by the amount cut keeps each pixel where it would have landed:
        // with from.left -3 and x 10, x becomes 13 and from.left 0.
        x -= from.left;
        from.left = 0;
    }
    if (from.top < 0) {
        y -= from.top;
        from.top = 0;
    }
    from.right = std::min(from.right, source->mWidth);
    from.bottom = std::min(from.bottom, source->mHeight);
    if (x < 0) {
        // x is negative here, so this raises from.left: an x of -4 skips the rectangle's first
        // four columns.
        from.left -= x;
        x = 0;
    }
    if (y < 0) {
        from.top -= y;
        y = 0;
    }
    // The room left in this surface limits the size: with mWidth 640 and x 630, at most 10 columns
    // remain. If x lies beyond the edge, right falls below left and the call ends as an empty
    // success.
    from.right = std::min(from.right, from.left + (mWidth - x));
    from.bottom = std::min(from.bottom, from.top + (mHeight - y));
    if (IsEmpty(from)) return kDisplayOk;
    const bool keyed = (flags & kBltFastSourceColorKey) != 0 && source->mHasKey;
    // On a front buffer this takes a non-recursive mutex, so CopyRect must not call a member that
    // locks it again, and no return may come before EndWrite.
    BeginWrite();
    CopyRect(x, y, *source, from, keyed);
    EndWrite(DisplayRect{x, y, x + (from.right - from.left), y + (from.bottom - from.top)});
    return kDisplayOk;
}

namespace {

// Eight pixels at a time with a compare mask (sixteen where the processor has AVX2): the branch
// per pixel of a plain loop is what makes keyed copies slow.
template <int kBytes>
struct KeyedLanes;
template <>
struct KeyedLanes<16> {
    typedef uint16_t Type __attribute__((vector_size(16)));
};
template <>
struct KeyedLanes<32> {
    typedef uint16_t Type __attribute__((vector_size(32)));
};

// Merges in whole vectors: a pixel equal to the key keeps the target's value, the others take the
// source's. Width 21 with 16-byte vectors takes two rounds of eight and leaves five pixels to the
// plain loop. Inlining is forced so that the body is compiled for the instruction set of the
// function that calls it.
template <int kBytes>
[[gnu::always_inline]] inline void CopyKeyedRowIn(uint16_t* out, const uint16_t* in, int32_t width, uint16_t key) {
    using PixelLanes = typename KeyedLanes<kBytes>::Type;
    constexpr int32_t kCount = kBytes / 2;
    const PixelLanes keys = PixelLanes{} + key;
    int32_t column = 0;
    for (; column + kCount <= width; column += kCount) {
        PixelLanes source;
        PixelLanes target;
        std::memcpy(&source, in + column, sizeof source);
        std::memcpy(&target, out + column, sizeof target);
        // A vector compare gives all ones in a lane where it holds and 0 elsewhere, so the result
        // serves directly as a bit mask.
        const PixelLanes transparent = reinterpret_cast<PixelLanes>(source == keys);
        const PixelLanes merged = (target & transparent) | (source & ~transparent);
        std::memcpy(out + column, &merged, sizeof merged);
    }
    for (; column < width; ++column) {
        if (in[column] != key) out[column] = in[column];
    }
}

void CopyKeyedRowPortable(uint16_t* out, const uint16_t* in, int32_t width, uint16_t key) {
    CopyKeyedRowIn<16>(out, in, width, key);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void CopyKeyedRowAvx2(uint16_t* out, const uint16_t* in, int32_t width,
                                                      uint16_t key) {
    CopyKeyedRowIn<32>(out, in, width, key);
}
#endif

void CopyKeyedRow(uint16_t* out, const uint16_t* in, int32_t width, uint16_t key) {
#if defined(__x86_64__) || defined(__i386__)
    // The processor is asked once, on the first call. The AVX2 version must be reached only
    // through this check, as its instructions fault on a processor without them.
    static const auto row = __builtin_cpu_supports("avx2") ? CopyKeyedRowAvx2 : CopyKeyedRowPortable;
#else
    constexpr auto row = CopyKeyedRowPortable;
#endif
    row(out, in, width, key);
}

}  // namespace

// Checks no bounds: both rectangles must already be clipped, as BltFast leaves them.
void DisplaySurface::CopyRect(int32_t x, int32_t y, const DisplaySurface& source, const DisplayRect& from,
                              bool keyed) {
    const int32_t width = from.right - from.left;
    const int32_t height = from.bottom - from.top;
    // Copying inside one surface may overlap: take the source rows first.
    std::vector<uint16_t> staged;
    const uint16_t* base = nullptr;
    size_t stride = 0;
    if (&source == this) {
        staged.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(staged.data() + static_cast<size_t>(row) * width, Row(from.top + row) + from.left,
                        static_cast<size_t>(width) * 2);
        }
        base = staged.data();
        stride = static_cast<size_t>(width);
    } else {
        base = source.Row(from.top) + from.left;
        stride = static_cast<size_t>(source.mPitch / 2);
    }
    const uint16_t key = source.mKey;
    for (int32_t row = 0; row < height; ++row) {
        const uint16_t* in = base + static_cast<size_t>(row) * stride;
        uint16_t* out = MutableRow(y + row) + x;
        if (!keyed) {
            std::memcpy(out, in, static_cast<size_t>(width) * 2);
            continue;
        }
        CopyKeyedRow(out, in, width, key);
    }
}

DisplayResult DisplaySurface::Blt(const DisplayRect* destRect, DisplaySurface* source, const DisplayRect* sourceRect,
                                  uint32_t flags) {
    if (!source) return kDisplayInvalidParams;
    const DisplayResult fault = gDisplayFaults.TakeSurfaceFault();
    if (fault != kDisplayOk) return fault;
    const DisplayRect to = destRect ? *destRect : DisplayRect{0, 0, mWidth, mHeight};
    const DisplayRect from = sourceRect ? *sourceRect : DisplayRect{0, 0, source->mWidth, source->mHeight};
    if (to.left > to.right || to.top > to.bottom || from.left > from.right || from.top > from.bottom) {
        return kDisplayInvalidParams;
    }
    if (IsEmpty(to) || IsEmpty(from)) return kDisplayOk;
    // This clip only decides whether anything is visible and what EndWrite reports. StretchRect
    // gets the unclipped rectangle, because the scale must come from the full sizes.
    DisplayRect clipped{std::max(to.left, 0), std::max(to.top, 0), std::min(to.right, mWidth),
                        std::min(to.bottom, mHeight)};
    if (IsEmpty(clipped)) return kDisplayOk;
    const bool keyed = (flags & kBltKeySource) != 0 && source->mHasKey;
    BeginWrite();
    StretchRect(to, *source, from, keyed);
    EndWrite(clipped);
    return kDisplayOk;
}

void DisplaySurface::StretchRect(const DisplayRect& to, const DisplaySurface& source, const DisplayRect& from,
                                 bool keyed) {
    // 16.16 steps over the whole (unclipped) rectangles, sampled at pixel centres; only the part
    // of the destination inside this surface is written, and samples stay inside the source.
    const int64_t stepX = (static_cast<int64_t>(from.right - from.left) << 16) / (to.right - to.left);
    // Stretching 2 rows onto 4 gives a step of 32768, half a row. Starting half a step in, the
    // samples fall at 0.25, 0.75, 1.25 and 1.75 and pick rows 0, 0, 1 and 1. Blt has turned away
    // empty rectangles, so neither division is by 0.
    const int64_t stepY = (static_cast<int64_t>(from.bottom - from.top) << 16) / (to.bottom - to.top);
    const int32_t left = std::max(to.left, 0);
    const int32_t top = std::max(to.top, 0);
    const int32_t right = std::min(to.right, mWidth);
    const int32_t bottom = std::min(to.bottom, mHeight);
    const int32_t width = right - left;
    std::vector<uint16_t> staged;
    // The whole surface is copied, as a sample may come from a row that has already been
    // overwritten.
    if (&source == this) staged = mPixels;
    const uint16_t* sourcePixels = &source == this ? staged.data() : source.mPixels.data();
    const size_t sourceStride = static_cast<size_t>(source.mPitch / 2);
    std::vector<int32_t> columns(static_cast<size_t>(width));
    for (int32_t i = 0; i < width; ++i) {
        // Counting from the unclipped to.left keeps the picture in place when its left side is
        // cut: with to.left -3, the first column written takes sample 3.
        const int64_t position = (static_cast<int64_t>(left - to.left + i) * stepX) + (stepX >> 1);
        columns[static_cast<size_t>(i)] =
            std::clamp(from.left + static_cast<int32_t>(position >> 16), 0, source.mWidth - 1);
    }
    const uint16_t key = source.mKey;
    for (int32_t y = top; y < bottom; ++y) {
        const int64_t position = (static_cast<int64_t>(y - to.top) * stepY) + (stepY >> 1);
        const int32_t sourceY = std::clamp(from.top + static_cast<int32_t>(position >> 16), 0, source.mHeight - 1);
        const uint16_t* in = sourcePixels + static_cast<size_t>(sourceY) * sourceStride;
        uint16_t* out = MutableRow(y) + left;
        for (int32_t i = 0; i < width; ++i) {
            const uint16_t pixel = in[columns[static_cast<size_t>(i)]];
            if (!keyed || pixel != key) out[i] = pixel;
        }
    }
}

// The key is compared bit for bit with the source's pixels, so it must be in that surface's own
// 16-bit layout. 0 is a usable key, as mHasKey tells whether one is set.
DisplayResult DisplaySurface::SetColorKey(uint16_t key) {
    mKey = key;
    mHasKey = true;
    return kDisplayOk;
}

DisplayResult DisplaySurface::Restore() { return kDisplayOk; }

DisplayResult DisplaySurface::QuerySurface4() {
    return gDisplayFaults.Take(DisplayFault::InterfaceQuery) ? kDisplayNoInterface : kDisplayOk;
}

DisplayResult DisplaySurface::QueryGammaControl(FrontBuffer** out) {
    if (out) *out = nullptr;
    return kDisplayNoInterface;
}

// The surface must have come from new and must not be touched after this call. The device is told
// first, while the pointer is still valid.
void DisplaySurface::Release() {
    if (mDevice) mDevice->ForgetSurface(this);
    delete this;
}

uint16_t DisplaySurface::PixelAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return Row(y)[x];
}
