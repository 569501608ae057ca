/*
 * Owns the game's window, its display and screen surfaces, and the thread that presents frames.
 * Init builds them in order and Release takes them down, with the refresh thread started last and
 * stopped first. That thread wakes about every 10 ms and, when a present is due, ages images, runs
 * the frame callback and presents while holding gScreenMutex. Mode changes and changes to the
 * callback or to suspension take the same mutex, so they cannot fall in the middle of a tick. Slot
 * 0 of the image surfaces stands for the screen and is pointed at the back buffer or the primary
 * surface.
 */
#include "engine/gfx/GraphicsDevice.h"

#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/FrontBuffer.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"

#include <chrono>
#include <new>
#include <thread>

GraphicsDevice* gGraphics = nullptr;
// Created by the first device and deleted in its destructor; null at other times, which is why
// ChangeMode and RefreshTick test it.
PlatformMutex* gScreenMutex = nullptr;
thread_local int32_t gScreenLockDepth = 0;
std::atomic<uint8_t> gGraphicsDeviceExists{0};
PlatformThread* gRefreshThread = nullptr;
// Carries no data besides the request itself, so relaxed access is enough; Join does the ordering
// when the thread ends.
std::atomic<uint8_t> gRefreshStop{0};
// Set after a present and cleared by the cursor update that follows it, which limits RefreshTick
// to one such update per present.
std::atomic<uint8_t> gRefreshPresented{0};
int32_t gSavedMouseX = kNoSavedMouse;
PROGRAM_STATE(gSavedMouseX);
int32_t gSavedMouseY = kNoSavedMouse;
PROGRAM_STATE(gSavedMouseY);
int32_t gVideoCursorX = 0;
PROGRAM_STATE(gVideoCursorX);
int32_t gVideoCursorY = 0;
PROGRAM_STATE(gVideoCursorY);
int32_t gVideoCursorWidth = 0;
PROGRAM_STATE(gVideoCursorWidth);
int32_t gVideoCursorHeight = 0;
PROGRAM_STATE(gVideoCursorHeight);

namespace {

constexpr int32_t kMinimumDesktopDepth = 15;
constexpr auto kRefreshSleep = std::chrono::milliseconds(10);

// Show commands that start the window minimised.
bool IsMinimisingShowCommand(int32_t showCommand) {
    return showCommand == 2 || showCommand == 6 || showCommand == 7;
}

// "now has reached t" on the wrapping millisecond clock.
bool HasReached(uint32_t now, uint32_t t) { return static_cast<int32_t>(now - t) >= 0; }

// Set on the thread running a refresh tick, for the tick's drawing.
thread_local bool gInRefreshTick = false;

// Marks the current thread for as long as the object lives. The end clears the flag rather than
// restoring it, so scopes must not be nested.
class RefreshTickScope {
public:
    RefreshTickScope() { gInRefreshTick = true; }
    ~RefreshTickScope() { gInRefreshTick = false; }
    RefreshTickScope(const RefreshTickScope&) = delete;
    RefreshTickScope& operator=(const RefreshTickScope&) = delete;
};

}  // namespace

bool GraphicsDevice::InRefreshTick() { return gInRefreshTick; }

// Claims the globals for this device. If that fails, mOwnsGlobals is not set, and Init, Release
// and the destructor then return at once; the reason is left in mError.
GraphicsDevice::GraphicsDevice() {
    // A second device leaves the first one's mutex and flags alone.
    if (gGraphicsDeviceExists.load(std::memory_order_relaxed) != 0) {
        mError = kGfxErrorSecondDevice;
        return;
    }
    gScreenMutex = new (std::nothrow) PlatformMutex();
    if (!gScreenMutex) {
        mError = kGfxErrorScreenMutex;
        return;
    }
    mOwnsGlobals = true;
    gGraphicsDeviceExists.store(1, std::memory_order_relaxed);
    mDirty.count = 0;
    mDirty.fullRedraw = 0;
    mCursor.drawnShape = -1;
    mCursor.requestedShape = -1;
    mCursor.nextFrameTime = -1;
}

// The mutex goes last: Release has joined the refresh thread by then, so no tick can still be
// waiting on it.
GraphicsDevice::~GraphicsDevice() {
    if (!mOwnsGlobals) return;
    Release();
    SetTextWidthMeasure(nullptr);
    gGraphicsDeviceExists.store(0, std::memory_order_relaxed);
    delete gScreenMutex;
    gScreenMutex = nullptr;
}

void GraphicsDevice::SetError(int32_t code, int32_t detail) {
    mError = code;
    mErrorDetail = detail;
}

// Returns false at the first step that fails. Most failures leave a code and a detail in the error
// fields.
bool GraphicsDevice::Init(const char* definitionFile, int32_t mode, ArchiveManager* archives, int32_t imageBudget,
                          WindowProc windowProc, const char* windowClass, const char* windowTitle,
                          int32_t showCommand, int32_t refreshIntervalMs, uint8_t windowed,
                          PostWindowCallback postWindow) {
    if (!mOwnsGlobals) return false;
    mWindowed = windowed != 0 ? 1 : 0;
    mReleasing = 0;
    mArchives = archives;
    if (!archives) {
        mInitialised = 0;
        SetError(kGfxErrorNoArchives, 0);
        return false;
    }
    if (mode < 0 || mode >= kDisplayModeCount) {
        SetError(kGfxErrorDisplayMode, mode);
        return false;
    }
    mWidth = kDisplayModeWidths[mode];
    mHeight = kDisplayModeHeights[mode];
    mDepth = 16;
    // A negative x selects the whole screen, so this must follow the new width and height.
    SetPresentArea(-1, 0, 0, 0);

    if (mWindowed) {
        const int32_t depth = DesktopColourDepth();
        if (depth < kMinimumDesktopDepth) {
            SetError(kGfxErrorDesktopDepth, depth);
            return false;
        }
    }
    if (!CreateMainWindow(windowProc, windowClass, windowTitle, showCommand)) {
        SetError(kGfxErrorMainWindow, 0);
        return false;
    }
    // A nonzero answer from the callback refuses the start, and the window just made is destroyed
    // again.
    if (postWindow && postWindow(mWindow) != 0) {
        DestroyMainWindow();
        return false;
    }
    // The definitions come before the display, because CreateScreenSurfaces fills slot 0 only when
    // the image surfaces already exist.
    if (!ReadXcgFile(definitionFile)) return false;
    // Word fitting in the game text measures with the fonts just read.
    InstallTextWidthMeasure();
    if (!StartDirectDraw()) {
        mInitialised = 0;
        return false;
    }
    (void)InitCursor();

    // The refresh thread reads the timing at once, so it is set before the thread starts.
    const uint32_t now = PlatformTimeMs();
    mRefreshInterval = refreshIntervalMs;
    // Both deadlines are on the wrapping clock and are compared with HasReached, never with a
    // plain less-than.
    mNextPresentTime = now + static_cast<uint32_t>(refreshIntervalMs);
    mNextAgeingTime = now + kImageAgeingIntervalMs;
    mImageMemoryBudget = imageBudget;
    if (!StartRefreshThread()) {
        SetError(kGfxErrorNoMemory, -1);
        return false;
    }
    mInitialised = 1;
    mRunning = 1;
    return true;
}

// The refresh thread must end before the cursor, surfaces and window go, since its ticks use them.
// The catalogue follows StopDirectDraw, which still writes to slot 0 of the image surfaces.
void GraphicsDevice::Release() {
    if (!mOwnsGlobals) return;
    mReleasing = 1;
    StopRefreshThread();
    ReleaseCursor();
    StopDirectDraw();
    DestroyMainWindow();
    FreeCatalogue();
    mInitialised = 0;
    mRunning = 0;
}

void GraphicsDevice::GetClientOrigin(int32_t* x, int32_t* y) const {
    if (x) *x = mClientOriginX;
    if (y) *y = mClientOriginY;
}

void GraphicsDevice::GetMode(uint8_t* minimised, uint8_t* windowed, int32_t* width, int32_t* height,
                             int32_t* depth) const {
    if (minimised) *minimised = mMinimised.load(std::memory_order_relaxed);
    if (windowed) *windowed = mWindowed;
    if (width) *width = mWidth;
    if (height) *height = mHeight;
    if (depth) *depth = mDepth;
}

// Passing -1 leaves a setting as it is. A new size asked for while minimised is only noted, and
// the call still returns true; the first later call that finds the window no longer minimised
// applies it, even if it names no size itself.
bool GraphicsDevice::ChangeMode(int32_t minimised, int32_t windowed, int32_t width, int32_t height, int32_t depth) {
    if (!gScreenMutex) return false;
    ScreenMutexScope lock;
    // Only the low byte counts, so 255 means "leave as is" just like -1.
    const int8_t minimisedFlag = static_cast<int8_t>(minimised);
    if (minimisedFlag != -1) {
        const uint8_t wanted = minimisedFlag != 0 ? 1 : 0;
        if (wanted != mMinimised.load(std::memory_order_relaxed)) {
            // Only minimising acts on the window here; restoring just clears the flag, which lets
            // the refresh ticks run again.
            if (wanted) (void)MinimizeMainWindow(mWindow);
            mMinimised.store(wanted, std::memory_order_relaxed);
        }
    }
    const int8_t windowedFlag = static_cast<int8_t>(windowed);
    if (windowedFlag != -1) {
        const uint8_t wanted = windowedFlag != 0 ? 1 : 0;
        if (wanted != mWindowed) mWindowed = wanted;
    }
    const bool sizeChanged =
        (width != -1 && width != mWidth) || (height != -1 && height != mHeight) || (depth != -1 && depth != mDepth);
    if (sizeChanged) {
        // The size to fall back on is saved once per pending change. Going from 800x600 to
        // 1024x768 and then 1280x1024 while minimised keeps 800x600, the size the surfaces really
        // have.
        if (!mModePending) {
            mAppliedWidth = mWidth;
            mAppliedHeight = mHeight;
            mAppliedDepth = mDepth;
        }
        if (width != -1) mWidth = width;
        if (height != -1) mHeight = height;
        if (depth != -1) mDepth = depth;
        mModePending = true;
    }
    bool ok = true;
    if (mModePending && !IsMinimised()) {
        // Cleared before the attempt, so a refused size is not tried again by the next call.
        mModePending = false;
        ok = ApplyModeSize();
    }
    return ok;
}

// Brings the display to mWidth, mHeight and mDepth. In a window the whole display is rebuilt; in
// full screen the existing one changes mode and only the surfaces are replaced. The result stays
// false when the old size had to be kept. ChangeMode calls this under the screen mutex, so no tick
// presents from surfaces being swapped.
bool GraphicsDevice::ApplyModeSize() {
    if (!mDisplay) {
        SetPresentArea(-1, 0, 0, 0);
        return true;
    }
    // A mode the display refuses leaves the device at its old size, so that nothing is drawn or
    // presented beyond its surfaces.
    auto keepOldSize = [this] {
        mWidth = mAppliedWidth;
        mHeight = mAppliedHeight;
        mDepth = mAppliedDepth;
    };
    bool ok = true;
    if (mWindowed) {
        StopDirectDraw();
        ok = StartDirectDraw();
        if (!ok && mError == kGfxErrorDisplayMode) {
            keepOldSize();
            // The failed start has already stored its new display in mDisplay, so that one is
            // released before the next start overwrites the pointer.
            StopDirectDraw();
            (void)StartDirectDraw();
        }
        (void)SetMainWindowLogicalSize(mWindow, mWidth, mHeight);
        mClientOriginX = 0;
        mClientOriginY = 0;
        OnWindowMoved(mClientOriginX, mClientOriginY);
    } else {
        // The mode is tried before the surfaces are released, so a refusal leaves the old ones
        // usable.
        const DisplayResult result = mDisplay->SetDisplayMode(mWidth, mHeight, mDepth, 0, 0);
        if (result != kDisplayOk) {
            SetError(kGfxErrorDisplayMode, result);
            keepOldSize();
            ok = false;
        } else {
            ReleaseScreenSurfaces();
            ok = CreateScreenSurfaces();
            InvalidateScreen();
        }
    }
    // Runs after a possible return to the old size, so the area matches the size finally in force.
    SetPresentArea(-1, 0, 0, 0);
    return ok;
}

void GraphicsDevice::OnWindowMoved(int32_t, int32_t) {
    if (!mWindowed) return;
    // The front buffer is the client area here, so the client origin is always (0, 0).
    mClientOriginX = 0;
    mClientOriginY = 0;
    InvalidateScreen();
}

// The choice is remembered even when there are no image surfaces and null is returned;
// CreateScreenSurfaces applies it when it next fills slot 0.
ImageSurface* GraphicsDevice::SetDrawToBackBuffer(bool toBackBuffer) {
    mDrawToBackBuffer = toBackBuffer ? 1 : 0;
    if (!mImageSurfaces) return nullptr;
    mImageSurfaces[0].surface = toBackBuffer ? mBackBuffer : mPrimary;
    return &mImageSurfaces[0];
}

void GraphicsDevice::SetFrameCallback(FrameCallback callback) {
    // RefreshTick tests and calls the callback under this mutex, so it cannot change between the
    // test and the call.
    ScreenMutexScope lock;
    mFrameCallback = callback;
}

void GraphicsDevice::SetPresentSuspended(bool suspended) {
    const uint8_t wanted = suspended ? 1 : 0;
    // An unchanged setting returns without waiting for the mutex; a real change waits until a tick
    // in progress has finished.
    if (mPresentSuspended.load(std::memory_order_relaxed) == wanted) return;
    ScreenMutexScope lock;
    mPresentSuspended.store(wanted, std::memory_order_relaxed);
}

void GraphicsDevice::SetPresentArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Only x is looked at to choose the whole screen. Other values are stored as given, without
    // clipping.
    if (x < 0) {
        mPresentArea = ScreenRect{0, 0, mWidth, mHeight};
        return;
    }
    mPresentArea = ScreenRect{x, y, width, height};
}

void GraphicsDevice::ClipRect(int32_t boundX, int32_t boundY, int32_t boundWidth, int32_t boundHeight, int32_t& x,
                              int32_t& y, int32_t& width, int32_t& height) {
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    ClipBlit(boundX, boundY, boundWidth, boundHeight, x, y, width, height, sourceX, sourceY);
}

// Cuts a blit to the bounds, moving the source start by what is cut at the left and top. With
// bounds from 0 to 100, x = -10 and width 30 become x = 0, width 20 and sourceX + 10. A blit
// wholly outside ends with a width or height of zero or less (x = -50, width 30 gives -20), so
// callers must test for that before drawing.
void GraphicsDevice::ClipBlit(int32_t boundX, int32_t boundY, int32_t boundWidth, int32_t boundHeight, int32_t& x,
                              int32_t& y, int32_t& width, int32_t& height, int32_t& sourceX, int32_t& sourceY) {
    if (x < boundX) {
        width -= boundX - x;
        sourceX += boundX - x;
        x = boundX;
    }
    if (y < boundY) {
        height -= boundY - y;
        sourceY += boundY - y;
        y = boundY;
    }
    // The right and bottom cuts come after x and y are settled and leave the source start alone: x
    // = 90 with width 20 in a bound of 100 keeps 10.
    if (x + width > boundX + boundWidth) width = boundX + boundWidth - x;
    if (y + height > boundY + boundHeight) height = boundY + boundHeight - y;
}

bool GraphicsDevice::CreateMainWindow(WindowProc windowProc, const char* windowClass, const char* windowTitle,
                                      int32_t showCommand) {
    // A window already open with this class and title stops the start before a second one is made.
    if (AnotherGameWindowExists(windowClass, windowTitle)) return false;
    // The leading :: picks the platform function; without it the name would mean this member.
    const WindowHandle window =
        ::CreateMainWindow(windowClass, windowTitle, mWidth, mHeight, mWindowed != 0, windowProc);
    if (window == 0) return false;
    mWindow = window;
    if (mWindowed) {
        mClientOriginX = 0;
        mClientOriginY = 0;
        OnWindowMoved(mClientOriginX, mClientOriginY);
    }
    if (IsMinimisingShowCommand(showCommand)) (void)MinimizeMainWindow(mWindow);
    return true;
}

void GraphicsDevice::DestroyMainWindow() {
    if (mWindow == 0) return;
    const WindowHandle window = mWindow;
    // Cleared before the call, so code that runs during the destruction finds no window, and a
    // repeated call does nothing.
    mWindow = 0;
    (void)::DestroyMainWindow(window);
}

// Until mDisplay is set, a failure releases the display here. After that, a failure leaves it in
// mDisplay along with any surface already made, for StopDirectDraw to release.
bool GraphicsDevice::StartDirectDraw() {
    DisplayDevice* display = nullptr;
    DisplayResult result = CreateDisplayDevice(mWindow, &display);
    if (result != kDisplayOk) {
        SetError(kGfxErrorDisplayCreate, result);
        return false;
    }
    result = display->QueryVersion4();
    if (result != kDisplayOk) {
        display->Release();
        SetError(kGfxErrorNoInterface, result);
        return false;
    }
    mDisplay = display;
    const uint32_t level = mWindowed ? kCooperativeNormal | kCooperativeMultithreaded
                                     : kCooperativeFullScreen | kCooperativeExclusive | kCooperativeAllowReboot |
                                           kCooperativeMultithreaded;
    result = mDisplay->SetCooperativeLevel(mWindowed ? 0 : mWindow, level);
    if (result != kDisplayOk) {
        SetError(kGfxErrorCooperativeLevel, result);
        return false;
    }
    // A window's client area is the front buffer here, so a windowed device sets the mode too.
    result = mDisplay->SetDisplayMode(mWidth, mHeight, mDepth, 0, 0);
    if (result != kDisplayOk) {
        SetError(kGfxErrorDisplayMode, result);
        return false;
    }
    return CreateScreenSurfaces();
}

// Needs mDisplay with its mode set. When the back buffer fails, the primary surface stays in
// mPrimary until ReleaseScreenSurfaces.
bool GraphicsDevice::CreateScreenSurfaces() {
    DisplayResult result = mDisplay->CreatePrimarySurface(&mPrimary);
    if (result != kDisplayOk) {
        SetError(kGfxErrorPrimarySurface, result);
        return false;
    }
    result = mDisplay->CreateSurface(mWidth, mHeight, SurfacePlacement::SystemMemory, &mBackBuffer);
    if (result != kDisplayOk) {
        SetError(kGfxErrorBackBuffer, result);
        return false;
    }
    SurfaceDescription description;
    do {
        // The lock serves only to learn the channel masks, and is repeated while the surface is
        // busy. If it fails for another reason, mIs555 keeps its earlier value.
        result = mBackBuffer->Lock(nullptr, &description);
    } while (result == kDisplayStillDrawing);
    if (result == kDisplayOk) {
        mIs555 = description.redMask == 0x7C00u && description.greenMask == 0x3E0u && description.blueMask == 0x1Fu
                     ? 1
                     : 0;
        (void)mBackBuffer->Unlock(nullptr);
    }
    if (mImageSurfaces) {
        ImageSurface& screen = mImageSurfaces[0];
        screen.surface = mDrawToBackBuffer ? mBackBuffer : mPrimary;
        screen.loaded = 1;
        screen.kind = kImageKindBlank;
    }
    DisplayCaps driver;
    DisplayCaps emulation;
    (void)mDisplay->GetCaps(&driver, &emulation);
    mGammaControl = nullptr;
    // Support from either the driver or the emulation is enough to ask for the control;
    // mGammaControl stays null if the request fails.
    if ((driver.caps2 & kCaps2PrimaryGamma) != 0 || (emulation.caps2 & kCaps2PrimaryGamma) != 0) {
        FrontBuffer* control = nullptr;
        if (mPrimary->QueryGammaControl(&control) == kDisplayOk) mGammaControl = control;
        mGammaRed = 65535;
        mGammaGreen = 65535;
        mGammaBlue = 65535;
    }
    return true;
}

void GraphicsDevice::ReleaseScreenSurfaces() {
    mGammaControl = nullptr;
    if (mImageSurfaces) {
        // The screen slot borrows its pointer from mBackBuffer or mPrimary, so it is emptied
        // before they are released.
        mImageSurfaces[0].surface = nullptr;
        mImageSurfaces[0].loaded = 0;
    }
    if (mBackBuffer) {
        mBackBuffer->Release();
        mBackBuffer = nullptr;
    }
    if (mPrimary) {
        mPrimary->Release();
        mPrimary = nullptr;
    }
}

void GraphicsDevice::StopDirectDraw() {
    ReleaseScreenSurfaces();
    if (mDisplay) {
        mDisplay->Release();
        mDisplay = nullptr;
    }
}

bool GraphicsDevice::StartRefreshThread() {
    gRefreshStop.store(0, std::memory_order_relaxed);
    // The stop flag is cleared first; a value left from an earlier stop would end the new thread
    // at once.
    if (!mRefreshWorker.Start([this] { RefreshThreadMain(this); })) return false;
    gRefreshThread = &mRefreshWorker;
    return true;
}

// Must not be called while holding the screen mutex: a tick waiting for it could never finish, and
// Join would wait forever.
void GraphicsDevice::StopRefreshThread() {
    gRefreshStop.store(1, std::memory_order_relaxed);
    if (gRefreshThread == &mRefreshWorker) {
        (void)mRefreshWorker.Join();
        gRefreshThread = nullptr;
    }
}

void GraphicsDevice::RefreshThreadMain(GraphicsDevice* device) {
    while (gRefreshStop.load(std::memory_order_relaxed) == 0) {
        std::this_thread::sleep_for(kRefreshSleep);
        // Tested again after the sleep, so a stop requested meanwhile does not run one more tick.
        if (gRefreshStop.load(std::memory_order_relaxed) != 0) break;
        device->RefreshTick();
    }
}

void GraphicsDevice::RefreshTick() {
    // These tests are made without the mutex, so a minimised or held screen costs the thread no
    // waiting.
    if (IsMinimised() || IsScreenHeld()) return;
    if (mClosing && mClosing->load(std::memory_order_relaxed) != 0) return;
    if (!gScreenMutex) return;
    const uint32_t now = PlatformTimeMs();
    if (HasReached(now, mNextPresentTime)) {
        // The next present is counted from now, not from the missed deadline. With an interval of
        // 40, one due at 1000 but reached at 1050 is followed by 1090, so delays cause no burst of
        // catching up.
        mNextPresentTime = now + static_cast<uint32_t>(mRefreshInterval);
        gScreenMutex->Acquire();
        // A hold is set under the mutex: one set since the check above leaves the screen to the
        // main thread.
        if (!IsScreenHeld()) {
            RefreshTickScope tick;
            // Ageing is tested only inside a present, so it can come later than its own deadline.
            if (HasReached(now, mNextAgeingTime)) {
                mNextAgeingTime = now + kImageAgeingIntervalMs;
                AgeImages();
            }
            if (mFrameCallback) mFrameCallback();
            // While presents are suspended, a drawn cursor is still moved on its own. Without one,
            // PresentFrame is called all the same.
            if (IsPresentSuspended() && IsCursorDrawing()) {
                (void)UpdateCursorOnScreen(now);
            } else {
                PresentFrame(IsCursorDrawing(), true, false, true);
            }
            gRefreshPresented.store(1, std::memory_order_relaxed);
        }
        gScreenMutex->Release();
    } else if (gRefreshPresented.load(std::memory_order_relaxed) != 0 && IsCursorBetweenPresents()) {
        // Cleared even if a hold then prevents the drawing; the next cursor update here waits for
        // another present.
        gRefreshPresented.store(0, std::memory_order_relaxed);
        gScreenMutex->Acquire();
        if (!IsScreenHeld()) {
            RefreshTickScope tick;
            (void)UpdateCursorOnScreen(now);
        }
        gScreenMutex->Release();
    }
}
