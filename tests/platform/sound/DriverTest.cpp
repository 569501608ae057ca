/*
 * Tests the driver around its samples: provider queries, the lock shared with the mixer, opening
 * and closing an output, queued PCM voices and the choice between the SDL and null outputs.
 * DriverTest cases pull audio themselves through Render, so mixing happens exactly when asked.
 * OutputChoiceTest cases open the driver on a real output chosen from gPlatformConfig, and poll
 * until another thread has mixed the sound. Configuration and environment must therefore be set
 * before WaveOutOpen and are put back afterwards, because both are shared by the whole process.
 */
#include "tests/platform/sound/SoundTestSupport.h"

#include "platform/sound/NullAudioOutput.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace soundtest;

namespace {

class DriverTest : public SoundDriverTest {};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    // Keeps the name pointer without copying it, so the name must outlive this object; the tests
    // pass string literals.
    ScopedEnvironment(const char* name, const char* value) : mName(name) {
        const char* old = std::getenv(name);
        // Recorded apart from the text so that a variable set to nothing is restored as set, not
        // removed.
        mHad = old != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (old) mOld = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (mHad) {
            setenv(mName, mOld.c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
    const char* mName;
    bool mHad = false;
    std::string mOld;
};

// Waits up to timeout for the sample to finish; false when it did not.
bool FinishesWithin(SoundDriver& driver, SampleHandle sample, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Only watches: mixing has to happen on another thread, and the caller must not hold the
        // driver lock or the sample cannot advance.
        if (driver.SampleStatus(sample) == kSoundDone) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A driver opened without an installed output, as the game opens it.
class OutputChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSaved = gPlatformConfig;
        // Starts from default settings whatever the process was configured with. The driver is
        // started but not opened, since the tests change the settings first.
        gPlatformConfig = PlatformConfig{};
        mDriver.Startup();
    }
    void TearDown() override {
        // Closes the output before the saved settings return.
        mDriver.Shutdown();
        gPlatformConfig = mSaved;
    }

    // Plays 100 ms and reports whether the output really mixed it in about real time.
    bool PlaysInRealTime() {
        const SampleHandle sample = mDriver.AllocateSampleHandle(mOpened);
        // 4410 frames at 44100 Hz last 100 ms.
        const std::string image = Pcm16Wave(Constant(4410, 1000), 1, 44100);
        mDriver.InitSample(sample);
        if (mDriver.SetNamedSampleFile(sample, "Beep.wav", image.data(), static_cast<int32_t>(image.size()), 0) != 1) return false;
        // Read before the start, so the measured time cannot come out too short.
        const auto start = std::chrono::steady_clock::now();
        mDriver.StartSample(sample);
        const bool finished = FinishesWithin(mDriver, sample, std::chrono::seconds(5));
        const auto took = std::chrono::steady_clock::now() - start;
        // Less than 100 ms is accepted because an output may mix a buffer ahead of time, but one
        // that drains the sound at once fails.
        return finished && took >= std::chrono::milliseconds(60);
    }

    SoundDriver mDriver;
    SoundDriver* mOpened = nullptr;
    PlatformConfig mSaved;
};

}  // namespace

TEST_F(DriverTest, OneSoftwareProviderWithoutEax) {
    int32_t cursor = 0;
    ProviderHandle provider = 0;
    const char* name = nullptr;
    ASSERT_NE(mDriver.EnumerateProviders(&cursor, &provider, &name), 0);
    EXPECT_STREQ(name, "Software Stereo");
    EXPECT_NE(provider, 0u);
    // The cursor has moved past the only provider, so the second call ends the enumeration.
    EXPECT_EQ(mDriver.EnumerateProviders(&cursor, &provider, &name), 0);

    EXPECT_EQ(mDriver.OpenProvider(provider), 0);
    EXPECT_NE(mDriver.OpenProvider(provider + 1), 0);
    EXPECT_NE(mDriver.OpenProvider(0), 0);
    const int32_t volume = 0;
    mDriver.SetProviderPreference(provider, "EAX effect volume", &volume);
    // Starts at a value other than the answer, which proves that the call writes -1.
    int32_t environment = 5;
    mDriver.GetProviderAttribute(provider, "EAX environment selection", &environment);
    EXPECT_EQ(environment, -1);
    mDriver.CloseProvider(provider);
}

TEST_F(DriverTest, LockIsRecursiveAndHoldsOffTheMixer) {
    const SampleHandle sample = LoadSample(Pcm16Wave(Constant(20000, 1000), 1, 44100));
    mDriver.StartSample(sample);
    mDriver.Lock();
    mDriver.Lock();
    // Atomic because the audio thread writes it while this thread reads it.
    std::atomic<bool> mixed{false};
    std::thread audio([&] {
        (void)Render(1024);
        mixed = true;
    });
    // Gives the thread time to reach the lock. If it is scheduled late the check still passes, so
    // a slow machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(mixed);
    // Changes made under the lock are seen together by the next mix.
    mDriver.SetSampleVolume(sample, 0);
    mDriver.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(mixed) << "one Unlock of two must keep the mixer out";
    mDriver.Unlock();
    // Joined before the final check, so the render has surely finished.
    audio.join();
    EXPECT_TRUE(mixed);

    // Unlocking without holding the lock changes nothing.
    mDriver.Unlock();
    mDriver.SetSampleVolume(sample, 127);
    // Full volume returns the exact source value, and the render completing shows that the extra
    // Unlock did not leave the lock held.
    EXPECT_EQ(Render(1)[0], 1000);
}

TEST_F(DriverTest, OutputRejectsOtherFormatsAndNeedsStartup) {
    // A separate driver, because this test needs the states before Startup and after Shutdown.
    SoundDriver driver;
    // Points at a driver beforehand so that the failed open is seen to reset it to null.
    SoundDriver* opened = &driver;
    ManualAudioOutput output;
    driver.InstallOutput(&output);
    EXPECT_EQ(driver.WaveOutOpen(&opened, nullptr, 0, nullptr), kWaveOutError);
    EXPECT_EQ(opened, nullptr);
    driver.Startup();
    PcmWaveFormat mono;
    mono.channels = 1;
    EXPECT_EQ(driver.WaveOutOpen(&opened, nullptr, 0, &mono), kWaveOutBadFormat);
    PcmWaveFormat slow;
    slow.samplesPerSecond = 22050;
    EXPECT_EQ(driver.WaveOutOpen(&opened, nullptr, 0, &slow), kWaveOutBadFormat);
    EXPECT_EQ(driver.WaveOutOpen(&opened, nullptr, 0, nullptr), kWaveOutOk);
    EXPECT_EQ(opened, &driver);
    EXPECT_TRUE(output.IsOpen());
    // Shut down explicitly while output still exists: it is declared after driver and so destroyed
    // first.
    driver.Shutdown();
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(driver.AllocateSampleHandle(opened), 0u);
}

TEST_F(DriverTest, PcmVoicesPlayWhatIsQueued) {
    const PcmVoiceHandle voice = mDriver.OpenPcmVoice(2048);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(mDriver.PcmVoiceCapacity(voice), 2048u);
    std::vector<int16_t> frames;
    for (int i = 0; i < 3000; ++i) {
        // Every frame holds a different value and the right side is negated, so a skipped,
        // repeated or swapped frame shows up.
        frames.push_back(static_cast<int16_t>(i + 1));
        frames.push_back(static_cast<int16_t>(-i - 1));
    }
    // Only what fits is taken.
    EXPECT_EQ(mDriver.QueuePcmFrames(voice, frames.data(), 3000), 2048u);
    EXPECT_EQ(mDriver.QueuedPcmFrames(voice), 2048u);

    EXPECT_EQ(Render(1500), Slice(frames, 0, 3000));
    EXPECT_EQ(mDriver.PlayedPcmFrames(voice), 1500u);
    // 2048 queued less 1500 played leaves 548.
    EXPECT_EQ(mDriver.QueuedPcmFrames(voice), 548u);
    // Index 4096 is frame 2048, the first one refused above. The remaining 952 frames bring the
    // queue to 548 + 952 = 1500.
    EXPECT_EQ(mDriver.QueuePcmFrames(voice, frames.data() + 4096, 952), 952u);

    // Paused: nothing is taken. Running dry gives silence, not an end.
    mDriver.PausePcmVoice(voice, true);
    EXPECT_EQ(CountNonZeroFrames(Render(200)), 0u);
    EXPECT_EQ(mDriver.QueuedPcmFrames(voice), 1500u);
    mDriver.PausePcmVoice(voice, false);
    // 100 frames more than are queued, to run the voice dry within one render.
    const std::vector<int16_t> rest = Render(1600);
    EXPECT_EQ(Slice(rest, 0, 3000), Slice(frames, 1500 * 2, 3000));
    EXPECT_EQ(CountNonZeroFrames(Slice(rest, 3000, 200)), 0u);
    // 1500 + 1500: silence rendered while paused or empty does not count as played.
    EXPECT_EQ(mDriver.PlayedPcmFrames(voice), 3000u);

    mDriver.SetPcmVoiceGain(voice, 0.5f, 0.25f);
    std::vector<int16_t> loud(200, 8000);
    mDriver.QueuePcmFrames(voice, loud.data(), 100);
    // Takes one of the 100 queued frames, so ClearPcmVoice still has 99 to discard.
    const std::vector<int16_t> scaled = Render(1);
    EXPECT_EQ(scaled[0], 4000);
    EXPECT_EQ(scaled[1], 2000);

    mDriver.ClearPcmVoice(voice);
    EXPECT_EQ(mDriver.QueuedPcmFrames(voice), 0u);
    EXPECT_EQ(mDriver.PlayedPcmFrames(voice), 0u);
    EXPECT_EQ(CountNonZeroFrames(Render(100)), 0u);

    mDriver.ClosePcmVoice(voice);
    EXPECT_EQ(mDriver.QueuePcmFrames(voice, frames.data(), 10), 0u);
    std::vector<PcmVoiceHandle> voices;
    // Succeeds for the full number of voices only if closing the earlier one gave its place back.
    for (uint32_t i = 0; i < kMaxPcmVoices; ++i) voices.push_back(mDriver.OpenPcmVoice(44100));
    for (PcmVoiceHandle v : voices) EXPECT_NE(v, 0u);
    EXPECT_EQ(mDriver.OpenPcmVoice(44100), 0u);
}

TEST_F(OutputChoiceTest, HeadlessRunsMixOnTheNullOutput) {
    gPlatformConfig.headless = true;
    ASSERT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr), kWaveOutOk);
    ASSERT_NE(mDriver.Output(), nullptr);
    EXPECT_STREQ(mDriver.Output()->Name(), "null");
    EXPECT_TRUE(PlaysInRealTime());

    // The output is chosen when the driver opens, so it must be shut down and started again before
    // a new setting can count.
    mDriver.Shutdown();
    mDriver.Startup();
    gPlatformConfig.headless = false;
    gPlatformConfig.audio = "null";
    ASSERT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr), kWaveOutOk);
    EXPECT_STREQ(mDriver.Output()->Name(), "null");
}

TEST_F(OutputChoiceTest, FailedDeviceFailsTheOpenUnlessHeadless) {
    // SDL cannot start audio under an unknown driver name, which stands in for a machine without a
    // sound device.
    ScopedEnvironment noDevice("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr), kWaveOutError);
    EXPECT_EQ(mOpened, nullptr);
    EXPECT_FALSE(mDriver.IsOpen());

    // The failed open left the driver started, so it can be tried again directly. Headless falls
    // back to the null output even though SDL is asked for by name.
    gPlatformConfig.headless = true;
    gPlatformConfig.audio = "sdl";
    ASSERT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr), kWaveOutOk);
    EXPECT_STREQ(mDriver.Output()->Name(), "null");
}

TEST_F(OutputChoiceTest, SdlDeviceMixesInItsCallback) {
    ScopedEnvironment dummy("SDL_AUDIODRIVER", "dummy");
    if (mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr) != kWaveOutOk) GTEST_SKIP() << "no SDL dummy audio driver";
    EXPECT_STREQ(mDriver.Output()->Name(), "sdl");
    EXPECT_TRUE(PlaysInRealTime());
    // Holding the lock keeps SDL's callback out too.
    const SampleHandle sample = mDriver.AllocateSampleHandle(mOpened);
    // 441 frames last 10 ms, a tenth of the sleep below, so the sound would be over by then if the
    // callback could mix.
    const std::string image = Pcm16Wave(Constant(441, 1000), 1, 44100);
    mDriver.InitSample(sample);
    ASSERT_EQ(mDriver.SetNamedSampleFile(sample, "Tick.wav", image.data(), static_cast<int32_t>(image.size()), 0), 1);
    mDriver.Lock();
    mDriver.StartSample(sample);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundPlaying);
    // Must come before the wait, or the sample would never finish.
    mDriver.Unlock();
    EXPECT_TRUE(FinishesWithin(mDriver, sample, std::chrono::seconds(5)));
}
