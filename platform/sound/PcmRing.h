#pragma once
// Interleaved S16 stereo frames at the mixer's rate, passed from one producer thread to the mixer
// without a lock: the stream feeder or a PCM voice's owner writes, the audio callback reads. The
// storage is allocated once, so neither side allocates while audio runs.

#include <atomic>
#include <cstdint>
#include <vector>

class PcmRing {
public:
    explicit PcmRing(uint32_t capacityFrames);
    PcmRing(const PcmRing&) = delete;
    PcmRing& operator=(const PcmRing&) = delete;

    uint32_t Capacity() const { return mCapacity; }
    uint32_t Queued() const;  // frames written and not yet read
    uint32_t Free() const;    // frames that can be written now

    // Producer side. Copies as many of count frames as fit; returns how many.
    uint32_t Write(const int16_t* frames, uint32_t count);
    // Tells the reader no more frames will come once the queued ones are gone.
    void MarkEnded();
    // Takes the end mark back when more frames turn out to follow after all.
    void ReopenEnd();

    // Consumer side. Copies up to count frames out; returns how many.
    uint32_t Read(int16_t* frames, uint32_t count);
    bool Ended() const { return mEnded.load(std::memory_order_acquire); }
    // Frames read since construction or the last Clear.
    uint64_t TotalRead() const { return mRead.load(std::memory_order_acquire); }

    // Empties the ring and forgets the end mark. Only while neither side is using it.
    void Clear();

private:
    std::vector<int16_t> mData;
    uint32_t mCapacity;
    std::atomic<uint64_t> mWritten{0};
    std::atomic<uint64_t> mRead{0};
    std::atomic<bool> mEnded{false};
};
