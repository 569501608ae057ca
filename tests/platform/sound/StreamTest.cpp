/*
 * Exercises streams read from files, file sizes and CD track playback, mostly by comparing
 * rendered samples with the samples written. The playback tests write small WAVE files into a
 * temporary folder, open them through the driver and pull frames with Render. Sound time moves by
 * the frames asked for, 44100 to the second, so statuses and positions can be checked to the exact
 * frame. The fixture's file roots must be in place before a file is opened by its game path.
 */
#include "tests/platform/sound/SoundTestSupport.h"

#include "tests/support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace soundtest;

namespace {

// Stereo frames: the left side a ramp, the right side its negation, so a lost, doubled or
// swapped frame shows on either side.
std::vector<int16_t> StereoPattern(size_t frames) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i) {
        // The modulus keeps values in -15000..14999, so the negation fits 16 bits as well. Frame 0
        // is (-15000, 15000); the pattern starts over at frame 30000.
        const int16_t value = static_cast<int16_t>(static_cast<int>(i % 30000) - 15000);
        out.push_back(value);
        out.push_back(static_cast<int16_t>(-value));
    }
    return out;
}

// Joins whole copies end to end, the exact output expected of a looped file: a gap or lost frame
// at a seam shifts all that follows.
std::vector<int16_t> Repeat(const std::vector<int16_t>& values, int times) {
    std::vector<int16_t> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), values.begin(), values.end());
    return out;
}

class StreamTest : public SoundDriverTest {
protected:
    // The base class comes first because it resets the options and starts the driver; the roots
    // then point game paths at the temporary folder.
    void SetUp() override {
        SoundDriverTest::SetUp();
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
    }

    // Reverse order of SetUp: the driver is shut down, with any stream a test left open, before
    // the roots its files were found through go away.
    void TearDown() override {
        SoundDriverTest::TearDown();
        mRoots.reset();
    }

    // Writes a stereo 44100 Hz WAVE file of the pattern into the game folder.
    std::vector<int16_t> WritePattern(const std::string& relative, size_t frames) {
        const std::vector<int16_t> pattern = StereoPattern(frames);
        mFolder.Write(relative, Pcm16Wave(pattern, 2, 44100));
        return pattern;
    }

    // Declared before mRoots, which is built from its path, so the folder is also destroyed after
    // it.
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
};

}  // namespace

TEST_F(StreamTest, PlaysAFileOnceThroughItsStatuses) {
    const std::vector<int16_t> pattern = WritePattern("Music/Credits.wav", 4410);
    // The path differs from the written one in letter case and separator, so opening also checks
    // that game paths are matched without regard to either.
    const StreamHandle stream = mDriver.OpenStream(mOpened, "MUSIC\\credits.WAV", 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundStopped);
    // An open stream that was not started adds nothing to the mix.
    EXPECT_EQ(CountNonZeroFrames(Render(100)), 0u);

    mDriver.StartStream(stream);
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundPlaying);
    std::vector<int16_t> played = Render(1000);
    mDriver.PauseStream(stream, 1);
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundStopped);
    EXPECT_EQ(CountNonZeroFrames(Render(300)), 0u);
    mDriver.PauseStream(stream, 0);
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundPlaying);
    // 1000 frames before the pause and 3410 after it make the file's 4410, so the comparison holds
    // only if the 300 paused frames used up none of the file.
    const std::vector<int16_t> rest = Render(3410);
    played.insert(played.end(), rest.begin(), rest.end());
    EXPECT_EQ(played, pattern);
    // The status turns to done with the last frame itself; no further render is needed.
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundDone);

    // Starting a finished stream plays it again from the start.
    mDriver.StartStream(stream);
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundPlaying);
    EXPECT_EQ(Render(4410), pattern);
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundDone);
    mDriver.CloseStream(stream);
    // A closed handle may still be asked for its status and reports done.
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundDone);
}

TEST_F(StreamTest, LoopCountRepeatsTheFile) {
    const std::vector<int16_t> pattern = WritePattern("Loop.wav", 2000);
    const StreamHandle counted = mDriver.OpenStream(mOpened, "Loop.wav", 0);
    ASSERT_NE(counted, 0u);
    // The count is the total number of plays, not the extra ones: 3 x 2000 frames give 6000, then
    // done.
    mDriver.SetStreamLoopCount(counted, 3);
    mDriver.StartStream(counted);
    EXPECT_EQ(Render(6000), Repeat(pattern, 3));
    EXPECT_EQ(mDriver.StreamStatus(counted), kSoundDone);
    mDriver.CloseStream(counted);

    const StreamHandle endless = mDriver.OpenStream(mOpened, "Loop.wav", 0);
    // Zero means no end: after five passes, 10000 frames, the stream is still playing. It is left
    // open for TearDown.
    mDriver.SetStreamLoopCount(endless, 0);
    mDriver.StartStream(endless);
    EXPECT_EQ(Render(10000), Repeat(pattern, 5));
    EXPECT_EQ(mDriver.StreamStatus(endless), kSoundPlaying);
}

TEST_F(StreamTest, VolumeAndPanApplyToStreams) {
    mFolder.Write("Rain.wav", Pcm16Wave(Constant(2000, 10000), 1, 44100));
    const StreamHandle stream = mDriver.OpenStream(mOpened, "Rain.wav", 0);
    ASSERT_NE(stream, 0u);
    mDriver.SetStreamVolume(stream, 64);
    mDriver.SetStreamPan(stream, 96);
    mDriver.StartStream(stream);
    const std::vector<int16_t> frames = Render(10);
    // The volume scales both sides by 64/127 and this pan scales the left by a further 31/63. In
    // integer steps 10000 becomes 5039, then 2479; the tolerance allows for the mixer's own
    // rounding.
    EXPECT_NEAR(frames[0], 10000 * 64 / 127 * 31 / 63, 2);
    EXPECT_NEAR(frames[1], 5039, 1);
}

TEST_F(StreamTest, OpenFailsForMissingOrNonAudioFilesAndWhenAllStreamsAreOpen) {
    // A .wav name with 3000 bytes that form no RIFF header, so the content must be what refuses
    // it.
    mFolder.Write("Notes.wav", std::string(3000, 'x'));
    EXPECT_EQ(mDriver.OpenStream(mOpened, "Missing.wav", 0), 0u);
    EXPECT_EQ(mDriver.OpenStream(mOpened, "Notes.wav", 0), 0u);
    EXPECT_EQ(mDriver.OpenStream(mOpened, nullptr, 0), 0u);
    EXPECT_EQ(mDriver.OpenStream(nullptr, "Notes.wav", 0), 0u);

    WritePattern("Ok.wav", 500);
    std::vector<StreamHandle> open;
    // The same file may be open many times at once; the limit is on streams, so the next open
    // returns 0.
    for (uint32_t i = 0; i < kMaxStreams; ++i) open.push_back(mDriver.OpenStream(mOpened, "Ok.wav", 0));
    for (StreamHandle stream : open) EXPECT_NE(stream, 0u);
    EXPECT_EQ(mDriver.OpenStream(mOpened, "Ok.wav", 0), 0u);
    // Closing a stream in the middle of the set frees room for exactly the open that just failed.
    mDriver.CloseStream(open[3]);
    EXPECT_NE(mDriver.OpenStream(mOpened, "Ok.wav", 0), 0u);
}

// The feeder thread, not the caller, keeps a stream going: three seconds of sound, far more
// than is decoded ahead, play without a gap while the "main thread" sleeps.
TEST_F(StreamTest, KeepsPlayingWhileTheMainThreadSleeps) {
    const std::vector<int16_t> pattern = WritePattern("Music/Long.wav", 3 * 44100);
    const StreamHandle stream = mDriver.OpenStream(mOpened, "Music\\Long.wav", 0);
    ASSERT_NE(stream, 0u);
    mDriver.StartStream(stream);

    std::vector<int16_t> played;
    // Until the join only this thread renders and touches the vector, so it needs no lock.
    std::thread audio([&] {
        // Renders at the pace of a sound card for 1.2 s.
        const auto start = std::chrono::steady_clock::now();
        uint64_t frames = 0;
        // The limit is 52920 frames, passed after 52 blocks of 1024, at 53248 frames.
        while (frames < 44100 * 12 / 10) {
            const std::vector<int16_t> block = Render(1024);
            played.insert(played.end(), block.begin(), block.end());
            frames += 1024;
            // Each deadline is counted from the start, so late wake-ups don't add up. The product
            // passes 32 bits (53248 x 1000000), hence the 64-bit count.
            std::this_thread::sleep_until(start + std::chrono::microseconds(frames * 1000000 / 44100));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    audio.join();

    ASSERT_GE(played.size(), 2u * 44100);
    // A feeder that fell behind would leave silence or a jump here, and the samples would no
    // longer line up.
    EXPECT_EQ(played, Slice(pattern, 0, played.size()));
    EXPECT_EQ(mDriver.StreamStatus(stream), kSoundPlaying);
}

TEST_F(StreamTest, FileSizeOfGameFiles) {
    mFolder.Write("SoundFX/Click.wav", std::string(1234, 'a'));
    EXPECT_EQ(mDriver.FileSize("soundfx\\CLICK.wav"), 1234);
    EXPECT_EQ(mDriver.FileSize("SoundFX\\Gone.wav"), -1);
    // A folder has no file size and answers -1 like a missing file.
    EXPECT_EQ(mDriver.FileSize("SoundFX"), -1);
    EXPECT_EQ(mDriver.FileSize(nullptr), -1);
}

TEST_F(StreamTest, CdAudioWithoutATrackFolderHasNoDrive) {
    EXPECT_EQ(mDriver.RedbookOpenDrive('E'), 0u);
    // Neither a folder that does not exist nor, below, one without a playable track file yields a
    // drive.
    gPlatformConfig.cdAudioRoot = mFolder.Native("Nothing");
    EXPECT_EQ(mDriver.RedbookOpenDrive('E'), 0u);
    mFolder.Write("Cd/readme.txt", "no tracks here");
    mFolder.Write("Cd/Track02.ogg", "not audio");
    gPlatformConfig.cdAudioRoot = mFolder.Native("Cd");
    EXPECT_EQ(mDriver.RedbookOpenDrive('E'), 0u);
    EXPECT_EQ(mDriver.RedbookStatus(0), 0u);
    EXPECT_EQ(mDriver.RedbookPlay(0, 0, 1000), 0u);
}

TEST_F(StreamTest, CdTracksLieEndToEndAndPlayAsRanges) {
    // 300 ms and 200 ms tracks; track 1 (the data track of a real disc) has no file.
    mFolder.Write("Cd/Track02.wav", Pcm16Wave(Constant(13230, 1000), 1, 44100));
    // Track files are matched without regard to letter case, and Cover.wav is not counted as a
    // track.
    mFolder.Write("Cd/track03.WAV", Pcm16Wave(Constant(8820, 2000), 1, 44100));
    mFolder.Write("Cd/Cover.wav", Pcm16Wave(Constant(100, 5), 1, 44100));
    gPlatformConfig.cdAudioRoot = mFolder.Native("Cd");
    const RedbookHandle drive = mDriver.RedbookOpenDrive('E');
    ASSERT_NE(drive, 0u);
    // The count is the highest track number, so the missing track 1 is included.
    EXPECT_EQ(mDriver.RedbookTracks(drive), 3u);

    struct Range {
        uint32_t track;
        uint32_t start;
        uint32_t end;
    };
    // Positions are milliseconds on one line: track 2 fills 0 to 300 and track 3 follows at 300.
    // Track 1 and numbers outside the disc give 0, 0.
    for (const Range& r : {Range{0, 0, 0}, Range{1, 0, 0}, Range{2, 0, 300}, Range{3, 300, 500}, Range{4, 0, 0}}) {
        // A start value that is no expected answer, so a call that leaves the outputs alone is
        // caught.
        uint32_t start = 77;
        uint32_t end = 77;
        mDriver.RedbookTrackInfo(drive, r.track, &start, &end);
        EXPECT_EQ(start, r.start) << r.track;
        EXPECT_EQ(end, r.end) << r.track;
    }

    // Track 2's start to track 3's end, as the music code asks for it.
    EXPECT_EQ(mDriver.RedbookStatus(drive), kRedbookStopped);
    EXPECT_EQ(mDriver.RedbookPlay(drive, 0, 500), 1u);
    EXPECT_EQ(mDriver.RedbookStatus(drive), kRedbookPlaying);
    // 500 ms are 22050 frames; the 100 extra must be silent, as playing stops at the end of the
    // range.
    const std::vector<int16_t> whole = Channel(Render(22050 + 100), 0);
    EXPECT_EQ(Slice(whole, 0, 13230), Constant(13230, 1000));
    EXPECT_EQ(Slice(whole, 13230, 8820), Constant(8820, 2000));
    EXPECT_EQ(Slice(whole, 22050, 100), Constant(100, 0));
    EXPECT_EQ(mDriver.RedbookStatus(drive), kRedbookStopped);

    // A range inside the tracks: 100 ms into track 2 up to 50 ms into track 3, at half volume.
    EXPECT_EQ(mDriver.RedbookSetVolume(drive, 64), 64u);
    EXPECT_EQ(mDriver.RedbookPlay(drive, 100, 350), 1u);
    const std::vector<int16_t> part = Channel(Render(8820 + 2205 + 50), 0);
    // 64/127 of 1000 is 503.9, rounded to 504; 2000 gives 1008. The 200 ms left of track 2 are
    // 8820 frames and 50 ms of track 3 are 2205.
    EXPECT_EQ(Slice(part, 0, 8820), Constant(8820, 504));
    EXPECT_EQ(Slice(part, 8820, 2205), Constant(2205, 1008));
    EXPECT_EQ(Slice(part, 8820 + 2205, 50), Constant(50, 0));

    EXPECT_EQ(mDriver.RedbookPlay(drive, 0, 500), 1u);
    mDriver.RedbookStop(drive);
    EXPECT_EQ(mDriver.RedbookStatus(drive), kRedbookStopped);
    EXPECT_EQ(CountNonZeroFrames(Render(100)), 0u);
    // The range starts past the disc's end at 500 ms, so it is refused.
    EXPECT_EQ(mDriver.RedbookPlay(drive, 600, 900), 0u);

    mDriver.RedbookClose(drive);
    EXPECT_EQ(mDriver.RedbookStatus(drive), 0u);
    EXPECT_EQ(mDriver.RedbookPlay(drive, 0, 500), 0u);
}
