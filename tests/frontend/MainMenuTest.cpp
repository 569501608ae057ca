// The main menu in the running game: each choice through the real message path, the hover and
// press animation, the title clips and the first music.

#include "audio/SoundSystem.h"
#include "frontend/LoadingScreen.h"
#include "frontend/OptionsScreen.h"
#include "frontend/TutorialList.h"
#include "heroes/HeroRosterScreen.h"
#include "heroes/NewHeroWizard.h"
#include "net/NetSession.h"
#include "tests/frontend/RunningGame.h"

#include <functional>

namespace {

using MainMenuTest = RunningGame;

// The new-hero wizard's cancel button, where a fresh machine's roster leads.
constexpr int kWizardCancelX = 70;
// The options screen's cancel button.
constexpr int kOptionsCancelX = 640;
constexpr int kOptionsCancelY = 480;

}  // namespace

TEST_F(MainMenuTest, EveryChoiceSetsItsModeAndComesBackToAWorkingMenu) {
    struct Case {
        int32_t choice;
        int16_t mode;                       // the game mode while the chosen screen is up
        int16_t modeAfter;                  // and back at the menu
        std::function<bool()> opened;       // the screen the choice leads to
        std::function<void(RunningGame&)> back;
    };
    const auto wizardCancel = [](RunningGame& game) { game.Click(kWizardCancelX, kStripY); };
    const Case cases[] = {
        // A fresh machine has no hero: the roster hands over to the wizard at once.
        {kChoiceCampaign, kGameModeCampaign, kGameModeMainMenu, [] { return NewHeroWizard::IsNameStepOpen(); }, wizardCancel},
        {kChoiceSkirmish, kGameModeSkirmish, kGameModeMainMenu, [] { return NewHeroWizard::IsNameStepOpen(); }, wizardCancel},
        {kChoiceMultiplayer, kGameModeMultiplayer, kGameModeMainMenu, [] { return NewHeroWizard::IsNameStepOpen(); }, wizardCancel},
        // The tutorial list lies over the menu, which takes input again without being entered
        // anew, so the mode stays until the next choice.
        {kChoiceTutorial, kGameModeTutorial, kGameModeTutorial, [] { return TutorialList::IsOpen(); },
         [](RunningGame& game) { game.Click(135 + 370, 57 + 350); }},
        {kChoiceOptions, kGameModeTutorial, kGameModeMainMenu, [] { return OptionsScreen::IsOpen(); },
         [](RunningGame& game) { game.Click(kOptionsCancelX, kOptionsCancelY); }},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ASSERT_TRUE(MenuOpen());
        Click(MenuButtonX(c.choice), kStripY);
        Pump(1500);
        EXPECT_TRUE(c.opened());
        EXPECT_EQ(gGameMode, c.mode);
        c.back(*this);
        Pump(1500);
        EXPECT_TRUE(MenuOpen());
        EXPECT_EQ(gGameMode, c.modeAfter);
    }

    // The editor is not built yet: its entry closes the loading screen and the menu comes back.
    Click(MenuButtonX(kChoiceEditor), kStripY);
    Pump(1500);
    EXPECT_FALSE(LoadingScreen::IsOpen());
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(gGameMode, kGameModeMainMenu);
    ASSERT_NE(gNetSession, nullptr);

    Click(MenuButtonX(kChoiceExit), kStripY);
    Pump(2000);
    EXPECT_TRUE(mQuit);
    EXPECT_EQ(mExitCode, 0);
}

TEST_F(MainMenuTest, TheTutorialListHoldsTheMenuUntilItsBackButton) {
    Start();
    Click(MenuButtonX(kChoiceTutorial), kStripY);
    Pump(800);
    ASSERT_TRUE(TutorialList::IsOpen());
    EXPECT_EQ(gMainMenuChoiceMade, 1);
    // The menu stays open beneath and ignores a choice.
    EXPECT_TRUE(DialogOpen(kMainMenuDialog));
    Click(MenuButtonX(kChoiceOptions), kStripY);
    Pump(800);
    EXPECT_FALSE(OptionsScreen::IsOpen());
    // No clip plays beneath the list: the title stands idle, whatever the pointer did before.
    const MainMenu::State& state = MainMenu::GetState();
    EXPECT_EQ(state.titleRaised, 0);
    EXPECT_EQ(state.titleX, 0);
    EXPECT_EQ(state.titleY, 0);
    // The kit has no tutorial yet: the list says so and OK stays off.
    const DialogControl* empty = gInterface->FindControl(kTutorialDialog, 12102, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->text, "No tutorials are installed.");
    const DialogControl* ok = gInterface->FindControl(kTutorialDialog, 231, 0);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->state, kStateDisabled);
    Click(135 + 370, 57 + 350);
    Pump(500);
    EXPECT_FALSE(TutorialList::IsOpen());
    EXPECT_EQ(gMainMenuChoiceMade, 0);

    // Escape is the list's Cancel.
    Click(MenuButtonX(kChoiceTutorial), kStripY);
    Pump(800);
    ASSERT_TRUE(TutorialList::IsOpen());
    Key(kVkEscape);
    Pump(500);
    EXPECT_FALSE(TutorialList::IsOpen());
    EXPECT_EQ(gMainMenuChoiceMade, 0);
    Click(MenuButtonX(kChoiceOptions), kStripY);
    Pump(1500);
    EXPECT_TRUE(OptionsScreen::IsOpen());
}

TEST_F(MainMenuTest, HoverAnimatesTheButtonAndRaisesTheTitle) {
    Start();
    const MainMenu::State& state = MainMenu::GetState();
    EXPECT_EQ(state.titleRaised, 0);
    EXPECT_EQ(state.titleX, 0);
    EXPECT_EQ(state.titleY, 0);

    Move(MenuButtonX(kChoiceMultiplayer), kStripY);
    Pump(600);
    EXPECT_EQ(state.hoveredButton, kChoiceMultiplayer);
    EXPECT_EQ(state.animatedButton, kChoiceMultiplayer);
    EXPECT_GT(state.frame, 1);
    // The in-clip has played out and the title shows the hovered choice's cell.
    EXPECT_EQ(state.titleRaised, 1);
    EXPECT_EQ(state.titleClipPlaying, 0);
    EXPECT_EQ(state.titleX, 0);
    EXPECT_EQ(state.titleY, 1200);

    // A press switches the strip to the pressed pictures at the next frame.
    EXPECT_EQ(state.pressedStrip, 0);
    Press(MenuButtonX(kChoiceMultiplayer), kStripY);
    Pump(200);
    EXPECT_EQ(state.pressed, 1);
    EXPECT_EQ(state.pressedStrip, 1);
    // Released away from the button, nothing is chosen; above the strip the title falls back.
    Move(400, 300);
    Release(400, 300);
    Pump(600);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(state.pressed, 0);
    EXPECT_EQ(state.hoveredButton, -1);
    EXPECT_EQ(state.titleRaised, 0);
    EXPECT_EQ(state.titleX, 0);
    EXPECT_EQ(state.titleY, 0);
}

TEST_F(MainMenuTest, MusicStartsOnlyAfterTheFirstOpeningsEighthTick) {
    Start();
    // Start ran four ticks of the menu; the music waits for more than seven.
    EXPECT_TRUE(MainMenu::IsFirstMusicPending());
    Pump(250);
    EXPECT_FALSE(MainMenu::IsFirstMusicPending());
    // Later openings leave it as it is.
    Click(MenuButtonX(kChoiceOptions), kStripY);
    Pump(1500);
    Click(kOptionsCancelX, kOptionsCancelY);
    Pump(1500);
    EXPECT_FALSE(MainMenu::IsFirstMusicPending());
}

TEST_F(MainMenuTest, MissingTitleClipsNeverHoldTheTitle) {
    for (const char* clip : {"Video/Intro_screen_in.bik", "Video/Intro_screen_out.bik"}) {
        ASSERT_TRUE(std::filesystem::remove(mData.Native(clip)));
    }
    Start();
    const MainMenu::State& state = MainMenu::GetState();
    Move(MenuButtonX(kChoiceCampaign), kStripY);
    Pump(200);
    EXPECT_EQ(state.titleRaised, 1);
    EXPECT_EQ(state.titleClipPlaying, 0);
    EXPECT_EQ(state.titleY, 400);
    Move(400, 300);
    Pump(200);
    EXPECT_EQ(state.titleRaised, 0);
    EXPECT_EQ(state.titleClipPlaying, 0);
    EXPECT_EQ(state.titleY, 0);
}

TEST_F(MainMenuTest, HoverSoundsFollowTheButtonsPlaceOnTheStrip) {
    Start();
    ASSERT_NE(gSoundSystem, nullptr);
    const int32_t left = gHighlightLeftVoice;
    const int32_t centre = gHighlightVoice;
    const int32_t right = gHighlightRightVoice;
    ASSERT_GE(left, 0);
    // Which of the three voices each move starts; -1 for none.
    const auto soundOf = [&](int x) {
        for (int32_t voice : {left, centre, right}) (void)gSoundSystem->StopVoice(voice);
        gSoundSystem->Update();
        Move(x, kStripY);
        for (int32_t voice : {left, centre, right}) {
            if (gSoundSystem->GetVoice(voice)->playing) return voice;
        }
        return -1;
    };
    const int32_t expected[] = {left, left, left, centre, right, right, right};
    for (int32_t i = 0; i < kMainMenuChoiceCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(soundOf(MenuButtonX(i)), expected[i]);
    }
    // Moving within the same button plays nothing.
    EXPECT_EQ(soundOf(MenuButtonX(kChoiceExit) + 10), -1);
}
