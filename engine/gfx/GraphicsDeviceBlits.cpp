// Copies between catalogue images: opaque and keyed copies through the display's BltFast, the
// blended copy and indexed pictures in software, and the clip rectangle. Every copy is cut to the
// real size of both images, whatever the destination, so no software path writes or reads
// outside a surface.

#include "engine/gfx/GraphicsDevice.h"

#include "engine/gfx/BlitRows.h"
#include "engine/gfx/IndexedPicture.h"
#include "platform/display/DisplaySurface.h"

#include <cstring>
#include <vector>

namespace {

// A loaded image that the copy may write into or read from as a surface.
bool HasSurface(const ImageSurface* entry) { return entry != nullptr && entry->loaded && entry->surface != nullptr; }

}  // namespace

// The rectangle is stored unchecked. ClipCopy applies it only while its width is above zero, so a
// width of 0 turns the extra clipping off, while a height of 0 with a positive width cuts every
// clipped copy to nothing.
void GraphicsDevice::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    mClipRect = ScreenRect{x, y, width, height};
}

// Image 0 in windowed mode stands for the whole screen, so client coordinates have to be moved by
// the window's origin: with the origin at (100, 50), a copy to (10, 10) lands at (110, 60).
// Callers that clip must do so first, because the clip bounds are in client coordinates.
// Full-screen and back-buffer drawing leave x and y alone.
void GraphicsDevice::OffsetForPrimary(int32_t destination, int32_t& x, int32_t& y) const {
    if (mWindowed && destination == 0 && !mDrawToBackBuffer) {
        x += mClientOriginX;
        y += mClientOriginY;
    }
}

// All the rectangle arguments except the two image numbers are changed in place. False means
// either that an image has no bounds or that nothing is left to copy, and the callers that clip
// report both as success.
bool GraphicsDevice::ClipCopy(int32_t source, int32_t& sourceX, int32_t& sourceY, int32_t& width, int32_t& height,
                              int32_t destination, int32_t& destX, int32_t& destY) const {
    int32_t destWidth = 0;
    int32_t destHeight = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    if (!GetImageBounds(destination, &destWidth, &destHeight) || !GetImageBounds(source, &sourceWidth, &sourceHeight)) {
        return false;
    }
    // Cutting the destination side also moves the source start. A copy 50 wide to destX -10 from
    // sourceX 0 becomes 40 wide, to destX 0 from sourceX 10.
    ClipBlit(0, 0, destWidth, destHeight, destX, destY, width, height, sourceX, sourceY);
    // The clip rectangle narrows what the image bounds already allow and does not replace them, so
    // one larger than the image cannot widen the copy.
    if (mClipRect.width > 0) {
        ClipBlit(mClipRect.x, mClipRect.y, mClipRect.width, mClipRect.height, destX, destY, width, height, sourceX,
                 sourceY);
    }
    // The source rectangle is cut to the source the same way, the destination moving with it.
    ClipBlit(0, 0, sourceWidth, sourceHeight, sourceX, sourceY, width, height, destX, destY);
    return width > 0 && height > 0;
}

// Both images are loaded before a copy looks at their entries, and the idle counts go back to zero
// only when both loads succeed. The source comes first, since it has to be present before it can
// be pinned.
bool GraphicsDevice::EnsureBlitImages(int32_t source, int32_t destination) {
    if (!EnsureImage(source)) return false;
    // Loading the destination must not evict the source it is about to be drawn from.
    const int32_t pinned = mPinnedImage;
    // The earlier pin is put back whether or not the destination loads, so an outer caller's pin
    // survives this call.
    mPinnedImage = source;
    const bool loaded = EnsureImage(destination);
    mPinnedImage = pinned;
    if (!loaded) return false;
    SetIdleCount(mImageSurfaces[source], 0);
    SetIdleCount(mImageSurfaces[destination], 0);
    return true;
}

// The coordinates are used exactly as given, so clipping and the window offset must already be
// done. The loop ends on success, on an error that cannot be retried, or when the device is being
// released.
bool GraphicsDevice::BltFastImages(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                   int32_t destination, int32_t destX, int32_t destY, bool keyed, bool reloadOnLoss) {
    // The right and bottom edges are exclusive: sourceX 10 with width 32 covers columns 10 to 41
    // and gives a right edge of 42.
    const DisplayRect from{sourceX, sourceY, sourceX + width, sourceY + height};
    const uint32_t flags = kBltFastWait | (keyed ? kBltFastSourceColorKey : 0u);
    for (;;) {
        // Both entries are looked up again on each pass, so a surface replaced during a restore is
        // not reached through an old pointer.
        ImageSurface* to = GetImageSurface(destination);
        ImageSurface* in = GetImageSurface(source);
        if (!HasSurface(to) || !HasSurface(in)) {
            SetError(kGfxErrorBlitFailed, destination);
            return false;
        }
        const DisplayResult result = to->surface->BltFast(destX, destY, in->surface, &from, flags);
        if (result == kDisplayOk) return true;
        // A busy surface is retried at once. While the device is being released the retry is
        // dropped and the copy ends as an error, so shutdown does not wait here.
        if (result == kDisplayStillDrawing && !mReleasing) continue;
        if (result == kDisplaySurfaceLost) {
            // During release a lost surface counts as success, because its contents are no longer
            // needed.
            if (mReleasing) return true;
            // The flag picks how the destination comes back: through RestoreImage for the whole
            // catalogue image, or through the surface's own Restore. Either way a success repeats
            // the copy and a failure falls through to the error.
            const bool restored = reloadOnLoss ? RestoreImage(destination) : to->surface->Restore() == kDisplayOk;
            if (restored) continue;
        }
        SetError(kGfxErrorBlitFailed, destination);
        return false;
    }
}

bool GraphicsDevice::BlitImage(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                               int32_t destination, int32_t destX, int32_t destY) {
    return BlitImageClipped(source, sourceX, sourceY, width, height, destination, destX, destY, false);
}

bool GraphicsDevice::BlitImageKeyed(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                    int32_t destination, int32_t destX, int32_t destY) {
    return BlitImageClipped(source, sourceX, sourceY, width, height, destination, destX, destY, true);
}

// Indexed pictures carry their own transparency, so they take the same path keyed or not.
bool GraphicsDevice::BlitImageClipped(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width,
                                      int32_t height, int32_t destination, int32_t destX, int32_t destY, bool keyed) {
    if (!EnsureBlitImages(source, destination)) return false;
    if (mImageSurfaces[source].kind == kImageKindIndexed) {
        return BlitIndexedImage(source, sourceX, sourceY, width, height, destination, destX, destY);
    }
    // A copy that is clipped away entirely is a success with nothing drawn, so callers need not
    // test for off-screen positions.
    if (!ClipCopy(source, sourceX, sourceY, width, height, destination, destX, destY)) return true;
    OffsetForPrimary(destination, destX, destY);
    return BltFastImages(source, sourceX, sourceY, width, height, destination, destX, destY, keyed, true);
}

// The images are not loaded and the rectangles are not cut, so the caller must pass rectangles
// that fit both surfaces. A number outside the catalogue returns false with no error set, while a
// valid number without a loaded surface is reported by BltFastImages.
bool GraphicsDevice::BlitImageUnclipped(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                        int32_t destination, int32_t destX, int32_t destY) {
    if (!IsImageNumber(source) || !IsImageNumber(destination)) return false;
    SetIdleCount(mImageSurfaces[source], 0);
    SetIdleCount(mImageSurfaces[destination], 0);
    OffsetForPrimary(destination, destX, destY);
    return BltFastImages(source, sourceX, sourceY, width, height, destination, destX, destY, false, true);
}

// The same preconditions hold as for BlitImageUnclipped. It differs in using the source colour key
// and in restoring a lost destination through the surface alone, without RestoreImage.
bool GraphicsDevice::BlitImageKeyedUnclipped(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width,
                                             int32_t height, int32_t destination, int32_t destX, int32_t destY) {
    if (!IsImageNumber(source) || !IsImageNumber(destination)) return false;
    SetIdleCount(mImageSurfaces[source], 0);
    SetIdleCount(mImageSurfaces[destination], 0);
    OffsetForPrimary(destination, destX, destY);
    return BltFastImages(source, sourceX, sourceY, width, height, destination, destX, destY, true, false);
}

// The level runs from 0, a plain copy, to 15, where the destination stays untouched; 1 to 14 mix
// the two in software. Level 15 returns before any image is loaded, so it succeeds even for images
// that are not there.
bool GraphicsDevice::BlitImageBlended(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                      int32_t destination, int32_t destX, int32_t destY, uint8_t keyed, int32_t level) {
    if (level == 15) return true;
    if (level == 0) {
        return keyed ? BlitImageKeyed(source, sourceX, sourceY, width, height, destination, destX, destY)
                     : BlitImage(source, sourceX, sourceY, width, height, destination, destX, destY);
    }
    if (!EnsureBlitImages(source, destination)) {
        // The error names the image that stopped the copy: if the source is valid and loaded, the
        // destination must have failed, otherwise the source did.
        SetError(kGfxErrorImageNotLoaded,
                 IsImageNumber(source) && mImageSurfaces[source].loaded ? destination : source);
        return false;
    }
    // Indexed pictures ignore both the level and the keyed flag: any level from 1 to 14 draws them
    // at full strength.
    if (mImageSurfaces[source].kind == kImageKindIndexed) {
        return BlitIndexedImage(source, sourceX, sourceY, width, height, destination, destX, destY);
    }
    if (!ClipCopy(source, sourceX, sourceY, width, height, destination, destX, destY)) return true;
    OffsetForPrimary(destination, destX, destY);
    ImageSurface& to = mImageSurfaces[destination];
    if (to.surface == nullptr) {
        SetError(kGfxErrorLockFailed, destination);
        return false;
    }
    // After the window offset the rectangle must still lie inside the surface written.
    ClipBlit(0, 0, to.surface->Width(), to.surface->Height(), destX, destY, width, height, sourceX, sourceY);
    if (width <= 0 || height <= 0) return true;

    const bool sameImage = source == destination;
    const DisplayRect sourceRect{sourceX, sourceY, sourceX + width, sourceY + height};
    const DisplayRect destRect{destX, destY, destX + width, destY + height};
    int32_t sourcePitch = 0;
    int32_t destPitch = 0;
    const uint8_t* sourcePixels = nullptr;
    uint8_t* destPixels = nullptr;
    std::vector<uint16_t> staged;
    if (sameImage) {
        // One lock covers both rectangles; the source rows are copied out first because the two
        // rectangles may overlap.
        uint8_t* base = LockImage(destination, nullptr, &destPitch);
        if (base == nullptr) {
            SetError(kGfxErrorLockFailed, destination);
            return false;
        }
        // The staged rows are packed without padding, which is why the source pitch below is width
        // * 2 and not the surface's pitch. The offsets use 2 * x because a pixel is two bytes.
        staged.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(staged.data() + static_cast<size_t>(row) * width,
                        base + static_cast<ptrdiff_t>(sourceY + row) * destPitch + 2 * sourceX,
                        static_cast<size_t>(width) * 2);
        }
        sourcePixels = reinterpret_cast<const uint8_t*>(staged.data());
        sourcePitch = width * 2;
        destPixels = base + static_cast<ptrdiff_t>(destY) * destPitch + 2 * destX;
    } else {
        // Locking with a rectangle yields a pointer to its top-left pixel, so no x or y offset is
        // added here, unlike the single full lock above.
        sourcePixels = LockImage(source, &sourceRect, &sourcePitch);
        if (sourcePixels == nullptr) {
            SetError(kGfxErrorLockFailed, source);
            return false;
        }
        destPixels = LockImage(destination, &destRect, &destPitch);
        if (destPixels == nullptr) {
            // The source is already locked at this point and has to be unlocked before leaving, or
            // it would stay locked after the failure.
            UnlockImage(source);
            SetError(kGfxErrorLockFailed, destination);
            return false;
        }
    }

    // A level outside 1 to 14 that gets this far is drawn by the unmixed row function, with 0
    // passed as its level.
    const bool mix = level >= 1 && level <= 14;
    // The row function is chosen once for the pixel format, mixing and keying, then handles the
    // whole rectangle. Pitches are in bytes but the rows are stepped in 16-bit pixels, hence the
    // halving: 1280 bytes are 640 pixels.
    PickBlendRows(Is555(), mix, keyed != 0)(reinterpret_cast<uint16_t*>(destPixels), destPitch / 2,
                                            reinterpret_cast<const uint16_t*>(sourcePixels), sourcePitch / 2, width,
                                            height, mix ? static_cast<uint32_t>(level) : 0u, ColourKey());
    // A copy within one image took a single lock, so it must be released only once.
    if (!sameImage) UnlockImage(source);
    UnlockImage(destination);
    return true;
}

// The source is read from the picture data in memory, so only the destination is locked. Callers
// may pass any kind of source: one that is not indexed goes to BlitImageKeyed, which comes back
// here only for indexed ones, so the two cannot call each other endlessly.
bool GraphicsDevice::BlitIndexedImage(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                      int32_t destination, int32_t destX, int32_t destY) {
    if (!EnsureBlitImages(source, destination)) return false;
    if (mImageSurfaces[source].kind != kImageKindIndexed) {
        return BlitImageKeyed(source, sourceX, sourceY, width, height, destination, destX, destY);
    }
    if (!ClipCopy(source, sourceX, sourceY, width, height, destination, destX, destY)) return true;
    OffsetForPrimary(destination, destX, destY);
    ImageSurface& to = mImageSurfaces[destination];
    if (to.surface == nullptr) {
        SetError(kGfxErrorLockFailed, destination);
        return false;
    }
    ClipBlit(0, 0, to.surface->Width(), to.surface->Height(), destX, destY, width, height, sourceX, sourceY);
    if (width <= 0 || height <= 0) return true;

    const DisplayRect destRect{destX, destY, destX + width, destY + height};
    int32_t destPitch = 0;
    uint8_t* destPixels = LockImage(destination, &destRect, &destPitch);
    if (destPixels == nullptr) {
        SetError(kGfxErrorLockFailed, destination);
        return false;
    }
    const IndexedPicture picture(mImageSurfaces[source].pixels);
    uint16_t palette[IndexedPicture::kPaletteColours];
    // The palette is copied to a local table of 16-bit colours once, so the inner loop does one
    // lookup per pixel.
    picture.CopyPalette(IndexedPicture::kDrawPalette, palette);
    const int32_t sourcePitch = picture.Width();
    // Indices take one byte each and rows have no padding, so the pitch equals the width. In a
    // picture 100 wide, sourceX 5 and sourceY 2 start at index 205.
    const uint8_t* indices = picture.Pixels() + static_cast<ptrdiff_t>(sourceY) * sourcePitch + sourceX;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* in = indices + static_cast<ptrdiff_t>(row) * sourcePitch;
        auto* out = reinterpret_cast<uint16_t*>(destPixels + static_cast<ptrdiff_t>(row) * destPitch);
        for (int32_t x = 0; x < width; ++x) {
            // Index 0 is the transparent one: the destination pixel keeps its value whatever
            // colour the palette holds there.
            if (in[x] != 0) out[x] = palette[in[x]];
        }
    }
    UnlockImage(destination);
    return true;
}
