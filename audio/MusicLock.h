#pragma once
// Holds the sound library's global lock for one scope: every call into the music player is made
// inside one, because the player and the sound mixer share the output. No driver, no lock.

#include "platform/sound/SoundDriver.h"

class MusicLock {
public:
    explicit MusicLock(SoundDriver* driver) : mDriver(driver) {
        if (mDriver) mDriver->Lock();
    }
    ~MusicLock() {
        if (mDriver) mDriver->Unlock();
    }
    MusicLock(const MusicLock&) = delete;
    MusicLock& operator=(const MusicLock&) = delete;

private:
    SoundDriver* mDriver;
};
