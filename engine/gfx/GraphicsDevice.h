#pragma once
// The one display object of the game (gGraphics): the main window, the display device with its
// primary surface and system-memory back buffer, the image catalogue (image 0 is the screen),
// the software cursor, the dirty-rectangle list and the refresh thread that presents the back
// buffer at a fixed interval.
//
// Two threads draw: the main thread and the refresh thread. gScreenMutex serialises them for
// everything that touches the back buffer, the overlays, the dirty list, the frame callback,
// the present flags, the hold, the image catalogue or the display mode. Bytes the refresh thread
// reads without the mutex are atomics. The refresh thread never loads a picture (the archives
// are the main thread's): what the overlays show is loaded when they are set up or changed, and
// a picture a tick still finds missing is left out and loaded by LoadSkippedImages.
//
// The methods are implemented in these groups of files:
//   GraphicsDevice.cpp, GraphicsDevicePresent.cpp, GraphicsDeviceDirtyRects.cpp: device,
//     window, modes, refresh thread, presents, gamma, hold, screenshots, dirty list;
//   GraphicsDeviceImages.cpp: the image catalogue;
//   GraphicsDeviceBlits.cpp: image blits and the clip rectangle;
//   GraphicsDevicePrimitives.cpp: solid-colour drawing;
//   GraphicsDeviceCursor.cpp: the software cursor;
//   GraphicsDeviceOverlays.cpp: the overlays and their composition;
//   GraphicsDeviceText.cpp: text, fonts and animation frames.

#include "engine/gfx/Overlay.h"
#include "engine/gfx/OverlayTable.h"
#include "platform/display/DisplayTypes.h"
#include "platform/win/PlatformMutex.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/WindowMessages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class ArchiveManager;
class DisplayDevice;
class DisplaySurface;
class FrontBuffer;

// Error codes of GraphicsDevice::GetError.
inline constexpr int32_t kGfxErrorDefinitionMissing = 5001;   // the graphics definition file does not exist
inline constexpr int32_t kGfxErrorNoMemory = 5002;            // out of memory
inline constexpr int32_t kGfxErrorSecondDevice = 5003;        // a device exists already
inline constexpr int32_t kGfxErrorDisplayCreate = 5004;       // the display device cannot start
inline constexpr int32_t kGfxErrorDefinitionRead = 5008;      // definition file short or of a wrong magic
inline constexpr int32_t kGfxErrorNoSuchFont = 5010;          // font number above the number of fonts
inline constexpr int32_t kGfxErrorScreenMutex = 5011;         // the screen mutex cannot be made
inline constexpr int32_t kGfxErrorMainWindow = 5012;          // no window, or another copy runs
inline constexpr int32_t kGfxErrorCooperativeLevel = 5013;
inline constexpr int32_t kGfxErrorNoInterface = 5014;         // an interface query failed
inline constexpr int32_t kGfxErrorDisplayMode = 5015;
inline constexpr int32_t kGfxErrorPrimarySurface = 5016;
inline constexpr int32_t kGfxErrorBackBuffer = 5017;
inline constexpr int32_t kGfxErrorImageSurface = 5018;        // an image surface cannot be made
inline constexpr int32_t kGfxErrorBadPicture = 5019;          // not a readable picture, or an unknown ending
inline constexpr int32_t kGfxErrorNoArchives = 5020;
inline constexpr int32_t kGfxErrorImageNotLoaded = 5021;
inline constexpr int32_t kGfxErrorLockFailed = 5022;
inline constexpr int32_t kGfxErrorAlreadyLocked = 5023;
inline constexpr int32_t kGfxErrorBlitFailed = 5024;
inline constexpr int32_t kGfxErrorNoOverlaySlot = 5025;
inline constexpr int32_t kGfxErrorDesktopDepth = 5026;        // the desktop has fewer than 15 bits per pixel

// Display modes of GraphicsDevice::Init, all 16 bits per pixel.
inline constexpr int32_t kDisplayModeCount = 4;
inline constexpr int32_t kDisplayModeWidths[kDisplayModeCount] = {640, 800, 1024, 1280};
inline constexpr int32_t kDisplayModeHeights[kDisplayModeCount] = {480, 600, 768, 1024};

// The colour key: magenta in either pixel layout.
inline constexpr uint16_t kColourKey565 = 0xF81F;
inline constexpr uint16_t kColourKey555 = 0xFC1F;

inline constexpr int32_t kDirtyRectCapacity = 64;
inline constexpr int32_t kOverlaySlotCount = 400;
static_assert(OverlayTable::kSlotCount == kOverlaySlotCount);
inline constexpr int32_t kMaxCursorFrames = 16;
inline constexpr int32_t kMaxAnimationFrames = 16;
inline constexpr int32_t kIndexedPaletteCount = 32;
inline constexpr uint32_t kImageAgeingIntervalMs = 5000;

// ---------------------------------------------------------------------------------------------
// Records of "Vel4Gfx.xcg", as stored (little-endian). Outside data: every count, index and
// length taken from them is checked before use.

#pragma pack(push, 1)
struct XcgFileHeader {
    char magic[14];          // "xcg File 1.00" and its zero, compared ignoring case
    uint8_t unused1[30];
    int32_t imageCount;
    int32_t cursorCount;
    int32_t fontCount;
    int32_t animationCount;
    uint8_t unused2[24];
};
static_assert(sizeof(XcgFileHeader) == 84);

struct ImageRecord {
    uint8_t reserved[36];
    char archiveName[40];    // as ArchiveManager::OpenEntry takes it
    char entryName[40];      // empty for a blank surface; the last three characters pick the loader
    int32_t width;
    int32_t height;
    int32_t keepClass;       // 0-4: eviction bonus 5, 2, 0, -2, -5
    uint8_t keyed;           // magenta is transparent
    uint8_t evictable;
    uint8_t reserved2;
    uint8_t placement;       // memory placement 0-4
};
static_assert(sizeof(ImageRecord) == 132);

// One frame of a cursor shape or of an animation.
struct XcgFrame {
    int32_t sourceX;
    int32_t sourceY;
    int32_t duration;        // milliseconds; 0 or less: the frame stays
};
static_assert(sizeof(XcgFrame) == 12);

struct CursorRecord {
    uint8_t reserved[36];
    int32_t image;
    uint8_t reserved2[32];
    int32_t frameWidth;
    int32_t frameHeight;
    int32_t frameCount;      // 1-16; 0: not a usable shape
    int32_t hotSpotX;
    int32_t hotSpotY;
    XcgFrame frames[kMaxCursorFrames];
};
static_assert(sizeof(CursorRecord) == 284);

struct GlyphEntry {
    int32_t reserved;
    int32_t sourceX;
    int32_t sourceY;
    int32_t width;
    int32_t height;
    int32_t top;             // how far the picture's top lies above the baseline
    int32_t advance;
    int32_t bearing;
};
static_assert(sizeof(GlyphEntry) == 32);

struct FontRecord {
    uint8_t reserved[36];
    int32_t image;
    uint8_t reserved2[32];
    int32_t baseline;
    int32_t spaceWidth;
    int32_t spacing;
    GlyphEntry glyphs[256];
};
static_assert(sizeof(FontRecord) == 8276);

struct AnimationRecord {
    uint8_t reserved[36];
    int32_t image;
    uint8_t reserved2[32];
    uint8_t keyed;
    uint8_t reserved3[3];
    int32_t frameCount;      // 1-16
    int32_t frameWidth;
    int32_t frameHeight;
    XcgFrame frames[kMaxAnimationFrames];
};
static_assert(sizeof(AnimationRecord) == 280);
#pragma pack(pop)

// One row of the animation timing table: cumulative frame end times and the total.
struct AnimationTiming {
    int32_t frameEnd[kMaxAnimationFrames];
    int32_t total;
};

// Image surface entry kinds.
inline constexpr int32_t kImageKindBitmap = 0;    // surface from a BMP picture
inline constexpr int32_t kImageKindIndexed = 1;   // indexed picture in memory, no surface
inline constexpr int32_t kImageKindBlank = 2;     // surface without a picture: blank, back buffer or scratch

// The key colour of an image, 5 bits per component.
struct ImageKeyColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t zero;
};

// The live state of one catalogue image.
struct ImageSurface {
    DisplaySurface* surface;         // none for an indexed picture
    int32_t idleCount;
    uint8_t loaded;
    uint8_t locked;
    uint8_t keyed;
    uint8_t lockedWithRect;
    ImageKeyColour keyColour;
    uint8_t* pixels;                 // locked surface pixels, or the indexed picture's buffer
    SurfaceDescription description;  // filled by the last lock
    int32_t pitch;                   // bytes; an indexed picture's width
    int32_t kind;                    // kImageKind...
    DisplayRect lockedRect;
    int32_t memorySize;              // counted against the image memory budget
};

// Display rectangles of the device: right and bottom exclusive.
struct ScreenRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// State of the software cursor, in client coordinates.
struct CursorState {
    uint8_t initialised;
    uint8_t shownAtLastDraw;
    uint8_t visible;                 // hide count is 0
    uint8_t savedUnderValid;
    int32_t hideCount;
    int32_t lastMouseX;
    int32_t lastMouseY;
    int32_t hotSpotX;
    int32_t hotSpotY;
    int32_t width;
    int32_t height;
    int32_t frameIndex;
    int32_t drawnShape;              // -1 none
    int32_t requestedShape;          // -1 none
    int32_t frameSourceX;
    int32_t frameSourceY;
    int32_t nextFrameTime;           // -1: no animation
    int32_t image;
    DisplaySurface* saveUnderA;      // what the primary shows under the cursor drawn there
    DisplaySurface* saveUnderB;      // what the back buffer holds under the cursor drawn there
    DisplayRect cursorRect;
    DisplayRect previousCursorRect;
    DisplayRect screenCursorRect;
    DisplayRect previousScreenCursorRect;
};

// The dirty-rectangle list; emptied entries (width and height 0) stay until the next present.
struct DirtyRectList {
    int32_t count;
    uint8_t fullRedraw;
    ScreenRect rects[kDirtyRectCapacity];
};

using FrameCallback = void (*)();
using PresentHook = void (*)(DisplaySurface* backBuffer, DisplaySurface* primary);
// Called with the new window before the display starts; non-zero stops start-up.
using PostWindowCallback = int32_t (*)(WindowHandle window);

class GraphicsDevice {
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // ---- Device, window and modes (GraphicsDevice.cpp) --------------------------------------

    // True when the device runs. The platform's --windowed option also gives a window.
    [[nodiscard]] bool Init(const char* definitionFile, int32_t mode, ArchiveManager* archives, int32_t imageBudget,
                            WindowProc windowProc, const char* windowClass, const char* windowTitle,
                            int32_t showCommand, int32_t refreshIntervalMs, uint8_t windowed,
                            PostWindowCallback postWindow);
    // Stops everything the device started.
    void Release();

    int32_t GetError() const { return mError; }
    int32_t GetErrorDetail() const { return mErrorDetail; }
    void SetError(int32_t code, int32_t detail);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    WindowHandle GetWindow() const { return mWindow; }
    bool Is555() const { return mIs555 != 0; }
    bool IsPresentSuspended() const { return mPresentSuspended.load(std::memory_order_relaxed) != 0; }
    bool IsMinimised() const { return mMinimised.load(std::memory_order_relaxed) != 0; }
    bool IsInitialised() const { return mInitialised != 0; }
    bool IsReleasing() const { return mReleasing != 0; }
    bool IsWindowed() const { return mWindowed != 0; }
    int32_t GetRefreshInterval() const { return mRefreshInterval; }
    void GetClientOrigin(int32_t* x, int32_t* y) const;

    // Each output may be null.
    void GetMode(uint8_t* minimised, uint8_t* windowed, int32_t* width, int32_t* height, int32_t* depth) const;
    // -1 leaves a value as it is (the flags are compared as signed bytes, so 255 does too).
    // False when applying a new size failed (the error says which step).
    bool ChangeMode(int32_t minimised, int32_t windowed, int32_t width, int32_t height, int32_t depth);
    void OnWindowMoved(int32_t x, int32_t y);
    // Image 0 becomes the back buffer (true) or the primary surface (false).
    ImageSurface* SetDrawToBackBuffer(bool toBackBuffer);
    bool IsDrawingToBackBuffer() const { return mDrawToBackBuffer != 0; }

    // After SetFrameCallback returns, the refresh thread is not inside the old callback.
    void SetFrameCallback(FrameCallback callback);
    void SetPresentSuspended(bool suspended);
    // A negative x means the whole screen.
    void SetPresentArea(int32_t x, int32_t y, int32_t width, int32_t height);
    ScreenRect GetPresentArea() const { return mPresentArea; }

    // Clip the rectangle (x, y, width, height) to the bound; the result may be empty or negative.
    static void ClipRect(int32_t boundX, int32_t boundY, int32_t boundWidth, int32_t boundHeight, int32_t& x,
                         int32_t& y, int32_t& width, int32_t& height);
    // The same, moving the source corner forward by what was cut at the left and top.
    static void ClipBlit(int32_t boundX, int32_t boundY, int32_t boundWidth, int32_t boundHeight, int32_t& x,
                         int32_t& y, int32_t& width, int32_t& height, int32_t& sourceX, int32_t& sourceY);

    [[nodiscard]] bool CreateMainWindow(WindowProc windowProc, const char* windowClass, const char* windowTitle,
                                        int32_t showCommand);
    void DestroyMainWindow();
    [[nodiscard]] bool StartDirectDraw();
    void StopDirectDraw();
    [[nodiscard]] bool StartRefreshThread();
    // Returns when the thread has ended. The caller must not hold gScreenMutex: the thread may
    // be waiting for it.
    void StopRefreshThread();
    void RefreshTick();
    static void RefreshThreadMain(GraphicsDevice* device);

    // The flag that says the program is closing (no presents then); null for none.
    void SetClosingFlag(const std::atomic<uint8_t>* closing) { mClosing = closing; }

    // ---- Presenting frames (GraphicsDevicePresent.cpp) --------------------------------------

    void PresentFrame(bool drawCursor, bool compose, bool lock, bool waitForVerticalBlank);
    DisplaySurface* GetPrimarySurface() const { return mPrimary; }
    DisplaySurface* GetBackBuffer() const { return mBackBuffer; }
    DisplayDevice* GetDirectDraw() const { return mDisplay; }
    void ClientToScreenPoint(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const;
    void ScreenToClientPoint(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const;
    // Takes (true) or releases (false) gScreenMutex, without depth counting.
    void LockScreen(bool take);
    // Levels are used modulo 65536; a time of 80 ms or more fades in 40 ms steps on this thread.
    void SetGamma(int32_t red, int32_t green, int32_t blue, int32_t fadeMs);
    void GetGamma(uint16_t* red, uint16_t* green, uint16_t* blue) const;
    // Whether the display takes a gamma ramp (the options' brightness row needs one).
    bool SupportsGamma() const { return mGammaControl != nullptr; }
    void SetExcludedRect(const ScreenRect& rect);
    void ClearExcludedRect();
    // Pieces of a = {left, top, right, bottom} outside the excluded rectangle: 0, 1 or 2.
    int32_t SplitAroundExcludedRect(const DisplayRect& a, DisplayRect* first, DisplayRect* second) const;
    void SetPresentHook(PresentHook hook);
    // A 24-bit BMP file of the back buffer; x below 0 means the whole screen. A null name takes
    // the first free "Screen01.bmp" to "Screen99.bmp". True when a file was written.
    bool SaveScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, const char* name);
    void SetScreenHold(bool hold);
    bool IsScreenHeld() const { return mHold.load(std::memory_order_relaxed) != 0; }
    void ShowHoldPicture(int32_t image);
    void DrawHoldPicture();
    void SetCursorDrawing(bool drawing) { mCursorDrawing.store(drawing ? 1 : 0, std::memory_order_relaxed); }
    bool IsCursorDrawing() const { return mCursorDrawing.load(std::memory_order_relaxed) != 0; }
    void SetCursorBetweenPresents(bool on) { mCursorBetweenPresents.store(on ? 1 : 0, std::memory_order_relaxed); }
    bool IsCursorBetweenPresents() const { return mCursorBetweenPresents.load(std::memory_order_relaxed) != 0; }

    // ---- Dirty rectangles and screen lock nesting (GraphicsDeviceDirtyRects.cpp) ------------

    // Locking: hold gScreenMutex through gScreenLockDepth for their whole run.
    bool InvalidateScreen();
    bool InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // The caller holds gScreenMutex.
    bool AddDirtyRect(int32_t x, int32_t y, int32_t width, int32_t height);
    const DirtyRectList& GetDirtyRects() const { return mDirty; }
    // Entering takes gScreenMutex when the depth was 0; leaving releases it when it returns to 0.
    static void EnterScreenLock();
    static void LeaveScreenLock();
    // Holds the screen lock through gScreenLockDepth for the life of the scope.
    class ScreenLockScope {
    public:
        ScreenLockScope() { EnterScreenLock(); }
        ~ScreenLockScope() { LeaveScreenLock(); }
        ScreenLockScope(const ScreenLockScope&) = delete;
        ScreenLockScope& operator=(const ScreenLockScope&) = delete;
    };
    // Holds gScreenMutex itself, without depth counting, for the life of the scope; nothing
    // while there is no mutex (the mutex is recursive for its owner).
    class ScreenMutexScope {
    public:
        ScreenMutexScope();
        ~ScreenMutexScope();
        ScreenMutexScope(const ScreenMutexScope&) = delete;
        ScreenMutexScope& operator=(const ScreenMutexScope&) = delete;

    private:
        bool mHeld = false;
    };

    // Overlay composition, run by every composing present (GraphicsDeviceOverlays.cpp). The
    // caller holds gScreenMutex.
    void AdvanceOverlaySlides();
    void AdvanceOverlayEffects(uint32_t now);
    void ComposeOverlays();

    // ---- Screen overlays (GraphicsDeviceOverlays.cpp) ---------------------------------------

    // Overlay numbers outside 0-399 are ignored (true), and the changing operations also ignore a
    // free slot. Those that change overlays hold the screen lock through gScreenLockDepth.
    // The overlay number, or -1 with error 5025 when no slot is free. The opaque rectangle counts
    // only for a transparent overlay; an opaque one covers its whole rectangle.
    int32_t CreateOverlay(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t transparent, int32_t depth,
                          uint8_t visible, const OverlayContent& content, int32_t opaqueX, int32_t opaqueY,
                          int32_t opaqueWidth, int32_t opaqueHeight);
    bool DestroyOverlay(int32_t n);
    bool MoveOverlay(int32_t n, int32_t x, int32_t y);
    bool GetOverlayContent(int32_t n, OverlayContent* out) const;
    bool SetOverlayContent(int32_t n, const OverlayContent& content);
    bool SetOverlayDepth(int32_t n, int32_t depth);
    // kind: kTransition...; a hidden overlay asked to be destroyed is destroyed at once.
    bool HideOverlay(int32_t n, int32_t kind, int32_t durationMs, uint8_t destroyAfter);
    bool ShowOverlay(int32_t n, int32_t kind, int32_t durationMs);
    // Moves over timeMs / refresh interval presents.
    bool SlideOverlay(int32_t n, int32_t x, int32_t y, int32_t timeMs, uint8_t destroyAfter);
    int32_t GetTopOverlayDepth() const;
    // Adds the overlay's rectangle to the dirty list, visible or not.
    bool InvalidateOverlay(int32_t n);
    // The caller holds gScreenMutex for these four.
    void LinkOverlay(int32_t n);
    void UnlinkOverlay(int32_t n);
    // True when the overlay hides the whole dirty rectangle.
    bool CollectOverlayPiece(const ScreenRect& dirty, int32_t n);
    // A piece relative to the overlay's top left corner.
    void AddOverlayPiece(int32_t n, int32_t x, int32_t y, int32_t width, int32_t height);
    // The slot, for reading; null outside 0-399.
    const Overlay* GetOverlay(int32_t n) const;
    int32_t GetOverlayHead() const { return mOverlayHead; }
    int32_t GetOverlayTail() const { return mOverlayTail; }
    // Frees every slot and its transition surface.
    void ReleaseOverlays();

    // ---- Text and animations (GraphicsDeviceText.cpp) ---------------------------------------

    // Font numbers run 1 to the font count; another sets error 5010, and then drawing answers
    // false and measuring -1. alignment: kAlign...; effect: 0, or the arcs 1, 2, 3, -1, -2, -3.
    bool DrawText(int32_t font, int32_t image, int32_t x, int32_t y, const char* text, int32_t alignment,
                  int32_t effect);
    bool DrawScreenText(int32_t font, int32_t x, int32_t y, const char* text);
    bool DrawScreenTextRight(int32_t font, int32_t x, int32_t y, const char* text);
    bool DrawScreenTextCentred(int32_t font, int32_t x, int32_t y, const char* text);
    bool DrawTextLeft(int32_t font, int32_t image, int32_t x, int32_t y, const char* text);
    bool DrawTextCentred(int32_t font, int32_t image, int32_t x, int32_t y, const char* text);
    int32_t GetTextWidth(int32_t font, const char* text);
    int32_t GetTextHeight(int32_t font, const char* text);
    int32_t GetLineHeight(int32_t font, const char* text);
    // The number of pages; the wrapped text is cut to destinationSize - 1 characters (a break
    // takes up to two characters more than the space it replaces). pageHeight -1: no pages.
    int32_t WrapText(int32_t font, const char* source, char* destination, size_t destinationSize, int32_t widthLimit,
                     int32_t pageHeight);
    // Page 0 is copied and answers false; page n >= 1 answers whether it exists.
    bool GetTextPage(int32_t page, const char* source, char* destination, size_t destinationSize);
    // frame -1 picks the frame by time (-1: now) and phase; a frame past the count wraps.
    bool DrawAnimation(int32_t animation, int32_t image, int32_t x, int32_t y, int32_t phase, int32_t frame,
                       int32_t time);
    bool IsAnimationNumber(int32_t n) const {
        return mAnimations != nullptr && mAnimationTimings != nullptr && n >= 1 && n <= mAnimationCount;
    }
    // Points the game text's word fitting at GetTextWidth of gGraphics; called once the fonts
    // are loaded.
    static void InstallTextWidthMeasure();

    // ---- Image catalogue (GraphicsDeviceImages.cpp) -----------------------------------------

    [[nodiscard]] bool ReadXcgFile(const char* fileName);
    // Loads the picture when it is not loaded yet; inside a refresh tick it only notes it and
    // answers false.
    bool EnsureImage(int32_t n);
    // The glyph picture of a font; false for a number outside the fonts.
    bool EnsureFontImage(int32_t font);
    // Main thread: loads the pictures refresh ticks left out, then has the screen drawn again.
    void LoadSkippedImages();
    bool GetImageSize(int32_t n, int32_t* width, int32_t* height);
    bool LoadImage(int32_t n);
    bool UnloadImage(int32_t n);
    bool RestoreImage(int32_t n);
    // The pixel pointer, or null with an error; rect null locks the whole image.
    uint8_t* LockImage(int32_t n, const DisplayRect* rect, int32_t* pitch);
    void UnlockImage(int32_t n);
    bool SetImageKeyColour(int32_t n, int32_t red, int32_t green, int32_t blue);
    // Null clears the key.
    bool ApplyImageKey(int32_t n, const ImageKeyColour* colour);
    // Points the image at another entry and loads that picture at once, on the caller's thread;
    // false when it cannot be loaded.
    bool SetImageSource(int32_t n, const char* entryName);
    bool BindScratchImage(int32_t width, int32_t height, uint8_t keyed, DisplaySurface* surface);
    bool CreateImageSurface(int32_t n);
    bool LoadBitmapImage(int32_t n);
    bool LoadIndexedImage(int32_t n);
    void ReserveImageMemory(int32_t size);
    void AgeImages();

    // Image numbers run 0 (the screen) to count + 1 (the scratch image).
    int32_t GetImageCount() const { return mImageCount; }
    int32_t GetScratchImage() const { return mImageCount + 1; }
    bool IsImageNumber(int32_t n) const { return n >= 0 && n <= mImageCount + 1 && mImages != nullptr; }
    const ImageRecord* GetImageRecord(int32_t n) const { return IsImageNumber(n) ? &mImages[n] : nullptr; }
    ImageSurface* GetImageSurface(int32_t n) const { return IsImageNumber(n) ? &mImageSurfaces[n] : nullptr; }
    int32_t GetCursorCount() const { return mCursorCount; }
    const CursorRecord* GetCursorRecord(int32_t n) const {
        return mCursors && n >= 0 && n <= mCursorCount ? &mCursors[n] : nullptr;
    }
    int32_t GetFontCount() const { return mFontCount; }
    const FontRecord* GetFontRecord(int32_t n) const {
        return mFonts && n >= 0 && n <= mFontCount ? &mFonts[n] : nullptr;
    }
    int32_t GetAnimationCount() const { return mAnimationCount; }
    const AnimationRecord* GetAnimationRecord(int32_t n) const {
        return mAnimations && n >= 0 && n <= mAnimationCount ? &mAnimations[n] : nullptr;
    }
    const AnimationTiming* GetAnimationTiming(int32_t n) const {
        return mAnimationTimings && n >= 0 && n <= mAnimationCount ? &mAnimationTimings[n] : nullptr;
    }
    int32_t GetImageMemoryInUse() const { return mImageMemoryInUse; }
    int32_t GetImageMemoryBudget() const { return mImageMemoryBudget; }
    // The game session sets the in-game budget while a world exists, and the outer one back.
    void SetImageMemoryBudget(int32_t budget) { mImageMemoryBudget = budget; }
    // Frees every catalogue table and image (Release calls it).
    void FreeCatalogue();

    // ---- Image blits (GraphicsDeviceBlits.cpp) ----------------------------------------------

    bool BlitImage(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                   int32_t destination, int32_t destX, int32_t destY);
    bool BlitImageKeyed(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                        int32_t destination, int32_t destX, int32_t destY);
    bool BlitImageUnclipped(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                            int32_t destination, int32_t destX, int32_t destY);
    bool BlitImageKeyedUnclipped(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                 int32_t destination, int32_t destX, int32_t destY);
    // level: the destination's weight in sixteenths.
    bool BlitImageBlended(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                          int32_t destination, int32_t destX, int32_t destY, uint8_t keyed, int32_t level);
    bool BlitIndexedImage(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                          int32_t destination, int32_t destX, int32_t destY);
    // (0, 0, 0, 0) clears it; a width of 0 or less means none.
    void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    ScreenRect GetClipRect() const { return mClipRect; }

    // ---- Software cursor (GraphicsDeviceCursor.cpp) -----------------------------------------

    [[nodiscard]] bool InitCursor();
    void ReleaseCursor();
    void SetCursorShape(int32_t cursor);
    void HideCursor();
    void ShowCursor();
    void GetMousePosition(int32_t* x, int32_t* y) const;
    void SetMousePosition(int32_t x, int32_t y);
    void GetCursorMetrics(int32_t* width, int32_t* height, int32_t* hotSpotX, int32_t* hotSpotY) const;
    void GetLargestCursorSize(int32_t* width, int32_t* height) const;
    bool DrawCursor(uint32_t now);
    bool RestoreUnderCursor();
    bool UpdateCursorOnScreen(uint32_t now);
    // which: 0 cursor, 1 previous cursor, 2 screen cursor, 3 previous screen cursor.
    bool PresentCursorRect(int32_t which);
    // mode: 1 save, 2 draw, 3 restore.
    bool BlitCursorPart(int32_t mode, DisplaySurface* surface);
    const CursorState& GetCursorState() const { return mCursor; }

    // ---- Drawing primitives (GraphicsDevicePrimitives.cpp) ----------------------------------

    void SetDrawColour(int32_t red, int32_t green, int32_t blue);
    uint16_t GetDrawColour() const { return mDrawColour; }
    bool PutPixel(int32_t image, int32_t x, int32_t y);
    bool DrawHLine(int32_t image, int32_t x1, int32_t y, int32_t x2);
    bool DrawVLine(int32_t image, int32_t x, int32_t y1, int32_t y2);
    bool DrawLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool DrawLineRgb(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green,
                     int32_t blue);
    bool DrawFrame(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height);
    bool DrawFrameRgb(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red,
                      int32_t green, int32_t blue);
    bool FillRect(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height);
    bool FillRectRgb(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red,
                     int32_t green, int32_t blue);
    bool DrawBevelFrame(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t lightRed,
                        int32_t lightGreen, int32_t lightBlue, int32_t darkRed, int32_t darkGreen, int32_t darkBlue);
    bool FillGradient(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red1,
                      int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2);
    bool FillTwoStepGradient(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t red1,
                             int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2,
                             int32_t red3, int32_t green3, int32_t blue3);

    // ---- Blended lines and the glow line (GraphicsDeviceLines.cpp) ---------------------------
    // Pixels mixed half and half with the current drawing colour, clipped and stepped as the
    // solid primitives; nothing is ever written outside the target image.

    bool BlendPixel(int32_t image, int32_t x, int32_t y);
    // y2 is not used; the arguments are those of DrawBlendedLine.
    bool DrawBlendedHLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // x2 is not used.
    bool DrawBlendedVLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool DrawBlendedLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // 8, 12 or 16 pixels (length index 0, 1, 2) from (x, y), rightwards when horizontal, else
    // downwards, fading from colour (a pixel in the screen's format) towards the end, or growing
    // to it with fadeIn.
    bool DrawGlowLine(int32_t image, int32_t x, int32_t y, uint8_t fadeIn, uint8_t horizontal, int32_t lengthIndex,
                      uint16_t colour);

    // ---- end of blended lines --------------------------------------------------------------

private:
    // BlitImage and BlitImageKeyed: both images loaded, the copy clipped to both.
    bool BlitImageClipped(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                          int32_t destination, int32_t destX, int32_t destY, bool keyed);
    // The image a primitive draws into, loaded; false with the error set when it cannot be.
    bool EnsureDrawTarget(int32_t image);
    // Horizontal and vertical lines (x1 == x2 or y1 == y2), solid and blended.
    bool DrawAxisLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool DrawBlendedAxisLine(int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Present path helpers (GraphicsDevicePresent.cpp).
    void CopyToPrimary(const DisplayRect& source);
    bool WriteScreenshot(const char* name, int32_t x, int32_t y, int32_t width, int32_t height);
    bool ApplyGammaRamp(uint16_t red, uint16_t green, uint16_t blue);
    // Mode helpers (GraphicsDevice.cpp).
    bool CreateScreenSurfaces();
    void ReleaseScreenSurfaces();
    bool ApplyModeSize();

    // Fields in the order of the device's data model.
    ArchiveManager* mArchives = nullptr;
    WindowHandle mWindow = 0;
    uint8_t mInitialised = 0;
    uint8_t mReleasing = 0;
    int32_t mError = 0;
    int32_t mErrorDetail = 0;
    uint8_t mRunning = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mDepth = 16;
    uint32_t mNextPresentTime = 0;
    int32_t mRefreshInterval = 1000000;
    uint8_t mIs555 = 1;
    uint16_t mFormatWord = 0;
    ScreenRect mPresentArea{};
    uint8_t mWindowed = 0;
    int32_t mClientOriginX = 0;
    int32_t mClientOriginY = 0;

    // Software cursor.
    CursorState mCursor{};

    // Display device, primary surface and back buffer.
    DisplayDevice* mDisplay = nullptr;
    DisplaySurface* mPrimary = nullptr;
    DisplaySurface* mBackBuffer = nullptr;

    // Overlay table: 400 slots and the depth-ordered list, kept by the overlay code.
    OverlayTable mOverlays;
    int32_t mOverlayHighWater = 0;
    int32_t mOverlayHead = -1;
    int32_t mOverlayTail = -1;

    // Image catalogue.
    int32_t mImageCount = 0;
    ImageRecord* mImages = nullptr;             // count + 2
    ImageSurface* mImageSurfaces = nullptr;     // count + 2
    int32_t mCursorCount = 0;
    CursorRecord* mCursors = nullptr;           // count + 1
    int32_t mFontCount = 0;
    FontRecord* mFonts = nullptr;               // count + 1
    int32_t mAnimationCount = 0;
    AnimationRecord* mAnimations = nullptr;     // count + 1
    AnimationTiming* mAnimationTimings = nullptr;

    // Dirty rectangles.
    DirtyRectList mDirty{};

    FrameCallback mFrameCallback = nullptr;
    std::atomic<uint8_t> mPresentSuspended{0};
    std::atomic<uint8_t> mMinimised{0};
    uint8_t mDrawToBackBuffer = 1;

    int32_t mImageMemoryInUse = 0;
    uint32_t mNextAgeingTime = 0;
    int32_t mImageMemoryBudget = 0;

    // Gamma control: the primary's, when the display offers one.
    FrontBuffer* mGammaControl = nullptr;
    uint16_t mGammaRed = 65535;
    uint16_t mGammaGreen = 65535;
    uint16_t mGammaBlue = 65535;

    uint8_t mPresentHookSet = 0;
    PresentHook mPresentHook = nullptr;
    std::atomic<uint8_t> mHold{0};
    std::atomic<uint8_t> mCursorBetweenPresents{1};
    std::atomic<uint8_t> mCursorDrawing{1};
    int32_t mHoldPicture = 0;

    // Excluded rectangle of full redraws.
    uint8_t mExcludedSet = 0;
    ScreenRect mExcludedRect{};

    // Drawing state of the blits and primitives.
    ScreenRect mClipRect{};
    uint16_t mDrawColour = 0;

    // Overlay and text helpers (GraphicsDeviceOverlays.cpp, GraphicsDeviceText.cpp).
    bool IsOverlayNumber(int32_t n) const { return n >= 0 && n < kOverlaySlotCount; }
    bool IsUsedOverlay(int32_t n) const;
    void InvalidateOverlayArea(const Overlay& overlay);
    void MoveOverlayBy(Overlay& overlay, int32_t dx, int32_t dy);
    void FreeOverlaySlot(int32_t n);
    void ReleaseTransitionSurface(Overlay& overlay);
    bool StartOverlayTransition(Overlay& overlay, int32_t kind, int32_t durationMs);
    void CancelOverlayTransition(Overlay& overlay);
    void EndOverlayTransition(int32_t n);
    void DrawOverlay(int32_t n);
    void DrawOverlayContent(const Overlay& overlay, int32_t target, int32_t originX, int32_t originY,
                            const ScreenRect& piece, bool keyed);
    // Loads the pictures the content draws from: its image, its animation's image, its text's font.
    void LoadContentImages(const OverlayContent& content);
    // Puts the transition surface on the screen over area (overlay-relative) by the step.
    void PutOverlayTransition(const Overlay& overlay, const ScreenRect& area);
    const FontRecord* FontForText(int32_t font);
    bool DrawGlyphPicture(const FontRecord& font, const GlyphEntry& glyph, int32_t image, int64_t x, int64_t y);

    const std::atomic<uint8_t>* mClosing = nullptr;
    PlatformThread mRefreshWorker;
    // Only the first device owns the screen mutex and the device flag.
    bool mOwnsGlobals = false;
    // A size stored while minimised waits for the next mode change; the size the display has.
    bool mModePending = false;
    int32_t mAppliedWidth = 0;
    int32_t mAppliedHeight = 0;
    int32_t mAppliedDepth = 16;

    // Catalogue (GraphicsDeviceImages.cpp).
    bool IsFileImage(int32_t n) const { return mImages != nullptr && n >= 1 && n <= mImageCount; }
    // The real size of an image's pixels: the screen for image 0, the record's size otherwise.
    bool GetImageBounds(int32_t n, int32_t* width, int32_t* height) const;
    // Releases a loaded image's surface or picture buffer without touching the memory count.
    void DiscardImagePixels(ImageSurface& entry);
    // The refresh thread ages images while the main thread loads them and resets their idle
    // counts without the screen mutex; these two fields are only touched atomically.
    static void SetIdleCount(ImageSurface& entry, int32_t count);
    static void SetLoaded(ImageSurface& entry, bool loaded);
    // True on the thread inside RefreshTick.
    static bool InRefreshTick();
    // A picture a refresh tick could not draw; the caller holds gScreenMutex.
    void NoteSkippedImage(int32_t n);
    static constexpr int32_t kSkippedImageCapacity = 16;
    int32_t mSkippedImages[kSkippedImageCapacity] = {};
    int32_t mSkippedImageCount = 0;
    // The image whose pixels are being loaded: a lost surface met while converting them is only
    // restored, not reloaded over the load in progress.
    int32_t mLoadingImage = -1;
    // An image the next load must not evict: the source of a blit whose destination is loading.
    int32_t mPinnedImage = 0;

    // Blits (GraphicsDeviceBlits.cpp).
    uint16_t ColourKey() const { return mIs555 ? kColourKey555 : kColourKey565; }
    // Clips a copy to the screen (image 0), the clip rectangle and the real sizes of both
    // images; false when nothing is left.
    bool ClipCopy(int32_t source, int32_t& sourceX, int32_t& sourceY, int32_t& width, int32_t& height,
                  int32_t destination, int32_t& destX, int32_t& destY) const;
    // Adds the client origin when image 0 is the primary surface of a window.
    void OffsetForPrimary(int32_t destination, int32_t& x, int32_t& y) const;
    bool BltFastImages(int32_t source, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                       int32_t destination, int32_t destX, int32_t destY, bool keyed, bool reloadOnLoss);
    // Both images loaded, the source pinned while the destination loads; idle counts reset.
    bool EnsureBlitImages(int32_t source, int32_t destination);

    // Primitives (GraphicsDevicePrimitives.cpp).
    // The bound a primitive clips to under its rule, always inside the image's real size; false
    // when nothing of the image can be drawn.
    bool PrimitiveBound(int32_t image, int32_t rule, ScreenRect* bound) const;
    // Locks the area (image coordinates, inside the bound) and points at its first pixel.
    uint16_t* LockForDrawing(int32_t image, const ScreenRect& area, int32_t* pitchPixels);

    // Cursor (GraphicsDeviceCursor.cpp).
    struct CursorStep {
        int32_t mouseX;
        int32_t mouseY;
        bool moved;
        bool changed;
        bool animate;
        bool justHidden;
        bool justShown;
        bool stillHidden;
        DisplayRect rect;
        int32_t sourceX;
        int32_t sourceY;
    };
    // The common step of both cursor draws: first what changed, then (false when no shape was
    // ever requested) the shape, its frame and the rectangle to draw.
    void ReadCursorFlags(uint32_t now, CursorStep* step) const;
    bool AdvanceCursor(uint32_t now, CursorStep* step);
    // One copy of the cursor code: repeated while busy; a lost target is restored and the copy
    // given up; another failure sets 5024.
    bool CursorCopy(DisplaySurface* target, int32_t x, int32_t y, DisplaySurface* source, const DisplayRect& from,
                    uint32_t flags);
    // The surface of the current shape's image when it is loaded, else null.
    DisplaySurface* CursorImageSurface();
};

// The display object; null until the shell creates it.
extern GraphicsDevice* gGraphics;
// Serialises the refresh thread with the main thread's drawing; recursive for its owner.
extern PlatformMutex* gScreenMutex;
// Nesting depth of the main thread's locking operations.
// Each thread counts its own nesting, so a frame callback on the refresh thread cannot unbalance
// the main thread's count.
extern thread_local int32_t gScreenLockDepth;
extern std::atomic<uint8_t> gGraphicsDeviceExists;
// The refresh thread, while it runs.
extern PlatformThread* gRefreshThread;
extern std::atomic<uint8_t> gRefreshStop;
// The refresh thread presented since it last moved the cursor alone.
extern std::atomic<uint8_t> gRefreshPresented;
// Where the pointer goes back to when a hold is released; written before a fade parks it,
// kNoSavedMouse once given back (or before any fade).
inline constexpr int32_t kNoSavedMouse = -32768;
extern int32_t gSavedMouseX;
extern int32_t gSavedMouseY;
// The cursor rectangle a video clip's frames are drawn around.
extern int32_t gVideoCursorX;
extern int32_t gVideoCursorY;
extern int32_t gVideoCursorWidth;
extern int32_t gVideoCursorHeight;
