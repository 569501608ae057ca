// A menu sound of the content kit played through a real SDL audio device: SDL's disk driver
// writes what the device is given to a file, so the test hears exactly what a player would.

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "engine/archive/ArchiveManager.h"
#include "platform/PlatformConfig.h"
#include "platform/win/PlatformThread.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : mName(name) {
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        if (old) mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (mHad) {
            setenv(mName.c_str(), mOld.c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

// Stereo frames of the recording in which either channel is not silent.
size_t SoundingFrames(const std::vector<uint8_t>& raw) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < raw.size(); i += 4) {
        const auto left = static_cast<int16_t>(raw[i] | raw[i + 1] << 8);
        const auto right = static_cast<int16_t>(raw[i + 2] | raw[i + 3] << 8);
        if (std::abs(left) > 64 || std::abs(right) > 64) ++count;
    }
    return count;
}

}  // namespace

TEST(SoundDiskOutput, MenuClickComesOutOfTheDevice) {
    TempFolder recording;
    const std::string file = recording.Native("device.raw");
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment target("SDL_DISKAUDIOFILE", file);
    const std::string savedChoice = gPlatformConfig.audio;
    gPlatformConfig.audio = "sdl";
    ScopedFileRoots roots(GameDataFolder());
    gArchives = new ArchiveManager();
    ASSERT_TRUE(gArchives->Init());
    ASSERT_GE(gArchives->OpenArchive("SoundFX.xcr", false, false), 0);

    gSoundSystem = new SoundSystem(kDefaultSoundVoices, 1);
    ASSERT_EQ(gSoundSystem->OpenDigitalOutput(1, -1, nullptr), 0);
    ASSERT_TRUE(LoadMenuSounds(0));
    ASSERT_GE(gClickVoice, 0);
    ASSERT_EQ(gSoundSystem->PlayVoice(gClickVoice, 0, 0), 0);
    for (int i = 0; i < 300 && gSoundSystem->GetVoice(gClickVoice)->playing; ++i) {
        PlatformSleep(10);
        gSoundSystem->Update();
    }
    EXPECT_FALSE(gSoundSystem->GetVoice(gClickVoice)->playing);
    // Some silence after it, so the device has taken the whole click.
    PlatformSleep(200);
    FreeMenuSounds();
    gSoundSystem->Shutdown();
    delete gSoundSystem;
    gSoundSystem = nullptr;
    delete gArchives;
    gArchives = nullptr;
    gPlatformConfig.audio = savedChoice;

    const std::vector<uint8_t> raw = ReadNativeFile(file);
    ASSERT_GT(raw.size(), 44100u * 4 / 10) << "the device did not run";
    // NewClick is a 50 ms click decaying within about 40 ms at 44100 Hz.
    const size_t sounding = SoundingFrames(raw);
    EXPECT_GT(sounding, 300u);
    EXPECT_LT(sounding, 2205u * 2);
}
