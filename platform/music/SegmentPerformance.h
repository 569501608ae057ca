#pragma once
// The music player: pieces scheduled on a timeline and played through two PCM voices of the
// sound driver, one for the primary pieces (one after another, queued gaplessly or cutting in at
// the next grid point of the piece playing) and one for secondary pieces mixed over them.
//
// Each voice's timeline position is the frames its mixer voice has taken, so positions are exact
// under the mixer lock. What lies on the timeline is rendered a second ahead into the voice; a
// change that falls inside what is already queued drops the queue and renders again from the
// current position. Every method takes the mixer lock (the driver's Lock), so the music and the
// mixer never see half a change; the optional feeder thread tops the voices up under it too.
//
// The methods are virtual so that tests can stand in a performance of their own.

#include "platform/music/MusicSegment.h"
#include "platform/music/SegmentResults.h"
#include "platform/sound/SoundDriver.h"
#include "platform/win/PlatformThread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Clock;
class SegmentPort;

using SegmentStateId = uint32_t;  // one play of a piece; 0 none

struct SegmentNotification {
    uint32_t option = 0;  // kNotifySegmentStart or kNotifySegmentAlmostEnd
    std::shared_ptr<MusicSegment> segment;
    SegmentStateId state = 0;
    uint32_t timeMs = 0;  // platform clock when it was seen
};

class SegmentPerformance {
public:
    static constexpr uint32_t kLeadFrames = Mixer::kRate;          // rendered ahead of the mixer
    static constexpr uint32_t kVoiceFrames = 2 * Mixer::kRate;     // room in each voice
    static constexpr uint32_t kAlmostEndFrames = 2 * Mixer::kRate; // "almost at end" this early
    static constexpr int32_t kSilentVolume = -9600;                // hundredths of a dB and below

    SegmentPerformance() = default;
    virtual ~SegmentPerformance();
    SegmentPerformance(const SegmentPerformance&) = delete;
    SegmentPerformance& operator=(const SegmentPerformance&) = delete;

    // Opens the two voices on a started driver. clock stamps the notifications (null: the
    // platform clock).
    [[nodiscard]] virtual int32_t Init(SoundDriver* driver, Clock* clock = nullptr);
    // Stops the feeder, drops every piece and closes the voices.
    virtual void CloseDown();
    bool IsInitialised() const { return mDriver != nullptr; }

    // Pieces play only once a port has been added.
    [[nodiscard]] virtual int32_t AddPort(SegmentPort* port);
    [[nodiscard]] virtual int32_t AssignChannelBlock(uint32_t block, SegmentPort* port);
    // Hundredths of a decibel, applied at once: gain 10^(v / 2000); kSilentVolume and below are
    // silent, 0 and above full.
    virtual int32_t SetMasterVolume(int32_t hundredthsDb);
    int32_t MasterVolume() const { return mMasterVolume; }
    static float GainOfVolume(int32_t hundredthsDb);
    virtual int32_t SetNotificationsEnabled(bool on);

    // Schedules a piece by the flags (SegmentResults.h); kSegmentSecondary starts it at once
    // over the primary pieces, kSegmentQueue after the last primary piece, kSegmentAtGrid (or
    // none) at the next grid point of the primary piece playing, cutting it and dropping what was
    // queued after it. *state names this play.
    [[nodiscard]] virtual int32_t PlaySegment(const std::shared_ptr<MusicSegment>& segment, uint32_t flags,
                                              SegmentStateId* state);
    // kMusicOk while that play (state 0: any play of the piece) is sounding, kMusicFalse
    // otherwise. With neither given: kMusicOk while any primary piece is playing or scheduled.
    virtual int32_t IsPlaying(const MusicSegment* segment, SegmentStateId state);
    // Ends that play (state 0: every play of the piece; neither given: everything) at once.
    virtual int32_t Stop(const MusicSegment* segment, SegmentStateId state);
    // kMusicOk with the oldest waiting notification, kMusicFalse when none waits.
    virtual int32_t GetNotification(SegmentNotification* notification);

    // Tops the voices up and notes starts and ends. Every call above pumps too.
    virtual void Pump();
    // A thread pumping every 10 ms, so music goes on while the main thread is busy loading.
    [[nodiscard]] bool StartFeeder();
    void StopFeeder();

    // Where the primary voice stands on its timeline, in frames.
    uint64_t PrimaryPosition();

private:
    struct Scheduled {
        SegmentStateId id = 0;
        std::shared_ptr<MusicSegment> segment;
        uint64_t start = 0;  // timeline frames
        uint64_t end = 0;
        bool started = false;
        bool almostNoted = false;
    };
    struct Track {
        PcmVoiceHandle voice = 0;
        uint64_t base = 0;     // timeline frame where the voice's clock reads 0
        uint64_t written = 0;  // timeline frame up to which frames are queued
        std::vector<Scheduled> items;
    };

    class Hold;

    uint64_t Now(Track& track) const;
    // Drops what is queued; rendering starts again at the current position.
    void Requeue(Track& track);
    void Fill(Track& track);
    void Render(const Track& track, uint64_t from, uint32_t frames);
    void Note(Track& track);
    void PumpLocked();
    void ApplyGain();

    SoundDriver* mDriver = nullptr;
    Clock* mClock = nullptr;
    bool mHasPort = false;
    bool mNotify = false;
    int32_t mMasterVolume = 0;
    SegmentStateId mNextState = 1;
    Track mPrimary;
    Track mSecondary;
    std::deque<SegmentNotification> mNotifications;
    std::vector<int32_t> mSum;
    std::vector<int16_t> mOut;
    PlatformThread mFeeder;
    std::atomic<bool> mFeederStop{false};
};
