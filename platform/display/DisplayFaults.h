#pragma once
// A test switch for the display's failure answers. Surfaces are never lost and never busy on
// this platform, so the restore-and-retry paths of the game are reached by making the next N
// surface calls (Lock, BltFast, Blt) answer "surface lost" or "still drawing", and the next N
// interface queries, surface creations or device creations fail. Any thread.

#include "platform/display/DisplayTypes.h"

#include <atomic>
#include <cstdint>

enum class DisplayFault : uint8_t {
    SurfaceLost,      // Lock, BltFast and Blt answer kDisplaySurfaceLost
    StillDrawing,     // Lock, BltFast and Blt answer kDisplayStillDrawing
    InterfaceQuery,   // interface queries answer kDisplayNoInterface
    CreatePrimary,    // primary surface creations answer kDisplayOutOfMemory
    CreateSurface,    // off-screen surface creations answer kDisplayOutOfMemory
    DeviceCreate,     // CreateDisplayDevice answers kDisplayNoSink
    Count,
};

class DisplayFaults {
public:
    // The next count calls of that kind fail (replacing what was pending).
    void FailNext(DisplayFault fault, int32_t count);
    // Takes one pending failure of that kind; false when none is pending.
    bool Take(DisplayFault fault);
    // The answer of a surface call: a pending "surface lost" first, then "still drawing", else ok.
    DisplayResult TakeSurfaceFault();
    int32_t Pending(DisplayFault fault) const;
    void Clear();

private:
    std::atomic<int32_t> mPending[static_cast<int>(DisplayFault::Count)] = {};
};

extern DisplayFaults gDisplayFaults;
