/*
 * Plays pieces by rendering two timelines into driver voices ahead of the mixer. Note compares
 * each track's items with the voice's position, queues notifications and drops finished pieces;
 * Fill then renders up to the lead. PlaySegment and Stop edit the items and call Requeue when
 * queued frames no longer match them. The tracks, notifications and render buffers are shared with
 * the feeder thread, which is why the work runs under the driver's lock. Init comes first, and a
 * port must be added before PlaySegment accepts anything.
 */
#include "platform/music/SegmentPerformance.h"

#include "platform/music/SegmentPort.h"
#include "platform/win/PlatformClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The most frames Render may be asked for at once, since Init sizes mSum and mOut by it.
constexpr uint32_t kRenderChunk = 4096;
constexpr auto kFeederInterval = std::chrono::milliseconds(10);

}  // namespace

// The mixer lock for one call; nothing to hold before Init.
class SegmentPerformance::Hold {
public:
    explicit Hold(SoundDriver* driver) : mDriver(driver) {
        if (mDriver) mDriver->Lock();
    }
    ~Hold() {
        if (mDriver) mDriver->Unlock();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    // A copy of its own, so CloseDown can null the performance's mDriver and the lock is still
    // released.
    SoundDriver* mDriver;
};

SegmentPerformance::~SegmentPerformance() { CloseDown(); }

int32_t SegmentPerformance::Init(SoundDriver* driver, Clock* clock) {
    // A second Init keeps the first driver and clock and ignores its arguments.
    if (mDriver) return kMusicOk;
    if (!driver || !driver->IsStarted()) return kMusicInvalidArg;
    Hold hold(driver);
    const PcmVoiceHandle primary = driver->OpenPcmVoice(kVoiceFrames);
    // Opened only after the primary, so a nonzero secondary means that both voices exist.
    const PcmVoiceHandle secondary = primary ? driver->OpenPcmVoice(kVoiceFrames) : 0;
    if (!secondary) {
        driver->ClosePcmVoice(primary);
        return kMusicFail;
    }
    mDriver = driver;
    mClock = clock;
    mPrimary = Track{};
    mSecondary = Track{};
    mPrimary.voice = primary;
    mSecondary.voice = secondary;
    mSum.assign(static_cast<size_t>(kRenderChunk) * 2, 0);
    mOut.assign(static_cast<size_t>(kRenderChunk) * 2, 0);
    // A volume set before Init was only stored; it reaches the voices here.
    ApplyGain();
    return kMusicOk;
}

void SegmentPerformance::CloseDown() {
    // Must come before the lock is taken: the feeder takes the same lock in Pump, so joining it
    // with the lock held could wait forever.
    StopFeeder();
    if (!mDriver) return;
    SoundDriver* driver = mDriver;
    Hold hold(driver);
    driver->ClosePcmVoice(mPrimary.voice);
    driver->ClosePcmVoice(mSecondary.voice);
    mPrimary = Track{};
    mSecondary = Track{};
    mNotifications.clear();
    mHasPort = false;
    mDriver = nullptr;
}

// Records only that an open port was given. The port itself is not kept, so closing it later does
// not silence the music.
int32_t SegmentPerformance::AddPort(SegmentPort* port) {
    Hold hold(mDriver);
    if (!mDriver) return kMusicNotInitialised;
    if (!port || !port->IsOpen()) return kMusicInvalidArg;
    mHasPort = true;
    return kMusicOk;
}

int32_t SegmentPerformance::AssignChannelBlock(uint32_t, SegmentPort* port) {
    Hold hold(mDriver);
    if (!mDriver) return kMusicNotInitialised;
    return port && port->IsOpen() ? kMusicOk : kMusicInvalidArg;
}

float SegmentPerformance::GainOfVolume(int32_t hundredthsDb) {
    if (hundredthsDb <= kSilentVolume) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    // 2000 is 20 dB per factor of ten, in hundredths: -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Needs mDriver set and the lock held.
void SegmentPerformance::ApplyGain() {
    const float gain = GainOfVolume(mMasterVolume);
    mDriver->SetPcmVoiceGain(mPrimary.voice, gain, gain);
    mDriver->SetPcmVoiceGain(mSecondary.voice, gain, gain);
}

int32_t SegmentPerformance::SetMasterVolume(int32_t hundredthsDb) {
    Hold hold(mDriver);
    mMasterVolume = hundredthsDb;
    if (mDriver) ApplyGain();
    return kMusicOk;
}

int32_t SegmentPerformance::SetNotificationsEnabled(bool on) {
    Hold hold(mDriver);
    mNotify = on;
    if (!on) mNotifications.clear();
    return kMusicOk;
}

uint64_t SegmentPerformance::Now(Track& track) const { return track.base + mDriver->PlayedPcmFrames(track.voice); }

// Needs the lock, and a Fill afterwards to put sound back into the voice.
void SegmentPerformance::Requeue(Track& track) {
    // Read before the clear, which restarts the voice's count. With base 0, 30000 frames played
    // and 70000 written, both base and written become 30000, so the timeline goes on without a
    // jump.
    const uint64_t now = Now(track);
    mDriver->ClearPcmVoice(track.voice);
    track.base = now;
    track.written = now;
}

// Sums in 32 bits, so overlapping pieces clip once at the end and not at each addition. Stretches
// that no piece covers stay silent.
void SegmentPerformance::Render(const Track& track, uint64_t from, uint32_t frames) {
    std::fill(mSum.begin(), mSum.begin() + static_cast<std::ptrdiff_t>(frames) * 2, 0);
    const uint64_t to = from + frames;
    for (const Scheduled& item : track.items) {
        // The overlap of piece and window. For a window from 4096 and a piece starting at 5000,
        // mixing begins 904 frames in, at sample 1808 of the stereo buffer, with frame 0 of the
        // piece.
        const uint64_t first = std::max(from, item.start);
        const uint64_t last = std::min(to, item.end);
        if (first >= last) continue;
        item.segment->MixInto(mSum.data() + (first - from) * 2, first - item.start, static_cast<uint32_t>(last - first));
    }
    for (size_t i = 0, n = static_cast<size_t>(frames) * 2; i < n; ++i)
        mOut[i] = static_cast<int16_t>(std::clamp(mSum[i], -32768, 32767));
}

void SegmentPerformance::Fill(Track& track) {
    const uint64_t target = Now(track) + kLeadFrames;
    while (track.written < target) {
        const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(kRenderChunk, target - track.written));
        Render(track, track.written, frames);
        const uint32_t queued = mDriver->QueuePcmFrames(track.voice, mOut.data(), frames);
        track.written += queued;
        // The voice took less than offered. written counts only what was accepted, so the rest is
        // rendered again by a later Fill.
        if (queued < frames) break;
    }
}

void SegmentPerformance::Note(Track& track) {
    const uint64_t now = Now(track);
    const uint32_t timeMs = mClock ? mClock->NowMs() : PlatformTimeMs();
    for (Scheduled& item : track.items) {
        if (!item.started && now >= item.start) {
            // Set even with notifications off, so turning them on later does not report old
            // starts.
            item.started = true;
            if (mNotify) mNotifications.push_back({kNotifySegmentStart, item.segment, item.id, timeMs});
        }
        // Adding to now avoids an unsigned wrap for an end smaller than kAlmostEndFrames. A piece
        // shorter than that gets both notifications in one pass, the start first.
        if (item.started && !item.almostNoted && now + kAlmostEndFrames >= item.end) {
            item.almostNoted = true;
            if (mNotify) mNotifications.push_back({kNotifySegmentAlmostEnd, item.segment, item.id, timeMs});
        }
    }
    std::erase_if(track.items, [now](const Scheduled& item) { return item.started && item.almostNoted && item.end <= now; });
}

// The caller holds the lock and has checked mDriver. Note runs first so that finished pieces are
// gone before rendering.
void SegmentPerformance::PumpLocked() {
    Note(mPrimary);
    Note(mSecondary);
    Fill(mPrimary);
    Fill(mSecondary);
}

void SegmentPerformance::Pump() {
    Hold hold(mDriver);
    if (mDriver) PumpLocked();
}

int32_t SegmentPerformance::PlaySegment(const std::shared_ptr<MusicSegment>& segment, uint32_t flags,
                                        SegmentStateId* state) {
    Hold hold(mDriver);
    if (state) *state = 0;
    if (!mDriver) return kMusicNotInitialised;
    if (!segment || segment->FrameCount() == 0) return kMusicInvalidArg;
    if (!mHasPort) return kMusicNoPort;
    // Notes starts that are due before the cut below can drop their pieces: one that began exactly
    // at the current frame is removed by it.
    Note(mPrimary);
    Note(mSecondary);

    Scheduled item;
    item.id = mNextState++;
    // 0 means no play, so the counter skips it when it wraps.
    if (mNextState == 0) mNextState = 1;
    item.segment = segment;
    Track& track = (flags & kSegmentSecondary) ? mSecondary : mPrimary;
    const uint64_t now = Now(track);
    uint64_t at = now;
    if (flags & kSegmentSecondary) {
        // Mixed over whatever plays, from now.
    } else if (flags & kSegmentQueue) {
        // The latest end on the track, or now when nothing is left, so the join has no gap.
        for (const Scheduled& other : track.items) at = std::max(at, other.end);
    } else {
        // Cut in at the next grid point of the piece sounding now; the pieces after it go.
        for (const Scheduled& other : track.items) {
            if (other.start <= now && now < other.end) {
                const uint64_t grid = other.segment->GridFrames();
                // Rounds up to the next grid point: start 1000, grid 500 and now 1600 give 2
                // steps, so the cut is at 2000. Exactly on a point, the cut is immediate. The grid
                // must not be 0.
                const uint64_t steps = (now - other.start + grid - 1) / grid;
                at = std::min(other.start + steps * grid, other.end);
            }
        }
        // With nothing sounding, at is still now, so pieces waiting to start go too.
        std::erase_if(track.items, [at](const Scheduled& other) { return other.start >= at; });
        for (Scheduled& other : track.items) {
            if (other.end > at) {
                other.end = at;
                // A piece that is cut off never nears its end.
                other.almostNoted = true;
            }
        }
    }
    item.start = at;
    item.end = at + segment->FrameCount();
    track.items.push_back(std::move(item));
    // Frames queued past at were rendered without this change. When at is not before written, the
    // queue is still right and is left alone.
    if (at < track.written) Requeue(track);
    Note(track);
    Fill(track);
    // Still the last item: the position stands still under the lock and the new end lies after it,
    // so Note cannot have removed it.
    if (state) *state = track.items.back().id;
    return kMusicOk;
}

int32_t SegmentPerformance::IsPlaying(const MusicSegment* segment, SegmentStateId state) {
    Hold hold(mDriver);
    if (!mDriver) return kMusicNotInitialised;
    PumpLocked();
    if (!segment && state == 0) {
        const uint64_t now = Now(mPrimary);
        for (const Scheduled& item : mPrimary.items)
            if (item.end > now) return kMusicOk;
        return kMusicFalse;
    }
    for (Track* track : {&mPrimary, &mSecondary}) {
        const uint64_t now = Now(*track);
        for (const Scheduled& item : track->items) {
            // A given state decides alone; segment matters only when state is 0.
            const bool matches = state != 0 ? item.id == state : item.segment.get() == segment;
            if (matches && item.start <= now && now < item.end) return kMusicOk;
        }
    }
    return kMusicFalse;
}

int32_t SegmentPerformance::Stop(const MusicSegment* segment, SegmentStateId state) {
    Hold hold(mDriver);
    if (!mDriver) return kMusicNotInitialised;
    // Reports starts that are due before their pieces are removed. A stopped piece gives no later
    // almost-end notification.
    Note(mPrimary);
    Note(mSecondary);
    for (Track* track : {&mPrimary, &mSecondary}) {
        const size_t before = track->items.size();
        std::erase_if(track->items, [&](const Scheduled& item) {
            if (state != 0) return item.id == state;
            return !segment || item.segment.get() == segment;
        });
        // Only a changed track is rendered again. The pieces left keep their start times, so
        // silence fills the gap of a removed one.
        if (track->items.size() != before) Requeue(*track);
        Fill(*track);
    }
    return kMusicOk;
}

int32_t SegmentPerformance::GetNotification(SegmentNotification* notification) {
    Hold hold(mDriver);
    if (!notification) return kMusicInvalidArg;
    if (!mDriver) return kMusicNotInitialised;
    // Pumping first lets a caller that only polls here keep the voices filled and see events up to
    // the current position.
    PumpLocked();
    if (mNotifications.empty()) return kMusicFalse;
    *notification = std::move(mNotifications.front());
    mNotifications.pop_front();
    return kMusicOk;
}

uint64_t SegmentPerformance::PrimaryPosition() {
    Hold hold(mDriver);
    return mDriver ? Now(mPrimary) : 0;
}

bool SegmentPerformance::StartFeeder() {
    if (!mDriver) return false;
    if (mFeeder.IsRunning()) return true;
    // Reset before the thread starts; a flag left set by an earlier StopFeeder would end the loop
    // at once.
    mFeederStop.store(false);
    return mFeeder.Start([this] {
        while (!mFeederStop.load()) {
            std::this_thread::sleep_for(kFeederInterval);
            Pump();
        }
    });
}

// Must not be called with the mixer lock held, as the loop may need it to finish its last Pump.
void SegmentPerformance::StopFeeder() {
    mFeederStop.store(true);
    if (mFeeder.IsRunning()) (void)mFeeder.Join();
}
