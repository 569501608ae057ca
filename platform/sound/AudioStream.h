#pragma once
// A sound played from files while it plays: a list of pieces (a whole file, or a stretch of one)
// decoded ahead into a PcmRing that a mixer voice reads. The stream feeder keeps it topped up;
// passes repeat the whole list.

#include "platform/sound/CompressedAudio.h"
#include "platform/sound/PcmRing.h"

#include <cstdint>
#include <string>
#include <vector>

struct StreamPiece {
    std::string nativePath;
    uint64_t skipFrames = 0;             // output frames dropped at the start
    uint64_t frameLimit = UINT64_MAX;    // output frames played at most
};

class AudioStream {
public:
    // About 557 ms at 44100 Hz: what is decoded ahead of the mixer.
    static constexpr uint32_t kRingFrames = 24576;

    AudioStream();

    // Takes the pieces and decodes the first stretch ahead. False when the first piece does not
    // open as audio.
    [[nodiscard]] bool Open(std::vector<StreamPiece> pieces);
    // 0 repeats without end, n plays n passes over the pieces. Same caller rule as Fill.
    void SetPasses(uint32_t passes);

    // Decodes until the ring is full or the last pass has ended. Called by one thread at a time
    // (the feeder, or the owner while it holds the feeder's guard).
    void Fill();
    // Back to the first frame of the first pass, the ring emptied. Only while no mixer voice is
    // reading the ring.
    void Restart();

    PcmRing& Ring() { return mRing; }

private:
    bool OpenPiece(size_t index);
    // Moves to the next piece or pass; false when the stream is over.
    bool Advance();
    bool StartNextPass();

    std::vector<StreamPiece> mPieces;
    size_t mPiece = 0;
    uint64_t mPieceFrames = 0;  // frames delivered from the current piece
    uint32_t mPasses = 1;
    uint32_t mPass = 1;
    uint64_t mPassFrames = 0;   // frames delivered in the current pass
    CompressedAudio mDecoder;
    PcmRing mRing;
    std::vector<int16_t> mChunk;
};
