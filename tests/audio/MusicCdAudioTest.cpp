// CD cues on the virtual disc: "no drive" without a track folder, and with one the tracks the
// cues name, their volume, repeats, and how segment cues, pausing and resuming treat the CD.

#include "audio/MusicManager.h"
#include "engine/core/Options.h"
#include "platform/PlatformConfig.h"
#include "platform/sound/Mixer.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Track two holds this one level and track three starts at 3000, so a single rendered sample tells
// which track is playing.
constexpr int16_t kTrackTwoLevel = 1000;

// Track 3 rises by one each frame, so a restart shows as a jump back.
std::vector<int16_t> TrackThree() {
    std::vector<int16_t> samples(44100);
    // The ramp wraps after 20000 frames, which keeps the peak at 22999, within int16_t. Frame 1000
    // holds 4000, the value the restart test looks for.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(3000 + i % 20000);
    return samples;
}

class MusicCdAudioTest : public audiotest::SoundLayerFixture {
protected:
    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        ResetMusicState();
        SoundLayerFixture::SetUp();
        mFolder->Write("cd/Track02.wav", audiotest::WaveFile(audiotest::Constant(4410, kTrackTwoLevel)));
        mFolder->Write("cd/TRACK03.WAV", audiotest::WaveFile(TrackThree()));
        gOptions.musicVolume = 4;
    }
    // StopMusic runs while the sound layer still stands, and the saved configuration goes back
    // last so that a disc folder set by UseDisc does not leak into other tests.
    void TearDown() override {
        StopMusic();
        ResetMusicState();
        SoundLayerFixture::TearDown();
        gPlatformConfig = mSavedConfig;
    }

    void UseDisc() { gPlatformConfig.cdAudioRoot = mFolder->Native("cd"); }
    SoundDriver* Driver() { return *gSoundSystem->GetDigitalDriver(); }
    // Renders one frame and returns its left sample. Each call moves playback on by that frame.
    int16_t NextLeft() { return audiotest::Channel(Render(1), 0)[0]; }

    PlatformConfig mSavedConfig;
};

TEST_F(MusicCdAudioTest, WithoutADiscCdCuesDoNothing) {
    gSegmentMusicOn = 1;
    for (int cue : {0, 1, 2, 3}) {
        PlayMusicCue(cue);
        EXPECT_EQ(gCdAudioDevice, 0u);
        EXPECT_FALSE(gCdAudioOn);
        EXPECT_TRUE(gSegmentMusicOn);  // the segment music it would replace plays on
    }
    // A cue that could not play is not remembered as the last one.
    EXPECT_EQ(gLastCdCue, -1);
}

TEST_F(MusicCdAudioTest, CuesPlayTheirTracksAtTheSettingsVolume) {
    UseDisc();
    struct Case {
        int cue;
        int16_t musicVolume;
        int16_t firstValue;  // before the volume
    };
    const Case cases[] = {{1, 4, kTrackTwoLevel}, {0, 4, 3000}, {2, 2, kTrackTwoLevel}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        // Forgets the previous row's cue, so that each row counts as a new request.
        gLastCdCue = -1;
        gOptions.musicVolume = c.musicVolume;
        gSegmentMusicOn = 1;
        PlayMusicCue(c.cue);
        ASSERT_NE(gCdAudioDevice, 0u);
        EXPECT_TRUE(gCdAudioOn);
        EXPECT_FALSE(gSegmentMusicOn);
        EXPECT_EQ(gLastCdCue, c.cue);
        EXPECT_EQ(Driver()->RedbookStatus(gCdAudioDevice), kRedbookPlaying);
        float left = 0;
        float right = 0;
        // The expectation goes through the mixer's own gain function with the pan centred at 64;
        // the tolerance of 2 leaves room for rounding.
        Mixer::VolumePanGains(CdVolumeOfSetting(c.musicVolume), 64, &left, &right);
        EXPECT_NEAR(NextLeft(), c.firstValue * left, 2);
    }
}

TEST_F(MusicCdAudioTest, SameCueWhilePlayingDoesNotRestart) {
    UseDisc();
    PlayMusicCue(0);
    (void)Render(1000);
    PlayMusicCue(0);
    EXPECT_NEAR(NextLeft(), 3000 + 1000, 2);
    // Another cue starts afresh.
    PlayMusicCue(3);
    EXPECT_NEAR(NextLeft(), kTrackTwoLevel, 2);
}

TEST_F(MusicCdAudioTest, SegmentCueClosesTheDisc) {
    UseDisc();
    PlayMusicCue(0);
    ASSERT_TRUE(gCdAudioOn);
    PlayMusicCue(7);  // no music manager: nothing more happens
    EXPECT_FALSE(gCdAudioOn);
    EXPECT_EQ(gCdAudioDevice, 0u);
    EXPECT_FALSE(gSegmentMusicOn);
    EXPECT_EQ(NextLeft(), 0);
}

TEST_F(MusicCdAudioTest, PauseClosesAndResumePlaysTrackThree) {
    UseDisc();
    PlayMusicCue(1);
    PauseMusic();
    EXPECT_TRUE(gMusicPaused);
    // The on flag outlives the pause while the device handle is closed, so the state still says
    // that CD music was playing.
    EXPECT_TRUE(gCdAudioOn);
    EXPECT_EQ(gCdAudioDevice, 0u);
    EXPECT_EQ(NextLeft(), 0);
    ResumeMusic();
    EXPECT_FALSE(gMusicPaused);
    ASSERT_NE(gCdAudioDevice, 0u);
    EXPECT_EQ(Driver()->RedbookStatus(gCdAudioDevice), kRedbookPlaying);
    // Cue 1 had started track two at level 1000, so a value this high can come only from track
    // three. 2900 instead of 3000 allows for the volume gain.
    EXPECT_GE(NextLeft(), 2900);
}

TEST_F(MusicCdAudioTest, MusicSettingZeroSilencesTheDisc) {
    UseDisc();
    PlayMusicCue(0);
    SetMusicVolume(0);
    EXPECT_EQ(NextLeft(), 0);
    StopMusic();
    EXPECT_FALSE(gCdAudioOn);
    EXPECT_EQ(gCdAudioDevice, 0u);
}

}  // namespace
