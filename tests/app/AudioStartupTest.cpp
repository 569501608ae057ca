// The shell's use of the sound layer: StartAudio as the post-window callback, and the interface
// timer's service step and bank ageing, timed by a fake clock.

#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/SoundBank.h"
#include "audio/SoundProviderList.h"
#include "audio/SoundSystem.h"
#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/ShellState.h"
#include "app/AppShell.h"
#include "app/StartupError.h"
#include "engine/core/Options.h"
#include "platform/sound/AudioOutput.h"
#include "platform/sound/ManualAudioOutput.h"
#include "platform/win/PlatformClock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Drives StartAudio into its failure path: installed in place of the fixture's output, it makes
// opening the device fail.
class RefusingOutput : public AudioOutput {
public:
    bool Open(Mixer*) override { return false; }
    void Close() override {}
    const char* Name() const override { return "refusing"; }
};

// The sound layer lives in globals, so the fixture puts them in a known state before each test and
// takes them apart afterwards. Tests call StartAudio themselves, once their options are set.
class AudioStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        ResetSoundSetState();
        ClearStartupError();
        // Zeroed options mean an empty provider name with 3D sound and EAX off, so a test sets
        // only what it needs.
        std::memset(&gOptions, 0, sizeof gOptions);
        gInterfaceTickCount = 0;
        SetPlatformClock(&mClock);
        // The driver is handed the address of a fixture member, as is the platform clock above.
        // TearDown must take both back before the fixture is destroyed.
        gSoundDriver->InstallOutput(&mOutput);
    }
    void TearDown() override {
        ReleaseMusic();
        FreeSoundBank();
        ResetSoundSetState();
        // Null when StartAudio failed or the test already deleted the layer itself.
        if (gSoundSystem) gSoundSystem->Shutdown();
        delete gSoundSystem;
        gSoundSystem = nullptr;
        gSoundDriver->Shutdown();
        gSoundDriver->InstallOutput(nullptr);
        SetPlatformClock(nullptr);
        ClearStartupError();
        ResetShellState();
    }
    // StartAudio also makes the music object, whose feeder thread must stop before the sound
    // layer and the test's clock go.
    static void ReleaseMusic() {
        // Lets a test release the music itself and TearDown call this again.
        if (!gMusic) return;
        gMusic->Release();
        delete gMusic;
        gMusic = nullptr;
    }
    // One 50 ms tick of the interface timer.
    void Tick() {
        // Time moves first, so the timer callback already sees the new tick's time.
        mClock.Advance(50);
        OnInterfaceTimer();
    }

    FakeClock mClock;
    ManualAudioOutput mOutput;
};

}  // namespace

TEST_F(AudioStartupTest, StartAudioOpensTheOutputAndAppliesTheProviderChoice) {
    std::strcpy(gOptions.providerName, kSoftwareProviderName);
    gOptions.sound3d = 1;
    gOptions.eaxEnabled = 1;
    ASSERT_EQ(StartAudio(0), 0);
    ASSERT_NE(gSoundSystem, nullptr);
    EXPECT_TRUE(gSoundSystem->IsOpen());
    EXPECT_TRUE(mOutput.IsOpen());
    EXPECT_EQ(gSoundProviders.count, 1);
    EXPECT_EQ(gSoundSystem->GetCurrentProvider(), kSoftwareProvider);
    EXPECT_TRUE(gSoundSystem->IsEaxActive());
    EXPECT_EQ(gSoundSystem->GetVoiceCount(), kDefaultSoundVoices);
}

TEST_F(AudioStartupTest, ProviderChoiceNeedsTheThreeDOption) {
    struct Case {
        const char* provider;
        uint8_t sound3d;
        ProviderHandle current;
    };
    // Only the last row has both a known name and 3D on; each of the others lacks one of them and
    // ends with provider 0.
    const Case cases[] = {
        {kSoftwareProviderName, 0, 0}, {"", 1, 0}, {"Gone Provider", 1, 0}, {kSoftwareProviderName, 1, kSoftwareProvider},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        std::strcpy(gOptions.providerName, c.provider);
        gOptions.sound3d = c.sound3d;
        ASSERT_EQ(StartAudio(0), 0);
        EXPECT_EQ(gSoundSystem->GetCurrentProvider(), c.current);
        // Holds even for the row that selects the provider, because SetUp left eaxEnabled at 0.
        EXPECT_FALSE(gSoundSystem->IsEaxActive());
        // Each pass starts the layer anew, so the previous music and sound system must go first,
        // in that order.
        ReleaseMusic();
        gSoundSystem->Shutdown();
        delete gSoundSystem;
        gSoundSystem = nullptr;
    }
}

TEST_F(AudioStartupTest, WithoutSoundTheLayerExistsAndDoesNothing) {
    gSoundEnabled = 0;
    ASSERT_EQ(StartAudio(0), 0);
    ASSERT_NE(gSoundSystem, nullptr);
    EXPECT_FALSE(gSoundSystem->IsEnabled());
    EXPECT_FALSE(mOutput.IsOpen());
    // Disabled sound counts as a successful start, unlike an output that refuses to open.
    EXPECT_EQ(gStartupError, kStartupErrorNone);
}

TEST_F(AudioStartupTest, AnOutputThatCannotOpenIsStartupErrorFour) {
    RefusingOutput refusing;
    gSoundDriver->InstallOutput(&refusing);
    EXPECT_EQ(StartAudio(0), -1);
    // A failed start leaves no sound system behind, so callers must check the pointer.
    EXPECT_EQ(gSoundSystem, nullptr);
    EXPECT_EQ(gStartupError, kStartupErrorDigitalOutput);
}

TEST_F(AudioStartupTest, InterfaceTimerServicesTheLayerAndAgesTheBankEvery18Ticks) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    ArchiveBuilder effects;
    // Never given an entry, so both archives are written empty.
    ASSERT_TRUE(effects.WriteTo("SoundFX.xcr"));
    std::filesystem::create_directories(folder.Native("English"));
    ASSERT_TRUE(effects.WriteTo("English\\GameSpeech.xcr"));
    gArchives = new ArchiveManager();
    ASSERT_TRUE(gArchives->Init());
    ASSERT_GE(gArchives->OpenArchive("English\\GameSpeech.xcr", false, false), 0);

    ASSERT_EQ(StartAudio(0), 0);
    ASSERT_TRUE(BuildSoundBank(kGameBankCapacity));
    // A one-shot (silent: no such file) is gone after one tick.
    const int32_t once = gSoundSystem->PlaySoundOnce("Nothing.wav", 1, 64, 127, kSoundSourceEffects);
    ASSERT_GE(once, 0);
    Tick();
    EXPECT_FALSE(gSoundSystem->GetVoice(once)->inUse);

    // The announcement throttle: 21 ageing steps, each 18 ticks of 50 ms: 18.9 s.
    const int32_t id = GetBankSound(kBankAnnouncement, 0, 0, 1, nullptr);
    ASSERT_GE(id, kBankIdBase);
    const uint32_t start = mClock.NowMs();
    int ticks = 0;
    // Polling must not renew the throttle, or the loop would run to its cap of 1000 ticks, which
    // also keeps a stuck throttle from hanging the test.
    while (GetBankSound(kBankAnnouncement, 0, 0, 1, nullptr) == kBankThrottled && ticks < 1000) {
        Tick();
        ++ticks;
    }
    // The request may fall anywhere inside an 18-tick period, so the first ageing step can come
    // early: 360 to 378 ticks, or 18000 to 18900 ms.
    EXPECT_GE(ticks, 21 * 18 - 18);
    EXPECT_LE(ticks, 21 * 18);
    EXPECT_GE(mClock.NowMs() - start, 18000u);
    EXPECT_LE(mClock.NowMs() - start, 18900u);

    // Without sound the timer neither services nor ages.
    gSoundEnabled = 0;
    // An id minus kBankIdBase is a slot number, and the slot's listIndex finds the loaded entry
    // that carries the age.
    const int16_t age = gSoundBank.loaded[gSoundBank.slots[id - kBankIdBase].listIndex].age;
    // 100 ticks cover five full ageing periods, so a bank that still aged would show it.
    for (int i = 0; i < 100; ++i) Tick();
    EXPECT_EQ(gSoundBank.loaded[gSoundBank.slots[id - kBankIdBase].listIndex].age, age);
    gSoundEnabled = 1;

    // The archives belong to this test alone, so it takes the layer down itself and deletes them
    // last, while the temporary folder still exists. TearDown then finds null pointers.
    ReleaseMusic();
    gSoundSystem->Shutdown();
    delete gSoundSystem;
    gSoundSystem = nullptr;
    FreeSoundBank();
    delete gArchives;
    gArchives = nullptr;
}
