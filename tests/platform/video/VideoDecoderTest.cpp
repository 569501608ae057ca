/*
 * Checks the video decoder on tiny clips encoded on the spot, whose frames are flat colours with a
 * marked corner. A test opens a clip, then runs the playback cycle: Wait tells whether the current
 * frame is due (0 means now), DoFrame decodes it, CopyToBuffer draws it and NextFrame moves on.
 * Time is simulated: a fake platform clock paces silent clips, and the frames rendered from the
 * manual audio output pace clips with sound. The sound driver and clock are handed over globally,
 * so the fixture installs them before a decoder opens and removes them afterwards.
 */
#include "platform/PlatformConfig.h"
#include "platform/sound/ManualAudioOutput.h"
#include "platform/sound/SoundDriver.h"
#include "platform/video/TestClipWriter.h"
#include "platform/video/VideoDecoder.h"
#include "platform/win/PlatformClock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;

// Keeps the top 5, 6 and 5 bits of red, green and blue. Grey 0x808080 gives 16, 32, 16, packed as
// 0x8410.
uint16_t Pack565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

uint16_t Pack555(uint32_t rgb) {
    // The unused top bit is set, and the decoder is expected to set it too: grey becomes 0xC210,
    // not 0x4210.
    return static_cast<uint16_t>(0x8000 | ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
}

// A 16-bit buffer with padded rows, pre-filled with a value no frame pixel has.
struct PixelBuffer {
    static constexpr uint16_t kUntouched = 0x1234;
    // The pitch is in bytes, so it is halved to count pixels. One spare row lies below the picture
    // to catch writes past the end: 50 x 40 with 7 of padding gives 57 x 41 pixels.
    PixelBuffer(int32_t width, int32_t height, int32_t padPixels)
        : width(width), height(height), pitch((width + padPixels) * 2),
          pixels(static_cast<size_t>(pitch / 2) * (height + 1), kUntouched) {}
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * (pitch / 2) + x]; }
    // The right and bottom edges are exclusive. The scan covers the row padding and the spare row
    // too, and an empty or inverted rectangle demands that the whole buffer is untouched.
    bool AllUntouchedOutside(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int32_t x = static_cast<int32_t>(i % (pitch / 2));
            const int32_t y = static_cast<int32_t>(i / (pitch / 2));
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (!inside && pixels[i] != kUntouched) return false;
        }
        return true;
    }
    int32_t width;
    int32_t height;
    // Must stay declared before pixels: members are initialised in this order and the vector's
    // size is worked out from the pitch.
    int32_t pitch;
    std::vector<uint16_t> pixels;
};

class VideoDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp before anything is changed, but TearDown still runs;
        // mStarted tells it that there is nothing to undo.
        if (!TestClipWriter::Available()) GTEST_SKIP() << "no video encoder in this FFmpeg";
        mSavedConfig = gPlatformConfig;
        gPlatformConfig = PlatformConfig{};
        mDriver.InstallOutput(&mOutput);
        mDriver.Startup();
        SoundDriver* opened = nullptr;
        ASSERT_EQ(mDriver.WaveOutOpen(&opened, nullptr, 0, nullptr), kWaveOutOk);
        // This and the clock are global pointers to members of the fixture, so TearDown must clear
        // them before the fixture dies.
        VideoDecoder::SetSoundDriver(&mDriver);
        SetPlatformClock(&mClock);
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        // Set last, once all that TearDown undoes is in place.
        mStarted = true;
    }

    void TearDown() override {
        if (!mStarted) return;
        // Decoders are locals of the test bodies and are gone by now, so the clock and driver can
        // be withdrawn, and the driver shut down after that.
        mRoots.reset();
        SetPlatformClock(nullptr);
        VideoDecoder::SetSoundDriver(nullptr);
        mDriver.Shutdown();
        gPlatformConfig = mSavedConfig;
    }

    static std::vector<uint8_t> MakeClip(const TestClipRecipe& recipe) {
        std::vector<uint8_t> bytes;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(TestClipWriter::Write(recipe, &bytes));
        return bytes;
    }

    static TestClipRecipe ThreeColours() {
        TestClipRecipe recipe;
        // Frame size and rate stay at the recipe's defaults, which the tests see as 32 x 24 pixels
        // and 100 ms a frame.
        recipe.frameColours = {kRed, kGreen, kBlue};
        recipe.cornerColour = kWhite;
        return recipe;
    }

    // Decodes the current frame and returns the colour of pixel (10, 10) in 5-6-5.
    static uint16_t CurrentColour(VideoDecoder& decoder) {
        // Decoding comes first, as the copy draws the picture decoded last. Pixel (10, 10) lies
        // clear of the marked corner, so it shows the frame's own colour.
        EXPECT_TRUE(decoder.DoFrame());
        PixelBuffer buffer(decoder.Width(), decoder.Height(), 0);
        decoder.CopyToBuffer(buffer.pixels.data(), buffer.pitch, buffer.height, 0, 0, buffer.width,
                             VideoPixelLayout::Rgb565);
        return buffer.At(10, 10);
    }

    PlatformConfig mSavedConfig;
    // Declared before the driver that is given its address, so it is destroyed after it.
    ManualAudioOutput mOutput;
    SoundDriver mDriver;
    FakeClock mClock;
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    bool mStarted = false;
};

TEST_F(VideoDecoderTest, OpensWithSizeAndCountedFrames) {
    const std::vector<uint8_t> clip = MakeClip(ThreeColours());
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(clip.data(), clip.size()));
    EXPECT_EQ(decoder.Width(), 32);
    EXPECT_EQ(decoder.Height(), 24);
    EXPECT_EQ(decoder.FrameCount(), 3u);
    // Frames are numbered from 1, and a clip without sound has voice 0.
    EXPECT_EQ(decoder.CurrentFrame(), 1u);
    EXPECT_EQ(decoder.AudioVoice(), 0u);

    // Every frame decodes in turn; past the last the last picture stays.
    EXPECT_EQ(CurrentColour(decoder), Pack565(kRed));
    decoder.NextFrame();
    EXPECT_EQ(CurrentColour(decoder), Pack565(kGreen));
    decoder.NextFrame();
    EXPECT_EQ(CurrentColour(decoder), Pack565(kBlue));
    decoder.NextFrame();
    // There is no fourth frame to decode, yet the copy below still draws the blue one.
    EXPECT_FALSE(decoder.DoFrame());
    PixelBuffer buffer(32, 24, 0);
    decoder.CopyToBuffer(buffer.pixels.data(), buffer.pitch, 24, 0, 0, 32, VideoPixelLayout::Rgb565);
    EXPECT_EQ(buffer.At(10, 10), Pack565(kBlue));
}

TEST_F(VideoDecoderTest, RefusesWhatIsNoVideo) {
    VideoDecoder decoder;
    const std::string noise(4096, '\x5A');
    EXPECT_FALSE(decoder.OpenMemory(noise.data(), noise.size()));
    EXPECT_FALSE(decoder.OpenMemory(nullptr, 100));
    EXPECT_FALSE(decoder.OpenFile("VIDEO\\Missing.bik"));
    EXPECT_FALSE(decoder.IsOpen());
    // Calls on a closed decoder do nothing.
    EXPECT_EQ(decoder.Wait(), 0);
    EXPECT_FALSE(decoder.DoFrame());
    decoder.NextFrame();
    decoder.Goto(1);

    // A clip cut short is refused or plays what it holds, never more.
    std::vector<uint8_t> clip = MakeClip(ThreeColours());
    clip.resize(clip.size() / 2);
    if (decoder.OpenMemory(clip.data(), clip.size())) {
        EXPECT_LE(decoder.FrameCount(), 3u);
        // Five rounds go past the three frames the whole clip has. The results don't matter, only
        // that each call returns.
        for (uint32_t i = 0; i < 5; ++i) {
            (void)decoder.DoFrame();
            decoder.NextFrame();
        }
    }
}

TEST_F(VideoDecoderTest, CopiesInBothLayoutsAtTheGivenPlaceAndPitch) {
    TestClipRecipe recipe;
    recipe.frameColours = {kGrey};
    recipe.cornerColour = kRed;
    const std::vector<uint8_t> clip = MakeClip(recipe);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(clip.data(), clip.size()));
    ASSERT_TRUE(decoder.DoFrame());

    struct Case {
        VideoPixelLayout layout;
        uint16_t (*pack)(uint32_t);
    };
    // Each layout is paired with the packer that gives its expected pixels.
    for (const Case& c : {Case{VideoPixelLayout::Rgb565, Pack565}, Case{VideoPixelLayout::Rgb555, Pack555}}) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        PixelBuffer buffer(50, 40, 7);
        decoder.CopyToBuffer(buffer.pixels.data(), buffer.pitch, buffer.height, 5, 3, buffer.width, c.layout);
        EXPECT_EQ(buffer.At(5, 3), c.pack(kRed));
        // The corner mark is 4 x 4 pixels: (8, 6) is its last pixel with the frame placed at (5,
        // 3), and (9, 7) is already grey.
        EXPECT_EQ(buffer.At(8, 6), c.pack(kRed));
        EXPECT_EQ(buffer.At(9, 7), c.pack(kGrey));
        EXPECT_EQ(buffer.At(5 + 31, 3 + 23), c.pack(kGrey));
        // The frame ends at 5 + 32 = 37 and 3 + 24 = 27.
        EXPECT_TRUE(buffer.AllUntouchedOutside(5, 3, 37, 27));
    }

    // Placed across any edge, the frame is cut to the buffer: nothing lands in the row padding
    // or past the last row.
    const int32_t places[][2] = {{-10, -5}, {40, 30}, {-40, 0}, {0, 39}, {49, -23}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place[0] << "," << place[1]);
        PixelBuffer buffer(50, 40, 7);
        decoder.CopyToBuffer(buffer.pixels.data(), buffer.pitch, buffer.height, place[0], place[1], buffer.width,
                             VideoPixelLayout::Rgb565);
        const int32_t x0 = std::max(0, place[0]);
        const int32_t y0 = std::max(0, place[1]);
        // For x = -40 this gives -8, less than x0, so the rectangle is inverted and nothing may be
        // drawn.
        const int32_t x1 = std::min(50, place[0] + 32);
        const int32_t y1 = std::min(40, place[1] + 24);
        EXPECT_TRUE(buffer.AllUntouchedOutside(x0, y0, x1, y1));
        if (x1 > x0 && y1 > y0) {
            // The last visible pixel must have been drawn, or a copy that draws nothing at all
            // would pass.
            EXPECT_NE(buffer.At(x1 - 1, y1 - 1), PixelBuffer::kUntouched);
        }
    }
}

TEST_F(VideoDecoderTest, WaitPacesFramesOnThePlatformClock) {
    const std::vector<uint8_t> clip = MakeClip(ThreeColours());
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(clip.data(), clip.size()));
    EXPECT_EQ(decoder.FrameDueMs(3), 200);

    // Frame 1 is due at once, frame k at (k - 1) x 100 ms.
    EXPECT_EQ(decoder.Wait(), 0);
    ASSERT_TRUE(decoder.DoFrame());
    decoder.NextFrame();
    // Frame 2 is due at 100 ms and the clock has not moved. The next steps take it to 99 and then
    // exactly 100.
    EXPECT_NE(decoder.Wait(), 0);
    mClock.Advance(99);
    EXPECT_NE(decoder.Wait(), 0);
    mClock.Advance(1);
    EXPECT_EQ(decoder.Wait(), 0);

    // Paused time does not count.
    ASSERT_TRUE(decoder.DoFrame());
    decoder.NextFrame();
    // Frame 3 is due at 200 ms. The clip stands at 100 + 40 = 140 when it is paused, so 60 ms
    // remain after resuming: 59 is too early, one more is enough.
    mClock.Advance(40);
    decoder.Pause(true);
    EXPECT_TRUE(decoder.IsPaused());
    mClock.Advance(5000);
    // A paused clip is never due, however far the platform clock runs.
    EXPECT_NE(decoder.Wait(), 0);
    decoder.Pause(false);
    EXPECT_NE(decoder.Wait(), 0);
    mClock.Advance(59);
    EXPECT_NE(decoder.Wait(), 0);
    mClock.Advance(1);
    EXPECT_EQ(decoder.Wait(), 0);
}

TEST_F(VideoDecoderTest, GotoFirstFrameRestartsPictureAndClock) {
    const std::vector<uint8_t> clip = MakeClip(ThreeColours());
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(clip.data(), clip.size()));
    // Plays the clip to its end and beyond, so the restart has to bring back both the reader and
    // an overdue clock.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(decoder.DoFrame());
        decoder.NextFrame();
        mClock.Advance(100);
    }
    mClock.Advance(1000);
    decoder.Goto(1);
    EXPECT_EQ(decoder.CurrentFrame(), 1u);
    EXPECT_EQ(decoder.Wait(), 0);
    EXPECT_EQ(CurrentColour(decoder), Pack565(kRed));
    decoder.NextFrame();
    // Frame 2 must wait a full 100 ms from the restart. Had the old start time been kept, it would
    // be long overdue.
    EXPECT_NE(decoder.Wait(), 0);
    mClock.Advance(100);
    EXPECT_EQ(decoder.Wait(), 0);
    EXPECT_EQ(CurrentColour(decoder), Pack565(kGreen));

    // Twice in a row, and while paused: the clip still starts over, frozen until resumed.
    decoder.Pause(true);
    decoder.Goto(1);
    decoder.Goto(1);
    // Frame 1 is normally due at once, so only the pause can hold it back here; resuming releases
    // it without any clock step.
    EXPECT_NE(decoder.Wait(), 0);
    decoder.Pause(false);
    EXPECT_EQ(decoder.Wait(), 0);
    EXPECT_EQ(CurrentColour(decoder), Pack565(kRed));
}

TEST_F(VideoDecoderTest, SoundReachesItsVoiceAndDrivesTheClock) {
    TestClipRecipe recipe = ThreeColours();
    recipe.withSound = true;
    const std::vector<uint8_t> clip = MakeClip(recipe);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(clip.data(), clip.size()));
    ASSERT_NE(decoder.AudioVoice(), 0u);
    EXPECT_EQ(decoder.FrameCount(), 3u);

    EXPECT_EQ(decoder.Wait(), 0);
    ASSERT_TRUE(decoder.DoFrame());
    decoder.NextFrame();
    // Decoding has passed sound on to the voice, which the mixer can now play.
    EXPECT_GT(mDriver.QueuedPcmFrames(decoder.AudioVoice()), 0u);

    // The platform clock does not move frames while the sound plays: the mixer's frames do.
    mClock.Advance(1000);
    EXPECT_NE(decoder.Wait(), 0);
    // 4410 frames are 100 ms at 44100 Hz, just when frame 2 is due.
    const std::vector<int16_t> played = mOutput.Render(4410);
    EXPECT_EQ(decoder.Wait(), 0);

    // Past the resampler's first few samples the level is the clip's, on both sides.
    int level = 0;
    // Finds the largest distance from the clip's level of 6000. The samples are interleaved, so
    // starting at 200 skips 100 frames of both sides.
    for (size_t i = 200; i < played.size(); ++i) level = std::max(level, std::abs(played[i] - 6000));
    EXPECT_LT(level, 60);

    // Paused, the voice keeps its sound and the clock stands.
    ASSERT_TRUE(decoder.DoFrame());
    decoder.NextFrame();
    decoder.Pause(true);
    const uint64_t before = mDriver.PlayedPcmFrames(decoder.AudioVoice());
    // 200 ms of mixing go by, but the paused voice gives up none of its sound, so its played count
    // stays and frame 3 is not due.
    mOutput.Render(8820);
    EXPECT_EQ(mDriver.PlayedPcmFrames(decoder.AudioVoice()), before);
    EXPECT_NE(decoder.Wait(), 0);
    decoder.Pause(false);
    // Another 100 ms bring the sound played to 200 ms, when frame 3 is due.
    mOutput.Render(4410);
    EXPECT_EQ(decoder.Wait(), 0);

    // A restart drops what was queued and counts the sound from the start again.
    decoder.Goto(1);
    // The clock is taken from this count, so it must return to 0 for frame 1 to be due again.
    EXPECT_EQ(mDriver.PlayedPcmFrames(decoder.AudioVoice()), 0u);
    EXPECT_EQ(decoder.Wait(), 0);
}

TEST_F(VideoDecoderTest, SoundThatRunsOutHandsTheClockBack) {
    TestClipRecipe recipe = ThreeColours();
    recipe.withSound = true;
    const std::vector<uint8_t> clip = MakeClip(recipe);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(clip.data(), clip.size()));
    ASSERT_TRUE(decoder.DoFrame());
    decoder.NextFrame();
    // Everything queued is played: the voice is dry, so the platform clock carries on.
    mOutput.Render(44100);
    // Drains what is still queued in at most three more rounds; with an empty queue the loop does
    // not run.
    for (int i = 0; i < 3 && mDriver.QueuedPcmFrames(decoder.AudioVoice()) > 0; ++i) {
        (void)decoder.Wait();
        mOutput.Render(44100);
    }
    // The fake clock has not been moved yet, so it is the sound already played that makes frame 2
    // due.
    EXPECT_EQ(decoder.Wait(), 0);
    ASSERT_TRUE(decoder.DoFrame());
    decoder.NextFrame();
    // With no sound left to count, only this step can move time on; 400 ms lie well past frame 3's
    // due time of 200 ms.
    mClock.Advance(400);
    EXPECT_EQ(decoder.Wait(), 0);
}

TEST_F(VideoDecoderTest, FileAndMemoryGiveTheSameFrames) {
    const std::vector<uint8_t> clip = MakeClip(ThreeColours());
    // The same bytes as in memory, stored under a name that differs in letter case from the one
    // opened below.
    mFolder.Write("Video/Clip.MKV", std::string(clip.begin(), clip.end()));
    VideoDecoder fromMemory;
    VideoDecoder fromFile;
    ASSERT_TRUE(fromMemory.OpenMemory(clip.data(), clip.size()));
    ASSERT_TRUE(fromFile.OpenFile("VIDEO\\clip.mkv"));
    // Must hold before the loop, which steps both decoders together and takes its length from one
    // of them.
    ASSERT_EQ(fromFile.FrameCount(), fromMemory.FrameCount());
    for (uint32_t frame = 1; frame <= fromFile.FrameCount(); ++frame) {
        SCOPED_TRACE(frame);
        PixelBuffer a(32, 24, 0);
        PixelBuffer b(32, 24, 0);
        ASSERT_TRUE(fromMemory.DoFrame());
        ASSERT_TRUE(fromFile.DoFrame());
        fromMemory.CopyToBuffer(a.pixels.data(), a.pitch, 24, 0, 0, 32, VideoPixelLayout::Rgb555);
        fromFile.CopyToBuffer(b.pixels.data(), b.pitch, 24, 0, 0, 32, VideoPixelLayout::Rgb555);
        // Compares the whole buffers, spare row included, so a difference in any pixel shows.
        EXPECT_EQ(a.pixels, b.pixels);
        fromMemory.NextFrame();
        fromFile.NextFrame();
    }
}

}  // namespace
