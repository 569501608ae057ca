/*
 * Builds a temporary game folder of generated WAV sounds and runs a sound layer over it, with
 * output that tests render by hand. SetUp resets shared state, writes the archives and loose
 * files, opens the archives and only then starts the layer; TearDown stops the layer before taking
 * the rest away. Every generated sound has the same level, so tests recognise one by counting its
 * frames that are not silent. The game code's globals gArchives and gSoundSystem are set and
 * cleared here.
 */
#include "tests/audio/AudioTestSupport.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundBank.h"
#include "engine/archive/ArchiveBuilder.h"
#include "engine/core/ShellState.h"
#include "platform/sound/SoundDriver.h"

#include <filesystem>

namespace audiotest {

namespace {

// Low byte first, as RIFF files store numbers: 0x1234 is written as 34 12.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

std::string WaveFile(const std::vector<int16_t>& samples, uint32_t rate) {
    std::string out = "RIFF";
    // The size field leaves out itself and the "RIFF" tag. The 36 is 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header, so 100 samples give 236 in a file of 244
    // bytes.
    Put32(out, static_cast<uint32_t>(36 + samples.size() * 2));
    out += "WAVEfmt ";
    // The format chunk is 16 bytes: PCM, one channel, the rate, bytes per second (88200 at 44100
    // Hz), 2 bytes per frame and 16 bits per sample.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> Constant(size_t frames, int16_t value) { return std::vector<int16_t>(frames, value); }

// Channel 0 is the left one. From {1, 2, 3, 4}, channel 1 gives {2, 4}.
std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int channel) {
    std::vector<int16_t> out;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

size_t CountSoundingFrames(const std::vector<int16_t>& stereo) {
    size_t count = 0;
    // Testing i + 1 skips an unpaired last sample and also copes with an empty vector, where
    // size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        if (stereo[i] != 0 || stereo[i + 1] != 0) ++count;
    }
    return count;
}

// Tests compare these lengths as plain numbers, such as 230 for NewClick.wav, so keep them
// distinct and change both sides together.
FixtureSounds SoundLayerFixture::Sounds() const {
    FixtureSounds sounds;
    sounds.effects = {{"Short.wav", 100},    {"Long.wav", 1000},       {"Boom.wav", 210},      {"NewClick.wav", 230},
                      {"Error.wav", 250},    {"SlideOpt.wav", 270},    {"Highlight.wav", 290}, {"HighlightL.wav", 310},
                      {"HighlightR.wav", 330}, {"Fade.wav", 350},      {"StatPop.wav", 370},   {"PageTurn.wav", 390},
                      {"PageTurn2.wav", 410}, {"Fire.wav", 430},       {"Build.wav", 450}};
    sounds.speech = {{"Speech.wav", 300}};
    sounds.loose = {{"Loose.wav", 500}, {"SoundFX\\WEATHER\\Rain.wav", 4000}};
    return sounds;
}

void SoundLayerFixture::SetUp() {
    ResetShellState();
    ResetSoundSetState();
    FreeSoundBank();
    Finished().clear();
    mFolder = std::make_unique<TempFolder>();
    // The archives below are written and opened by game paths, which lead into this folder only
    // once the roots are set.
    mRoots = std::make_unique<ScopedFileRoots>(mFolder->Path());

    const FixtureSounds sounds = Sounds();
    ArchiveBuilder effects;
    ArchiveBuilder speech;
    for (const auto& [name, frames] : sounds.effects) {
        effects.AddEntry(name, name, Bytes(WaveFile(Constant(frames, kFixtureLevel))), 0, true, false);
    }
    for (const auto& [name, frames] : sounds.speech) {
        speech.AddEntry(name, name, Bytes(WaveFile(Constant(frames, kFixtureLevel))), 0, true, false);
    }
    std::filesystem::create_directories(mFolder->Native("English"));
    ASSERT_TRUE(effects.WriteTo("SoundFX.xcr"));
    ASSERT_TRUE(speech.WriteTo("English\\GameSpeech.xcr"));
    for (const auto& [path, frames] : sounds.loose) {
        std::string native = path;
        // Game paths use backslashes while the folder takes forward slashes:
        // SoundFX\WEATHER\Rain.wav becomes SoundFX/WEATHER/Rain.wav.
        for (char& c : native) {
            if (c == '\\') c = '/';
        }
        mFolder->Write(native, WaveFile(Constant(frames, kFixtureLevel)));
    }

    gArchives = new ArchiveManager();
    ASSERT_TRUE(gArchives->Init());
    ASSERT_GE(gArchives->OpenArchive("SoundFX.xcr", false, false), 0);
    ASSERT_GE(gArchives->OpenArchive("English\\GameSpeech.xcr", false, false), 0);
    StartLayer();
}

// The layer goes before the archives its sounds come from, and the roots go before the folder they
// point into.
void SoundLayerFixture::TearDown() {
    StopLayer();
    FreeSoundBank();
    ResetSoundSetState();
    delete gArchives;
    gArchives = nullptr;
    mRoots.reset();
    mFolder.reset();
    ResetShellState();
}

void SoundLayerFixture::StartLayer(int32_t voices, uint8_t enabled) {
    // Lets a test call this again for a layer with other settings. StopLayer also removes the
    // output, so it is installed anew each time.
    StopLayer();
    gSoundDriver->InstallOutput(&mOutput);
    mSound = std::make_unique<SoundSystem>(voices, enabled);
    gSoundSystem = mSound.get();
    ASSERT_EQ(mSound->OpenDigitalOutput(1, -1, RecordFinished), 0);
}

// Also runs when no layer exists, as on the first StartLayer. mSound owns the object and
// gSoundSystem only borrows it, so both are cleared together.
void SoundLayerFixture::StopLayer() {
    if (mSound) mSound->Shutdown();
    mSound.reset();
    gSoundSystem = nullptr;
    gSoundDriver->Shutdown();
    gSoundDriver->InstallOutput(nullptr);
}

int32_t SoundLayerFixture::VoiceFor(const char* name, int32_t id, SoundSource source) {
    // ASSERT macros need a function returning void, so a failed registration is reported here and
    // the call goes on.
    EXPECT_GE(mSound->RegisterSound(name, id, source), 0);
    return mSound->AllocateVoice(id, 50);
}

int32_t SoundLayerFixture::VoicesInUse() const {
    int32_t count = 0;
    for (int32_t i = 0; i < mSound->GetVoiceCount(); ++i) count += mSound->GetVoice(i)->inUse;
    return count;
}

// The finish callback is a static function without a fixture pointer, so its list is static too,
// and SetUp has to empty it between tests.
std::vector<int>& SoundLayerFixture::Finished() {
    static std::vector<int> finished;
    return finished;
}

int SoundLayerFixture::RecordFinished(int voice) {
    Finished().push_back(voice);
    return 0;
}

}  // namespace audiotest
