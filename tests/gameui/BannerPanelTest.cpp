// The banners: their place in the view, the pause while one is open, the waiting banner's lock,
// and the result banners, whose release ends the game a second later (after the banner has gone
// and the game runs again) and whose Escape ends it at once.
#include "gameui/BannerPanel.h"
#include "gameui/ResultBannerPanel.h"

#include "engine/ui/InterfaceTypes.h"
#include "gameui/GameScreen.h"
#include "scenario/GameBanners.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/ScriptedSequence.h"
#include "tests/gameui/PanelEvents.h"
#include "tests/map/MapFixture.h"
#include "world/InterfaceHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using paneltest::KeyEvent;
using paneltest::PointerEvent;

constexpr uint32_t kVictory = MakeSpriteCode("EZDV");
constexpr uint32_t kDefeat = MakeSpriteCode("EZDD");
constexpr uint32_t kWaiting = MakeSpriteCode("EZDW");

// Notes which announcements are asked for and reports each as played, so the cases can check their
// order without sound.
class RecordingScene : public Scene {
public:
    explicit RecordingScene(int32_t rows) : Scene(rows) {}
    bool PlayAnnouncement(int16_t type) override {
        announcements.push_back(type);
        return true;
    }
    std::vector<int16_t> announcements;
};

// Counts the panel calls in place of the real interface. Cancelling a drag selection does take
// effect here, because the banners look at that state.
class RecordingHooks : public InterfaceHooks {
public:
    void SetPanelAreaState(int16_t area, int16_t state) override { ++areaStates; }
    void RefreshPanel(int16_t flag) override { refreshes.push_back(flag); }
    void CancelDragSelect() override { GameScreen::SetDragSelecting(false); }
    MapPopup* CreateResultBannerPanel(bool victory) override {
        // A null result stands for a game without an interface, where the outcome must still be
        // decided.
        return makeBanners ? ResultBannerPanel::Create(victory) : nullptr;
    }
    bool makeBanners = true;
    int areaStates = 0;
    std::vector<int16_t> refreshes;
};

// A sequence that does not finish: while gNisPlayer points to one, the banners see a sequence
// playing.
class PlayingSequence : public NisPlayer {
public:
    bool IsFinished() const override { return false; }
};

// What the game end call saw: the outcome, whether a panel was still open and the run state then.
struct GameEnd {
    bool won;
    bool panelOpen;
    int16_t runState;
    // Lets whole lists of recorded ends be compared in one check, so an extra or missing call
    // fails too.
    bool operator==(const GameEnd&) const = default;
};
std::vector<GameEnd> gEnds;

// Takes down the state at the moment of the call, since looking afterwards could not tell whether
// the banner closed before or after the end was asked for.
void RecordGameEnd(bool won) {
    gEnds.push_back({won, gMap != nullptr && gMap->Popup() != nullptr, gGameRunState});
}

// Adds one to the caller's counter when it is destroyed, so a case can see that the map deleted it
// exactly once. The counter must outlive the panel.
class CountedPanel : public GamePanel {
public:
    explicit CountedPanel(int* deleted) : GamePanel(330, 370, kDefaultPosition, 0, 3), mDeleted(deleted) {}
    ~CountedPanel() override { ++*mDeleted; }

private:
    int* mDeleted;
};

class BannerPanelTest : public maptest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        SetInterfaceHooks(&mHooks);
        GameScreen::SetDragSelecting(false);
        // The end call and the list it fills are global, so both are set afresh for each case.
        BannerPanel::SetGameEndCall(&RecordGameEnd);
        gEnds.clear();
        gNisPlayer = nullptr;
    }
    void TearDown() override {
        // The sequences are locals of the cases and are already gone here, so the pointer must be
        // cleared before the rest is torn down.
        gNisPlayer = nullptr;
        GameScreen::SetDragSelecting(false);
        // gScene must not go on pointing at the scene that is destroyed below, after the fixture
        // has taken the map down.
        if (gScene == &*mRecordingScene) gScene = nullptr;
        MapFixture::TearDown();
        mRecordingScene.reset();
    }

    // The view alone: the banners need no terrain.
    void BuildView(bool wide = false) {
        // The view is shorter than the screen: 450 of 600 rows, or 618 of 768 in the wide mode.
        // Banners are centred in the view, not in the screen.
        mMap = std::make_unique<Map>(0, 0, wide ? 1024 : 800, wide ? 768 : 600, 0, 0, wide ? 1024 : 800,
                                     wide ? 618 : 450, 64, 64);
        gMap = mMap.get();
        mRecordingScene.emplace(64);
        gScene = &*mRecordingScene;
    }

    // The cast is unchecked, so call this only while the open popup is a banner or none is open.
    BannerPanel* OpenBanner() const { return static_cast<BannerPanel*>(mMap->Popup()); }

    // Milliseconds the call took on the steady clock (the wait is real time).
    template <typename Call>
    static int64_t MsTaken(Call&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    RecordingHooks mHooks;
    std::optional<RecordingScene> mRecordingScene;
};

TEST_F(BannerPanelTest, BannersCentreInTheView) {
    struct Case {
        bool wide;
        bool result;
        int32_t x;
        int32_t y;
    };
    // In the normal view a result banner lands at 216, 20 and a plain one at 235, 145; in the wide
    // view a result banner lands at 328, 104.
    const Case cases[] = {
        {false, true, (800 - 368) / 2, (450 - 410) / 2},
        {true, true, (1024 - 368) / 2, (618 - 410) / 2},
        {false, false, (800 - 330) / 2, (450 - 160) / 2},
        {true, false, (1024 - 330) / 2, (618 - 160) / 2},
    };
    for (const Case& c : cases) {
        Map view(0, 0, c.wide ? 1024 : 800, c.wide ? 768 : 600, 0, 0, c.wide ? 1024 : 800, c.wide ? 618 : 450, 64, 64);
        // The banner has no map argument, so the view is made the global map before the banner is
        // built.
        gMap = &view;
        if (c.result) {
            ResultBannerPanel banner(0, false);
            EXPECT_EQ(banner.Left(), c.x);
            EXPECT_EQ(banner.Top(), c.y);
            EXPECT_EQ(banner.Width(), 368);
            EXPECT_EQ(banner.Height(), 410);
            EXPECT_EQ(banner.PictureCode(), kVictory) << "code 0 is the victory picture";
            EXPECT_EQ(banner.PanelKind(), 12);
        } else {
            BannerPanel banner(0, true, 330, 160);
            EXPECT_EQ(banner.Left(), c.x);
            EXPECT_EQ(banner.Top(), c.y);
            EXPECT_EQ(banner.PictureCode(), kWaiting) << "code 0 is the waiting picture";
            EXPECT_EQ(banner.PanelKind(), 12);
        }
        // The banner is gone by now, and the view goes at the end of this round, so the global
        // must let go of it first.
        gMap = nullptr;
    }
}

TEST_F(BannerPanelTest, ABannerPausesTheGameWhileItIsOpen) {
    BuildView();
    SetGameRunState(kGameRunRunning);
    // Attaching pauses and closing resumes; the case makes no other call that changes the run
    // state.
    mMap->AttachPopup(new BannerPanel(kWaiting, true, 330, 160));
    EXPECT_EQ(gGameRunState, kGameRunPaused);
    mMap->ClosePopup();
    EXPECT_EQ(gGameRunState, kGameRunRunning);
}

TEST_F(BannerPanelTest, TheLockedWaitingBannerTakesEveryInputAndStays) {
    BuildView();
    SetGameRunState(kGameRunRunning);
    ASSERT_TRUE(BannerPanel::OpenWaitingBanner());
    BannerPanel* banner = OpenBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->IsLocked());
    EXPECT_EQ(banner->PictureCode(), kWaiting);
    EXPECT_EQ(banner->Left(), (800 - 330) / 2);
    EXPECT_EQ(banner->Top(), (450 - 160) / 2);
    EXPECT_FALSE(BannerPanel::OpenWaitingBanner()) << "one panel at a time";
    EXPECT_EQ(mMap->Popup(), banner);
    const InterfaceEvent onMap = PointerEvent(5, 5);
    EXPECT_TRUE(banner->OnMouseDown(onMap)) << "a click on the map does nothing";
    // The lock consumes the press without recording it, so the release that follows has nothing to
    // act on.
    EXPECT_FALSE(banner->IsPressed());
    EXPECT_TRUE(banner->OnMouseUp(onMap));
    for (int32_t key : std::initializer_list<int32_t>{kKeyEscape, 13, 'a'}) EXPECT_TRUE(banner->OnKey(KeyEvent(key))) << key;
    EXPECT_TRUE(banner->HitTest(onMap)) << "the banner's pointer everywhere";
    // Moves and ticks are passed on as not consumed, unlike clicks and keys.
    EXPECT_FALSE(banner->OnMouseMove(onMap));
    EXPECT_FALSE(banner->OnTick(paneltest::TickEvent(PlatformTimeMs())));
    EXPECT_EQ(mMap->Popup(), banner);
    EXPECT_EQ(gGameRunState, kGameRunPaused);
    EXPECT_TRUE(gEnds.empty());
    // Only another part of the game closes it.
    mMap->ClosePopup();
    EXPECT_EQ(gGameRunState, kGameRunRunning);
}

TEST_F(BannerPanelTest, AnUnlockedPlainBannerClosesOnReleaseAndRefreshesTheControlPanel) {
    BuildView();
    mMap->AttachPopup(new BannerPanel(kWaiting, false, 330, 160));
    BannerPanel* banner = OpenBanner();
    // The release is consumed but closes nothing, because a banner closes only on a release that
    // follows its own press. This guards against the release of a click begun before it opened.
    EXPECT_TRUE(banner->OnMouseUp(PointerEvent(5, 5))) << "a release without a press";
    EXPECT_EQ(mMap->Popup(), banner);
    EXPECT_TRUE(banner->OnMouseDown(PointerEvent(5, 5)));
    EXPECT_TRUE(banner->IsPressed());
    // Closing removes the banner from the map, so the local pointer must not be used after this
    // call.
    EXPECT_TRUE(banner->OnMouseUp(PointerEvent(5, 5)));
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_EQ(gGameRunState, kGameRunRunning);
    EXPECT_EQ(mHooks.areaStates, 1);
    EXPECT_EQ(mHooks.refreshes, std::vector<int16_t>{1});
    EXPECT_TRUE(gEnds.empty());
}

TEST_F(BannerPanelTest, ShowingAResultBannerClosesTheOpenPanelAndDecidesTheGame) {
    BuildView(true);
    int deleted = 0;
    mMap->AttachPopup(new CountedPanel(&deleted));
    // Set after the panel is attached, so the game is running when the banner appears and the
    // pause seen below is the banner's doing.
    SetGameRunState(kGameRunRunning);
    ShowDefeatBanner();
    EXPECT_EQ(deleted, 1);
    ASSERT_NE(mMap->Popup(), nullptr);
    EXPECT_EQ(mMap->Popup()->PanelKind(), 12);
    EXPECT_EQ(OpenBanner()->PictureCode(), kDefeat);
    EXPECT_EQ(OpenBanner()->Left(), (1024 - 368) / 2);
    EXPECT_EQ(OpenBanner()->Top(), (618 - 410) / 2);
    EXPECT_EQ(gGameRunState, kGameRunPaused) << "the old panel's close must not resume the game";
    EXPECT_EQ(gGameOver, 1);
    // Announcement 13 goes with defeat and 12 with victory; the second banner adds its own to the
    // list.
    EXPECT_EQ(mRecordingScene->announcements, std::vector<int16_t>{13});

    ShowVictoryBanner();
    EXPECT_EQ(OpenBanner()->PictureCode(), kVictory);
    EXPECT_EQ(gGameRunState, kGameRunPaused);
    EXPECT_EQ(mRecordingScene->announcements, (std::vector<int16_t>{13, 12}));

    // Headless: no banner, the game is still decided.
    mMap->ClosePopup();
    mHooks.makeBanners = false;
    // Cleared so that the last check proves this call decided the game, and not the two before it.
    gGameOver = 0;
    ShowVictoryBanner();
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_EQ(gGameOver, 1);
}

// The release closes the banner, resumes the game and, a second later, ends it; the end is asked
// for only once the banner is gone.
TEST_F(BannerPanelTest, ReleasingAResultBannerEndsTheGameASecondLater) {
    for (const bool victory : {true, false}) {
        gEnds.clear();
        // A fresh map and scene for each outcome; only the recorded ends have to be cleared by
        // hand.
        BuildView();
        victory ? ShowVictoryBanner() : ShowDefeatBanner();
        BannerPanel* banner = OpenBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->OnMouseDown(PointerEvent(400, 200)));
        EXPECT_TRUE(gEnds.empty()) << "the press alone ends nothing";
        bool consumed = false;
        // The wait happens inside OnMouseUp, which blocks until the end call has been made, so
        // timing this one call measures it.
        const int64_t taken = MsTaken([&] { consumed = banner->OnMouseUp(PointerEvent(400, 200)); });
        EXPECT_TRUE(consumed);
        EXPECT_GE(taken, BannerPanel::kEndDelayMs);
        // The upper limit is five times the delay, which leaves room for a slow machine but still
        // catches a wait that hangs on.
        EXPECT_LT(taken, 5 * BannerPanel::kEndDelayMs);
        EXPECT_EQ(mMap->Popup(), nullptr);
        EXPECT_EQ(gEnds, (std::vector<GameEnd>{{victory, false, kGameRunRunning}}));
    }
}

TEST_F(BannerPanelTest, EscapeEndsTheGameAtOnce) {
    BuildView();
    ShowDefeatBanner();
    // Other keys are consumed too but leave the banner open.
    EXPECT_TRUE(OpenBanner()->OnKey(KeyEvent('a'))) << "every key is the banner's";
    EXPECT_NE(mMap->Popup(), nullptr);
    // Escape ends even while a scripted sequence plays, and without the wait.
    PlayingSequence sequence;
    // The same state keeps a release from ending the game, so this shows that Escape does not look
    // at it.
    gNisPlayer = &sequence;
    bool consumed = false;
    const int64_t taken = MsTaken([&] { consumed = OpenBanner()->OnKey(KeyEvent(kKeyEscape)); });
    EXPECT_TRUE(consumed);
    EXPECT_LT(taken, BannerPanel::kEndDelayMs);
    EXPECT_EQ(mMap->Popup(), nullptr);
    // The first false is the defeat; the second says that the banner had closed before the end was
    // asked for.
    EXPECT_EQ(gEnds, (std::vector<GameEnd>{{false, false, kGameRunRunning}}));
}

TEST_F(BannerPanelTest, WithoutAGameEndCallTheBannerOnlyCloses) {
    BuildView();
    // With no call set, Escape must still close the banner and resume the game instead of calling
    // through a null pointer.
    BannerPanel::SetGameEndCall(nullptr);
    ShowVictoryBanner();
    EXPECT_TRUE(OpenBanner()->OnKey(KeyEvent(kKeyEscape)));
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_EQ(gGameRunState, kGameRunRunning);
}

TEST_F(BannerPanelTest, AReleaseWhileASequencePlaysOnlyClosesTheBanner) {
    BuildView();
    ShowVictoryBanner();
    PlayingSequence sequence;
    gNisPlayer = &sequence;
    EXPECT_TRUE(OpenBanner()->OnMouseDown(PointerEvent(1, 1)));
    // The release closes the banner but reports false, and no end is asked for. The game stays
    // decided, because showing the banner had already set gGameOver.
    EXPECT_FALSE(OpenBanner()->OnMouseUp(PointerEvent(1, 1))) << "not consumed";
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_TRUE(gEnds.empty());
    EXPECT_EQ(gGameOver, 1);
}

TEST_F(BannerPanelTest, ADragSelectionKeepsThePointer) {
    BuildView();
    ShowVictoryBanner();
    GameScreen::SetDragSelecting(true);
    // During a drag the banner turns down both press and release, so neither is consumed and the
    // banner stays open and unpressed.
    EXPECT_FALSE(OpenBanner()->OnMouseDown(PointerEvent(1, 1)));
    EXPECT_FALSE(OpenBanner()->IsPressed());
    EXPECT_FALSE(OpenBanner()->OnMouseUp(PointerEvent(1, 1)));
    EXPECT_NE(mMap->Popup(), nullptr);
}

// The picture is drawn at the banner's corner and only inside the rectangle
// redrawn.
TEST_F(BannerPanelTest, DrawsItsPictureClipped) {
    StartDevice(1);
    AniRecord record{};
    AniAction& action = record.actions[0];
    action.present = 1;
    action.frameCount = 1;
    action.frameWidth = 368;
    action.frameHeight = 410;
    mSpriteData.AddEntry("EZDV.ANI", "EZDV.ANI", sprite_fixture::AniBytes(record), 0, true, false);
    // Every pixel has the same palette index, so one sampled colour stands for the whole picture,
    // and any other colour means nothing was drawn there.
    std::vector<uint8_t> pixels(368 * 410, 40);
    std::vector<std::array<uint8_t, 3>> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = maptest::SpreadColour(255 - i);
    mSpritePicts.AddEntry("EZDV.BMP", "EZDV.BMP", sprite_fixture::BmpFile(368, 410, pixels, palette), 0, true, false);
    BuildView();
    // Built after the animation and the bitmap are in their archives, since the set is made from
    // those entries.
    BuildSpriteSet({}, {"EZDV"});
    ResultBannerPanel banner(kVictory, false);
    const uint16_t background = 0x0841;
    FillBack(background);
    // A 20 by 20 rectangle at the corner covers offsets 0 to 19, so 19 must carry the picture and
    // 20 must not.
    banner.Draw(banner.Left(), banner.Top(), 20, 20);
    const uint16_t ink = BackPixel(banner.Left(), banner.Top());
    EXPECT_NE(ink, background);
    EXPECT_EQ(BackPixel(banner.Left() + 19, banner.Top() + 19), ink);
    EXPECT_EQ(BackPixel(banner.Left() + 20, banner.Top() + 5), background) << "outside the redrawn rectangle";
    // Four times -1 asks for the whole banner: the last pixel, at offset 367, 409, is now drawn,
    // and the column at 368 still is not.
    banner.Draw(-1, -1, -1, -1);
    EXPECT_EQ(BackPixel(banner.Left() + 367, banner.Top() + 409), ink);
    EXPECT_EQ(BackPixel(banner.Left() + 368, banner.Top() + 5), background) << "outside the banner";
}

}  // namespace
