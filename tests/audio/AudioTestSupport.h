#pragma once
// A small game folder for sound tests: a "SoundFX.xcr" and an "English\GameSpeech.xcr" of
// generated WAV entries, loose WAV files, the archives opened in gArchives, and a SoundSystem on
// the manual output so every mixed frame is known.

#include "audio/SoundSystem.h"
#include "engine/archive/ArchiveManager.h"
#include "platform/sound/ManualAudioOutput.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

// The bytes of a mono 16-bit WAV file at 44100 Hz.
std::string WaveFile(const std::vector<int16_t>& samples, uint32_t rate = 44100);
// frames samples of one value.
std::vector<int16_t> Constant(size_t frames, int16_t value);

// Sample i of one channel of interleaved stereo frames.
std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int channel);
// Frames in which either channel is not zero.
size_t CountSoundingFrames(const std::vector<int16_t>& stereo);

// What the fixture's archives and loose files hold: name -> frames of the constant 8000, so a
// sound's length tells it apart from the others.
struct FixtureSounds {
    std::map<std::string, size_t> effects;   // SoundFX.xcr
    std::map<std::string, size_t> speech;    // English\GameSpeech.xcr
    std::map<std::string, size_t> loose;     // game paths
};

inline constexpr int16_t kFixtureLevel = 8000;

// The folder, the archives and the layer. Tests change gSimpleSound and friends only through
// the fixture, which restores them.
class SoundLayerFixture : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override;
    void TearDown() override;

    // Files to put in the folder before the layer starts; tests override it.
    virtual FixtureSounds Sounds() const;
    // Makes a fresh layer (after tearing down any earlier one), opened on the manual output.
    void StartLayer(int32_t voices = kDefaultSoundVoices, uint8_t enabled = 1);
    void StopLayer();

    std::vector<int16_t> Render(uint32_t frames) { return mOutput.Render(frames); }
    // Registers name from source and allocates a voice for it; the voice.
    int32_t VoiceFor(const char* name, int32_t id, SoundSource source = kSoundSourceEffects);
    int32_t VoicesInUse() const;

    static int RecordFinished(int voice);
    static std::vector<int>& Finished();

    std::unique_ptr<TempFolder> mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    ManualAudioOutput mOutput;
    std::unique_ptr<SoundSystem> mSound;
};

}  // namespace audiotest
