#pragma once
// The display device the game's graphics code stands on: display modes, surfaces in heap
// memory, the front buffer as the primary surface and the sink that shows it. No monitor mode
// is ever changed: a mode is the front buffer's size, shown letterboxed in the window.
//
// Created, changed and released on the main thread; the surfaces may be drawn by the refresh
// thread under the game's screen mutex. The sink is flushed on the main thread only (the SDL
// one) from the window's event polls, the main thread's sleeps and main-thread presents.

#include "platform/display/DisplayTypes.h"
#include "platform/win/WindowMessages.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DisplaySink;
class DisplaySurface;
class FrontBuffer;

class DisplayDevice {
public:
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    // The interface query step of the callers; fails only by fault injection.
    DisplayResult QueryVersion4();
    // Flags are accepted and ignored: there is one way to show the display here.
    DisplayResult SetCooperativeLevel(WindowHandle window, uint32_t flags);
    // 640x480, 800x600, 1024x768 or 1280x1024 at 16 bits; the front buffer takes the size,
    // black and wholly changed.
    DisplayResult SetDisplayMode(int32_t width, int32_t height, int32_t depth, int32_t refreshRate, uint32_t flags);
    int32_t ModeWidth() const { return mModeWidth; }
    int32_t ModeHeight() const { return mModeHeight; }
    // The primary surface: the front buffer, of the mode's size. One at a time.
    DisplayResult CreatePrimarySurface(DisplaySurface** out);
    // An off-screen surface. VideoMemory counts against the video-memory budget and fails when
    // it would exceed it; Any tries video memory and then system memory.
    DisplayResult CreateSurface(int32_t width, int32_t height, SurfacePlacement placement, DisplaySurface** out);
    // Both report primary gamma: gamma is done in software.
    DisplayResult GetCaps(DisplayCaps* driver, DisplayCaps* emulation) const;
    // Returns at once: callers may hold the screen mutex, and the refresh interval paces presents.
    DisplayResult WaitForVerticalBlank(uint32_t flags);
    // Frees the device and its sink; surfaces still alive stay usable but count nowhere.
    void Release();

    // Bytes of video memory surfaces may take; negative for no limit (the default).
    void SetVideoMemoryBudget(int64_t bytes);
    int64_t VideoMemoryInUse() const;
    bool Is555() const { return mIs555; }

    FrontBuffer* Front() const { return mFront; }
    DisplaySink* Sink() const { return mSink.get(); }

    // After a present into the front buffer: flushes the sink when this thread may, and writes
    // a frame dump when --dump-frames asks for them and the picture differs from the last one
    // written (at most one every 100 ms). Presents from two threads take turns (the game's
    // screen mutex): the frame state here has no lock of its own.
    void NotePresent();
    // Shows what changed, when the calling thread may.
    void Flush();
    // Number of frame dumps written.
    int32_t DumpCount() const { return mDumpCount; }

private:
    friend class DisplaySurface;
    friend DisplayResult CreateDisplayDevice(WindowHandle window, DisplayDevice** out);

    DisplayDevice(WindowHandle window, std::unique_ptr<DisplaySink> sink, bool is555);
    ~DisplayDevice();

    void ForgetSurface(DisplaySurface* surface);
    bool DumpFrame(const std::vector<uint16_t>& pixels, int32_t width, int32_t height);

    WindowHandle mWindow;
    std::unique_ptr<DisplaySink> mSink;
    bool mIs555;
    int32_t mModeWidth = 640;
    int32_t mModeHeight = 480;
    FrontBuffer* mFront = nullptr;
    mutable std::mutex mSurfacesLock;
    std::vector<DisplaySurface*> mSurfaces;
    int64_t mVideoBudget = -1;
    int64_t mVideoInUse = 0;
    std::string mDumpFolder;
    uint32_t mLastDumpMs = 0;
    bool mDumpedOnce = false;
    int32_t mDumpCount = 0;
    // The pixels of the last frame written, to tell a redraw of the same picture from a change.
    std::vector<uint16_t> mDumpedPixels;
    int32_t mDumpedWidth = 0;
    int32_t mDumpedHeight = 0;
};

// Starts a display device showing window (0: the main window of the message queue), in the
// pixel layout of gPlatformConfig.pixelFormat, with the SDL sink, or the null sink when
// headless. kDisplayNoSink when the window cannot show anything.
[[nodiscard]] DisplayResult CreateDisplayDevice(WindowHandle window, DisplayDevice** out);

// Bits per pixel of the desktop (planes x bits): SDL's desktop mode, or the headless value
// (32 unless a test sets another).
int32_t DesktopColourDepth();
void SetHeadlessDesktopDepth(int32_t bits);
