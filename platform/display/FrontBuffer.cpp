/*
 * Adds a mutex, a changed region and gamma ramps to a plain surface. Writes grow one bounding
 * rectangle, which TakeChanges hands to the sink and then clears; a separate flag serves frame
 * dumps, so neither reader uses up the other's news. The mutex is not recursive, so code that
 * already holds it must call GrowLocked, not MarkDirty.
 */
#include "platform/display/FrontBuffer.h"

#include "platform/display/DisplayFaults.h"

#include <algorithm>
#include <cstring>

FrontBuffer::FrontBuffer(DisplayDevice* device, int32_t width, int32_t height, bool is555)
    : DisplaySurface(device, width, height, SurfacePlacement::VideoMemory, is555) {
    for (int i = 0; i < 256; ++i) {
        // Spreads 8 bits evenly over 16: 1 gives 257 and 255 gives 65535, a straight line from end
        // to end.
        const uint16_t level = static_cast<uint16_t>(i * 257);
        mRamps.red[i] = level;
        mRamps.green[i] = level;
        mRamps.blue[i] = level;
    }
    mDirty = DisplayRect{0, 0, Width(), Height()};
}

void FrontBuffer::Resize(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(mLock);
    Reallocate(width, height);
    mDirty = DisplayRect{0, 0, Width(), Height()};
    mDumpChange = true;
}

DisplayResult FrontBuffer::QueryGammaControl(FrontBuffer** out) {
    if (out) *out = nullptr;
    if (gDisplayFaults.Take(DisplayFault::InterfaceQuery)) return kDisplayNoInterface;
    if (out) *out = this;
    return kDisplayOk;
}

DisplayResult FrontBuffer::SetGammaRamp(uint32_t, const GammaRamps& ramps) {
    std::lock_guard<std::mutex> guard(mLock);
    ++mRampSets;
    // Setting the same ramps again is counted but not flagged, since a gamma change makes the sink
    // rebuild its table and convert the whole picture.
    if (std::memcmp(&mRamps, &ramps, sizeof ramps) != 0) {
        mRamps = ramps;
        mGammaChanged = true;
    }
    return kDisplayOk;
}

void FrontBuffer::GetGammaRamp(GammaRamps* out) const {
    if (!out) return;
    std::lock_guard<std::mutex> guard(mLock);
    *out = mRamps;
}

int32_t FrontBuffer::GammaRampSets() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mRampSets;
}

// visit must not call a member that takes the lock, or it deadlocks, and must not keep the
// pointers, as a resize may move the pixels once the lock is free.
void FrontBuffer::TakeChanges(const std::function<void(const Changes&)>& visit) {
    std::lock_guard<std::mutex> guard(mLock);
    const Changes changes{Height() > 0 ? Row(0) : nullptr, Pitch() / 2, Width(), Height(), Is555(), mDirty,
                          mGammaChanged, &mRamps};
    visit(changes);
    mDirty = DisplayRect{};
    mGammaChanged = false;
}

void FrontBuffer::GrowLocked(const DisplayRect& rect) {
    DisplayRect cut{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, Width()),
                    std::min(rect.bottom, Height())};
    if (cut.right <= cut.left || cut.bottom <= cut.top) return;
    mDumpChange = true;
    if (mDirty.right <= mDirty.left || mDirty.bottom <= mDirty.top) {
        mDirty = cut;
        return;
    }
    // One box covers both: columns 0 to 10 and 90 to 100 become 0 to 100, so the unchanged pixels
    // between them are converted too.
    mDirty.left = std::min(mDirty.left, cut.left);
    mDirty.top = std::min(mDirty.top, cut.top);
    mDirty.right = std::max(mDirty.right, cut.right);
    mDirty.bottom = std::max(mDirty.bottom, cut.bottom);
}

void FrontBuffer::MarkDirty(const DisplayRect& rect) {
    std::lock_guard<std::mutex> guard(mLock);
    GrowLocked(rect);
}

// Releases the lock that BeginWrite took, so the two must be paired on one thread.
void FrontBuffer::EndWrite(const DisplayRect& changed) {
    GrowLocked(changed);
    mLock.unlock();
}

DisplayRect FrontBuffer::DirtyRegion() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mDirty;
}

bool FrontBuffer::TakeDumpChange() {
    std::lock_guard<std::mutex> guard(mLock);
    const bool changed = mDumpChange;
    mDumpChange = false;
    return changed;
}

void FrontBuffer::CopyPixels(std::vector<uint16_t>* out, int32_t* width, int32_t* height) const {
    std::lock_guard<std::mutex> guard(mLock);
    // The size is reported even when out is null.
    if (width) *width = Width();
    if (height) *height = Height();
    if (!out) return;
    out->resize(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
    for (int32_t y = 0; y < Height(); ++y) {
        std::memcpy(out->data() + static_cast<size_t>(y) * Width(), Row(y), static_cast<size_t>(Width()) * 2);
    }
}
