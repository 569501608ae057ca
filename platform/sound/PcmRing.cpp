/*
 * Moves stereo frames between one writer and one reader using two counters that only grow until
 * Clear. Their difference is the fill level and each modulo the capacity is a storage position, so
 * full and empty need no special case. Each side stores only its own counter, with release order
 * after copying, and the other side loads it with acquire.
 */
#include "platform/sound/PcmRing.h"

#include <algorithm>
#include <cstring>

// At least one frame, so the modulo in Write and Read never divides by zero.
PcmRing::PcmRing(uint32_t capacityFrames)
    : mData(static_cast<size_t>(std::max<uint32_t>(capacityFrames, 1)) * 2), mCapacity(std::max<uint32_t>(capacityFrames, 1)) {}

uint32_t PcmRing::Queued() const {
    return static_cast<uint32_t>(mWritten.load(std::memory_order_acquire) - mRead.load(std::memory_order_acquire));
}

uint32_t PcmRing::Free() const {
    return mCapacity - Queued();
}

uint32_t PcmRing::Write(const int16_t* frames, uint32_t count) {
    const uint64_t written = mWritten.load(std::memory_order_relaxed);
    const uint64_t read = mRead.load(std::memory_order_acquire);
    const uint32_t room = mCapacity - static_cast<uint32_t>(written - read);
    const uint32_t n = std::min(count, room);
    const uint32_t start = static_cast<uint32_t>(written % mCapacity);
    // A copy may wrap. With capacity 8, written 14 and read 10, room is 4 and start is 6: two
    // frames go to slots 6 and 7, two to 0 and 1. A frame is 4 bytes.
    const uint32_t first = std::min(n, mCapacity - start);
    std::memcpy(&mData[static_cast<size_t>(start) * 2], frames, static_cast<size_t>(first) * 4);
    std::memcpy(mData.data(), frames + static_cast<size_t>(first) * 2, static_cast<size_t>(n - first) * 4);
    mWritten.store(written + n, std::memory_order_release);
    return n;
}

void PcmRing::MarkEnded() {
    mEnded.store(true, std::memory_order_release);
}

void PcmRing::ReopenEnd() {
    mEnded.store(false, std::memory_order_release);
}

uint32_t PcmRing::Read(int16_t* frames, uint32_t count) {
    const uint64_t read = mRead.load(std::memory_order_relaxed);
    const uint64_t written = mWritten.load(std::memory_order_acquire);
    const uint32_t n = std::min(count, static_cast<uint32_t>(written - read));
    const uint32_t start = static_cast<uint32_t>(read % mCapacity);
    const uint32_t first = std::min(n, mCapacity - start);
    std::memcpy(frames, &mData[static_cast<size_t>(start) * 2], static_cast<size_t>(first) * 4);
    std::memcpy(frames + static_cast<size_t>(first) * 2, mData.data(), static_cast<size_t>(n - first) * 4);
    // Stored after the copies, since this hands the slots back to the writer.
    mRead.store(read + n, std::memory_order_release);
    return n;
}

void PcmRing::Clear() {
    mWritten.store(0, std::memory_order_release);
    mRead.store(0, std::memory_order_release);
    mEnded.store(false, std::memory_order_release);
}
