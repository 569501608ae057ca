// The music state machine on a recording stand-in for the player and a fake clock: request
// spacing, the busy time, transitions with their pending piece, motifs, retries and the cues.

#include "audio/AudioRandom.h"
#include "audio/MusicManager.h"
#include "audio/MusicPerformance.h"
#include "audio/MusicPort.h"
#include "audio/QVXSegment.h"
#include "engine/core/ShellState.h"
#include "platform/music/SegmentPerformance.h"
#include "platform/win/PlatformClock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// One accepted request to the player. A refused PlaySegment leaves no entry, so the list's size
// counts pieces that were really handed over.
struct PlayCall {
    std::string name;  // file name below MUSIC\ without the folder
    uint32_t flags;
};

// Records what the music code asks of the player; tests say when pieces start and end.
class RecordingPerformance : public SegmentPerformance {
public:
    int32_t Init(SoundDriver*, Clock*) override { return kMusicOk; }
    void CloseDown() override {}
    int32_t AddPort(SegmentPort*) override { return kMusicOk; }
    int32_t AssignChannelBlock(uint32_t, SegmentPort*) override { return kMusicOk; }
    int32_t SetMasterVolume(int32_t v) override {
        volume = v;
        return kMusicOk;
    }
    int32_t SetNotificationsEnabled(bool) override { return kMusicOk; }
    // Accepts a piece by noting its name and flags and giving it a fresh state id. With failPlays
    // set it returns before anything is noted, so plays, last and nextState still describe the
    // last success.
    int32_t PlaySegment(const std::shared_ptr<MusicSegment>& segment, uint32_t flags, SegmentStateId* state) override {
        if (failPlays) return kMusicFail;
        const std::string& name = segment->Name();
        // "MUSIC\Ambient_1.sgt" becomes "Ambient_1.sgt". A name without a backslash stays whole,
        // since npos + 1 wraps to 0.
        plays.push_back({name.substr(name.find_last_of('\\') + 1), flags});
        last = segment;
        *state = ++nextState;
        return kMusicOk;
    }
    // Only the question about the whole player, with a null segment, can be answered yes, and idle
    // turns that off. Asked about one segment it says no.
    int32_t IsPlaying(const MusicSegment* segment, SegmentStateId) override {
        return segment == nullptr && !idle ? kMusicOk : kMusicFalse;
    }
    // A null segment means stop everything; stopAlls counts just those calls, which the retry test
    // checks.
    int32_t Stop(const MusicSegment* segment, SegmentStateId) override {
        if (!segment) ++stopAlls;
        return kMusicOk;
    }
    // Hands out the queued notices in order, one a call, and answers kMusicFalse once none is
    // left.
    int32_t GetNotification(SegmentNotification* out) override {
        if (waiting.empty()) return kMusicFalse;
        *out = waiting.front();
        waiting.pop_front();
        return kMusicOk;
    }
    void Pump() override {}

    // The piece played last starts, or is about to end.
    void Starts() { waiting.push_back({kNotifySegmentStart, last, nextState, 0}); }
    // Names the piece and state id of the latest accepted play, so a test calls it after the
    // request it belongs to. The notice lies in waiting until the manager's next Tick.
    void NearsEnd() { waiting.push_back({kNotifySegmentAlmostEnd, last, nextState, 0}); }
    std::string LastName() const { return plays.empty() ? "" : plays.back().name; }

    std::vector<PlayCall> plays;
    std::deque<SegmentNotification> waiting;
    std::shared_ptr<MusicSegment> last;
    SegmentStateId nextState = 0;
    int32_t volume = 0;
    int stopAlls = 0;
    bool failPlays = false;
    bool idle = false;
};

// Set by MakeRecorder, because the factory hands the only owning pointer to its caller. SetUp
// copies it to mPlayer after Init; it does not own the recorder.
RecordingPerformance* gRecorder = nullptr;

std::unique_ptr<SegmentPerformance> MakeRecorder() {
    auto recorder = std::make_unique<RecordingPerformance>();
    gRecorder = recorder.get();
    return recorder;
}

// A tiny stereo WAV: the player stand-in never plays it, the loader only has to accept it.
std::string TinyWave() {
    // 400 zero bytes are 100 frames of two 16-bit channels.
    std::string data(400, '\0');
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // The lengths are given because the literals hold zero bytes, at which a plain string
    // conversion would stop. 176400 bytes a second is 44100 frames of 4 bytes.
    std::string fmt = std::string("\x01\x00\x02\x00", 4) + u32(44100) + u32(176400) + std::string("\x04\x00\x10\x00", 4);
    std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    // The RIFF size covers what follows it: 4 for WAVE, 24 for the format chunk and 408 for the
    // data chunk, 436 in all.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Fixture that runs a real MusicManager against the recorder and a clock the tests move by hand. A
// test makes a request, queues notices with Starts or NearsEnd, and calls Later so that Tick takes
// them up. The recorded plays then show what the manager chose.
class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        ResetMusicState();
        // A fixed seed makes the random choice of pieces the same on each run.
        gAudioRandom.Seed(12345);
        SetPlatformClock(&mClock);
        SetPlatformTimeOfDayOverride(1000);
        for (const MusicSegmentEntry& entry : kMusicSegmentTable)
            if (!IsLeftOut(entry.name)) mFolder.Write(std::string("MUSIC/") + entry.name, TinyWave());
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        // The factory has to be in place before Init, which is where the manager gets its player
        // and gRecorder is filled.
        MusicPort::SetPerformanceFactory(MakeRecorder);
        gMusic = new MusicManager();
        ASSERT_TRUE(gMusic->Init(nullptr));
        ASSERT_TRUE(gMusic->LoadAllSegments());
        mPlayer = gRecorder;
    }
    void TearDown() override {
        // The manager goes first, while the clock and factory it was built with are still
        // installed. The platform clock is then cleared before the member it points to is
        // destroyed.
        delete gMusic;
        gMusic = nullptr;
        MusicPort::SetPerformanceFactory(nullptr);
        gRecorder = nullptr;
        SetPlatformClock(nullptr);
        SetPlatformTimeOfDayOverride(-1);
        ResetMusicState();
        ResetShellState();
    }

    // Pieces the folder lacks; tests of missing pieces override it.
    virtual bool IsLeftOut(const std::string&) const { return false; }

    // Past the spacing and the busy time of whatever started before.
    void Later(uint32_t ms = MusicManager::kBusyMs + 1) {
        // One Tick follows the jump, so notices queued beforehand are handled here. The default
        // wait is one millisecond past the busy time, which also exceeds the request spacing.
        mClock.Advance(ms);
        (void)gMusic->Tick();
    }
    size_t Plays() const { return mPlayer->plays.size(); }

    FakeClock mClock;
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    RecordingPerformance* mPlayer = nullptr;
};

TEST_F(MusicManagerTest, RequestsAreSpacedAndRefusedWhileBusy) {
    ASSERT_TRUE(gMusic->RequestSegment(0));
    ASSERT_EQ(Plays(), 1u);
    EXPECT_EQ(mPlayer->plays[0].name, "Ambient_1.sgt");
    EXPECT_EQ(mPlayer->plays[0].flags, kSegmentQueue);
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
    EXPECT_TRUE(gMusic->IsBusy());

    mClock.Advance(1000);
    EXPECT_FALSE(gMusic->RequestSegment(10));  // within 1500 ms of the last request
    mClock.Advance(1000);
    EXPECT_FALSE(gMusic->RequestSegment(10));  // spaced, but within 20 s of the start
    mClock.Advance(1000);
    EXPECT_FALSE(gMusic->RequestSegment(10));  // spacing counts from the refused request too
    EXPECT_EQ(Plays(), 1u);

    Later();
    EXPECT_FALSE(gMusic->IsBusy());
    EXPECT_TRUE(gMusic->RequestSegment(10));
    EXPECT_EQ(Plays(), 2u);
}

TEST_F(MusicManagerTest, CombatOverAmbientGoesThroughItsTransition) {
    ASSERT_TRUE(gMusic->RequestSegment(3));
    mPlayer->Starts();
    Later();
    // Slot 11 is the second combat piece. Over ambient it is not played at once: the transition
    // goes to the player and the slot waits in Pending.
    ASSERT_TRUE(gMusic->RequestSegment(11));
    EXPECT_EQ(mPlayer->LastName(), "Trans_100_140_1.sgt");
    EXPECT_EQ(mPlayer->plays.back().flags, kSegmentAtGrid);
    EXPECT_EQ(gMusic->State(), kMusicInTransition);
    EXPECT_EQ(gMusic->Pending(), 11);

    // Combat plays only when the transition nears its end.
    mPlayer->Starts();
    Later(100);
    EXPECT_EQ(mPlayer->LastName(), "Trans_100_140_1.sgt");
    mPlayer->NearsEnd();
    Later(100);
    EXPECT_EQ(mPlayer->LastName(), "Combat_2.sgt");
    EXPECT_EQ(mPlayer->plays.back().flags, kSegmentQueue);
    EXPECT_EQ(gMusic->State(), kMusicCombat);
    EXPECT_EQ(gMusic->Pending(), -1);
    EXPECT_TRUE(gMusic->IsBusy());

    // An ambient cue during combat is ignored.
    Later();
    const size_t before = Plays();
    // True here means the request was dealt with, not that a piece started; the play count shows
    // that none did.
    EXPECT_TRUE(gMusic->RequestSegment(0));
    EXPECT_EQ(Plays(), before);
    EXPECT_EQ(gMusic->State(), kMusicCombat);

    // Combat ends: back to an ambient piece through the combat-to-ambient transition.
    mPlayer->Starts();
    mPlayer->NearsEnd();
    Later(100);
    EXPECT_EQ(mPlayer->LastName(), "Trans_140_100_1.sgt");
    EXPECT_EQ(gMusic->State(), kMusicInTransition);
    // The next ambient piece is drawn at random, so the test reads the choice from Pending. File
    // names count from 1: a pending slot 4 must end in Ambient_5.sgt.
    const int16_t ambient = gMusic->Pending();
    ASSERT_GE(ambient, 0);
    ASSERT_LE(ambient, 9);
    mPlayer->Starts();
    mPlayer->NearsEnd();
    Later(100);
    EXPECT_EQ(mPlayer->LastName(), std::string("Ambient_") + std::to_string(ambient + 1) + ".sgt");
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
}

TEST_F(MusicManagerTest, NoticesOfOtherPiecesAreIgnored) {
    ASSERT_TRUE(gMusic->RequestSegment(0));
    // Held so that a late notice can be sent for this piece after last has moved on to the
    // transition.
    const auto ambient = mPlayer->last;
    mPlayer->Starts();
    Later();
    ASSERT_TRUE(gMusic->RequestSegment(10));  // transition cuts in
    // The ambient piece that was cut off nears its end: it is no longer the one that counts.
    mPlayer->waiting.push_back({kNotifySegmentAlmostEnd, ambient, 1, 0});
    const size_t before = Plays();
    Later(100);
    EXPECT_EQ(Plays(), before);
    EXPECT_EQ(gMusic->State(), kMusicInTransition);
}

TEST_F(MusicManagerTest, EmoteOverAmbientPlaysOnce) {
    ASSERT_TRUE(gMusic->RequestSegment(2));
    mPlayer->Starts();
    Later();
    // Unlike combat, an emote cuts in on the grid without a transition, and it leaves no slot
    // pending; the ambient piece after it is chosen when it nears its end.
    ASSERT_TRUE(gMusic->RequestSegment(21));
    EXPECT_EQ(mPlayer->LastName(), "Emote_Triumph.sgt");
    EXPECT_EQ(mPlayer->plays.back().flags, kSegmentAtGrid);
    EXPECT_EQ(gMusic->State(), kMusicEmote);
    EXPECT_EQ(gMusic->Pending(), -1);
    mPlayer->Starts();
    mPlayer->NearsEnd();
    Later(100);
    EXPECT_EQ(mPlayer->LastName().rfind("Ambient_", 0), 0u) << mPlayer->LastName();
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
}

TEST_F(MusicManagerTest, MotifIsLaidOverWithoutChangingTheState) {
    ASSERT_TRUE(gMusic->RequestSegment(0));
    // 1600 ms clears the 1500 ms spacing but not the busy time, so the refusal has just one cause.
    mClock.Advance(1600);
    EXPECT_FALSE(gMusic->RequestSegment(24));  // held back by the busy time like any request
    Later();
    ASSERT_TRUE(gMusic->RequestSegment(24));
    EXPECT_EQ(mPlayer->LastName(), "Motif_CastSpell.sgt");
    EXPECT_EQ(mPlayer->plays.back().flags, kSegmentSecondaryAtGrid);
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
    // A motif sets no busy time of its own.
    mClock.Advance(1600);
    ASSERT_TRUE(gMusic->RequestSegment(27));
    EXPECT_EQ(mPlayer->LastName(), "Motif_GetMedal.sgt");
}

TEST_F(MusicManagerTest, FailedFirstStartLeavesTheMusicIdle) {
    mPlayer->failPlays = true;
    // The request still answers true although the player refused: the failure shows in
    // IsRetryPending, while state and busy time stay as if nothing had started.
    ASSERT_TRUE(gMusic->RequestSegment(12));
    EXPECT_TRUE(gMusic->IsRetryPending());
    EXPECT_EQ(gMusicRetryPermit, 0);
    EXPECT_FALSE(gMusic->IsBusy());
    EXPECT_EQ(gMusic->State(), kMusicIdle);
    mPlayer->failPlays = false;

    mClock.Advance(1600);
    ASSERT_TRUE(gMusic->RequestSegment(0));
    EXPECT_EQ(mPlayer->LastName(), "Ambient_1.sgt");
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
    EXPECT_FALSE(gMusic->IsRetryPending());
}

TEST_F(MusicManagerTest, RetryStopsEverythingAndStartsAmbient) {
    ASSERT_TRUE(gMusic->RequestSegment(0));
    mPlayer->Starts();
    Later();
    mPlayer->failPlays = true;
    ASSERT_TRUE(gMusic->RequestSegment(10));
    ASSERT_TRUE(gMusic->IsRetryPending());
    mPlayer->failPlays = false;
    const size_t before = Plays();
    // Stops 10 ms short of the retry delay, then 10 ms past it, to pin the moment of the retry.
    mClock.Advance(MusicManager::kRetryDelayMs - 10);
    (void)gMusic->Tick();
    EXPECT_EQ(Plays(), before);
    mClock.Advance(20);
    (void)gMusic->Tick();
    EXPECT_EQ(mPlayer->stopAlls, 1);
    ASSERT_EQ(Plays(), before + 1);
    EXPECT_EQ(mPlayer->LastName().rfind("Ambient_", 0), 0u);
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
    EXPECT_FALSE(gMusic->IsRetryPending());
    EXPECT_TRUE(gMusic->IsBusy());
}

TEST_F(MusicManagerTest, RefusedPlaySetsNoPermit) {
    MusicPerformance* performance = gMusic->Performance();
    // With the queued mark set, Play and PlayQueue refuse before the player is asked, whereas
    // PlayInterrupt still gets through.
    performance->SetQueued(true);
    EXPECT_FALSE(gMusic->Segment(0)->Play());
    EXPECT_FALSE(gMusic->Segment(0)->PlayQueue());
    EXPECT_EQ(Plays(), 0u);
    EXPECT_EQ(gMusicRetryPermit, 0);
    EXPECT_TRUE(gMusic->Segment(0)->PlayInterrupt());
}

TEST_F(MusicManagerTest, IdlePlayerGetsAnAmbientPieceEveryTenTicks) {
    ASSERT_TRUE(gMusic->RequestSegment(13));
    mPlayer->Starts();
    mPlayer->idle = true;
    // The clock stands still, so it is the number of ticks that counts, not time: nine do nothing
    // and the tenth starts a piece.
    for (int i = 0; i < 9; ++i) (void)gMusic->Tick();
    EXPECT_EQ(Plays(), 1u);
    (void)gMusic->Tick();
    ASSERT_EQ(Plays(), 2u);
    EXPECT_EQ(mPlayer->LastName().rfind("Ambient_", 0), 0u);
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
}

TEST_F(MusicManagerTest, PauseAndResumeAlwaysStartAmbient) {
    gSegmentMusicOn = 1;
    ASSERT_TRUE(gMusic->RequestSegment(0));
    mPlayer->Starts();
    Later();
    ASSERT_TRUE(gMusic->RequestSegment(10));  // a transition is queued and has not started
    PauseMusic();
    EXPECT_EQ(gMusic->State(), kMusicIdle);
    EXPECT_EQ(gMusic->Pending(), -1);
    EXPECT_TRUE(gSegmentMusicOn);
    const size_t before = Plays();
    ResumeMusic();
    // One play follows the resume, an ambient piece; the combat slot 10 that was waiting behind
    // the transition is dropped.
    ASSERT_EQ(Plays(), before + 1);
    EXPECT_EQ(mPlayer->LastName().rfind("Ambient_", 0), 0u);
    EXPECT_EQ(gMusic->State(), kMusicAmbient);
}

TEST_F(MusicManagerTest, CuesAskForTheirPieces) {
    struct Case {
        int cue;
        const char* piece;  // null: nothing plays
        uint32_t flags;
    };
    const Case cases[] = {
        {4, "Emote_Sadness.sgt", kSegmentQueue},         {7, "Event_GotQuest.sgt", kSegmentQueue},
        {8, "Motif_Converted.sgt", kSegmentSecondaryAtGrid}, {9, "Motif_CastSpell.sgt", kSegmentSecondaryAtGrid},
        {12, "Motif_Building.sgt", kSegmentSecondaryAtGrid}, {14, "Event_DoneQuest.sgt", kSegmentQueue},
        {15, "Event_RazedKeep.sgt", kSegmentQueue},      {21, "Motif_GetItem.sgt", kSegmentSecondaryAtGrid},
        {22, nullptr, 0},                                {23, "Event_DeadHero.sgt", kSegmentQueue},
        {24, "Event_KilledHero.sgt", kSegmentQueue},     {25, "Emote_Triumph.sgt", kSegmentQueue},
        {26, nullptr, 0},                                {27, "Emote_Triumph.sgt", kSegmentQueue},
        {28, "Event_Campaign.sgt", kSegmentQueue},       {29, "Motif_ShowVictoryConditions.sgt", kSegmentSecondaryAtGrid},
        {30, nullptr, 0},                                {-1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        (void)gMusic->Stop();
        // Cleared on each row so that the flag seen below comes from this cue alone.
        gSegmentMusicOn = 0;
        Later();
        const size_t before = Plays();
        PlayMusicCue(c.cue);
        if (!c.piece) {
            EXPECT_EQ(Plays(), before);
            EXPECT_FALSE(gSegmentMusicOn);
            continue;
        }
        ASSERT_EQ(Plays(), before + 1);
        EXPECT_EQ(mPlayer->LastName(), c.piece);
        EXPECT_EQ(mPlayer->plays.back().flags, c.flags);
        EXPECT_TRUE(gSegmentMusicOn);
    }
}

TEST_F(MusicManagerTest, CueFiveRarelyStartsCombat) {
    int requested = 0;
    for (int i = 0; i < 5000; ++i) {
        gSegmentMusicOn = 0;
        PlayMusicCue(5);
        // Adds 1 when the cue asked for combat. Plays would be the wrong measure, since the clock
        // stands still and the spacing refuses repeated requests. The bounds are 1 and 4 per cent
        // of 5000.
        requested += gSegmentMusicOn;
    }
    EXPECT_GT(requested, 50);
    EXPECT_LT(requested, 200);
}

// The cue rows the test above leaves out, and what the two drawing cues draw from.
TEST_F(MusicManagerTest, TheOtherCuesAskForTheirMotifsAndTheDrawsKeepToTheirPieces) {
    const std::pair<int, const char*> motifs[] = {
        {10, "Motif_SpellFailed.sgt"},  {11, "Motif_GetMedal.sgt"}, {13, "Motif_Production.sgt"},
        {16, "Motif_MyHeroHit.sgt"},    {17, "Motif_TheirHeroHit.sgt"}, {18, "Motif_Formation.sgt"},
        {19, "Motif_Powerup.sgt"},      {20, "Motif_Raze.sgt"},
    };
    for (const auto& [cue, piece] : motifs) {
        SCOPED_TRACE(cue);
        (void)gMusic->Stop();
        gSegmentMusicOn = 0;
        Later();
        const size_t before = Plays();
        PlayMusicCue(cue);
        ASSERT_EQ(Plays(), before + 1);
        EXPECT_EQ(mPlayer->LastName(), piece);
        EXPECT_EQ(mPlayer->plays.back().flags, kSegmentSecondaryAtGrid);
        EXPECT_TRUE(gSegmentMusicOn);
    }
    const std::pair<int, const char*> draws[] = {{5, "Combat_"}, {6, "Ambient_"}};
    for (const auto& [cue, family] : draws) {
        SCOPED_TRACE(cue);
        int played = 0;
        // A drawing cue may ask for nothing, so the loop goes on until 20 pieces were seen; the
        // cap of 5000 tries ends it if too few play.
        for (int i = 0; i < 5000 && played < 20; ++i) {
            (void)gMusic->Stop();
            gSegmentMusicOn = 0;
            Later();
            const size_t before = Plays();
            PlayMusicCue(cue);
            if (Plays() == before) continue;
            ++played;
            EXPECT_EQ(mPlayer->LastName().rfind(family, 0), 0u) << mPlayer->LastName();
            EXPECT_TRUE(gSegmentMusicOn);
        }
        EXPECT_EQ(played, 20);
    }
}

TEST_F(MusicManagerTest, MusicDisabledPlaysNoCue) {
    gMusicEnabled = 0;
    PlayMusicCue(7);
    EXPECT_EQ(Plays(), 0u);
    EXPECT_FALSE(gSegmentMusicOn);
}

TEST_F(MusicManagerTest, VolumeSettingsGiveMasterVolumes) {
    EXPECT_EQ(mPlayer->volume, MusicPerformance::kInitialMasterVolume);
    const int32_t expected[] = {-50000, -2000, -1000, -400, -50};
    for (int16_t setting : {0, 1, 2, 3, 4}) {
        SetMusicVolume(setting);
        EXPECT_EQ(mPlayer->volume, expected[setting]) << setting;
        EXPECT_EQ(gMusic->VolumeSetting(), setting);
    }
    // 1 is a mark that none of the five settings gives; finding it untouched shows the player was
    // not called.
    mPlayer->volume = 1;
    SetMusicVolume(4);  // unchanged setting: the player is not asked again
    EXPECT_EQ(mPlayer->volume, 1);
}

TEST_F(MusicManagerTest, LoadSegmentChecksItsSlot) {
    EXPECT_FALSE(gMusic->LoadSegment(-1, kMusicAmbient, "MUSIC\\Ambient_1.sgt"));
    EXPECT_FALSE(gMusic->LoadSegment(50, kMusicAmbient, "MUSIC\\Ambient_1.sgt"));
    EXPECT_FALSE(gMusic->RequestSegment(50));
    EXPECT_FALSE(gMusic->RequestSegment(-3));
    // A failed reload leaves the slot empty.
    EXPECT_FALSE(gMusic->LoadSegment(0, kMusicAmbient, "MUSIC\\Nothing.sgt"));
    EXPECT_EQ(gMusic->Segment(0), nullptr);
    EXPECT_FALSE(gMusic->RequestSegment(0));
}

// Uses no fixture, so no recorder factory is installed and Init fails. The calls after it answer
// false instead of reaching for a player.
TEST(MusicManagerWithoutPlayer, EveryOperationAnswersFalse) {
    MusicManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_FALSE(manager.LoadSegment(0, kMusicAmbient, "MUSIC\\Ambient_1.sgt"));
    EXPECT_FALSE(manager.RequestSegment(0));
    EXPECT_FALSE(manager.Stop());
    EXPECT_FALSE(manager.Tick());
    manager.SetVolume(0);
    EXPECT_EQ(manager.VolumeSetting(), 0);
}

// SetUp calls the virtual IsLeftOut after construction is complete, so this override decides which
// files get written. In a base constructor the base version would run instead.
class MusicManagerMissingPiecesTest : public MusicManagerTest {
protected:
    bool IsLeftOut(const std::string& name) const override {
        return name == "Trans_100_140_1.sgt" || name.rfind("Ambient_", 0) == 0;
    }
};

TEST_F(MusicManagerMissingPiecesTest, MissingPiecesLeaveSlotsEmptyAndNothingBreaks) {
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(gMusic->Segment(slot), nullptr);
    EXPECT_NE(gMusic->Segment(10), nullptr);
    EXPECT_FALSE(gMusic->RequestSegment(0));
    // An idle player with no ambient piece to draw plays nothing.
    mPlayer->idle = true;
    ASSERT_TRUE(gMusic->RequestSegment(18));
    EXPECT_EQ(gMusic->State(), kMusicEvent);
    // Twenty ticks are twice the idle interval of ten, so a draw was due and found no piece.
    for (int i = 0; i < 20; ++i) (void)gMusic->Tick();
    EXPECT_EQ(Plays(), 1u);
}

TEST_F(MusicManagerMissingPiecesTest, MissingTransitionLetsTheTargetCutIn) {
    // The ambient files are missing, so a combat file is loaded into slot 0 as ambient: the type
    // passed here, not the file name, makes the manager treat it as ambient.
    ASSERT_TRUE(gMusic->LoadSegment(0, kMusicAmbient, "MUSIC\\Combat_1.sgt"));
    ASSERT_TRUE(gMusic->RequestSegment(0));
    Later();
    ASSERT_TRUE(gMusic->RequestSegment(12));
    EXPECT_EQ(mPlayer->LastName(), "Combat_3.sgt");
    EXPECT_EQ(mPlayer->plays.back().flags, kSegmentAtGrid);
    EXPECT_EQ(gMusic->State(), kMusicCombat);
    EXPECT_EQ(gMusic->Pending(), -1);
}

}  // namespace
