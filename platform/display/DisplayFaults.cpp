/*
 * Holds one atomic countdown per fault kind: FailNext sets it, and each successful Take uses up
 * one.
 */
#include "platform/display/DisplayFaults.h"

DisplayFaults gDisplayFaults;

void DisplayFaults::FailNext(DisplayFault fault, int32_t count) {
    mPending[static_cast<int>(fault)].store(count > 0 ? count : 0, std::memory_order_relaxed);
}

bool DisplayFaults::Take(DisplayFault fault) {
    std::atomic<int32_t>& pending = mPending[static_cast<int>(fault)];
    int32_t left = pending.load(std::memory_order_relaxed);
    while (left > 0) {
        // A failed exchange reloads left, so with one failure pending only one of two racing
        // threads gets it.
        if (pending.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
    }
    return false;
}

DisplayResult DisplayFaults::TakeSurfaceFault() {
    // With both kinds pending, this call leaves "still drawing" for a later one.
    if (Take(DisplayFault::SurfaceLost)) return kDisplaySurfaceLost;
    if (Take(DisplayFault::StillDrawing)) return kDisplayStillDrawing;
    return kDisplayOk;
}

int32_t DisplayFaults::Pending(DisplayFault fault) const {
    return mPending[static_cast<int>(fault)].load(std::memory_order_relaxed);
}

void DisplayFaults::Clear() {
    for (auto& pending : mPending) pending.store(0, std::memory_order_relaxed);
}
