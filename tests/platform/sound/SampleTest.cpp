/*
 * Checks how a sample handle behaves from allocation to release: its status, loops, volume and
 * pan, mixing with other samples, and the limit on handles. The tests load a small 44100 Hz image,
 * start it and pull an exact number of frames through Render, so expected values can be compared
 * frame by frame without resampling. Time advances only with those calls, which makes the status
 * after a given frame predictable. Handle tests work on the driver's allocation state instead, and
 * restart the driver where a setting needs it.
 */
#include "tests/platform/sound/SoundTestSupport.h"

#include <algorithm>

using namespace soundtest;

namespace {

class SampleTest : public SoundDriverTest {};

}  // namespace

TEST_F(SampleTest, StatusFollowsInitStartEndStopAndResume) {
    const std::vector<int16_t> ramp = Ramp(1000);
    const std::string image = Pcm16Wave(ramp, 1, 44100);
    const SampleHandle sample = mDriver.AllocateSampleHandle(mOpened);
    ASSERT_NE(sample, 0u);
    mDriver.InitSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);
    ASSERT_EQ(mDriver.SetNamedSampleFile(sample, "Ramp.wav", image.data(), static_cast<int32_t>(image.size()), 0), 1);
    // Attaching a sound does not start it.
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);

    mDriver.StartSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundPlaying);
    EXPECT_EQ(Channel(Render(100), 0), Slice(ramp, 0, 100));

    // Stopping keeps the place: nothing plays, and resuming goes on at frame 100.
    mDriver.StopSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundStopped);
    EXPECT_EQ(CountNonZeroFrames(Render(50)), 0u);
    mDriver.ResumeSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundPlaying);
    // Reads the right side where the first part read the left, since a mono source must feed both.
    EXPECT_EQ(Channel(Render(100), 1), Slice(ramp, 100, 100));

    // Ending is done at once, without another mixing pass.
    mDriver.EndSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);
    EXPECT_EQ(CountNonZeroFrames(Render(50)), 0u);
    // Resuming works only from the stopped state; an ended sample stays done.
    mDriver.ResumeSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);

    // Starting again begins at the first frame; playing out reaches done by itself.
    mDriver.StartSample(sample);
    const std::vector<int16_t> whole = Render(1200);
    EXPECT_EQ(Slice(Channel(whole, 0), 0, 1000), ramp);
    // Value 2000 is frame 1000, the first after the sound, so these 400 values are the 200 silent
    // frames.
    EXPECT_EQ(CountNonZeroFrames(Slice(whole, 2000, 400)), 0u);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);

    // Init takes the sound away again.
    mDriver.InitSample(sample);
    // With no sound attached, starting has nothing to play and the status stays done.
    mDriver.StartSample(sample);
    EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);
}

TEST_F(SampleTest, LoopCountGivesThatManyPasses) {
    constexpr uint32_t kLength = 1000;
    const std::string image = Pcm16Wave(Constant(kLength, 1000), 1, 44100);
    for (int32_t loops : {1, 2, 3, 5}) {
        SCOPED_TRACE(loops);
        const SampleHandle sample = LoadSample(image);
        mDriver.SetSampleLoopCount(sample, loops);
        mDriver.StartSample(sample);
        // Exactly n x length frames: the voice is done on its last frame, not one pass later.
        const std::vector<int16_t> played = Render(loops * kLength);
        // The source is constant and not zero, so one missing frame at a loop point would lower
        // the count.
        EXPECT_EQ(CountNonZeroFrames(played), loops * kLength);
        EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);
        EXPECT_EQ(CountNonZeroFrames(Render(500)), 0u);
        mDriver.ReleaseSampleHandle(sample);
    }

    const SampleHandle endless = LoadSample(image);
    // A count of 0 loops until stopped; 25 passes later the sample must still be playing.
    mDriver.SetSampleLoopCount(endless, 0);
    mDriver.StartSample(endless);
    EXPECT_EQ(CountNonZeroFrames(Render(25 * kLength)), 25 * kLength);
    EXPECT_EQ(mDriver.SampleStatus(endless), kSoundPlaying);
}

TEST_F(SampleTest, LoopsJoinWithoutAGapOrAClick) {
    // A ramp changes along its length, so a frame lost, doubled or blended where two passes meet
    // breaks the comparison.
    const std::vector<int16_t> ramp = Ramp(300);
    const SampleHandle sample = LoadSample(Pcm16Wave(ramp, 1, 44100));
    mDriver.SetSampleLoopCount(sample, 3);
    mDriver.StartSample(sample);
    const std::vector<int16_t> left = Channel(Render(900), 0);
    for (size_t pass = 0; pass < 3; ++pass) EXPECT_EQ(Slice(left, pass * 300, 300), ramp) << pass;
}

TEST_F(SampleTest, VolumeAndPanScaleEachSide) {
    struct Case {
        int32_t volume;
        int32_t pan;
        int left;
        int right;
    };
    // Gain v / 127; left min(1, (127 - p) / 63), right min(1, p / 64).
    constexpr Case kCases[] = {
        {127, 64, 10000, 10000}, {127, 0, 10000, 0},   {127, 127, 0, 10000},  {64, 64, 5039, 5039},
        {127, 32, 10000, 5000},  {127, 96, 4921, 10000}, {0, 64, 0, 0},       {127, 63, 10000, 9844},
        {300, -5, 10000, 0},  // out-of-range values are clamped
    };
    const std::string image = Pcm16Wave(Constant(4000, 10000), 1, 44100);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // A new handle per case keeps volume and pan from carrying over.
        const SampleHandle sample = LoadSample(image);
        mDriver.SetSampleVolume(sample, c.volume);
        mDriver.SetSamplePan(sample, c.pan);
        mDriver.StartSample(sample);
        const std::vector<int16_t> frames = Render(64);
        // Index 20 is the left value of frame 10 and index 21 the right. Volume 64 gives 10000 *
        // 64 / 127 = 5039, and pan 96 gives a left side of 10000 * 31 / 63 = 4921.
        EXPECT_NEAR(frames[20], c.left, 1);
        EXPECT_NEAR(frames[21], c.right, 1);
        // Only 64 of the 4000 frames were rendered, so without the release this sample would mix
        // into the next case.
        mDriver.ReleaseSampleHandle(sample);
    }
}

TEST_F(SampleTest, StereoSourceKeepsItsSidesUnderPan) {
    std::vector<int16_t> samples;
    for (int i = 0; i < 500; ++i) {
        samples.push_back(8000);
        samples.push_back(-4000);
    }
    const SampleHandle sample = LoadSample(Pcm16Wave(samples, 2, 44100));
    // Pan 32 leaves the left at full level, as 95 / 63 is capped at 1, and halves the right: -4000
    // becomes -2000. Neither side may leak into the other.
    mDriver.SetSamplePan(sample, 32);
    mDriver.StartSample(sample);
    const std::vector<int16_t> frames = Render(10);
    EXPECT_EQ(frames[0], 8000);
    EXPECT_EQ(frames[1], -2000);
}

TEST_F(SampleTest, VoicesSumAndOnlyTheSumIsClamped) {
    const std::string high = Pcm16Wave(Constant(100, 30000), 1, 44100);
    const std::string low = Pcm16Wave(Constant(100, -30000), 1, 44100);
    const SampleHandle a = LoadSample(high);
    const SampleHandle b = LoadSample(high);
    const SampleHandle c = LoadSample(low);
    const SampleHandle d = LoadSample(low);
    mDriver.StartSample(a);
    mDriver.StartSample(b);
    // 60000 does not fit 16 bits and is held at the maximum.
    EXPECT_EQ(Render(1)[0], 32767);
    // 30000 + 30000 - 30000: clamping part-way through the sum would give 2767.
    mDriver.StartSample(c);
    EXPECT_EQ(Render(1)[0], 30000);
    mDriver.EndSample(a);
    mDriver.EndSample(b);
    mDriver.StartSample(d);
    // The two low voices sum to -60000, which checks the clamp at the negative end.
    EXPECT_EQ(Render(1)[0], -32768);
}

TEST_F(SampleTest, ImageMayBeFreedOnceAttached) {
    const std::vector<int16_t> ramp = Ramp(200);
    std::string image = Pcm16Wave(ramp, 1, 44100);
    const SampleHandle sample = LoadSample(image);
    // Overwritten before it is given up, so a driver still reading the caller's memory would play
    // this filler instead of the ramp.
    std::fill(image.begin(), image.end(), '\x55');
    image.clear();
    image.shrink_to_fit();
    mDriver.StartSample(sample);
    EXPECT_EQ(Channel(Render(200), 0), ramp);
}

TEST_F(SampleTest, HandleLimitIsSixteenUntilThePreferenceChanges) {
    std::vector<SampleHandle> handles;
    for (int i = 0; i < 16; ++i) handles.push_back(mDriver.AllocateSampleHandle(mOpened));
    EXPECT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
    EXPECT_EQ(mDriver.AllocateSampleHandle(mOpened), 0u);
    mDriver.ReleaseSampleHandle(handles[7]);
    // One release makes room for exactly one more handle; the next request is refused again.
    EXPECT_NE(mDriver.AllocateSampleHandle(mOpened), 0u);
    EXPECT_EQ(mDriver.AllocateSampleHandle(mOpened), 0u);

    // The preference takes effect at the next start-up; shutting down restores the default.
    EXPECT_EQ(mDriver.SetPreference(kPreferenceSampleHandles, 30), 16);
    mDriver.Startup();
    // Starting up again closed the earlier session, so the output has to be reopened before
    // handles can be allocated.
    ASSERT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr), kWaveOutOk);
    int count = 0;
    while (mDriver.AllocateSampleHandle(mOpened) != 0 && count < 100) ++count;
    // All 30 are available although the handles taken above were not released one by one.
    EXPECT_EQ(count, 30);
    mDriver.Shutdown();
    mDriver.Startup();
    ASSERT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, nullptr), kWaveOutOk);
    count = 0;
    while (mDriver.AllocateSampleHandle(mOpened) != 0 && count < 100) ++count;
    EXPECT_EQ(count, 16);

    struct Clamp {
        int32_t asked;
        int32_t limit;
    };
    // Requests are held within 1 to 30, so 0 and -4 become 1 while 31 and 1000 become 30.
    for (const Clamp& c : {Clamp{0, 1}, Clamp{-4, 1}, Clamp{1, 1}, Clamp{29, 29}, Clamp{31, 30}, Clamp{1000, 30}}) {
        mDriver.SetPreference(kPreferenceSampleHandles, c.asked);
        // The call reports the previous value, so the second one reads back what the first stored.
        EXPECT_EQ(mDriver.SetPreference(kPreferenceSampleHandles, c.asked), c.limit) << c.asked;
    }
    // An unknown preference number reports 0.
    EXPECT_EQ(mDriver.SetPreference(7, 3), 0);
}

TEST_F(SampleTest, ReleasedHandleNoLongerReachesItsSlot) {
    const std::string image = Pcm16Wave(Constant(500, 1000), 1, 44100);
    const SampleHandle old = LoadSample(image);
    mDriver.ReleaseSampleHandle(old);
    const SampleHandle fresh = LoadSample(image);
    // The new sample must get a different handle value even if it takes over the released slot.
    ASSERT_NE(fresh, old);
    // Neither call through the old handle may touch the new sample: a start would show in its
    // status below, and a volume of 0 would silence the render.
    mDriver.StartSample(old);
    mDriver.SetSampleVolume(old, 0);
    EXPECT_EQ(mDriver.SampleStatus(fresh), kSoundDone);
    EXPECT_EQ(mDriver.SampleStatus(old), kSoundDone);
    mDriver.StartSample(fresh);
    EXPECT_EQ(Render(1)[0], 1000);
    // 0 is what a failed allocation returns, so passing it on must be harmless.
    mDriver.ReleaseSampleHandle(0);
    EXPECT_EQ(mDriver.SampleStatus(0), kSoundDone);
}

TEST_F(SampleTest, AllocationNeedsThisOpenDriver) {
    // Never started or opened, so its address must not be accepted in place of the open driver's.
    SoundDriver other;
    EXPECT_EQ(mDriver.AllocateSampleHandle(nullptr), 0u);
    EXPECT_EQ(mDriver.AllocateSampleHandle(&other), 0u);
    mDriver.Shutdown();
    // mOpened still holds the driver's address after the shutdown, so the refusal has to come from
    // the driver's own state.
    EXPECT_EQ(mDriver.AllocateSampleHandle(mOpened), 0u);
}
