/*
 * Swaps the test's queue, clock and headless settings into the platform globals for the object's
 * lifetime.
 */
#include "tests/support/HeadlessShell.h"

#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"

// The initialiser copies the whole config before the body alters it, so the destructor can assign
// it back.
HeadlessShell::HeadlessShell(MessageQueue& queue, Clock& clock) : mSavedConfig(gPlatformConfig) {
    gPlatformConfig.headless = true;
    gPlatformConfig.windowed = false;
    gPlatformConfig.dumpFrames.clear();
    gPlatformConfig.desktopWidth = 1024;
    gPlatformConfig.desktopHeight = 768;
    mSavedQueue = gMessageQueue;
    gMessageQueue = &queue;
    SetPlatformClock(&clock);
}

HeadlessShell::~HeadlessShell() {
    SetPlatformClock(nullptr);
    gMessageQueue = mSavedQueue;
    gPlatformConfig = mSavedConfig;
}
