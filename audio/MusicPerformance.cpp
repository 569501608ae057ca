/*
 * Runs the player that a MusicPort provides: starts and stops it, sets its volume and boils its
 * notices down to one answer, whether the latest piece is nearly over. Apart from stopping the
 * feeder, calls to the player are made under MusicLock. Close copes with a half-finished Init, so
 * Init uses it both to start afresh and to clean up after a failure.
 */
#include "audio/MusicPerformance.h"

#include "audio/MusicLock.h"
#include "audio/MusicPort.h"
#include "platform/fs/PlatformFileSystem.h"

MusicPerformance::~MusicPerformance() { Close(); }

SoundDriver* MusicPerformance::Driver() const { return mPort ? mPort->Driver() : nullptr; }

bool MusicPerformance::Init(MusicPort* port) {
    Close();
    if (!port || !port->Performance()) return false;
    mPort = port;
    mPerformance = port->Performance();
    {
        MusicLock lock(Driver());
        (void)mPerformance->SetMasterVolume(kInitialMasterVolume);
    }
    if (!CreateLoader()) {
        Close();
        return false;
    }
    MusicLock lock(Driver());
    if (mPerformance->SetNotificationsEnabled(true) != kMusicOk) {
        Close();
        return false;
    }
    mNotificationsOn = true;
    // Without the feeder the music is still topped up by every call of the manager's tick.
    (void)mPerformance->StartFeeder();
    return true;
}

void MusicPerformance::Close() {
    if (mPerformance) {
        mPerformance->StopFeeder();
        MusicLock lock(Driver());
        if (mNotificationsOn) (void)mPerformance->SetNotificationsEnabled(false);
        (void)mPerformance->Stop(nullptr, 0);
    }
    mLoader.reset();
    mPerformance = nullptr;
    mPort = nullptr;
    mLastStarted = nullptr;
    mLastSegment.reset();
    mNotificationsOn = false;
    mQueued = 0;
}

bool MusicPerformance::CreateLoader() {
    auto loader = std::make_unique<SegmentLoader>();
    MusicLock lock(Driver());
    if (!gPlatformFiles || !loader->SetSearchDirectory(gPlatformFiles->CurrentFolder())) return false;
    loader->EnableCache(true);
    mLoader = std::move(loader);
    return true;
}

bool MusicPerformance::StopAll() {
    if (!mPerformance) return false;
    MusicLock lock(Driver());
    // Nothing stopped here will ever start, so no start notice will clear the queued flag.
    mQueued = 0;
    return mPerformance->Stop(nullptr, 0) == kMusicOk;
}

bool MusicPerformance::IsIdle() {
    if (!mPerformance) return true;
    MusicLock lock(Driver());
    return mPerformance->IsPlaying(nullptr, 0) != kMusicOk;
}

bool MusicPerformance::DrainNotifications() {
    if (!mPerformance) return false;
    bool almostAtEnd = false;
    for (;;) {
        SegmentNotification notification;
        {
            // The lock is taken for one notice at a time, so the sound mixer gets a chance between
            // them.
            MusicLock lock(Driver());
            if (mPerformance->GetNotification(&notification) != kMusicOk) break;
        }
        // Notices of earlier pieces are thrown away; otherwise a replaced piece nearing its end
        // would make the manager queue a follow-on too early.
        if (!mLastSegment || notification.segment != mLastSegment) continue;
        if (notification.option == kNotifySegmentStart) {
            mQueued = 0;
        } else if (notification.option == kNotifySegmentAlmostEnd) {
            mQueued = 0;
            almostAtEnd = true;
        }
    }
    return almostAtEnd;
}

// Turns a level into the player's volume in five steps, each including its lower bound: music
// setting 2 arrives as level 60, which is not below 60, and so gives -1000.
int32_t MusicPerformance::MasterVolumeOfLevel(int32_t level) {
    if (level < 30) return -50000;
    if (level < 60) return -2000;
    if (level < 90) return -1000;
    if (level < 120) return -400;
    return -50;
}

bool MusicPerformance::SetMasterVolume(int32_t level) {
    if (!mPerformance) return false;
    MusicLock lock(Driver());
    return mPerformance->SetMasterVolume(MasterVolumeOfLevel(level)) == kMusicOk;
}

// Holding the shared pointer keeps the piece alive, so that DrainNotifications can match notices
// against it.
void MusicPerformance::SetLastStarted(QVXSegment* segment, std::shared_ptr<MusicSegment> piece) {
    mLastStarted = segment;
    mLastSegment = std::move(piece);
}
