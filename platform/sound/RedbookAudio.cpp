/*
 * Turns a folder of numbered files into a millisecond timeline and plays ranges of it. Open
 * measures each track, lays the tracks out and takes one mixer voice, which is kept until Close.
 * Play maps a range to file pieces, opens them as one stream, attaches its ring to the voice and
 * hands the stream to the feeder. StopStream undoes this in the reverse direction, because feeder
 * and mixer both hold plain pointers into the stream.
 */
#include "platform/sound/RedbookAudio.h"

#include "platform/sound/CompressedAudio.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/MixerLock.h"
#include "platform/sound/StreamFeeder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

// The track number of "TrackNN.ogg|wav|mp3" in any letter case, else 0.
uint32_t TrackNumber(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Five letters, two digits, a dot and three letters make 11 characters: "Track07.ogg" gives 7,
    // while "Track7.ogg" is refused for its length.
    if (lower.size() != 11 || lower.compare(0, 5, "track") != 0 || lower[7] != '.') return 0;
    if (!std::isdigit(static_cast<unsigned char>(lower[5])) || !std::isdigit(static_cast<unsigned char>(lower[6]))) return 0;
    const std::string extension = lower.substr(8);
    if (extension != "ogg" && extension != "wav" && extension != "mp3") return 0;
    return static_cast<uint32_t>((lower[5] - '0') * 10 + (lower[6] - '0'));
}

uint64_t MsToFrames(uint64_t ms) {
    return ms * Mixer::kRate / 1000;
}

// Frames a track file gives: the container's figure, else counted by decoding it once.
uint64_t CountFrames(const std::string& nativePath) {
    CompressedAudio audio;
    if (!audio.OpenFile(nativePath)) return 0;
    const int64_t stated = audio.DurationFrames();
    if (stated > 0) return static_cast<uint64_t>(stated);
    // Skipping without a limit decodes to the end, and the number of frames skipped is the length.
    return audio.Skip(UINT64_MAX);
}

}  // namespace

RedbookAudio::RedbookAudio(Mixer& mixer, StreamFeeder& feeder) : mMixer(mixer), mFeeder(feeder) {}

RedbookAudio::~RedbookAudio() {
    Close();
}

bool RedbookAudio::Open(const std::string& nativeFolder) {
    Close();
    namespace fs = std::filesystem;
    std::error_code error;
    if (nativeFolder.empty() || !fs::is_directory(nativeFolder, error)) return false;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(nativeFolder, error)) {
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    }
    // Two files for one number ("Track02.ogg", "Track02.wav"): the first in byte order wins.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const uint32_t number = TrackNumber(name);
        // Number 0 covers both foreign names and "Track00". Two digits cannot exceed 99, the last
        // index of mTracks.
        if (number == 0 || !mTracks[number].nativePath.empty()) continue;
        const std::string path = (fs::path(nativeFolder) / name).string();
        const uint64_t frames = CountFrames(path);
        // The slot stays empty, so a "Track02.wav" can still fill it after an undecodable
        // "Track02.ogg".
        if (frames == 0) continue;
        mTracks[number].nativePath = path;
        mTracks[number].frames = frames;
        mTrackCount = std::max(mTrackCount, number);
    }
    uint64_t position = 0;
    for (uint32_t number = 1; number <= mTrackCount; ++number) {
        Track& track = mTracks[number];
        // 441000 frames at 44100 Hz give 10000 ms. A missing number has zero frames, so it starts
        // and ends at the same position.
        const uint64_t lengthMs = track.frames * 1000 / Mixer::kRate;
        track.startMs = static_cast<uint32_t>(std::min<uint64_t>(position, UINT32_MAX));
        position += lengthMs;
        track.endMs = static_cast<uint32_t>(std::min<uint64_t>(position, UINT32_MAX));
    }
    if (mTrackCount == 0) return false;
    mVoice = mMixer.AcquireVoice();
    if (mVoice < 0) {
        Close();
        return false;
    }
    // Close keeps mVolume, so a volume set earlier must be applied to the newly acquired voice.
    SetVolume(mVolume);
    return true;
}

void RedbookAudio::Close() {
    StopStream();
    if (mVoice >= 0) mMixer.ReleaseVoice(mVoice);
    mVoice = -1;
    mTracks.fill(Track{});
    mTrackCount = 0;
}

void RedbookAudio::TrackInfo(uint32_t track, uint32_t* startMs, uint32_t* endMs) const {
    const bool known = track >= 1 && track <= mTrackCount;
    if (startMs) *startMs = known ? mTracks[track].startMs : 0;
    if (endMs) *endMs = known ? mTracks[track].endMs : 0;
}

bool RedbookAudio::Play(uint32_t startMs, uint32_t endMs) {
    if (mVoice < 0) return false;
    StopStream();
    std::vector<StreamPiece> pieces;
    for (uint32_t number = 1; number <= mTrackCount; ++number) {
        const Track& track = mTracks[number];
        // Ranges exclude their end, so a track that ends exactly at startMs contributes nothing.
        if (track.nativePath.empty() || track.endMs <= startMs || track.startMs >= endMs) continue;
        const uint32_t from = std::max(startMs, track.startMs);
        const uint32_t to = std::min(endMs, track.endMs);
        if (to <= from) continue;
        StreamPiece piece;
        piece.nativePath = track.nativePath;
        // With track 2 at 0-10000 and track 3 at 10000-30000, playing 5000 to 12000 skips 220500
        // frames of track 2 and plays it out, then takes 88200 frames of track 3.
        piece.skipFrames = MsToFrames(from - track.startMs);
        // The last piece ending at its track's end plays out every frame of the file.
        piece.frameLimit = to == track.endMs ? UINT64_MAX : MsToFrames(to - from);
        pieces.push_back(piece);
    }
    if (pieces.empty()) return false;
    auto stream = std::make_unique<AudioStream>();
    if (!stream->Open(std::move(pieces))) return false;
    mStream = std::move(stream);
    {
        // Held across both calls so that the ring is attached and the voice started as one step
        // for the audio thread.
        MixerLock hold(mMixer.Lock());
        mMixer.AttachRing(mVoice, &mStream->Ring());
        mMixer.Start(mVoice);
    }
    if (!mFeeder.Add(mStream.get())) {
        StopStream();
        return false;
    }
    return true;
}

void RedbookAudio::Stop() {
    // The stream stays allocated and attached; the next Play or Close takes it apart.
    if (mVoice >= 0) mMixer.End(mVoice);
}

bool RedbookAudio::IsPlaying() const {
    return mVoice >= 0 && mMixer.State(mVoice) == VoiceState::Playing;
}

void RedbookAudio::SetVolume(int volume) {
    mVolume = std::clamp(volume, 0, 127);
    if (mVoice < 0) return;
    const float gain = static_cast<float>(mVolume) / 127.0f;
    mMixer.SetGains(mVoice, gain, gain);
}

void RedbookAudio::StopStream() {
    if (!mStream) return;
    // The feeder lets go first so nothing refills the ring, then the mixer is detached, and only
    // then is the stream destroyed.
    mFeeder.Remove(mStream.get());
    if (mVoice >= 0) {
        MixerLock hold(mMixer.Lock());
        mMixer.End(mVoice);
        mMixer.AttachRing(mVoice, nullptr);
    }
    mStream.reset();
}
