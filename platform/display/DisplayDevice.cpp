/*
 * Creates the display device, keeps account of its surfaces and passes presents on to the sink.
 * CreateDisplayDevice picks and starts the sink and, for a shown window, installs a hook through
 * which window polls reach Flush. Surfaces are listed in mSurfaces and charged to the video budget
 * under mSurfacesLock, and ForgetSurface undoes both. NotePresent flushes first and then may write
 * the front buffer as a numbered BMP through DumpFrame. The failure answers that tests ask for are
 * drawn from gDisplayFaults.
 */
#include "platform/display/DisplayDevice.h"

#include "platform/display/Bmp24Header.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplayGammaTable.h"
#include "platform/display/FrontBuffer.h"
#include "platform/display/NullDisplaySink.h"
#include "platform/display/SdlDisplaySink.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace {

constexpr uint32_t kDumpIntervalMs = 100;

// The device whose sink the window's polls flush; main thread only.
DisplayDevice* gShownDevice = nullptr;
std::atomic<int32_t> gHeadlessDesktopDepth{32};

void FlushShownDevice() {
    if (gShownDevice) gShownDevice->Flush();
}

bool IsSupportedMode(int32_t width, int32_t height) {
    return (width == 640 && height == 480) || (width == 800 && height == 600) || (width == 1024 && height == 768) ||
           (width == 1280 && height == 1024);
}

}  // namespace

DisplayDevice::DisplayDevice(WindowHandle window, std::unique_ptr<DisplaySink> sink, bool is555)
    : mWindow(window), mSink(std::move(sink)), mIs555(is555), mDumpFolder(gPlatformConfig.dumpFrames) {}

DisplayDevice::~DisplayDevice() {
    // The hook goes first, so a later window poll cannot flush through a deleted device.
    if (gShownDevice == this) {
        SetWindowPresentHook(nullptr);
        gShownDevice = nullptr;
    }
    std::lock_guard<std::mutex> guard(mSurfacesLock);
    // The surfaces are not deleted here; clearing their back pointer keeps them from reaching this
    // device after it is gone.
    for (DisplaySurface* surface : mSurfaces) surface->mDevice = nullptr;
    mSurfaces.clear();
    mFront = nullptr;
}

DisplayResult CreateDisplayDevice(WindowHandle window, DisplayDevice** out) {
    if (!out) return kDisplayInvalidParams;
    *out = nullptr;
    if (gDisplayFaults.Take(DisplayFault::DeviceCreate)) return kDisplayNoSink;
    if (window == 0 && gMessageQueue) window = gMessageQueue->MainWindow();
    std::unique_ptr<DisplaySink> sink;
    const bool shown = !gPlatformConfig.headless;
    if (shown) {
        sink = std::make_unique<SdlDisplaySink>(window);
    } else {
        sink = std::make_unique<NullDisplaySink>();
    }
    // On failure the unique_ptr frees the sink, and neither the device nor the window hook has
    // been set up yet.
    if (!sink->Start()) {
        std::fprintf(stderr, "skarnhold: the display cannot be shown in the window\n");
        return kDisplayNoSink;
    }
    auto* device = new DisplayDevice(window, std::move(sink), gPlatformConfig.pixelFormat == 555);
    if (shown) {
        gShownDevice = device;
        SetWindowPresentHook(FlushShownDevice);
    }
    *out = device;
    return kDisplayOk;
}

DisplayResult DisplayDevice::QueryVersion4() {
    return gDisplayFaults.Take(DisplayFault::InterfaceQuery) ? kDisplayNoInterface : kDisplayOk;
}

DisplayResult DisplayDevice::SetCooperativeLevel(WindowHandle, uint32_t) { return kDisplayOk; }

// Before a primary surface exists the size is only stored, and CreatePrimarySurface uses it later.
// A refused mode leaves the old size in place.
DisplayResult DisplayDevice::SetDisplayMode(int32_t width, int32_t height, int32_t depth, int32_t, uint32_t) {
    if (depth != 16 || !IsSupportedMode(width, height)) return kDisplayUnsupportedMode;
    mModeWidth = width;
    mModeHeight = height;
    if (mFront) mFront->Resize(width, height);
    return kDisplayOk;
}

DisplayResult DisplayDevice::CreatePrimarySurface(DisplaySurface** out) {
    if (!out) return kDisplayInvalidParams;
    *out = nullptr;
    if (mFront) return kDisplayInvalidParams;
    if (gDisplayFaults.Take(DisplayFault::CreatePrimary)) return kDisplayOutOfMemory;
    auto* front = new FrontBuffer(this, mModeWidth, mModeHeight, mIs555);
    {
        // The front buffer is listed so that the destructor detaches it too, but it is not charged
        // to the video budget.
        std::lock_guard<std::mutex> guard(mSurfacesLock);
        mSurfaces.push_back(front);
    }
    mFront = front;
    *out = front;
    return kDisplayOk;
}

DisplayResult DisplayDevice::CreateSurface(int32_t width, int32_t height, SurfacePlacement placement,
                                           DisplaySurface** out) {
    if (!out) return kDisplayInvalidParams;
    *out = nullptr;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return kDisplayInvalidParams;
    if (gDisplayFaults.Take(DisplayFault::CreateSurface)) return kDisplayOutOfMemory;
    const int64_t bytes = int64_t{DisplaySurface::PitchForWidth(width)} * height;
    // Held from the budget test to the charge, so two threads cannot both be granted the same free
    // bytes.
    std::lock_guard<std::mutex> guard(mSurfacesLock);
    SurfacePlacement where = placement;
    if (placement != SurfacePlacement::SystemMemory) {
        // With a budget of 1,000,000 bytes and 600,000 in use, a surface of 500,000 does not fit:
        // a VideoMemory request fails, while one that leaves the choice open goes to system
        // memory.
        const bool fits = mVideoBudget < 0 || mVideoInUse + bytes <= mVideoBudget;
        if (fits) {
            where = SurfacePlacement::VideoMemory;
        } else if (placement == SurfacePlacement::VideoMemory) {
            return kDisplayOutOfVideoMemory;
        } else {
            where = SurfacePlacement::SystemMemory;
        }
    }
    auto* surface = new DisplaySurface(this, width, height, where, mIs555);
    if (where == SurfacePlacement::VideoMemory) mVideoInUse += bytes;
    mSurfaces.push_back(surface);
    *out = surface;
    return kDisplayOk;
}

void DisplayDevice::ForgetSurface(DisplaySurface* surface) {
    std::lock_guard<std::mutex> guard(mSurfacesLock);
    std::erase(mSurfaces, surface);
    // The front buffer returns early because it was never charged; going on could subtract bytes
    // that were not added. The sink is told while mFront is still set.
    if (surface == mFront) {
        if (mSink) mSink->ForgetFront(*mFront);
        mFront = nullptr;
        return;
    }
    if (surface->Placement() == SurfacePlacement::VideoMemory) {
        // Must be the same product of pitch and height that CreateSurface added, or the count
        // drifts.
        mVideoInUse -= int64_t{surface->Pitch()} * surface->Height();
    }
}

DisplayResult DisplayDevice::GetCaps(DisplayCaps* driver, DisplayCaps* emulation) const {
    std::lock_guard<std::mutex> guard(mSurfacesLock);
    const uint32_t total =
        mVideoBudget < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(std::min<int64_t>(mVideoBudget, 0xFFFFFFFF));
    // A budget lowered below what is in use gives a negative difference; the clamp reports 0 free
    // instead of a huge unsigned number. No limit reads as 0xFFFFFFFF.
    const uint32_t free =
        mVideoBudget < 0 ? 0xFFFFFFFFu
                         : static_cast<uint32_t>(std::clamp<int64_t>(mVideoBudget - mVideoInUse, 0, 0xFFFFFFFF));
    for (DisplayCaps* caps : {driver, emulation}) {
        if (!caps) continue;
        caps->caps = 0;
        caps->caps2 = kCaps2PrimaryGamma;
        caps->videoMemoryTotal = total;
        caps->videoMemoryFree = free;
    }
    return kDisplayOk;
}

DisplayResult DisplayDevice::WaitForVerticalBlank(uint32_t) { return kDisplayOk; }

// The destructor is private, so callers end the device here and must not touch the pointer
// afterwards.
void DisplayDevice::Release() { delete this; }

void DisplayDevice::SetVideoMemoryBudget(int64_t bytes) {
    std::lock_guard<std::mutex> guard(mSurfacesLock);
    // Surfaces already placed stay where they are; a lower budget only affects later creations.
    mVideoBudget = bytes;
}

int64_t DisplayDevice::VideoMemoryInUse() const {
    std::lock_guard<std::mutex> guard(mSurfacesLock);
    return mVideoInUse;
}

void DisplayDevice::Flush() {
    if (mFront && mSink && mSink->CanFlushHere()) mSink->Flush(*mFront);
}

void DisplayDevice::NotePresent() {
    Flush();
    if (mDumpFolder.empty() || !mFront) return;
    const uint32_t now = PlatformTimeMs();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // mDumpedOnce lets the first frame through, when mLastDumpMs holds no real time yet.
    if (mDumpedOnce && now - mLastDumpMs < kDumpIntervalMs) return;
    if (!mFront->TakeDumpChange()) return;
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    mFront->CopyPixels(&pixels, &width, &height);
    // A write that put back the same pixels (a screen drawn again as it was) is no new frame.
    if (mDumpCount > 0 && width == mDumpedWidth && height == mDumpedHeight && pixels == mDumpedPixels) return;
    // Stamped before the write, so a failing disk is also tried at most once per interval. The
    // pixels are remembered only after success, so a frame that failed is not taken for one
    // already written.
    mLastDumpMs = now;
    mDumpedOnce = true;
    if (!DumpFrame(pixels, width, height)) return;
    mDumpedPixels = std::move(pixels);
    mDumpedWidth = width;
    mDumpedHeight = height;
}

bool DisplayDevice::DumpFrame(const std::vector<uint16_t>& pixels, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return false;
    std::error_code error;
    // The error is not looked at: if the folder could not be made, fopen below fails and the dump
    // is given up.
    std::filesystem::create_directories(mDumpFolder, error);
    char name[32];
    // mDumpCount rises only after a complete write, so a failed frame's number is used again and
    // "wb" empties the partial file.
    std::snprintf(name, sizeof name, "frame%05d.bmp", mDumpCount + 1);
    const std::string path = (std::filesystem::path(mDumpFolder) / name).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const uint32_t rowBytes = Bmp24RowBytes(width);
    uint8_t header[kBmp24HeaderSize];
    BuildBmp24Header(header, width, height, 2835);
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    // The padding bytes are zero from the start and the pixel loop does not reach them: a width of
    // 5 fills 15 bytes of a 16-byte row.
    std::vector<uint8_t> row(rowBytes, 0);
    // A BMP with a positive height stores its bottom row first, so the rows are written from the
    // last to the first.
    for (int32_t y = height - 1; ok && y >= 0; --y) {
        const uint16_t* in = pixels.data() + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t red = 0;
            uint8_t green = 0;
            uint8_t blue = 0;
            DisplayGammaTable::Expand(in[x], mIs555, &red, &green, &blue);
            // BMP pixels are stored as blue, green, red.
            row[static_cast<size_t>(x) * 3] = blue;
            row[static_cast<size_t>(x) * 3 + 1] = green;
            row[static_cast<size_t>(x) * 3 + 2] = red;
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
    if (std::fclose(file) != 0) ok = false;
    if (ok) ++mDumpCount;
    return ok;
}

int32_t DesktopColourDepth() {
    // SDL is asked only when its video part is running; otherwise, or when the query fails, the
    // headless value answers.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
    }
    return gHeadlessDesktopDepth.load(std::memory_order_relaxed);
}

void SetHeadlessDesktopDepth(int32_t bits) { gHeadlessDesktopDepth.store(bits, std::memory_order_relaxed); }
