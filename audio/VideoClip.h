#pragma once
// Video clips: full-screen movies, small clips inside screens and the unit portrait. A creator
// makes a clip with a file name and flags, sets its display size and end callback, and plays it
// at a position; playing clips stand in gVideoClips and advance from the frame loop through
// TickVideoClips. Frames are written straight into the graphics device's surfaces under the
// screen lock, outside the overlay composition. Main thread only.

#include "platform/video/VideoHandle.h"
#include "platform/win/WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DisplaySurface;

inline constexpr int16_t kVideoErrorOpen = 2002;

inline constexpr uint32_t kVideoFromMemory = 0x0001;       // the whole file is read at construction
inline constexpr uint32_t kVideoAutoDelete = 0x0002;       // deleted when it closes
inline constexpr uint32_t kVideoEndCallback = 0x0004;      // a run to the end calls the callback with 1
inline constexpr uint32_t kVideoClearScreen = 0x0008;      // both surfaces filled black at Play
inline constexpr uint32_t kVideoHideCursor = 0x0010;
inline constexpr uint32_t kVideoChangeMode = 0x0020;       // the display switches to the display size
inline constexpr uint32_t kVideoToPrimary = 0x0040;        // frames go straight to the primary surface
inline constexpr uint32_t kVideoStopMusic = 0x0080;
inline constexpr uint32_t kVideoKeySkip = 0x0100;          // Enter, Escape and Space skip (with 0x400)
inline constexpr uint32_t kVideoClickSkip = 0x0200;        // a left click skips (with 0x400)
inline constexpr uint32_t kVideoFilterInput = 0x0400;
inline constexpr uint32_t kVideoInvalidateRect = 0x0800;   // at Close
inline constexpr uint32_t kVideoInvalidateScreen = 0x1000; // at Close
inline constexpr uint32_t kVideoRestoreMode = 0x2000;      // at Close; cleared when Play changed nothing
inline constexpr uint32_t kVideoDrawCursor = 0x4000;       // the game cursor is drawn over the frames

// The flag sets of the game's clips.
inline constexpr uint32_t kVideoFullScreenMovie = 0x37FE;
inline constexpr uint32_t kVideoScreenClip = 0x4001;
inline constexpr uint32_t kVideoSynchronizeClip = 0x4003;
inline constexpr uint32_t kVideoTitleMenuClip = 0x4005;
inline constexpr uint32_t kVideoPortraitClip = 0x1007;
inline constexpr uint32_t kVideoHeroClip = 0x0006;

// 1 when the clip ran to its end, 0 when it was closed earlier.
using VideoEndCallback = void (*)(int32_t finished);
// Opens the video of a clip: from its memory image when it has one (size bytes), else the file by
// name. Null when nothing plays.
using VideoOpener = std::unique_ptr<VideoHandle> (*)(const char* fileName, const void* image, size_t size);

class VideoClip {
public:
    VideoClip(const char* fileName, uint32_t flags);
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    // True when the clip started. loopLimit: 0 plays once, n plays n further runs, -1 until closed.
    bool Play(int16_t x, int16_t y, int16_t loopLimit);
    // False when the clip was not playing. Silent 0 calls the end callback with 0. A clip with
    // kVideoAutoDelete is gone when this returns true.
    bool Close(uint8_t silent);
    bool Pause();
    bool Resume();
    // Shows the next frame when it is due; false only when the clip closed in this step.
    bool Tick();

    void SetDisplaySize(int16_t width, int16_t height) {
        mDisplayWidth = width;
        mDisplayHeight = height;
    }
    void SetEndCallback(VideoEndCallback callback) { mEndCallback = callback; }

    uint32_t GetFlags() const { return mFlags; }
    bool IsPlaying() const { return mPlaying != 0; }
    int16_t GetError() const { return mError; }
    int16_t GetX() const { return mX; }
    int16_t GetY() const { return mY; }
    int16_t GetWidth() const { return mWidth; }
    int16_t GetHeight() const { return mHeight; }
    int16_t GetLoopsDone() const { return mLoopsDone; }
    const char* GetFileName() const { return mFileName; }
    bool HasMemoryImage() const { return mImage != nullptr; }
    VideoHandle* GetHandle() const { return mHandle.get(); }
    DisplaySurface* GetCursorSurface() const { return mCursorSurface; }
    // True while the destructor runs.
    bool IsDestroying() const { return mDestroying; }

private:
    void LoadMemoryImage();
    void ReleaseCursorSurface();
    // The input counts and the skip target, the last step of Close before the clip leaves the list.
    void FinishClose();

    uint32_t mFlags;
    uint8_t mPlaying = 0;
    int16_t mError = 0;
    int16_t mLoopLimit = 0;
    int16_t mLoopsDone = 0;
    int16_t mRestartFrame = 1;
    int16_t mDisplayWidth = -1;
    int16_t mDisplayHeight = -1;
    int16_t mX = 0;
    int16_t mY = 0;
    int16_t mWidth = 0;
    int16_t mHeight = 0;
    char mFileName[260] = {};
    std::unique_ptr<VideoHandle> mHandle;
    std::unique_ptr<uint8_t[]> mImage;
    size_t mImageSize = 0;
    DisplaySurface* mCursorSurface = nullptr;
    int32_t mCursorWidth = 0;
    int32_t mCursorHeight = 0;
    VideoEndCallback mEndCallback = nullptr;
    bool mClosePending = false;
    bool mDestroying = false;
    // Set while the end callback runs inside Close, so that Close learns the callback deleted it.
    bool* mDestroyedFlag = nullptr;
};

struct VideoClipNode {
    VideoClip* clip;
    VideoClipNode* next;
};

extern uint8_t gVideoReady;
extern VideoClipNode* gVideoClips;  // newest first
extern uint8_t gVideoInputCount;
extern uint8_t gVideoKeySkipCount;
extern uint8_t gVideoClickSkipCount;
// The filtering clip a skip closes; it never names a clip that has closed.
extern VideoClip* gVideoSkipTarget;
extern int32_t gVideoSavedWidth;
extern int32_t gVideoSavedHeight;
extern VideoPixelLayout gVideoSurfaceType;
extern uint8_t gVideoSoftwareCursor;

// Once: false without a graphics device.
bool InitVideoSystem();
// Takes the surfaces, the pixel layout and the sound output again; whoever changes the display
// mode calls it afterwards.
bool RefreshVideoSurfaces();
void TickVideoClips();
bool StopAllVideoClips();
// True when the window procedure must swallow the message.
bool FilterVideoInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool AddOpenVideoClip(VideoClip* clip);
bool RemoveOpenVideoClip(VideoClip* clip);
// Copies the handle's current frame to the screen; false when it was the last frame.
bool RenderVideoFrame(VideoHandle* handle, int32_t x, int32_t y, uint8_t primaryTarget, DisplaySurface* cursorSurface);

// Null goes back to the FFmpeg decoder.
void SetVideoOpener(VideoOpener opener);
// Forgets every clip node and the module state without touching the clips (tests use it).
void ResetVideoSystem();
