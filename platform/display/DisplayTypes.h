#pragma once
// Results, flags and plain records shared by the display device, its surfaces and the sinks that
// show the front buffer. Every operation answers a DisplayResult, 0 meaning success.

#include <cstdint>

using DisplayResult = int32_t;

inline constexpr DisplayResult kDisplayOk = 0;
inline constexpr DisplayResult kDisplaySurfaceLost = -1;        // contents gone; Restore, then draw again
inline constexpr DisplayResult kDisplayStillDrawing = -2;       // busy; the same call may be tried again
inline constexpr DisplayResult kDisplayInvalidParams = -3;
inline constexpr DisplayResult kDisplayOutOfMemory = -4;
inline constexpr DisplayResult kDisplayOutOfVideoMemory = -5;
inline constexpr DisplayResult kDisplayUnsupportedMode = -6;
inline constexpr DisplayResult kDisplayNoInterface = -7;
inline constexpr DisplayResult kDisplayNoSink = -8;             // the window cannot show anything
inline constexpr DisplayResult kDisplayNotLocked = -9;

// Rectangles of the display calls: right and bottom exclusive.
struct DisplayRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Where a new surface's pixels live. Video memory is a heap block too, but it may be given a
// budget so that placements asking for video memory only can fail.
enum class SurfacePlacement : uint8_t {
    Any,
    SystemMemory,
    VideoMemory,
};

// What a lock hands out: the first pixel of the locked rectangle, the row pitch in bytes and
// the 16-bit layout.
struct SurfaceDescription {
    void* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 16;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

// BltFast flags.
inline constexpr uint32_t kBltFastWait = 0x1;
inline constexpr uint32_t kBltFastSourceColorKey = 0x2;
// Blt flags.
inline constexpr uint32_t kBltWait = 0x1;
inline constexpr uint32_t kBltKeySource = 0x2;

// Cooperative levels (accepted and ignored: there is one way to show the display).
inline constexpr uint32_t kCooperativeNormal = 0x1;
inline constexpr uint32_t kCooperativeFullScreen = 0x2;
inline constexpr uint32_t kCooperativeExclusive = 0x4;
inline constexpr uint32_t kCooperativeAllowReboot = 0x8;
inline constexpr uint32_t kCooperativeMultithreaded = 0x10;

// WaitForVerticalBlank: return at the start of the blank.
inline constexpr uint32_t kWaitBlankBegin = 0x1;

// Capabilities as GetCaps reports them.
inline constexpr uint32_t kCaps2PrimaryGamma = 0x1;
struct DisplayCaps {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t videoMemoryTotal = 0;
    uint32_t videoMemoryFree = 0;
};

// Three channels of 256 levels each; entry i is what a channel value of i / 255 shows as.
struct GammaRamps {
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};
