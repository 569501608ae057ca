/*
 * Joins a list of audio pieces into one run of frames, decoded ahead into a ring. Open starts the
 * first piece and fills the ring, and later Fill calls top it up. When a piece gives no more
 * frames, Advance moves to the next one and, after the last, StartNextPass begins the list again
 * or the ring is marked ended. The decoder, the piece index and the counters have no lock of their
 * own, so calls that use them must not overlap.
 */
#include "platform/sound/AudioStream.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t kChunkFrames = 2048;

}  // namespace

AudioStream::AudioStream() : mRing(kRingFrames), mChunk(kChunkFrames * 2) {}

bool AudioStream::Open(std::vector<StreamPiece> pieces) {
    mPieces = std::move(pieces);
    if (mPieces.empty() || !OpenPiece(0)) return false;
    mPass = 1;
    mPassFrames = 0;
    mRing.Clear();
    Fill();
    return true;
}

bool AudioStream::OpenPiece(size_t index) {
    mPiece = index;
    mPieceFrames = 0;
    if (!mDecoder.OpenFile(mPieces[index].nativePath)) return false;
    mDecoder.Skip(mPieces[index].skipFrames);
    return true;
}

bool AudioStream::Advance() {
    mDecoder.Close();
    for (size_t next = mPiece + 1; next < mPieces.size(); ++next) {
        // A piece that does not open is passed over, so one bad file does not end the stream.
        if (OpenPiece(next)) return true;
    }
    return StartNextPass();
}

bool AudioStream::StartNextPass() {
    // A pass that gave nothing would repeat for ever without a sound.
    const bool again = (mPasses == 0 || mPass < mPasses) && mPassFrames > 0;
    if (!again) return false;
    ++mPass;
    mPassFrames = 0;
    for (size_t next = 0; next < mPieces.size(); ++next) {
        if (OpenPiece(next)) return true;
    }
    return false;
}

void AudioStream::SetPasses(uint32_t passes) {
    mPasses = passes;
    // A short file may have finished its only pass while it was decoded ahead at open; the
    // passes asked for now still follow it.
    if (mRing.Ended() && StartNextPass()) {
        // The end mark has to go first: Fill does nothing while the ring is ended.
        mRing.ReopenEnd();
        Fill();
    }
}

void AudioStream::Fill() {
    while (!mRing.Ended()) {
        const uint32_t room = mRing.Free();
        if (room == 0) return;
        const StreamPiece& piece = mPieces[mPiece];
        // The inner minimum keeps the unsigned subtraction from wrapping. With a limit of 5000 and
        // 4096 delivered, 904 frames remain.
        const uint64_t allowed = piece.frameLimit - std::min(piece.frameLimit, mPieceFrames);
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>({room, kChunkFrames, allowed}));
        const uint32_t got = want > 0 && mDecoder.IsOpen() ? mDecoder.Read(mChunk.data(), want) : 0;
        if (got == 0) {
            if (!Advance()) mRing.MarkEnded();
            continue;
        }
        mRing.Write(mChunk.data(), got);
        mPieceFrames += got;
        mPassFrames += got;
    }
}

void AudioStream::Restart() {
    mRing.Clear();
    mPass = 1;
    mPassFrames = 0;
    if (mPieces.empty()) return;
    mDecoder.Close();
    for (size_t index = 0; index < mPieces.size(); ++index) {
        if (OpenPiece(index)) return;
    }
    mRing.MarkEnded();
}
