// Finding and loading music by game path: direct renderings, segment files standing for the
// rendering beside them, tempo files, and what does not load.

#include "platform/music/SegmentLoader.h"
#include "platform/music/SegmentResults.h"
#include "platform/sound/Mixer.h"
#include "tests/platform/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every sample has the same level, so one mixed frame is enough to tell which file was loaded. The
// count is frames times two because left and right alternate.
std::string StereoWave(uint32_t frames, int16_t level) {
    return soundtest::Pcm16Wave(std::vector<int16_t>(static_cast<size_t>(frames) * 2, level), 2, 44100);
}

// A segment file proper: a RIFF form of type "DMSG" with one empty header chunk.
std::string SegmentForm() {
    std::string body = "DMSG";
    body += "segh";
    soundtest::PutU32(body, 0);
    std::string file = "RIFF";
    // The RIFF size covers all that follows it, the form type included, so the body is built
    // first.
    soundtest::PutU32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

class MusicLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots come first, since the search directory is a game path that must lead into the
        // temporary folder. Members are destroyed in reverse order: loader, roots, then folder.
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        ASSERT_TRUE(mLoader.SetSearchDirectory("C:\\SKARNHOLD"));
    }

    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    SegmentLoader mLoader;
};

TEST_F(MusicLoaderTest, LoadsRenderingsAndResolvesSegmentFiles) {
    mFolder.Write("music/Direct.sgt", StereoWave(1000, 100));
    mFolder.Write("music/Formed.sgt", SegmentForm());
    mFolder.Write("music/FORMED.WAV", StereoWave(2000, 200));
    mFolder.Write("music/Orphan.sgt", SegmentForm());
    mFolder.Write("music/Garbage.sgt", "not music at all");
    mFolder.Write("music/Looped.sgt", SegmentForm());
    mFolder.Write("music/Looped.wav", SegmentForm());
    struct Case {
        const char* name;
        int32_t result;
        uint64_t frames;
    };
    const Case cases[] = {
        {"MUSIC\\Direct.sgt", kMusicOk, 1000},
        {"MUSIC\\Formed.sgt", kMusicOk, 2000},
        {"MUSIC\\Orphan.sgt", kMusicNotFound, 0},   // no rendering beside it
        {"MUSIC\\Looped.sgt", kMusicNotFound, 0},   // a rendering that is itself a segment file
        {"MUSIC\\Missing.sgt", kMusicNotFound, 0},
        {"MUSIC\\Garbage.sgt", kMusicUnsupported, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a real segment shows that a failed load resets the caller's pointer to
        // null.
        std::shared_ptr<MusicSegment> segment = std::make_shared<MusicSegment>("old", std::vector<int16_t>{}, 0);
        EXPECT_EQ(mLoader.GetObject(c.name, &segment), c.result);
        if (c.result != kMusicOk) {
            EXPECT_EQ(segment, nullptr);
            continue;
        }
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->FrameCount(), c.frames);
        int32_t first[2] = {};
        segment->MixInto(first, 0, 1);
        // Level 100 is in the 1000-frame file only; 200 proves that the samples came from
        // FORMED.WAV, found despite its letter case.
        EXPECT_EQ(first[0], c.frames == 1000 ? 100 : 200);
        EXPECT_EQ(segment->GridFrames(), MusicSegment::DefaultGridFrames());
    }
}

TEST_F(MusicLoaderTest, TempoFileBesideThePieceSetsItsGrid) {
    mFolder.Write("MUSIC/Fast.sgt", StereoWave(100, 1));
    mFolder.Write("MUSIC/Fast.txt", "# four beats a measure\ntempo 120\nbeats 4\n");
    mFolder.Write("MUSIC/Odd.sgt", StereoWave(100, 1));
    // A tempo of 0 is unusable, yet the piece still loads and keeps the default grid.
    mFolder.Write("MUSIC/Odd.txt", "tempo 0\n");
    std::shared_ptr<MusicSegment> fast;
    std::shared_ptr<MusicSegment> odd;
    ASSERT_EQ(mLoader.GetObject("MUSIC\\Fast.sgt", &fast), kMusicOk);
    ASSERT_EQ(mLoader.GetObject("MUSIC\\Odd.sgt", &odd), kMusicOk);
    // At 120 beats a minute a beat lasts 44100 * 60 / 120 = 22050 frames; four make 88200.
    EXPECT_EQ(fast->GridFrames(), 88200u);
    EXPECT_EQ(odd->GridFrames(), MusicSegment::DefaultGridFrames());
}

TEST_F(MusicLoaderTest, MonoRenderingAtHalfRatePlaysAsStereoAtTheMixersRate) {
    mFolder.Write("MUSIC/Half.sgt", soundtest::Pcm16Wave({0, 1000, 2000, 3000}, 1, 22050));
    std::shared_ptr<MusicSegment> piece;
    ASSERT_EQ(mLoader.GetObject("MUSIC\\Half.sgt", &piece), kMusicOk);
    // Four samples at 22050 Hz become eight frames at 44100 Hz.
    ASSERT_EQ(piece->FrameCount(), 8u);
    // The 5 in every slot shows that mixing adds to what is there. Ten frames are asked for from
    // frame 1, but only seven exist, so the last six values stay 5.
    std::vector<int32_t> sum(20, 5);
    piece->MixInto(sum.data(), 1, 10);  // past the end adds nothing
    // Frames 1 to 7, both channels: halfway steps, the last frame holding the last sample.
    const std::vector<int32_t> expected = {505, 505, 1005, 1005, 1505, 1505, 2005, 2005, 2505, 2505,
                                           3005, 3005, 3005, 3005, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(sum, expected);
}

TEST(MusicSegmentGrid, ParsesTempoTexts) {
    struct Case {
        const char* text;
        uint32_t frames;
    };
    // Without a beats line the grid is one beat: 44100 * 60 / 60 = 44100. Line order is free and #
    // starts a comment: 44100 * 60 / 90 * 3 = 88200. A text without a tempo, or with a value out
    // of range, gives 0.
    const Case cases[] = {
        {"tempo 60", 44100},           {"tempo 120\nbeats 4", 88200}, {"beats 3\ntempo 90 # waltz", 88200},
        {"", 0},                       {"tempo", 0},                  {"tempo 19", 0},
        {"tempo 401", 0},              {"tempo 100\nbeats 17", 0},    {"tempo -5", 0},
        {"beats 4", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MusicSegment::ParseGrid(c.text), c.frames) << c.text;
}

TEST_F(MusicLoaderTest, CacheGivesTheSamePieceForAnyLetterCase) {
    mFolder.Write("MUSIC/Theme.sgt", StereoWave(100, 1));
    mLoader.EnableCache(true);
    std::shared_ptr<MusicSegment> first;
    std::shared_ptr<MusicSegment> second;
    ASSERT_EQ(mLoader.GetObject("MUSIC\\Theme.sgt", &first), kMusicOk);
    ASSERT_EQ(mLoader.GetObject("music\\THEME.SGT", &second), kMusicOk);
    // This compares the pointers, so a second load with equal contents would fail.
    EXPECT_EQ(first, second);
}

TEST_F(MusicLoaderTest, SearchDirectoryMustBeAFolder) {
    SegmentLoader loader;
    EXPECT_FALSE(loader.SetSearchDirectory("C:\\SKARNHOLD\\NoSuchFolder"));
    std::shared_ptr<MusicSegment> segment;
    // A null name is reported as a bad argument even though this loader has no search directory.
    EXPECT_EQ(loader.GetObject(nullptr, &segment), kMusicInvalidArg);
}

}  // namespace
