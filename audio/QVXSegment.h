#pragma once
// One loaded music piece and its latest play, started in one of four ways: primary after what
// plays, queued as the next primary, cutting in at the next grid point, or laid over the primary.

#include "platform/music/MusicSegment.h"
#include "platform/music/SegmentPerformance.h"

#include <memory>

class MusicPerformance;

class QVXSegment {
public:
    // Longest file name a piece is loaded by.
    static constexpr size_t kMaxFileName = 260;

    explicit QVXSegment(MusicPerformance* owner) : mOwner(owner) {}
    ~QVXSegment();
    QVXSegment(const QVXSegment&) = delete;
    QVXSegment& operator=(const QVXSegment&) = delete;

    // From the owner's loader. False when the file is missing or holds no music.
    [[nodiscard]] bool Load(const char* fileName);
    // Each gives false when refused (a primary piece is queued and has not started) or when the
    // player fails; a primary play that fails in the player sets the retry permit.
    bool Play();
    bool PlayQueue();
    bool PlayInterrupt();
    bool PlaySecondary();
    bool IsPlaying();
    bool Stop();
    void Release();

    bool IsLoaded() const { return mSegment != nullptr; }
    const std::shared_ptr<MusicSegment>& Piece() const { return mSegment; }

private:
    bool Start(uint32_t flags, bool primary);

    MusicPerformance* mOwner;
    std::shared_ptr<MusicSegment> mSegment;
    SegmentStateId mState = 0;
};
