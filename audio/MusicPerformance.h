#pragma once
// The music player as the music manager uses it: the performance, the loader that finds pieces
// in the working folder, and the notifications that tell when the piece last started has really
// begun and when it is about to end.

#include "platform/music/SegmentLoader.h"
#include "platform/music/SegmentPerformance.h"

#include <cstdint>
#include <memory>

class MusicPort;
class QVXSegment;
class SoundDriver;

class MusicPerformance {
public:
    // Master volume of a fresh performance, hundredths of a decibel.
    static constexpr int32_t kInitialMasterVolume = -1000;

    MusicPerformance() = default;
    virtual ~MusicPerformance();
    MusicPerformance(const MusicPerformance&) = delete;
    MusicPerformance& operator=(const MusicPerformance&) = delete;

    // On the port's performance: master volume, the loader, notifications on. False, with
    // everything made undone, when any of it fails.
    [[nodiscard]] bool Init(MusicPort* port);
    void Close();
    // A loader searching the working folder, caching on. False when that folder cannot be read.
    [[nodiscard]] bool CreateLoader();
    bool StopAll();
    // True when no primary piece is playing or waiting.
    bool IsIdle();
    // Takes every waiting notification; true when the piece last started is about to end.
    bool DrainNotifications();
    // Level is the music setting times 30.
    bool SetMasterVolume(int32_t level);
    static int32_t MasterVolumeOfLevel(int32_t level);

    SegmentPerformance* Performance() const { return mPerformance; }
    SegmentLoader* Loader() const { return mLoader.get(); }
    SoundDriver* Driver() const;
    bool IsQueued() const { return mQueued != 0; }
    void SetQueued(bool queued) { mQueued = queued ? 1 : 0; }
    void SetLastStarted(QVXSegment* segment, std::shared_ptr<MusicSegment> piece);
    const QVXSegment* LastStarted() const { return mLastStarted; }

private:
    SegmentPerformance* mPerformance = nullptr;
    std::unique_ptr<SegmentLoader> mLoader;
    MusicPort* mPort = nullptr;
    QVXSegment* mLastStarted = nullptr;
    bool mNotificationsOn = false;
    std::shared_ptr<MusicSegment> mLastSegment;
    uint8_t mQueued = 0;
};
