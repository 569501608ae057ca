#pragma once
// Holds the mixer lock for one scope.

#include "platform/win/PlatformMutex.h"

class MixerLock {
public:
    explicit MixerLock(PlatformMutex& mutex) : mMutex(mutex) { mMutex.Acquire(); }
    ~MixerLock() { mMutex.Release(); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    PlatformMutex& mMutex;
};
