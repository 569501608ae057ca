/*
 * Describes the single output port and tracks whether it is open and active; Open fills in its
 * capabilities and Close resets them.
 */
#include "platform/music/SegmentPort.h"

bool SegmentPort::Enumerate(uint32_t index, SegmentPortCaps* caps) {
    if (index != kDefaultPort || !caps) return false;
    caps->output = true;
    caps->downloadable = true;
    caps->name = "Software Synthesizer";
    return true;
}

bool SegmentPort::Open(uint32_t index) {
    SegmentPortCaps caps;
    if (!Enumerate(index, &caps)) return false;
    mCaps = caps;
    mOpen = true;
    // Reopening leaves the port inactive until Activate is called.
    mActive = false;
    return true;
}

void SegmentPort::Close() {
    mOpen = false;
    mActive = false;
    mCaps = SegmentPortCaps{};
}
