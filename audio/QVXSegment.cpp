/*
 * Plays one piece through its owner's performance. Load fetches the segment; Start hands it to the
 * player and keeps the state id that IsPlaying and Stop pass back. The owner's queued flag ties
 * the pieces together: Play and PlayQueue refuse while it is set, PlayQueue and PlayInterrupt set
 * it, and Stop clears it.
 */
#include "audio/QVXSegment.h"

#include "audio/MusicLock.h"
#include "audio/MusicManager.h"
#include "audio/MusicPerformance.h"

#include <cstring>

QVXSegment::~QVXSegment() { Release(); }

bool QVXSegment::Load(const char* fileName) {
    // 259 characters is the longest name let through. A failed load leaves the piece held before
    // in place.
    if (!mOwner || !mOwner->Loader() || !fileName || std::strlen(fileName) >= kMaxFileName) return false;
    std::shared_ptr<MusicSegment> segment;
    MusicLock lock(mOwner->Driver());
    if (mOwner->Loader()->GetObject(fileName, &segment) != kMusicOk) return false;
    mSegment = std::move(segment);
    return true;
}

bool QVXSegment::Start(uint32_t flags, bool primary) {
    if (!mOwner || !mOwner->Performance() || !mSegment) return false;
    SegmentStateId state = 0;
    int32_t result;
    {
        MusicLock lock(mOwner->Driver());
        result = mOwner->Performance()->PlaySegment(mSegment, flags, &state);
    }
    // Only negative results are failures; mState then keeps the id of the earlier play.
    if (result < 0) {
        if (primary) gMusicRetryPermit = 1;
        return false;
    }
    mState = state;
    return true;
}

bool QVXSegment::Play() {
    if (!mOwner || mOwner->IsQueued()) return false;
    if (!Start(kSegmentQueue, true)) return false;
    mOwner->SetLastStarted(this, mSegment);
    return true;
}

bool QVXSegment::PlayQueue() {
    if (!mOwner || mOwner->IsQueued()) return false;
    if (!Start(kSegmentQueue, true)) return false;
    mOwner->SetQueued(true);
    mOwner->SetLastStarted(this, mSegment);
    return true;
}

bool QVXSegment::PlayInterrupt() {
    // The queued flag is not consulted: an interrupt goes ahead even while another primary piece
    // waits.
    if (!Start(kSegmentAtGrid, true)) return false;
    mOwner->SetQueued(true);
    mOwner->SetLastStarted(this, mSegment);
    return true;
}

bool QVXSegment::PlaySecondary() { return Start(kSegmentSecondaryAtGrid, false); }

bool QVXSegment::IsPlaying() {
    if (!mOwner || !mOwner->Performance() || !mSegment) return false;
    MusicLock lock(mOwner->Driver());
    return mOwner->Performance()->IsPlaying(mSegment.get(), mState) == kMusicOk;
}

bool QVXSegment::Stop() {
    if (!mOwner) return false;
    mOwner->SetQueued(false);
    if (!mOwner->Performance() || !mSegment) return false;
    MusicLock lock(mOwner->Driver());
    return mOwner->Performance()->Stop(mSegment.get(), mState) == kMusicOk;
}

void QVXSegment::Release() {
    if (mSegment && IsPlaying()) (void)Stop();
    // The owner holds a bare pointer to this object, which would dangle after destruction.
    if (mOwner && mOwner->LastStarted() == this) mOwner->SetLastStarted(nullptr, nullptr);
    MusicLock lock(mOwner ? mOwner->Driver() : nullptr);
    mSegment.reset();
    mState = 0;
}
