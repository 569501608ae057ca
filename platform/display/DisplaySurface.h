#pragma once
// A surface of 16-bit pixels in a heap block. Rows are padded: the pitch is the width x 2
// rounded up to 8 bytes, and 32 bytes more in debug builds, so code that assumes a pitch of
// width x 2 shows its fault in the tests. Copies clip to both surfaces, so no call writes or
// reads outside a surface whatever rectangle it is given.
//
// Surfaces are made by DisplayDevice and freed with Release. A surface is used by one thread at
// a time (the game's screen mutex sees to that); the front buffer adds its own lock for the
// thread that shows it.

#include "platform/display/DisplayTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DisplayDevice;
class FrontBuffer;

class DisplaySurface {
public:
    DisplaySurface(const DisplaySurface&) = delete;
    DisplaySurface& operator=(const DisplaySurface&) = delete;

    // Row pitch in bytes for a width.
    static int32_t PitchForWidth(int32_t width);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t Pitch() const { return mPitch; }
    bool Is555() const { return mIs555; }
    SurfacePlacement Placement() const { return mPlacement; }

    // rect null locks the whole surface; the description's pixels point at the rectangle's first
    // pixel. A rectangle outside the surface is refused.
    DisplayResult Lock(const DisplayRect* rect, SurfaceDescription* out);
    DisplayResult Unlock(const DisplayRect* rect);

    // Copies sourceRect (null: the whole source) of source to (x, y). kBltFastSourceColorKey skips
    // the source's key colour (a source without a key copies opaque).
    DisplayResult BltFast(int32_t x, int32_t y, DisplaySurface* source, const DisplayRect* sourceRect,
                          uint32_t flags);
    // Stretches sourceRect of source onto destRect (null: whole surfaces), nearest neighbour;
    // kBltKeySource skips the source's key colour.
    DisplayResult Blt(const DisplayRect* destRect, DisplaySurface* source, const DisplayRect* sourceRect,
                      uint32_t flags);

    // One source colour key per surface.
    DisplayResult SetColorKey(uint16_t key);
    void ClearColorKey() { mHasKey = false; }
    bool HasColorKey() const { return mHasKey; }
    uint16_t ColorKey() const { return mKey; }

    // Surfaces are never really lost here; a restore always succeeds.
    DisplayResult Restore();
    // The interface query steps of the callers; they fail only by fault injection.
    DisplayResult QuerySurface4();
    virtual DisplayResult QueryGammaControl(FrontBuffer** out);

    // Frees the surface.
    void Release();

    // Reads for tests and the platform; out of range gives 0.
    uint16_t PixelAt(int32_t x, int32_t y) const;
    const uint16_t* Row(int32_t y) const { return mPixels.data() + static_cast<size_t>(y) * (mPitch / 2); }

protected:
    friend class DisplayDevice;
    DisplaySurface(DisplayDevice* device, int32_t width, int32_t height, SurfacePlacement placement, bool is555);
    virtual ~DisplaySurface();

    // Every write into the pixels is bracketed by these; the front buffer takes its lock and
    // grows its dirty region.
    virtual void BeginWrite() {}
    virtual void EndWrite(const DisplayRect& changed) {}
    virtual void NoteUnlocked(const DisplayRect& area) {}

    // New size, all pixels 0. The caller holds whatever lock guards the surface.
    void Reallocate(int32_t width, int32_t height);
    uint16_t* MutableRow(int32_t y) { return mPixels.data() + static_cast<size_t>(y) * (mPitch / 2); }

private:
    void CopyRect(int32_t x, int32_t y, const DisplaySurface& source, const DisplayRect& sourceRect, bool keyed);
    void StretchRect(const DisplayRect& dest, const DisplaySurface& source, const DisplayRect& sourceRect,
                     bool keyed);

    DisplayDevice* mDevice;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mPitch = 0;
    SurfacePlacement mPlacement;
    bool mIs555;
    bool mHasKey = false;
    uint16_t mKey = 0;
    int32_t mLockCount = 0;
    std::vector<uint16_t> mPixels;
};
