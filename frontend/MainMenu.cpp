/*
 * Runs the front menu: sets up the session, options and dialog on each entry, animates the button
 * strip and the title above it, and starts what the player chooses. After ShowMainMenu has
 * prepared all this, HandleInput routes the events: hovers pick the button to animate, ticks step
 * its strip and decide when a title clip starts, and a left release can lead to RunChoice. The
 * handlers share gState, where titleClipPlaying keeps a second clip from starting until the end
 * callback clears it. While the clips own the title area, presents leave it out; FreeTitleVideos
 * ends that.
 */
#include "frontend/MainMenu.h"

#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "editor/ScenarioEditor.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/Options.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "engine/ui/ScreenEffects.h"
#include "frontend/LoadingScreen.h"
#include "frontend/OptionsScreen.h"
#include "frontend/ScreenInputHooks.h"
#include "frontend/ScreenSounds.h"
#include "frontend/TutorialList.h"
#include "gameui/TooltipLevel.h"
#include "heroes/HeroRosterScreen.h"
#include "net/NetSession.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"
#include "scenario/GameMode.h"

#include <new>
#include <vector>

// Tested at the top of HandleInput, so ticks are ignored along with clicks and the animation
// stands still while it is 1. ShowMainMenu clears it, RunChoice sets it for skirmish, multiplayer
// and the tutorial, and SetMainMenuChoice can change it either way.
uint8_t gMainMenuChoiceMade = 0;
PROGRAM_STATE(gMainMenuChoiceMade);

namespace {

// Strip and still ids alternate, two per button: button 3 has 21188 + 6 = 21194 for its strip and
// 21195 for its still picture.
constexpr int32_t kFirstAnimationPicture = 21188;   // + 2i: button i's animation strip
constexpr int32_t kFirstStaticPicture = 21189;      // + 2i: button i's still picture
constexpr int32_t kTitlePicture = 21203;
constexpr int32_t kVersionLabel = 12004;
constexpr const char* kVersionText = "V 1.04";
constexpr int32_t kMenuDepth = 100;
constexpr int32_t kHoldPicture = 486;
constexpr int32_t kFrameWidth = 110;
constexpr int32_t kStripFrames = 16;
constexpr int32_t kOutOfSight = 1000;
constexpr int32_t kClickPauseMs = 500;
constexpr int32_t kSessionPauseMs = 500;
constexpr int32_t kMusicStartTicks = 7;
constexpr int32_t kDrainLimit = 500;
constexpr int16_t kFadeSteps = 6;
constexpr int32_t kMenuEaxEnvironment = 1;
constexpr int32_t kEditorCursor = 5;
constexpr int32_t kIdleTitle = 100;
constexpr int32_t kBlankTitle = -1;
constexpr int16_t kClipX = 168;
constexpr int16_t kClipY = 112;
constexpr const char* kTitleInClip = "Video\\Intro_screen_in.bik";
constexpr const char* kTitleOutClip = "Video\\Intro_screen_out.bik";
// Where the title clips play; presents leave it to them.
constexpr ScreenRect kTitleArea{0, 100, 800, 400};

enum class HoverSound { kLeft, kCentre, kRight };

struct MenuButton {
    int32_t image;
    const char* hoverStrip;
    const char* pressedStrip;
    HoverSound sound;
    int32_t titleX;
    int32_t titleY;
};

// Indexed by MainMenuChoice, so the order must follow that enum. The title origins lie 800 apart
// across and 400 down; the idle title at (0, 0) and the blank one at (800, 1200) belong to no
// button and are handled in ShowTitlePicture.
constexpr MenuButton kButtons[kMainMenuChoiceCount] = {
    {285, "butt_camp1anim.bmp", "butt_camp2anim.bmp", HoverSound::kLeft, 0, 400},
    {301, "butt_skirm1anim.bmp", "butt_skirm2anim.bmp", HoverSound::kLeft, 0, 800},
    {295, "butt_multi1anim.bmp", "butt_multi2anim.bmp", HoverSound::kLeft, 0, 1200},
    {304, "butt_tute1anim.bmp", "butt_tute2anim.bmp", HoverSound::kCentre, 0, 1600},
    {289, "butt_edit1anim.bmp", "butt_edit2anim.bmp", HoverSound::kRight, 800, 0},
    {296, "butt_options1anim.bmp", "butt_options2anim.bmp", HoverSound::kRight, 800, 400},
    {292, "butt_exit1anim.bmp", "butt_exit2anim.bmp", HoverSound::kRight, 800, 800},
};

MainMenu::State gState;
uint8_t gFirstMusicPending = 1;
int16_t gFirstMusicTicks = 0;
VideoClip* gTitleInClip = nullptr;
VideoClip* gTitleOutClip = nullptr;

bool IsButton(int32_t i) { return i >= 0 && i < kMainMenuChoiceCount; }

// True when the release point lies over the very button the event names. A press on button 2
// released over button 3 hits a control with subIndex 3, fails the comparison and chooses nothing.
bool ReleasedOver(const InterfaceEvent& event) {
    if (gInterface == nullptr) return false;
    DialogTemplate* dialog = nullptr;
    const DialogControl* control = gInterface->HitTest(event.x, event.y, &dialog);
    return control != nullptr && dialog != nullptr && dialog->number == kMainMenuDialog &&
           control->templateId == kMainMenuButton && control->subIndex == event.subIndex;
}

void PlayHoverSound(int32_t button) {
    switch (kButtons[button].sound) {
    case HoverSound::kLeft:
        PlayScreenVoice(gHighlightLeftVoice);
        break;
    case HoverSound::kCentre:
        PlayScreenVoice(gHighlightVoice);
        break;
    case HoverSound::kRight:
        PlayScreenVoice(gHighlightRightVoice);
        break;
    }
}

// Starts a title clip; one that cannot play ends at once, so the title never waits for it.
void PlayTitleClip(VideoClip* clip, void (*done)(int32_t)) {
    // Set before Play, because the end callbacks are what clear it: when the clip is null or
    // refuses to play, done(0) runs at once and must be the last to write the flag.
    gState.titleClipPlaying = 1;
    if (clip != nullptr && clip->Play(kClipX, kClipY, 0)) return;
    done(0);
}

bool CreateTitleClips() {
    MainMenu::FreeTitleVideos();
    gTitleInClip = new (std::nothrow) VideoClip(kTitleInClip, kVideoTitleMenuClip);
    gTitleOutClip = new (std::nothrow) VideoClip(kTitleOutClip, kVideoTitleMenuClip);
    if (gTitleInClip == nullptr || gTitleOutClip == nullptr) return false;
    gTitleInClip->SetEndCallback(MainMenu::OnTitleInDone);
    gTitleOutClip->SetEndCallback(MainMenu::OnTitleOutDone);
    return true;
}

void CloseAndHide() {
    if (gInterface == nullptr) return;
    (void)gInterface->HideDialog(kMainMenuDialog, 0, 0, 1);
    (void)gInterface->CloseDialog(kMainMenuDialog);
}

// Steps the hovered button's animation: a new button starts at frame 0, the running one moves
// on every second tick, so each frame lasts 100 ms.
void AnimateHoveredButton() {
    const int32_t button = gState.hoveredButton;
    if (!IsButton(button)) return;
    // animatedButton is the last button stepped here, hoveredButton the one under the pointer.
    // When they differ, the new button shows frame 0 on this very tick without waiting.
    const bool fresh = button != gState.animatedButton;
    if (!fresh) {
        // frameDelay alternates between 0 and 1. After frame 0 is drawn it is 0; the next tick
        // makes it 1 and returns, and the one after that draws frame 1.
        if (gState.frameDelay == 1) {
            gState.frameDelay = 0;
        } else {
            ++gState.frameDelay;
            return;
        }
    } else {
        gState.animatedButton = button;
        gState.frame = 0;
    }
    // The image is swapped only when the press state and the loaded strip disagree, so a held
    // button does not reload it on each step. The frame number carries over, and the animation
    // goes on from the same place.
    if (gState.pressed && !gState.pressedStrip) {
        MainMenu::LoadPressedStrip(button);
    } else if (!gState.pressed && gState.pressedStrip) {
        MainMenu::LoadHoverStrip(button);
    }
    // frame holds the next frame to draw, since it is raised after drawing; 16 wraps to 0 here,
    // before ShowButtonFrame turns it into an offset.
    if (gState.frame >= kStripFrames) gState.frame = 0;
    MainMenu::ShowButtonFrame(button);
    gState.frameDelay = 0;
    ++gState.frame;
}

// Runs on each tick that finds the pointer above the strip, so repeating it must do no harm:
// hoveredButton is -1 after the first pass, and the clip starts only while the title is raised and
// no clip runs. If the raising clip is still playing, the lowering waits for a later tick.
void OnPointerAboveStrip() {
    gState.pressed = 0;
    if (IsButton(gState.hoveredButton)) MainMenu::RestoreButtonPicture(gState.hoveredButton);
    gState.hoveredButton = -1;
    gState.frame = 0;
    gState.frameDelay = 0;
    if (gState.titleRaised && !gState.titleClipPlaying) {
        gState.titleRaised = 0;
        PlayTitleClip(gTitleOutClip, MainMenu::OnTitleOutDone);
    }
}

void OnNoChoiceHovered() {
    if (IsButton(gState.hoveredButton)) MainMenu::RestoreButtonPicture(gState.hoveredButton);
    gState.hoveredButton = -1;
    MainMenu::ShowTitlePicture(kBlankTitle);
    gState.frame = 0;
    gState.frameDelay = 0;
}

void OnTick(const InterfaceEvent& event) {
    if (gFirstMusicPending) {
        // The counter has to pass 7, so the eighth tick starts the music. Clearing
        // gFirstMusicPending then stops the count until ResetFirstMusic.
        if (++gFirstMusicTicks > kMusicStartTicks) {
            gFirstMusicTicks = 0;
            gFirstMusicPending = 0;
            PlayMusicCue(0);
        }
    }
    if (event.y < kMainMenuStripTop) {
        OnPointerAboveStrip();
        return;
    }
    AnimateHoveredButton();
    // titleRaised keeps this from repeating while the pointer stays in the strip, and a lowering
    // clip still running puts it off to a later tick.
    if (!gState.titleRaised && !gState.titleClipPlaying) {
        gState.titleRaised = 1;
        PlayTitleClip(gTitleInClip, MainMenu::OnTitleInDone);
    }
}

void OnHover(const InterfaceEvent& event) {
    if (event.controlId == kMainMenuButton) {
        const int32_t button = event.subIndex;
        if (!IsButton(button) || button == gState.hoveredButton) return;
        PlayHoverSound(button);
        if (IsButton(gState.hoveredButton)) MainMenu::RestoreButtonPicture(gState.hoveredButton);
        gState.hoveredButton = button;
        MainMenu::HideButtonPicture(button);
        // While a clip runs the title is left alone; OnTitleInDone looks up hoveredButton and
        // shows the right title when the clip ends.
        if (gState.titleRaised && !gState.titleClipPlaying) MainMenu::ShowTitlePicture(button);
    } else if (event.controlId == kMainMenuNoChoiceButton) {
        OnNoChoiceHovered();
    } else if (event.controlId == -1) {
        if (event.y < kMainMenuStripTop) {
            if (IsLeftButtonHeld()) MainMenu::ResetButtons(false);
        } else {
            OnNoChoiceHovered();
        }
    }
}

bool IsInputMessage(uint32_t message) {
    return (message >= kWmKeyDown && message <= kWmSysKeyUp) || (message >= kWmMouseMove && message <= kWmMouseWheel);
}

// Input that waited while the menu was being built is dropped, so a click made during a fade
// does not choose on the new menu. Everything else (a close request, the quit message) stays.
void DrainStaleInput() {
    if (gMessageQueue == nullptr) return;
    // Messages to keep are gathered first and posted back after the loop. Posted inside it, they
    // would join the end of the queue being read and be met again, up to the limit of 500.
    std::vector<WindowMessage> kept;
    WindowMessage message{};
    for (int32_t i = 0; i < kDrainLimit && gMessageQueue->Peek(&message, true); ++i) {
        if (!IsInputMessage(message.message)) kept.push_back(message);
    }
    for (const WindowMessage& keep : kept) gMessageQueue->Post(keep.window, keep.message, keep.wParam, keep.lParam);
}

}  // namespace

void SetMainMenuChoice(int32_t flag) {
    gMainMenuChoiceMade = flag != 0 ? 0 : 1;
    if (flag != 0 && gNetSession != nullptr) gNetSession->ResetRole();
}

void ShowMainMenu(int32_t returning) {
    if (gSoundSystem != nullptr && gSoundSystem->IsEaxActive()) (void)gSoundSystem->SetEaxEnvironment(kMenuEaxEnvironment);

    // The old session is deleted before a new one is made, and the half-second pause falls only
    // when there was one.
    if (gNetSession != nullptr) {
        delete gNetSession;
        gNetSession = nullptr;
        PlatformSleep(kSessionPauseMs);
    }
    gNetSession = new (std::nothrow) NetSession(gNetApplicationGuid);
    if (gNetSession == nullptr || gNetSession->IsLobbyLaunched()) {
        if (gInterface != nullptr) gInterface->RequestQuit();
        return;
    }

    Options::Load();
    // The option counts from 0 and gGameSpeed from 1: option 2 gives speed 3.
    gGameSpeed = static_cast<int16_t>(gOptions.gameSpeed + 1);
    gTooltipLevel = gOptions.tooltipLevel;
    gGameMode = kGameModeMainMenu;
    gDisplayWidth = 800;

    if (gGraphics != nullptr) {
        gGraphics->SetScreenHold(true);
        gGraphics->ShowHoldPicture(kHoldPicture);
        gGraphics->HideCursor();
    }
    HeroRoster::ForgetZoomClip();
    gMainMenuChoiceMade = 0;

    if (!CreateTitleClips()) return;
    gState = MainMenu::State{};

    (void)LoadScreenSounds(0);
    ClearHeldButtons();
    if (gInterface == nullptr) return;
    (void)gInterface->OpenScreen(kMainMenuScreen, MainMenu::ScreenInput);
    if (!gInterface->OpenDialog(kMainMenuDialog, 2000, 2000, kMenuDepth, MainMenu::HandleInput)) return;
    (void)gInterface->SetControlPictureOrigin(kMainMenuDialog, kTitlePicture, 0, 0, 0);
    (void)gInterface->HideDialog(kMainMenuDialog, 0, 0, 0);
    (void)gInterface->MoveDialog(kMainMenuDialog, 0, 0);
    (void)gInterface->SetLabelText(kMainMenuDialog, kVersionLabel, 0, kVersionText);
    (void)gInterface->ShowDialog(kMainMenuDialog, 0, 0);
    // This shows the idle title, so the title for a return from another screen has to be set after
    // it.
    MainMenu::ResetButtons(true);

    // On a return the title counts as raised, and the pointer is placed at y = 300, above the
    // strip's top at 514. Unless the pointer moves down first, the next tick plays the lowering
    // clip, which ends on the idle title.
    gState.titleRaised = returning == 1 ? 1 : 0;
    MainMenu::ShowTitlePicture(returning == 1 ? kBlankTitle : kIdleTitle);

    if (gGraphics != nullptr) {
        gGraphics->SetScreenHold(false);
        gGraphics->SetMousePosition(400, 300);
        // One full present comes before the title area is excluded; the other way round, the title
        // just set would be left out of it.
        gGraphics->PresentFrame(true, true, true, true);
        gGraphics->SetExcludedRect(kTitleArea);
        gGraphics->ShowCursor();
    }
    DrainStaleInput();
}

namespace MainMenu {

const State& GetState() { return gState; }
bool IsFirstMusicPending() { return gFirstMusicPending != 0; }
void ResetFirstMusic() {
    gFirstMusicPending = 1;
    gFirstMusicTicks = 0;
}

// May be called again at any time, as both pointers are null afterwards. The exclusion is lifted
// too, because with the clips gone nothing else would paint that area.
void FreeTitleVideos() {
    delete gTitleInClip;
    gTitleInClip = nullptr;
    delete gTitleOutClip;
    gTitleOutClip = nullptr;
    if (gGraphics != nullptr) gGraphics->ClearExcludedRect();
}

void CloseTitleVideos() {
    if (gTitleInClip != nullptr) (void)gTitleInClip->Close(1);
    if (gTitleOutClip != nullptr) (void)gTitleOutClip->Close(1);
    gState.titleClipPlaying = 0;
}

// The clips are closed first and the idle title is set after them, so a title set by an end
// callback cannot remain. With titleRaised at 0, the first tick in the strip after the list goes
// plays the raising clip again.
void PauseTitleForList() {
    CloseTitleVideos();
    gState.titleRaised = 0;
    ShowTitlePicture(kIdleTitle);
    if (gGraphics != nullptr) {
        gGraphics->ClearExcludedRect();
        (void)gGraphics->InvalidateScreen();
    }
}

void ResumeTitleAfterList() {
    if (gGraphics == nullptr) return;
    // Composed whole before the clips' area is left to them again.
    (void)gGraphics->InvalidateScreen();
    gGraphics->PresentFrame(true, true, true, true);
    gGraphics->SetExcludedRect(kTitleArea);
}

// Picks a part of one large picture by moving its origin: choice 1 gives (0, 800), -1 the blank
// title at (800, 1200) and 100 the idle one at (0, 0). Other values change nothing. The origin is
// recorded in gState even without an interface.
void ShowTitlePicture(int32_t choice) {
    int32_t x = 0;
    int32_t y = 0;
    if (IsButton(choice)) {
        x = kButtons[choice].titleX;
        y = kButtons[choice].titleY;
    } else if (choice == kBlankTitle) {
        x = 800;
        y = 1200;
    } else if (choice != kIdleTitle) {
        return;
    }
    gState.titleX = x;
    gState.titleY = y;
    if (gInterface != nullptr) (void)gInterface->SetControlPictureOrigin(kMainMenuDialog, kTitlePicture, 0, x, y);
}

// Takes the frame from gState, so the caller must have wrapped it below 16 already. Frame 5 puts
// the origin at x = 5 * 110 = 550.
void ShowButtonFrame(int32_t button) {
    if (!IsButton(button) || gInterface == nullptr) return;
    (void)gInterface->SetControlPictureOrigin(kMainMenuDialog, kFirstAnimationPicture + 2 * button, 0,
                                              gState.frame * kFrameWidth, 0);
}

void LoadHoverStrip(int32_t button) {
    if (!IsButton(button)) return;
    if (gGraphics != nullptr) (void)gGraphics->SetImageSource(kButtons[button].image, kButtons[button].hoverStrip);
    gState.pressedStrip = 0;
}

void LoadPressedStrip(int32_t button) {
    if (!IsButton(button)) return;
    if (gGraphics != nullptr) (void)gGraphics->SetImageSource(kButtons[button].image, kButtons[button].pressedStrip);
    gState.pressedStrip = 1;
}

// The still picture stays in the dialog but has its origin moved to (1000, 1000), which leaves the
// animation to be seen; RestoreButtonPicture undoes this with (0, 0).
void HideButtonPicture(int32_t button) {
    if (!IsButton(button) || gInterface == nullptr) return;
    (void)gInterface->SetControlPictureOrigin(kMainMenuDialog, kFirstStaticPicture + 2 * button, 0, kOutOfSight,
                                              kOutOfSight);
}

void RestoreButtonPicture(int32_t button) {
    if (!IsButton(button) || gInterface == nullptr) return;
    (void)gInterface->SetControlPictureOrigin(kMainMenuDialog, kFirstStaticPicture + 2 * button, 0, 0, 0);
}

void ResetButton(int32_t button) {
    if (!IsButton(button) || gInterface == nullptr) return;
    (void)gInterface->SetControlPictureOrigin(kMainMenuDialog, kFirstStaticPicture + 2 * button, 0, 0, 0);
    (void)gInterface->SetButtonState(kMainMenuDialog, kMainMenuButton, button, kStateNormal);
}

void ResetButtons(bool moveMouse) {
    for (int32_t i = 0; i < kMainMenuChoiceCount; ++i) {
        RestoreButtonPicture(i);
        LoadHoverStrip(i);
        ResetButton(i);
    }
    ShowTitlePicture(kIdleTitle);
    if (gInterface != nullptr) {
        (void)gInterface->SetButtonState(kMainMenuDialog, kMainMenuNoChoiceButton, 0, kStateNormal);
    }
    if (gGraphics != nullptr) {
        if (moveMouse) gGraphics->SetMousePosition(400, 300);
        gGraphics->ShowCursor();
    }
}

void OpenSkirmishRoster() {
    CloseAndHide();
    HeroRoster::Open(0, 0, 0, 1);
}

void OpenMultiplayerRoster() {
    CloseAndHide();
    HeroRoster::Open(1, 0, 0, 1);
}

// The title follows the button hovered now, which may not be the one that started the clip, as
// OnHover leaves the title alone during playback. The argument is ignored, so a clip that could
// not play ends the same way.
void OnTitleInDone(int32_t) {
    ShowTitlePicture(IsButton(gState.hoveredButton) ? gState.hoveredButton : kBlankTitle);
    gState.titleClipPlaying = 0;
}

void OnTitleOutDone(int32_t) {
    ShowTitlePicture(kIdleTitle);
    gState.titleClipPlaying = 0;
}

int32_t ScreenInput(InterfaceEvent* event) { return PlainScreenInput(event); }

int32_t HandleInput(InterfaceEvent* event) {
    if (gMainMenuChoiceMade || event == nullptr) return 0;
    switch (event->kind) {
    case kEventClick:
        if ((event->modifiers & kEventModLeft) == 0) break;
        if (event->controlId == kMainMenuButton) {
            gState.pressed = 0;
            // The strip's buttons report the release wherever it happens; a choice is made only
            // when it happens over the button that was pressed.
            if (ReleasedOver(*event)) RunChoice(event->subIndex);
        } else if (event->controlId == kMainMenuNoChoiceButton) {
            gState.pressed = 0;
        }
        break;
    case kEventLeftDown:
    case kEventPress:
        // The strip's buttons report a left press as a press event.
        if (event->controlId == kMainMenuButton && (event->modifiers & kEventModLeft) != 0) gState.pressed = 1;
        break;
    case kEventHover:
        OnHover(*event);
        break;
    case kEventTick:
        OnTick(*event);
        break;
    default:
        break;
    }
    return 1;
}

void RunChoice(int32_t choice) {
    if (!IsButton(choice)) return;
    PlayScreenVoice(gClickVoice);
    if (choice == kChoiceExit) FreeTitleVideos();
    PlatformSleep(kClickPauseMs);
    switch (choice) {
    case kChoiceCampaign:
        CloseAndHide();
        FreeTitleVideos();
        gGameMode = kGameModeCampaign;
        HeroRoster::Open(0, 0, 1, 1);
        break;
    case kChoiceSkirmish:
        FreeTitleVideos();
        gMainMenuChoiceMade = 1;
        gGameMode = kGameModeSkirmish;
        OpenSkirmishRoster();
        break;
    case kChoiceMultiplayer:
        gMainMenuChoiceMade = 1;
        FreeTitleVideos();
        OpenMultiplayerRoster();
        gGameMode = kGameModeMultiplayer;
        break;
    case kChoiceTutorial:
        gMainMenuChoiceMade = 1;
        // The menu stays open beneath the list: its clips are closed but kept, and
        // gMainMenuChoiceMade holds off input until it is cleared.
        PauseTitleForList();
        gGameMode = kGameModeTutorial;
        TutorialList::Open();
        break;
    case kChoiceEditor:
        FadeScreenOut(kFadeSteps, 0);
        CloseAndHide();
        FreeTitleVideos();
        gGameMode = kGameModeEditor;
        if (gInterface != nullptr) (void)gInterface->CloseScreen(-1);
        if (gGraphics != nullptr) gGraphics->SetCursorShape(kEditorCursor);
        LoadingScreen::Open(1);
        LoadingScreen::SetProgress(0);
        ScenarioEditor::Open();
        break;
    case kChoiceOptions:
        FadeScreenOut(kFadeSteps, 0);
        CloseAndHide();
        FreeTitleVideos();
        OptionsScreen::Open();
        break;
    case kChoiceExit:
        FadeScreenOut(kFadeSteps, 0);
        CloseAndHide();
        (void)FreeScreenSounds();
        (void)FreeMenuSounds();
        if (gInterface != nullptr) gInterface->RequestQuit();
        break;
    default:
        break;
    }
}

}  // namespace MainMenu
