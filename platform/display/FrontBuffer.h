#pragma once
// The primary surface: a memory surface of the mode's size that only the main thread shows (the
// display sink copies it out), with the region changed since it was last shown and three gamma
// ramps that change what is shown, not the pixels. Its own short lock guards every write and
// every read by the sink; it is never held while game code runs.

#include "platform/display/DisplaySurface.h"

#include <functional>
#include <mutex>

class FrontBuffer final : public DisplaySurface {
public:
    // What changed since the sink last looked.
    struct Changes {
        const uint16_t* pixels;
        int32_t pitchPixels;
        int32_t width;
        int32_t height;
        bool is555;
        DisplayRect dirty;       // empty when no pixel changed
        bool gammaChanged;
        const GammaRamps* ramps;
    };

    // New mode size: black and wholly changed.
    void Resize(int32_t width, int32_t height);

    DisplayResult QueryGammaControl(FrontBuffer** out) override;
    DisplayResult SetGammaRamp(uint32_t flags, const GammaRamps& ramps);
    void GetGammaRamp(GammaRamps* out) const;
    // How many ramps were set since the front buffer was made.
    int32_t GammaRampSets() const;

    // Runs visit under the lock with the pixels and what changed, then forgets the changes.
    void TakeChanges(const std::function<void(const Changes&)>& visit);
    // Adds a rectangle to the changed region (cut to the surface).
    void MarkDirty(const DisplayRect& rect);
    DisplayRect DirtyRegion() const;
    // True once after any change of the pixels (frame dumps).
    bool TakeDumpChange();
    // A copy of the pixels, row after row without padding.
    void CopyPixels(std::vector<uint16_t>* out, int32_t* width, int32_t* height) const;

protected:
    friend class DisplayDevice;
    FrontBuffer(DisplayDevice* device, int32_t width, int32_t height, bool is555);

    void BeginWrite() override { mLock.lock(); }
    void EndWrite(const DisplayRect& changed) override;
    void NoteUnlocked(const DisplayRect& area) override { MarkDirty(area); }

private:
    void GrowLocked(const DisplayRect& rect);

    mutable std::mutex mLock;
    DisplayRect mDirty{};
    bool mGammaChanged = true;
    bool mDumpChange = true;
    int32_t mRampSets = 0;
    GammaRamps mRamps{};
};
