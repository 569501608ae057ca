// The start-up logo and intro movies and the intro count stored in "Options.dat".

#include "app/AppShell.h"
#include "app/IntroVideos.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "net/NetSession.h"
#include "platform/fs/PlatformFileSystem.h"
#include "tests/audio/VideoTestFixture.h"

#include <cstring>
#include <string>

namespace {

class VideoIntroTest : public VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        if (!TestClipWriter::Available()) GTEST_SKIP() << "no video encoder in this FFmpeg";
        std::memset(&gOptions, 0, sizeof gOptions);
        StartVideo();
    }
    void TearDown() override {
        // The menu the movies lead to opens a network session of its own.
        delete gNetSession;
        gNetSession = nullptr;
        VideoFixture::TearDown();
    }

    void WriteMovies() {
        WriteClip("VIDEO/TVK_Logo.bik", {0xFF0000, 0xFF0000}, 0xFFFFFF);
        WriteClip("VIDEO/SkarnholdIntro.bik", {0x00FF00, 0x0000FF, 0x00FF00}, 0xFFFFFF);
    }

    std::string PlayingName() const { return gVideoClips ? gVideoClips->clip->GetFileName() : ""; }

    // The intro count stored on disk, or -1 without a file.
    int StoredCount() const {
        if (!mFolder.Exists("Options.dat")) return -1;
        const std::string image = mFolder.Read("Options.dat");
        if (image.size() != static_cast<size_t>(kOptionsFileSize)) return -2;
        return static_cast<uint8_t>(image[290]) | static_cast<uint8_t>(image[291]) << 8;
    }

    // Start-up has written the options by then, and the menu the movies lead to reads them again.
    void StartWithCount(int16_t count) {
        gOptions.introCount = count;
        gIntroPlays = count;
        (void)Options::WriteFile();
        PlayStartupVideos();
    }

};

TEST_F(VideoIntroTest, SkippingBothMoviesRaisesTheStoredCount) {
    WriteMovies();
    StartWithCount(0);
    ASSERT_EQ(ListedCount(), 1u);
    EXPECT_EQ(PlayingName(), "VIDEO\\TVK_Logo.bik");
    EXPECT_EQ(mDevice->GetWidth(), 640);

    // Skipping the logo goes on to the intro and counts nothing.
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkEscape, 0));
    ASSERT_EQ(ListedCount(), 1u);
    EXPECT_EQ(PlayingName(), "VIDEO\\SkarnholdIntro.bik");
    EXPECT_EQ(gVideoInputCount, 1);
    EXPECT_EQ(StoredCount(), 0);

    EXPECT_TRUE(FilterVideoInput(0, kWmLButtonUp, 0, 0));
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gOptions.introCount, 1);
    EXPECT_EQ(gIntroPlays, 1);
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(gVideoInputCount, 0);
    EXPECT_EQ(mDevice->GetWidth(), 800);

    // The next start plays them once more; a further skip reaches the limit.
    StartWithCount(1);
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkReturn, 0));
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkSpace, 0));
    EXPECT_EQ(StoredCount(), 2);
    StartWithCount(2);
    EXPECT_EQ(ListedCount(), 0u);
}

TEST_F(VideoIntroTest, WatchingToTheEndLeavesTheCount) {
    WriteMovies();
    StartWithCount(1);
    RunClips(3);
    EXPECT_EQ(PlayingName(), "VIDEO\\SkarnholdIntro.bik");
    RunClips(4);
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gOptions.introCount, 1);
    EXPECT_EQ(gIntroPlays, 1);
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(mDevice->GetWidth(), 800);
}

TEST_F(VideoIntroTest, MissingOrBrokenMoviesLeadStraightOn) {
    StartWithCount(0);
    EXPECT_EQ(ListedCount(), 0u);

    // A logo that does not play leaves nothing behind; an intro that does not play either.
    mFolder.Write("VIDEO/TVK_Logo.bik", std::string(3000, 'x'));
    StartWithCount(0);
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gVideoInputCount, 0);
    EXPECT_EQ(mDevice->GetWidth(), 800);

    WriteClip("VIDEO/TVK_Logo.bik", {0xFF0000}, 0xFFFFFF);
    StartWithCount(0);
    EXPECT_EQ(ListedCount(), 1u);
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkEscape, 0));
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gVideoInputCount, 0);
    EXPECT_EQ(StoredCount(), 0);
}

TEST_F(VideoIntroTest, VideoFilesAreFoundInTheGameFolderThenOnTheMediaDrive) {
    TempFolder media;
    PlatformFileRoots roots;
    roots.dataRoot = mFolder.Path();
    roots.mediaRoot = media.Path();
    roots.mediaDrive = 'E';
    ASSERT_TRUE(gPlatformFiles->Configure(roots));
    mFolder.Write("video/Both.bik", "a");
    media.Write("VIDEO/Both.bik", "b");
    media.Write("VIDEO/MediaOnly.bik", "c");

    char path[260] = "untouched";
    EXPECT_TRUE(FindVideoFile("Both.bik", path, sizeof path));
    EXPECT_STREQ(path, "VIDEO\\Both.bik");
    EXPECT_TRUE(FindVideoFile("mediaonly.BIK", path, sizeof path));
    EXPECT_STREQ(path, "E:\\VIDEO\\mediaonly.BIK");
    EXPECT_FALSE(FindVideoFile("None.bik", path, sizeof path));
    EXPECT_STREQ(path, "");
}

}  // namespace
