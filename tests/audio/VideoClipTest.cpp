// The clip's flags, loops, callbacks, input filter and list, on a scripted video in place of the
// decoder.

#include "tests/audio/VideoTestFixture.h"

#include <string>
#include <vector>

namespace {

// What the scripted videos saw; it outlives the handles, which the clips own.
struct FakeVideoLog {
    int opens = 0;
    std::string openedName;
    std::vector<uint8_t> openedImage;
    bool failOpen = false;
    bool due = true;
    int32_t width = 64;
    int32_t height = 48;
    uint32_t frames = 3;
    int framesShown = 0;
    int gotos = 0;
    int closes = 0;
    bool paused = false;
};

FakeVideoLog gLog;

class FakeVideo final : public VideoHandle {
public:
    ~FakeVideo() override { ++gLog.closes; }
    int32_t Width() const override { return gLog.width; }
    int32_t Height() const override { return gLog.height; }
    uint32_t FrameCount() const override { return gLog.frames; }
    uint32_t CurrentFrame() const override { return mCurrent; }
    int32_t Wait() override { return gLog.due && !gLog.paused ? 0 : 1; }
    bool DoFrame() override { return true; }
    void CopyToBuffer(void*, int32_t, int32_t, int32_t, int32_t, int32_t, VideoPixelLayout) override {
        ++gLog.framesShown;
    }
    void NextFrame() override { ++mCurrent; }
    void Goto(uint32_t frame) override {
        ++gLog.gotos;
        mCurrent = frame;
    }
    void Pause(bool pause) override { gLog.paused = pause; }

private:
    uint32_t mCurrent = 1;
};

std::unique_ptr<VideoHandle> OpenFake(const char* name, const void* image, size_t size) {
    ++gLog.opens;
    gLog.openedName = name;
    const auto* bytes = static_cast<const uint8_t*>(image);
    gLog.openedImage.assign(bytes, bytes ? bytes + size : bytes);
    if (gLog.failOpen) return nullptr;
    return std::make_unique<FakeVideo>();
}

std::vector<int32_t> gCallbacks;
void RecordEnd(int32_t finished) { gCallbacks.push_back(finished); }

class VideoClipTest : public VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        gLog = FakeVideoLog{};
        gCallbacks.clear();
        StartVideo();
        SetVideoOpener(OpenFake);
    }

    // A clip the test owns, played at (x, y).
    std::unique_ptr<VideoClip> Playing(uint32_t flags, int16_t loops = 0, int16_t x = 10, int16_t y = 20) {
        auto clip = std::make_unique<VideoClip>("VIDEO\\Clip.bik", flags);
        clip->SetEndCallback(RecordEnd);
        EXPECT_TRUE(clip->Play(x, y, loops));
        return clip;
    }

    // A clip the list owns (auto-delete).
    VideoClip* PlayingOwned(uint32_t flags) {
        auto* clip = new VideoClip("VIDEO\\Clip.bik", flags | kVideoAutoDelete);
        clip->SetEndCallback(RecordEnd);
        EXPECT_TRUE(clip->Play(0, 0, 0));
        return clip;
    }
};

TEST_F(VideoClipTest, LoopLimitGivesTheNumberOfRuns) {
    struct Case {
        int16_t loops;
        int runs;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
        SCOPED_TRACE(c.loops);
        gLog = FakeVideoLog{};
        gCallbacks.clear();
        auto clip = Playing(kVideoEndCallback, c.loops);
        int ticks = 0;
        while (clip->IsPlaying() && ticks < 100) {
            (void)clip->Tick();
            ++ticks;
        }
        EXPECT_FALSE(clip->IsPlaying());
        EXPECT_EQ(gLog.framesShown, 3 * c.runs);
        EXPECT_EQ(gLog.gotos, c.runs - 1);
        EXPECT_EQ(clip->GetLoopsDone(), c.runs - 1);
        EXPECT_EQ(gCallbacks, std::vector<int32_t>{1});
        EXPECT_EQ(ListedCount(), 0u);
    }

    // -1 runs until closed; a close before the end reports 0.
    gLog = FakeVideoLog{};
    gCallbacks.clear();
    auto endless = Playing(kVideoEndCallback, -1);
    EXPECT_EQ(Ticks(endless.get(), 60), 0);
    EXPECT_TRUE(endless->IsPlaying());
    EXPECT_EQ(gLog.gotos, 20);
    EXPECT_TRUE(endless->Close(0));
    EXPECT_EQ(gCallbacks, std::vector<int32_t>{0});
    EXPECT_FALSE(endless->Close(0));
}

TEST_F(VideoClipTest, EndCallbackAtTheEndOnlyWithItsFlag) {
    auto quiet = Playing(0);
    EXPECT_EQ(Ticks(quiet.get(), 3), 1);
    EXPECT_TRUE(gCallbacks.empty());
    // A silent close never calls back; a skip-like close does, whatever the flags.
    auto silent = Playing(kVideoEndCallback);
    EXPECT_TRUE(silent->Close(1));
    EXPECT_TRUE(gCallbacks.empty());
    auto early = Playing(0);
    EXPECT_TRUE(early->Close(0));
    EXPECT_EQ(gCallbacks, std::vector<int32_t>{0});
}

TEST_F(VideoClipTest, TickWaitsForTheNextFrame) {
    auto clip = Playing(0);
    gLog.due = false;
    EXPECT_EQ(Ticks(clip.get(), 10), 0);
    EXPECT_EQ(gLog.framesShown, 0);
    gLog.due = true;
    EXPECT_TRUE(clip->Pause());
    EXPECT_EQ(Ticks(clip.get(), 10), 0);
    EXPECT_EQ(gLog.framesShown, 0);
    EXPECT_TRUE(clip->Resume());
    EXPECT_EQ(Ticks(clip.get(), 1), 0);
    EXPECT_EQ(gLog.framesShown, 1);
}

TEST_F(VideoClipTest, NegativePositionCentresTheClip) {
    struct Case {
        int32_t width, height;
        int16_t x, y;
        int16_t wantX, wantY;
    };
    for (const Case& c : {Case{640, 480, -1, -1, 80, 60}, Case{641, 481, -5, 7, 79, 7}, Case{900, 700, -1, -1, -50, -50},
                          Case{64, 48, 3, -1, 3, 276}}) {
        gLog.width = c.width;
        gLog.height = c.height;
        auto clip = Playing(0, 0, c.x, c.y);
        EXPECT_EQ(clip->GetX(), c.wantX);
        EXPECT_EQ(clip->GetY(), c.wantY);
        EXPECT_EQ(clip->GetWidth(), c.width);
    }
}

TEST_F(VideoClipTest, ModeChangeFollowsTheDisplayWidthOnly) {
    constexpr uint32_t kMode = kVideoChangeMode | kVideoRestoreMode;
    struct Case {
        int16_t width, height;
        int32_t duringWidth, duringHeight;
        bool restores;
    };
    for (const Case& c : {Case{640, 480, 640, 480, true}, Case{800, 480, 800, 600, false},
                          Case{-1, -1, 800, 600, false}}) {
        SCOPED_TRACE(c.width);
        VideoClip clip("VIDEO\\Movie.bik", kMode);
        clip.SetDisplaySize(c.width, c.height);
        ASSERT_TRUE(clip.Play(0, 0, 0));
        EXPECT_EQ(mDevice->GetWidth(), c.duringWidth);
        EXPECT_EQ(mDevice->GetHeight(), c.duringHeight);
        EXPECT_EQ((clip.GetFlags() & kVideoRestoreMode) != 0, c.restores);
        EXPECT_EQ(gVideoSavedWidth, 800);
        EXPECT_TRUE(clip.Close(1));
        EXPECT_EQ(mDevice->GetWidth(), 800);
        EXPECT_EQ(mDevice->GetHeight(), 600);
    }
}

TEST_F(VideoClipTest, OpenFailureReportsAndUndoesTheModeChange) {
    gLog.failOpen = true;
    VideoClip clip("VIDEO\\Broken.bik", kVideoChangeMode | kVideoRestoreMode | kVideoStopMusic | kVideoFilterInput);
    clip.SetDisplaySize(640, 480);
    EXPECT_FALSE(clip.Play(0, 0, 0));
    EXPECT_EQ(clip.GetError(), kVideoErrorOpen);
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(mDevice->GetWidth(), 800);
    EXPECT_EQ(mDevice->GetHeight(), 600);
    // The music stays stopped; nothing filters input.
    EXPECT_EQ(gMusicBusy, 1);
    EXPECT_EQ(gVideoInputCount, 0);
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_FALSE(clip.Close(0));
}

TEST_F(VideoClipTest, PlayAndCloseRefuseTheWrongState) {
    auto clip = Playing(kVideoFilterInput);
    EXPECT_FALSE(clip->Play(5, 5, 2));
    EXPECT_EQ(clip->GetX(), 10);
    EXPECT_EQ(gVideoInputCount, 1);
    EXPECT_EQ(ListedCount(), 1u);
    EXPECT_TRUE(clip->Close(1));
    EXPECT_FALSE(clip->Close(1));
    // A closed clip plays again.
    EXPECT_TRUE(clip->Play(1, 2, 0));
    EXPECT_TRUE(clip->Close(1));

    // Without a ready video system nothing plays.
    ResetVideoSystem();
    SetVideoOpener(OpenFake);
    VideoClip late("VIDEO\\Clip.bik", 0);
    ResetVideoSystem();
    SetVideoOpener(OpenFake);
    EXPECT_FALSE(late.Play(0, 0, 0));
    EXPECT_FALSE(late.Close(0));
    EXPECT_TRUE(late.Tick());
}

TEST_F(VideoClipTest, FilterSwallowsKeysButtonsAndTimersWhileSkippingAsFlagged) {
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        bool swallowed;
    };
    const Message table[] = {
        {kWmKeyDown, 'A', true},         {kWmKeyDown, kVkTab, true},      {kWmKeyUp, kVkReturn, false},
        {kWmChar, ' ', false},           {kWmMouseWheel, 120, false},     {kWmTimer, 1, true},
        {kWmMouseMove, 0, true},         {kWmLButtonDown, 1, true},       {kWmLButtonDblClk, 1, true},
        {kWmRButtonDown, 2, true},       {kWmRButtonUp, 0, true},         {kWmRButtonDblClk, 2, true},
        {kWmPaint, 0, false},            {kWmMButtonDown, 16, false},     {kWmSysKeyDown, kVkReturn, false},
    };
    auto clip = Playing(kVideoFilterInput | kVideoKeySkip | kVideoClickSkip);
    for (const Message& m : table) {
        SCOPED_TRACE(m.message);
        EXPECT_EQ(FilterVideoInput(0, m.message, m.wParam, 0), m.swallowed);
    }
    EXPECT_TRUE(clip->IsPlaying());

    struct Skip {
        uint32_t flags;
        uint32_t message;
        uintptr_t wParam;
        bool skips;
    };
    const Skip skips[] = {
        {kVideoKeySkip, kWmKeyDown, kVkReturn, true},   {kVideoKeySkip, kWmKeyDown, kVkEscape, true},
        {kVideoKeySkip, kWmKeyDown, kVkSpace, true},    {kVideoKeySkip, kWmLButtonUp, 0, false},
        {kVideoClickSkip, kWmLButtonUp, 0, true},       {kVideoClickSkip, kWmKeyDown, kVkEscape, false},
        {kVideoClickSkip, kWmKeyDown, 'X', false},      {0, kWmKeyDown, kVkReturn, false},
    };
    clip.reset();
    for (const Skip& s : skips) {
        SCOPED_TRACE(testing::Message() << s.flags << " " << s.message << " " << s.wParam);
        gCallbacks.clear();
        auto skippable = Playing(kVideoFilterInput | s.flags);
        EXPECT_TRUE(FilterVideoInput(0, s.message, s.wParam, 0));
        EXPECT_EQ(skippable->IsPlaying(), !s.skips);
        EXPECT_EQ(gCallbacks, s.skips ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        (void)skippable->Close(1);
        EXPECT_EQ(gVideoInputCount, 0);
        EXPECT_EQ(gVideoKeySkipCount, 0);
        EXPECT_EQ(gVideoClickSkipCount, 0);
    }
}

TEST_F(VideoClipTest, SkipTargetNeverOutlivesItsClip) {
    // Two auto-delete filtering clips: the newer one is the target, and once it has closed the
    // skip goes to the older one, then nowhere.
    VideoClip* older = PlayingOwned(kVideoFilterInput | kVideoKeySkip);
    VideoClip* newer = PlayingOwned(kVideoFilterInput | kVideoKeySkip);
    EXPECT_EQ(gVideoSkipTarget, newer);
    EXPECT_EQ(gVideoInputCount, 2);
    EXPECT_TRUE(newer->Close(1));
    EXPECT_EQ(gVideoSkipTarget, older);
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkEscape, 0));
    EXPECT_EQ(gCallbacks, std::vector<int32_t>{0});
    EXPECT_EQ(gVideoSkipTarget, nullptr);
    EXPECT_EQ(gVideoInputCount, 0);
    EXPECT_EQ(ListedCount(), 0u);

    // A clip that is not a target leaves the target alone when it closes.
    auto filtering = Playing(kVideoFilterInput | kVideoClickSkip);
    auto plain = Playing(0);
    EXPECT_TRUE(plain->Close(0));
    EXPECT_EQ(gVideoSkipTarget, filtering.get());
    filtering.reset();
    EXPECT_EQ(gVideoSkipTarget, nullptr);
}

TEST_F(VideoClipTest, AutoDeleteClipsEndWithTheirClose) {
    // The destructor releases the music, which shows that the clip is gone.
    PlayingOwned(kVideoStopMusic | kVideoEndCallback);
    EXPECT_EQ(gMusicBusy, 1);
    EXPECT_EQ(ListedCount(), 1u);
    for (int i = 0; i < 3; ++i) TickVideoClips();
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gMusicBusy, 0);
    EXPECT_EQ(gCallbacks, std::vector<int32_t>{1});
    EXPECT_EQ(gLog.closes, 1);
}

TEST_F(VideoClipTest, StopAllDeletesListedClipsAndFreesTheOthers) {
    PlayingOwned(kVideoStopMusic);
    auto kept = Playing(0);
    EXPECT_EQ(ListedCount(), 2u);
    EXPECT_TRUE(StopAllVideoClips());
    EXPECT_EQ(ListedCount(), 0u);
    EXPECT_EQ(gMusicBusy, 0);
    // The creator's clip is still playing but no longer advances; deleting it closes it quietly.
    EXPECT_TRUE(kept->IsPlaying());
    TickVideoClips();
    EXPECT_EQ(gLog.framesShown, 0);
    kept.reset();
    EXPECT_EQ(gLog.closes, 2);
    EXPECT_TRUE(gCallbacks.empty());
}

// An end callback that deletes its own clip, as the shell's shutdown expects callbacks may.
VideoClip* gSelfDeleting = nullptr;
void DeleteOwnClip(int32_t) {
    delete gSelfDeleting;
    gSelfDeleting = nullptr;
}

// An end callback that starts the next clip, as the start-up movies chain.
void StartNextClip(int32_t) {
    auto* next = new VideoClip("VIDEO\\Next.bik", kVideoAutoDelete | kVideoFilterInput | kVideoKeySkip);
    next->SetEndCallback(RecordEnd);
    EXPECT_TRUE(next->Play(0, 0, 0));
}

TEST_F(VideoClipTest, EndCallbacksMayDeleteTheClipOrStartTheNext) {
    gSelfDeleting = new VideoClip("VIDEO\\Clip.bik", kVideoFilterInput | kVideoKeySkip);
    gSelfDeleting->SetEndCallback(DeleteOwnClip);
    ASSERT_TRUE(gSelfDeleting->Play(0, 0, 0));
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkReturn, 0));
    EXPECT_EQ(gSelfDeleting, nullptr);
    EXPECT_EQ(gVideoInputCount, 0);
    EXPECT_EQ(gVideoSkipTarget, nullptr);
    EXPECT_EQ(ListedCount(), 0u);

    VideoClip* first = PlayingOwned(kVideoFilterInput | kVideoKeySkip);
    first->SetEndCallback(StartNextClip);
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkSpace, 0));
    ASSERT_EQ(ListedCount(), 1u);
    EXPECT_EQ(gVideoClips->clip, gVideoSkipTarget);
    EXPECT_EQ(gVideoInputCount, 1);
    EXPECT_EQ(gVideoKeySkipCount, 1);
    EXPECT_TRUE(FilterVideoInput(0, kWmKeyDown, kVkSpace, 0));
    EXPECT_EQ(gCallbacks, std::vector<int32_t>{0});
    EXPECT_EQ(ListedCount(), 0u);
}

TEST_F(VideoClipTest, MemoryImageIsTheWholeFileOrNothing) {
    mFolder.Write("VIDEO/Clip.bik", "0123456789");
    VideoClip fromMemory("VIDEO\\CLIP.BIK", kVideoFromMemory);
    EXPECT_TRUE(fromMemory.HasMemoryImage());
    ASSERT_TRUE(fromMemory.Play(0, 0, 0));
    EXPECT_EQ(std::string(gLog.openedImage.begin(), gLog.openedImage.end()), "0123456789");

    VideoClip missing("VIDEO\\Missing.bik", kVideoFromMemory);
    EXPECT_FALSE(missing.HasMemoryImage());
    ASSERT_TRUE(missing.Play(0, 0, 0));
    EXPECT_TRUE(gLog.openedImage.empty());
    EXPECT_EQ(gLog.openedName, "VIDEO\\Missing.bik");
}

TEST_F(VideoClipTest, PlayAndCloseSetTheDeviceAsFlagged) {
    // Without cursors in the device there is no cursor surface to make: the clip plays anyway.
    Paint(Back(), 0, 0, 800, 600, 0x1234);
    auto clip = Playing(kVideoToPrimary | kVideoClearScreen | kVideoDrawCursor | kVideoInvalidateScreen);
    EXPECT_EQ(clip->GetFlags() & kVideoDrawCursor, 0u);
    EXPECT_EQ(clip->GetCursorSurface(), nullptr);
    EXPECT_FALSE(mDevice->IsCursorDrawing());
    EXPECT_FALSE(mDevice->IsCursorBetweenPresents());
    EXPECT_EQ(Count(Back(), 0), 800 * 600);
    EXPECT_TRUE(clip->Close(1));
    EXPECT_TRUE(mDevice->IsCursorDrawing());
    EXPECT_TRUE(mDevice->IsCursorBetweenPresents());
}

}  // namespace
