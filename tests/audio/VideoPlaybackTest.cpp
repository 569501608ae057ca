// Real clips, made by the test, decoded and written into a headless graphics device.

#include "tests/audio/VideoTestFixture.h"

#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// Keeps the top 5, 6 and 5 bits of each 8-bit channel, so the shifts are 16+3, 8+2 and 3. Green
// 0x00FF00 gives 0x3F, moved up by 5 to 0x07E0; red gives 0xF800.
uint16_t Pack565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 | ((rgb >> 3) & 0x1F));
}

// Green keeps only 5 bits here, hence the shift by 11. The top bit is set in each packed pixel, so
// red is 0xFC00 and even black would be 0x8000, which differs from the untouched 0 the tests look
// for.
uint16_t Pack555(uint32_t rgb) {
    return static_cast<uint16_t>(0x8000 | ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
}

// RecordEnd has no test object to write to, so reported ends gather in a global. SetUp empties it,
// or ends from an earlier test would be counted too.
std::vector<int32_t> gEnds;
void RecordEnd(int32_t finished) { gEnds.push_back(finished); }

class VideoPlaybackTest : public VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        // A skip in SetUp keeps the test body from running, while TearDown still runs.
        if (!TestClipWriter::Available()) GTEST_SKIP() << "no video encoder in this FFmpeg";
        gEnds.clear();
    }
};

TEST_F(VideoPlaybackTest, FramesReachBackBufferAndScreenInTheDevicesLayout) {
    struct Case {
        int format;
        uint32_t flags;
        uint16_t (*pack)(uint32_t);
    };
    for (const Case& c : {Case{565, 0, Pack565}, Case{555, 0, Pack555}, Case{565, kVideoToPrimary, Pack565},
                          Case{565, kVideoFromMemory, Pack565}}) {
        SCOPED_TRACE(testing::Message() << c.format << " flags " << c.flags);
        StartVideo(c.format);
        WriteClip("Video/Small.mkv", {kRed, kGreen, kBlue}, kWhite);
        VideoClip clip("VIDEO\\Small.mkv", c.flags);
        EXPECT_EQ(clip.HasMemoryImage(), (c.flags & kVideoFromMemory) != 0);
        ASSERT_TRUE(clip.Play(100, 50, 0));
        EXPECT_EQ(clip.GetWidth(), 32);
        EXPECT_EQ(clip.GetHeight(), 24);

        EXPECT_TRUE(clip.Tick());
        const bool toPrimary = (c.flags & kVideoToPrimary) != 0;
        // Straight to the screen the back buffer is left as it was.
        EXPECT_EQ(Back()->PixelAt(100, 50), toPrimary ? 0 : c.pack(kWhite));
        EXPECT_EQ(Back()->PixelAt(110, 60), toPrimary ? 0 : c.pack(kRed));
        // The corner mark is 4 pixels wide and high: (103, 53) is still white and (104, 54) is
        // already the frame colour.
        EXPECT_EQ(Front()->PixelAt(100, 50), c.pack(kWhite));
        EXPECT_EQ(Front()->PixelAt(103, 53), c.pack(kWhite));
        EXPECT_EQ(Front()->PixelAt(104, 54), c.pack(kRed));
        EXPECT_EQ(Front()->PixelAt(131, 73), c.pack(kRed));
        // The clip is 32 by 24 at (100, 50), so it fills columns 100 to 131 and rows 50 to 73.
        // These three pixels lie just outside it.
        EXPECT_EQ(Front()->PixelAt(99, 50), 0);
        EXPECT_EQ(Front()->PixelAt(132, 73), 0);
        EXPECT_EQ(Front()->PixelAt(131, 74), 0);

        // The next frame waits for its time.
        mClock.Advance(99);
        // Frames are 100 ms apart: at 99 ms the tick succeeds but red stays, and one more
        // millisecond brings green.
        EXPECT_TRUE(clip.Tick());
        EXPECT_EQ(Front()->PixelAt(110, 60), c.pack(kRed));
        mClock.Advance(1);
        EXPECT_TRUE(clip.Tick());
        EXPECT_EQ(Front()->PixelAt(110, 60), c.pack(kGreen));
        // The clip object lives until the end of the loop body, past Shutdown, so it is closed
        // while its device still exists.
        EXPECT_TRUE(clip.Close(1));
        Shutdown();
        // TearDown runs once per test, not once per case, so the loop clears the video state
        // itself before the next layout starts.
        ResetVideoSystem();
    }
}

TEST_F(VideoPlaybackTest, ClipAtTheScreenEdgeIsCut) {
    StartVideo();
    WriteClip("Video/Small.mkv", {kBlue}, kWhite);
    VideoClip clip("VIDEO\\Small.mkv", 0);
    ASSERT_TRUE(clip.Play(790, 590, 0));
    // The only frame is also the last, so the tick that draws it already returns false. On an
    // 800x600 screen 10 by 10 pixels of the clip remain visible.
    EXPECT_FALSE(clip.Tick());
    EXPECT_EQ(Front()->PixelAt(790, 590), Pack565(kWhite));
    EXPECT_EQ(Front()->PixelAt(799, 599), Pack565(kBlue));
    EXPECT_EQ(Back()->PixelAt(799, 599), Pack565(kBlue));
}

TEST_F(VideoPlaybackTest, FullScreenMovieSwitchesModeAndReportsItsEnd) {
    StartVideo();
    WriteClip("Video/Movie.bik", {kRed, kGreen, kBlue}, kWhite);
    auto* movie = new VideoClip("VIDEO\\Movie.bik", kVideoFullScreenMovie);
    movie->SetDisplaySize(640, 480);
    movie->SetEndCallback(RecordEnd);
    // The position -1, -1 asks for centring, giving (304, 228) in the 640x480 mode. The final 1
    // means one repeat, so three frames play twice.
    ASSERT_TRUE(movie->Play(-1, -1, 1));
    EXPECT_EQ(mDevice->GetWidth(), 640);
    EXPECT_EQ(mDevice->GetHeight(), 480);
    EXPECT_EQ(movie->GetX(), (640 - 32) / 2);
    EXPECT_EQ(movie->GetY(), (480 - 24) / 2);
    EXPECT_EQ(gMusicBusy, 1);
    EXPECT_EQ(gVideoInputCount, 1);

    // Two runs of three frames, then the clip closes itself and reports its end.
    RunClips(5);
    // RunClips ticks before it advances the clock, so five calls show frames one to five of six.
    // The sixth tick shows the last frame and closes the clip.
    EXPECT_EQ(ListedCount(), 1u);
    EXPECT_TRUE(gEnds.empty());
    RunClips(1);
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gEnds, std::vector<int32_t>{1});
    EXPECT_EQ(mDevice->GetWidth(), 800);
    EXPECT_EQ(mDevice->GetHeight(), 600);
    EXPECT_EQ(gMusicBusy, 0);
    EXPECT_EQ(gVideoInputCount, 0);
}

TEST_F(VideoPlaybackTest, FileThatIsNoVideoFailsWithItsError) {
    StartVideo();
    mFolder.Write("Video/Broken.bik", std::string(2000, 'B'));
    VideoClip clip("VIDEO\\Broken.bik", kVideoFromMemory);
    EXPECT_FALSE(clip.Play(0, 0, 0));
    // Broken content and a missing file give the same error code, whether or not the clip is read
    // into memory first.
    EXPECT_EQ(clip.GetError(), kVideoErrorOpen);
    VideoClip missing("VIDEO\\Nothing.bik", 0);
    EXPECT_FALSE(missing.Play(0, 0, 0));
    EXPECT_EQ(missing.GetError(), kVideoErrorOpen);
}

}  // namespace
