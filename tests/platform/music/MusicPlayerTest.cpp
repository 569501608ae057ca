// The music player on the manual output: what each voice plays, frame by frame, as the pieces
// are queued, cut in on the grid, laid over and stopped, and the notifications it raises.

#include "platform/music/SegmentLoader.h"
#include "platform/music/SegmentPerformance.h"
#include "platform/music/SegmentPort.h"
#include "tests/platform/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kStep = 441;  // 10 ms, the pump interval of the tests

uint32_t Frames(uint32_t ms) { return static_cast<uint32_t>(uint64_t{kRate} * ms / 1000); }

std::shared_ptr<MusicSegment> Piece(const char* name, uint32_t ms, int16_t level, uint32_t gridFrames = 0) {
    return std::make_shared<MusicSegment>(name, std::vector<int16_t>(static_cast<size_t>(Frames(ms)) * 2, level), gridFrames);
}

class MusicPlayerTest : public soundtest::SoundDriverTest {
protected:
    void SetUp() override {
        SoundDriverTest::SetUp();
        ASSERT_EQ(mPlayer.Init(&mDriver), kMusicOk);
        ASSERT_TRUE(mPort.Open(SegmentPort::kDefaultPort));
        mPort.Activate(true);
        ASSERT_EQ(mPlayer.AddPort(&mPort), kMusicOk);
        (void)mPlayer.SetNotificationsEnabled(true);
    }
    void TearDown() override {
        mPlayer.CloseDown();
        SoundDriverTest::TearDown();
    }

    SegmentStateId Play(const std::shared_ptr<MusicSegment>& piece, uint32_t flags) {
        SegmentStateId state = 0;
        EXPECT_EQ(mPlayer.PlaySegment(piece, flags, &state), kMusicOk);
        return state;
    }

    // Renders ms in 10 ms steps, pumping between them as the game's frames do; the left channel
    // is appended to mLeft and every notification is recorded with the frame it was seen at.
    void Run(uint32_t ms) {
        for (uint32_t done = 0; done < Frames(ms); done += kStep) {
            const std::vector<int16_t> left = soundtest::Channel(Render(kStep), 0);
            mLeft.insert(mLeft.end(), left.begin(), left.end());
            SegmentNotification notification;
            while (mPlayer.GetNotification(&notification) == kMusicOk)
                mSeen.push_back({notification.option, notification.segment->Name(), mLeft.size()});
        }
    }

    // The first frame at or after from whose value differs from the value at from.
    size_t NextChange(size_t from) const {
        size_t i = from;
        while (i < mLeft.size() && mLeft[i] == mLeft[from]) ++i;
        return i;
    }

    struct Seen {
        uint32_t option;
        std::string name;
        size_t frame;
    };

    SegmentPerformance mPlayer;
    SegmentPort mPort;
    std::vector<int16_t> mLeft;
    std::vector<Seen> mSeen;
};

TEST_F(MusicPlayerTest, QueuedPieceFollowsThePrimaryWithoutAGap) {
    Play(Piece("A", 3000, 1000), kSegmentQueue);
    Run(1200);
    Play(Piece("B", 1000, 2000), kSegmentQueue);
    Run(3500);
    ASSERT_EQ(NextChange(0), Frames(3000));
    EXPECT_EQ(mLeft[Frames(3000)], 2000);
    EXPECT_EQ(NextChange(Frames(3000)), Frames(4000));
    EXPECT_EQ(mLeft[Frames(4000)], 0);
    EXPECT_EQ(mPlayer.IsPlaying(nullptr, 0), kMusicFalse);
}

TEST_F(MusicPlayerTest, InterruptCutsInAtTheNextGridPointOfThePrimary) {
    struct Case {
        uint32_t pieceMs;
        uint32_t gridFrames;  // 0: the default two-second grid
        uint32_t callAtMs;
        uint32_t switchAtMs;
    };
    const Case cases[] = {
        {6000, 0, 2500, 4000},                 // inside the second measure
        {6000, 0, 3500, 4000},                 // the switch falls in what was already queued
        {6000, Frames(500), 3300, 3500},       // a tempo file's grid
        {3000, 0, 2500, 3000},                 // the next grid point lies past the end
        {6000, 0, 4000, 4000},                 // on a grid point: at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "call at " << c.callAtMs << " ms");
        mLeft.clear();
        (void)mPlayer.Stop(nullptr, 0);
        const uint64_t origin = mPlayer.PrimaryPosition();
        ASSERT_EQ(origin % kStep, 0u);
        Play(Piece("A", c.pieceMs, 1000, c.gridFrames), kSegmentQueue);
        Play(Piece("C", 1000, 3000), kSegmentQueue);
        Run(c.callAtMs);
        Play(Piece("B", 1000, 2000), kSegmentAtGrid);
        Run(c.pieceMs + 1500 - c.callAtMs);
        ASSERT_EQ(NextChange(0), Frames(c.switchAtMs));
        EXPECT_EQ(mLeft[Frames(c.switchAtMs)], 2000);
        EXPECT_EQ(NextChange(Frames(c.switchAtMs)), Frames(c.switchAtMs + 1000));
        // The piece queued after the one cut off is dropped with it.
        EXPECT_EQ(std::count(mLeft.begin(), mLeft.end(), 3000), 0);
    }
}

TEST_F(MusicPlayerTest, SecondaryIsMixedOverThePrimaryAtOnce) {
    Play(Piece("A", 3000, 1000), kSegmentQueue);
    Run(1000);
    Play(Piece("M", 500, 300), kSegmentSecondaryAtGrid);
    Run(100);
    Play(Piece("M2", 500, 30), kSegmentSecondaryAtGrid);
    Run(2500);
    EXPECT_EQ(NextChange(0), Frames(1000));
    EXPECT_EQ(mLeft[Frames(1000)], 1300);
    EXPECT_EQ(mLeft[Frames(1100)], 1330);   // two secondaries sum
    EXPECT_EQ(mLeft[Frames(1500)], 1030);
    EXPECT_EQ(mLeft[Frames(1600)], 1000);
    EXPECT_EQ(NextChange(Frames(1600)), Frames(3000));  // the primary went on undisturbed
}

TEST_F(MusicPlayerTest, NotifiesStartsAndAlmostAtEndTwoSecondsEarly) {
    Play(Piece("A", 5000, 1000), kSegmentQueue);
    Play(Piece("B", 3000, 2000), kSegmentQueue);
    Play(Piece("Short", 1000, 10), kSegmentSecondaryAtGrid);
    Run(8500);
    struct Expected {
        uint32_t option;
        const char* name;
        uint32_t atMs;
    };
    const Expected expected[] = {
        {kNotifySegmentStart, "A", 0},     {kNotifySegmentStart, "Short", 0}, {kNotifySegmentAlmostEnd, "Short", 0},
        {kNotifySegmentAlmostEnd, "A", 3000}, {kNotifySegmentStart, "B", 5000}, {kNotifySegmentAlmostEnd, "B", 6000},
    };
    ASSERT_EQ(mSeen.size(), std::size(expected));
    for (size_t i = 0; i < mSeen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mSeen[i].option, expected[i].option);
        EXPECT_EQ(mSeen[i].name, expected[i].name);
        // Seen at the first pump at or after the moment.
        EXPECT_GE(mSeen[i].frame, Frames(expected[i].atMs));
        EXPECT_LE(mSeen[i].frame, Frames(expected[i].atMs) + kStep);
    }
}

TEST_F(MusicPlayerTest, CutOffPieceNeverNearsItsEnd) {
    Play(Piece("A", 6000, 1000), kSegmentQueue);
    Run(500);
    Play(Piece("B", 3000, 2000), kSegmentAtGrid);
    Run(6000);
    for (const Seen& seen : mSeen) EXPECT_FALSE(seen.name == "A" && seen.option == kNotifySegmentAlmostEnd);
}

TEST_F(MusicPlayerTest, StopEndsOnePlayOrEverythingAtOnce) {
    const auto a = Piece("A", 3000, 1000);
    const SegmentStateId first = Play(a, kSegmentQueue);
    const SegmentStateId overlay = Play(Piece("M", 3000, 300), kSegmentSecondaryAtGrid);
    Run(500);
    EXPECT_EQ(mPlayer.IsPlaying(a.get(), first), kMusicOk);
    EXPECT_EQ(mPlayer.IsPlaying(nullptr, overlay), kMusicOk);
    ASSERT_EQ(mPlayer.Stop(nullptr, overlay), kMusicOk);
    Run(100);
    EXPECT_EQ(mLeft.back(), 1000);
    ASSERT_EQ(mPlayer.Stop(nullptr, 0), kMusicOk);
    Run(100);
    EXPECT_EQ(mLeft.back(), 0);
    EXPECT_EQ(mPlayer.IsPlaying(a.get(), first), kMusicFalse);
    EXPECT_EQ(mPlayer.IsPlaying(nullptr, 0), kMusicFalse);
}

TEST_F(MusicPlayerTest, MasterVolumeIsHundredthsOfADecibel) {
    struct Case {
        int32_t volume;
        int16_t expected;
    };
    const Case cases[] = {{-50000, 0}, {-9600, 0}, {-2000, 1000}, {-400, 6310}, {-50, 9441}, {0, 10000}, {300, 10000}};
    Play(Piece("A", 10000, 10000), kSegmentQueue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(mPlayer.SetMasterVolume(c.volume), kMusicOk);
        Run(20);
        EXPECT_NEAR(mLeft.back(), c.expected, 2);
    }
}

TEST_F(MusicPlayerTest, RefusesWithoutAPieceOrAPort) {
    SegmentStateId state = 7;
    EXPECT_EQ(mPlayer.PlaySegment(nullptr, kSegmentQueue, &state), kMusicInvalidArg);
    EXPECT_EQ(state, 0u);
    SegmentPerformance unported;
    ASSERT_EQ(unported.Init(&mDriver), kMusicOk);
    EXPECT_EQ(unported.PlaySegment(Piece("A", 100, 1), kSegmentQueue, &state), kMusicNoPort);
    SegmentPerformance closed;
    EXPECT_EQ(closed.PlaySegment(Piece("A", 100, 1), kSegmentQueue, &state), kMusicNotInitialised);
}

TEST_F(MusicPlayerTest, FeederKeepsTheVoiceFedWithoutPumping) {
    ASSERT_TRUE(mPlayer.StartFeeder());
    Play(Piece("A", 4000, 1000), kSegmentQueue);
    // Three seconds, more than one call renders ahead: only the feeder can have queued the rest.
    std::vector<int16_t> left;
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::vector<int16_t> part = soundtest::Channel(Render(SegmentPerformance::kLeadFrames / 2), 0);
        left.insert(left.end(), part.begin(), part.end());
    }
    mPlayer.StopFeeder();
    EXPECT_EQ(std::count(left.begin(), left.end(), 1000), static_cast<std::ptrdiff_t>(left.size()));
}

}  // namespace
