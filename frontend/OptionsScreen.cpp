/*
 * Runs the options screen and what opens from it: the credits roll, the intro replay and the
 * high-resolution notice. Open keeps a copy of gOptions and fills the rows and the provider list;
 * clicks then edit gOptions in place through RunRow, and RefreshRows rebuilds the labels from it.
 * Accept writes the block and Cancel puts the copy back, and both go through Close to the main
 * menu. The notice and the credits turn gScreen.inputEnabled off while they are up, and the
 * credits advance by the ticks their own dialog receives.
 */
#include "frontend/OptionsScreen.h"

#include "audio/GameSoundSets.h"
#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "engine/core/GameText.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "engine/ui/ScreenEffects.h"
#include "frontend/CreditsReader.h"
#include "frontend/MainMenu.h"
#include "frontend/OptionRows.h"
#include "frontend/ScreenSounds.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformThread.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int32_t kOptionsDepth = 20000;
constexpr int32_t kNoticeDepth = 33000;
constexpr int32_t kCreditsDepth = 30000;
constexpr int32_t kNoticeButton = 231;
constexpr int32_t kCreditsCloseButton = 246;
constexpr int32_t kCreditsHeading = 12036;
constexpr int32_t kCreditsNames = 12014;
constexpr int32_t kNoProviderText = 1077;
constexpr int32_t kSoundOffText = 1076;
constexpr int32_t kLeavePauseMs = 350;
constexpr int16_t kFadeSteps = 6;
constexpr int32_t kPreviewGammaStep = 12287;
constexpr int32_t kStartupGammaStep = 8191;
constexpr int32_t kCreditsWait = 36;
constexpr int32_t kCreditsShow = 72;
constexpr int32_t kCreditsFadeMs = 2000;
constexpr int32_t kFadeInTransition = 3;
constexpr int32_t kFadeOutTransition = 1;
constexpr int16_t kIntroWidth = 640;
constexpr int16_t kIntroHeight = 480;
constexpr int16_t kIntroY = 80;
constexpr const char* kIntroVideo = "VIDEO\\SkarnholdIntro.bik";

// kPhaseRead, kPhaseShow and kPhaseShown repeat for each group. The two phases ending in Last do
// the same work for the final group but lead to kPhaseEnding instead of back to kPhaseRead.
enum CreditsPhase : int32_t {
    kPhaseRead = 0,
    kPhaseShow = 1,
    kPhaseShown = 2,
    kPhaseShowLast = 5,
    kPhaseShownLast = 8,
    kPhaseEnding = 10,
};

struct ScreenState {
    bool open = false;
    bool inputEnabled = false;
    bool replaying = false;  // the intro plays over the hidden rows
    // The options as they were when the screen opened; Cancel copies them back over gOptions.
    OptionsBlock saved{};
    ProviderTable providers;
    // The text last built for each row. RowLabel hands out pointers into it, so what they point at
    // changes with the next RefreshRows.
    std::array<std::array<char, kControlTextSize>, kOptionRowCount> labels{};
};

struct CreditsState {
    bool rolling = false;
    FILE* file = nullptr;
    // Counts ticks, and starts over when a group is shown and again when it fades out.
    int32_t counter = 0;
    int32_t phase = kPhaseRead;
    int32_t voice = -1;
};

ScreenState gScreen;
CreditsState gCredits;

const char* XciString(int32_t list, int32_t line) {
    return gInterface != nullptr ? gInterface->GetXciString(list, line) : "";
}

OptionRowContext RowContext() {
    OptionRowContext context;
    context.simpleSound = gSimpleSound != 0;
    context.gammaSupported = gGraphics != nullptr && gGraphics->SupportsGamma();
    return context;
}

// A higher level lowers the top of the gamma range. Level 0 gives 65535 at either step; level 4
// gives 65535 - 49148 = 16387 with the preview step and 65535 - 32764 = 32771 with the startup
// step.
void SetGammaLevel(int16_t level, int32_t step) {
    if (gGraphics == nullptr) return;
    const int32_t maximum = 65535 - step * level;
    gGraphics->SetGamma(maximum, maximum, maximum, 0);
}

void ApplyEax() {
    if (gSoundSystem != nullptr) (void)gSoundSystem->SetEaxEnabled(gOptions.eaxEnabled);
}

void DisableProviderList() {
    if (gInterface == nullptr) return;
    (void)gInterface->ClearList(kOptionsDialog, kProviderList, 0);
    (void)gInterface->SetControlState(kOptionsDialog, kProviderList, 0, kStateDisabled);
}

// Any value other than 1 counts as off and becomes 1, which matches how OptionRowLabel reads these
// fields.
void ToggleByte(uint8_t& field) { field = field == 1 ? 0 : 1; }

// A row's click; false when the row refuses it (nothing changes then).
bool RunRow(int32_t row) {
    const bool simple = gSimpleSound != 0;
    switch (row) {
    case kRowSound3d:
        if (simple) return false;
        if (gOptions.sound3d == 1) {
            gOptions.sound3d = 0;
            DisableProviderList();
            if (gOptions.eaxEnabled == 1) {
                gOptions.eaxEnabled = 0;
                ApplyEax();
            }
        } else {
            gOptions.sound3d = 1;
            OptionsScreen::FillProviderList();
        }
        // HandleInput redraws the clicked row; this redraws the EAX row, whose fields may have
        // changed in either branch. It comes after FillProviderList, which works out eaxAvailable.
        OptionsScreen::RefreshRows(kRowEax, false);
        return true;
    case kRowTerrainAmbience:
        if (simple) return false;
        ToggleByte(gOptions.terrainAmbience);
        return true;
    case kRowUnitMoveLoop:
        ToggleByte(gOptions.unitMoveLoop);
        return true;
    case kRowSoundVolume:
        gOptions.soundVolume = NextSoundVolume(gOptions.soundVolume);
        return true;
    case kRowMusicVolume:
        gOptions.musicVolume = NextMusicVolume(gOptions.musicVolume);
        SetMusicVolume(gOptions.musicVolume);
        return true;
    case kRowMovementSounds:
        ToggleByte(gOptions.movementSounds);
        return true;
    case kRowUnitVoices:
        ToggleByte(gOptions.unitVoices);
        return true;
    case kRowEax:
        if (simple || gOptions.eaxAvailable == 0) return false;
        ToggleByte(gOptions.eaxEnabled);
        if (gSoundSystem != nullptr) gSoundSystem->DetectEax();
        ApplyEax();
        return true;
    case kRowTooltipLevel:
        gOptions.tooltipLevel = NextTooltipLevel(gOptions.tooltipLevel);
        return true;
    case kRowScrollSpeed:
        gOptions.scrollSpeed = NextScrollSpeed(gOptions.scrollSpeed);
        return true;
    case kRowGameSpeed:
        gOptions.gameSpeed = NextGameSpeed(gOptions.gameSpeed);
        return true;
    case kRowHighResolution:
        ToggleByte(gOptions.highResolution);
        return true;
    case kRowShadowEffects:
        ToggleByte(gOptions.shadowEffects);
        return true;
    case kRowSpriteEffects:
        ToggleByte(gOptions.spriteEffects);
        return true;
    case kRowBloodEffects:
        ToggleByte(gOptions.bloodEffects);
        return true;
    case kRowBrightness:
        // Refused without gamma support, where the label reads the not-available line whatever the
        // level is.
        if (!RowContext().gammaSupported) return false;
        gOptions.brightness = NextBrightness(gOptions.brightness);
        SetGammaLevel(gOptions.brightness, kPreviewGammaStep);
        return true;
    case kRowMouseStyle:
        ToggleByte(gOptions.mouseCommandStyle);
        return true;
    default:
        return false;
    }
}

// The row a button stands for, -1 for none.
int32_t RowOfButton(int32_t control, int32_t subIndex) {
    if (subIndex < 0 || subIndex >= kOptionRowCount) return -1;
    // The control id has to match as well: sub-index 9 belongs to button 259, so control 239 with
    // sub-index 9 gives -1.
    return OptionRowControl(subIndex) == control ? subIndex : -1;
}

void OpenHiResNotice() {
    if (gInterface == nullptr) return;
    // The rows beneath must not take clicks while the notice is up. If the dialog fails to open,
    // input is turned on again right here, because HiResNoticeInput, which otherwise does it, will
    // get no events.
    gScreen.inputEnabled = false;
    if (!gInterface->OpenDialog(kHiResNoticeDialog, 100, 150, kNoticeDepth, OptionsScreen::HiResNoticeInput)) {
        gScreen.inputEnabled = true;
        return;
    }
    (void)gInterface->SetButtonState(kHiResNoticeDialog, kNoticeButton, 0, kStateNormal);
}

// A list position is not a table index, so ProviderTable translates it, and a negative result
// changes nothing. The name is stored first because the EAX query and SelectProvider both work
// from gOptions.providerName; the EAX setting is applied last, to the newly selected provider.
void SelectProviderOfList(int32_t position) {
    const int32_t index = gScreen.providers.TableIndexOfListPosition(position);
    if (index < 0) return;
    std::snprintf(gOptions.providerName, sizeof gOptions.providerName, "%s", gScreen.providers.Name(index));
    gOptions.eaxAvailable = gSoundSystem != nullptr && gSoundSystem->ProviderHasEax(gOptions.providerName) ? 1 : 0;
    OptionsScreen::RefreshRows(kRowEax, false);
    if (gSoundSystem != nullptr) (void)gSoundSystem->SelectProvider(gOptions.providerName);
    ApplyEax();
}

bool IsLeaveKey(const InterfaceEvent& event) { return event.kind == kEventKey && event.controlId == kKeyEscape; }

// Shared end of Accept and Cancel. ShowMainMenu loads the options again, so both must write the
// file before this runs, or its older values would replace what they just set.
void Leave() {
    OptionsScreen::Close();
    PlatformSleep(kLeavePauseMs);
    FadeScreenOut(kFadeSteps, 0);
    ShowMainMenu(1);
}

// The rows with an immediate effect applied it when clicked, so only the file is left to write.
void Accept() {
    OptionsScreen::WriteFile();
    Leave();
}

// Copying the block back is not enough: the provider, EAX, music volume and gamma may already have
// taken effect during editing, so each is applied again from the saved values. The file is
// rewritten too, as FillProviderList may have saved a fallback provider while the screen was open.
void Cancel() {
    gOptions = gScreen.saved;
    OptionsScreen::WriteFile();
    if (gSoundSystem != nullptr) (void)gSoundSystem->SelectProvider(gOptions.providerName);
    ApplyEax();
    SetMusicVolume(gOptions.musicVolume);
    SetGammaLevel(gOptions.brightness, kStartupGammaStep);
    Leave();
}

// Each way out ends in OnIntroReplayDone, which brings back the cursor, the dialog and the music:
// directly when the file, the clip or its playback fails, and as the clip's end callback
// otherwise.
void StartIntroReplay() {
    if (gGraphics != nullptr) gGraphics->HideCursor();
    char path[260];
    std::snprintf(path, sizeof path, "%s", kIntroVideo);
    // Opened only to learn whether the file is there; the handle is closed again and the clip gets
    // the path. The media drive is tried second.
    FILE* file = PlatformFopen(path, "rb");
    if (file == nullptr) {
        std::snprintf(path, sizeof path, "%c:\\Video\\SkarnholdIntro.bik", static_cast<char>(gMediaDriveLetter));
        file = PlatformFopen(path, "rb");
    }
    if (file == nullptr) {
        OptionsScreen::OnIntroReplayDone(0);
        return;
    }
    std::fclose(file);
    auto* clip = new (std::nothrow) VideoClip(path, kVideoFullScreenMovie);
    if (clip == nullptr) {
        OptionsScreen::OnIntroReplayDone(0);
        return;
    }
    clip->SetDisplaySize(kIntroWidth, kIntroHeight);
    clip->SetEndCallback(OptionsScreen::OnIntroReplayDone);
    if (gInterface != nullptr) (void)gInterface->HideDialog(kOptionsDialog, 0, 0, 0);
    // Set before Play, so that the value the end callback writes is the later one.
    gScreen.replaying = true;
    if (clip->Play(0, kIntroY, 0)) return;
    delete clip;
    OptionsScreen::OnIntroReplayDone(0);
}

// Uses gInterface unchecked; StepCredits tests it before the calls that lead here.
void SetCreditsLine(int32_t control, int32_t subIndex, const std::string& text) {
    (void)gInterface->SetLabelText(kCreditsTextDialog, control, subIndex, text.c_str());
    (void)gInterface->SetLabelAlignment(kCreditsTextDialog, control, subIndex, 1);
}

void EndCredits() {
    // Close calls this whether or not the credits run. Without the test it would start the music
    // cue and turn input on each time.
    if (!gCredits.rolling) return;
    gCredits.rolling = false;
    // Already null once the last group has been read, as ShowNextGroup closes the file early.
    if (gCredits.file != nullptr) {
        std::fclose(gCredits.file);
        gCredits.file = nullptr;
    }
    if (gInterface != nullptr) {
        (void)gInterface->CloseDialog(kCreditsTextDialog);
        (void)gInterface->CloseDialog(kCreditsDialog);
    }
    if (gSoundSystem != nullptr) {
        if (gCredits.voice >= 0) (void)gSoundSystem->CloseStream(gCredits.voice);
        (void)gSoundSystem->CloseAllStreams();
    }
    gCredits.voice = -1;
    gScreen.inputEnabled = true;
    PlayMusicCue(0);
}

// Needs an open file. That holds because it is called in kPhaseRead alone, which is never entered
// again once the file is closed: the end of the file goes to kPhaseEnding, and the last group goes
// through the two Last phases.
void ShowNextGroup() {
    std::array<std::string, kCreditsGroupLines> lines;
    const CreditsGroupKind kind = ReadCreditsGroup(gCredits.file, lines);
    if (kind == CreditsGroupKind::kEnd) {
        std::fclose(gCredits.file);
        gCredits.file = nullptr;
        gCredits.phase = kPhaseEnding;
        return;
    }
    if (kind == CreditsGroupKind::kLastGroup) {
        std::fclose(gCredits.file);
        gCredits.file = nullptr;
    }
    (void)gInterface->HideDialog(kCreditsTextDialog, 0, 0, 0);
    SetCreditsLine(kCreditsHeading, 0, lines[0]);
    for (int i = 0; i < 3; ++i) SetCreditsLine(kCreditsNames, i, lines[static_cast<size_t>(1 + i)]);
    SetCreditsLine(kCreditsHeading, 10, lines[4]);
    for (int i = 0; i < 3; ++i) SetCreditsLine(kCreditsNames, 10 + i, lines[static_cast<size_t>(5 + i)]);
    gCredits.phase = kind == CreditsGroupKind::kLastGroup ? kPhaseShowLast : kPhaseShow;
}

void StepCredits() {
    if (!gCredits.rolling || gInterface == nullptr) return;
    ++gCredits.counter;
    switch (gCredits.phase) {
    case kPhaseRead:
        // StartCredits sets the counter to 36, so the first tick makes it 37 and reads a group at
        // once. Later groups wait for 36 ticks from the start of the previous fade-out.
        if (gCredits.counter >= kCreditsWait) ShowNextGroup();
        break;
    case kPhaseShow:
    case kPhaseShowLast:
        // The text was filled in on an earlier tick; the fade-in starts on this one, and the 72
        // ticks until the fade-out are counted from here, fade-in included.
        gCredits.counter = 0;
        (void)gInterface->ShowDialog(kCreditsTextDialog, kFadeInTransition, kCreditsFadeMs);
        gCredits.phase = gCredits.phase == kPhaseShow ? kPhaseShown : kPhaseShownLast;
        break;
    case kPhaseShown:
    case kPhaseShownLast:
        if (gCredits.counter >= kCreditsShow) {
            (void)gInterface->HideDialog(kCreditsTextDialog, kFadeOutTransition, kCreditsFadeMs, 0);
            gCredits.counter = 0;
            gCredits.phase = gCredits.phase == kPhaseShown ? kPhaseRead : kPhaseEnding;
        }
        break;
    case kPhaseEnding:
        // After the last group's fade-out the counter starts from 0, so the roll ends on the 73rd
        // tick. When the file ends without a last group the counter is not reset: reaching here at
        // 36 leaves 37 ticks to go.
        if (gCredits.counter > kCreditsShow) EndCredits();
        break;
    default:
        break;
    }
}

}  // namespace

namespace OptionsScreen {

void WriteFile() { (void)Options::WriteFile(); }

void Open() {
    // Copied before anything else, because FillProviderList below can already change the provider
    // name and the EAX fields.
    gScreen.saved = gOptions;
    gScreen.inputEnabled = true;
    gScreen.replaying = false;
    gScreen.open = false;
    if (gInterface == nullptr) return;
    if (!gInterface->OpenDialog(kOptionsDialog, 0, 0, kOptionsDepth, HandleInput)) {
        // Without its dialog the screen cannot be left; the menu comes back instead.
        ShowMainMenu(1);
        return;
    }
    gScreen.open = true;
    for (int32_t row = 0; row < kOptionRowCount; ++row) {
        (void)gInterface->SetButtonState(kOptionsDialog, OptionRowControl(row), row, kStateNormal);
    }
    for (const int32_t button : {kIntroReplayButton, kCreditsButton, kAcceptButton, kCancelButton}) {
        (void)gInterface->SetButtonState(kOptionsDialog, button, 0, kStateNormal);
    }
    RefreshRows(-1, true);
    (void)gInterface->ClearList(kOptionsDialog, kProviderList, 0);
    if (gOptions.sound3d == 1) {
        FillProviderList();
    } else {
        (void)gInterface->SetControlState(kOptionsDialog, kProviderList, 0, kStateDisabled);
    }
    if (gGraphics != nullptr) {
        gGraphics->SetScreenHold(false);
        // The menu's fade left the screen dark where no control of this screen lies.
        (void)gGraphics->InvalidateScreen();
    }
}

void Close() {
    EndCredits();
    if (gInterface != nullptr) {
        (void)gInterface->CloseDialog(kHiResNoticeDialog);
        (void)gInterface->CloseDialog(kOptionsDialog);
    }
    gScreen.open = false;
}

// A negative row means all of them, and a row past the end gives an empty loop. Labels are built
// from gOptions, so this has to be called after a field changes, not before.
void RefreshRows(int32_t row, bool initial) {
    const int32_t first = row < 0 ? 0 : row;
    const int32_t last = row < 0 ? kOptionRowCount - 1 : row;
    const OptionRowContext context = RowContext();
    for (int32_t r = first; r <= last && r < kOptionRowCount; ++r) {
        char* label = gScreen.labels[static_cast<size_t>(r)].data();
        OptionRowLabel(r, gOptions, context, XciString, label, kControlTextSize);
        if (gInterface != nullptr) (void)gInterface->SetButtonText(kOptionsDialog, OptionRowControl(r), r, label);
        // initial keeps the notice away while Open fills the rows, when high resolution may simply
        // be on from before.
        if (r == kRowHighResolution && !initial && gOptions.highResolution == 1 && gOptions.hiResNotice == 1) {
            OpenHiResNotice();
        }
    }
}

void FillProviderList() {
    if (gInterface == nullptr) return;
    if (gSimpleSound != 0) {
        DisableProviderList();
        return;
    }
    // A sound layer that is off (NOSOUND) answers every provider with the same "sound is off"
    // text: say it once, leave the choice alone and keep the list closed to clicks.
    if (gSoundSystem == nullptr || !gSoundSystem->IsEnabled()) {
        char off[80];
        const char* text = gSoundSystem != nullptr ? gSoundSystem->SelectNextProvider()
                                                   : GetGameText(kSoundOffText, off, sizeof off - 1);
        DisableProviderList();
        (void)gInterface->AddListItem(kOptionsDialog, kProviderList, 0, text);
        return;
    }
    std::vector<std::string> offered;
    // The choice is reset and the providers are enumerated before the loop, which then takes one
    // name per SelectNextProvider call. A null name is stored as an empty text, which keeps the
    // later entries at their positions.
    gSoundSystem->ResetProviderChoice();
    const uint16_t count = gSoundSystem->EnumerateProviders();
    // The table holds 16 at most, and its fill stops there.
    for (uint16_t i = 0; i < count && i < kProviderTableSlots; ++i) {
        const char* name = gSoundSystem->SelectNextProvider();
        offered.emplace_back(name != nullptr ? std::string(name, strnlen(name, kProviderTableNameSize - 1)) : "");
    }
    (void)gInterface->SetControlState(kOptionsDialog, kProviderList, 0, kStateNormal);
    (void)gInterface->ClearList(kOptionsDialog, kProviderList, 0);
    gScreen.providers.Fill(offered, GetGameText(kNoProviderText), gOptions.providerName);
    for (const int32_t index : gScreen.providers.listed) {
        (void)gInterface->AddListItem(kOptionsDialog, kProviderList, 0, gScreen.providers.Name(index));
    }
    const int32_t selected = gScreen.providers.selected;
    if (selected >= 0) {
        (void)gInterface->SelectListItemByText(kOptionsDialog, kProviderList, 0, gScreen.providers.Name(selected));
        gOptions.eaxAvailable = gSoundSystem != nullptr && gSoundSystem->ProviderHasEax(gOptions.providerName) ? 1 : 0;
        return;
    }
    // No provider was selected for the name in the options, so the fallback takes its place, in
    // the file as well, and EAX goes off.
    const int32_t fallback = gScreen.providers.fallback;
    (void)gInterface->SelectListItemByText(kOptionsDialog, kProviderList, 0, gScreen.providers.Name(fallback));
    // Cleared first and copied one byte short, so the name ends in a zero even if it has to be
    // cut.
    std::memset(gOptions.providerName, 0, sizeof gOptions.providerName);
    std::strncpy(gOptions.providerName, gScreen.providers.Name(fallback), sizeof gOptions.providerName - 1);
    WriteFile();
    gOptions.eaxAvailable = 0;
    gOptions.eaxEnabled = 0;
}

// StartIntroReplay also calls this directly when nothing could play, so it must not assume that
// the dialog was hidden or that a clip existed.
void OnIntroReplayDone(int32_t) {
    gScreen.replaying = false;
    if (gInterface != nullptr) (void)gInterface->ShowDialog(kOptionsDialog, 0, 0);
    RefreshRows(-1, false);
    PlayMusicCue(0);
    if (gGraphics != nullptr) gGraphics->ShowCursor();
}

void StartCredits() {
    if (gInterface == nullptr) return;
    StopMusic();
    gCredits = CreditsState{};
    if (gSoundSystem != nullptr) {
        gCredits.voice = gSoundSystem->OpenStream(kCreditsMusic, 0);
        if (gCredits.voice >= 0) (void)gSoundSystem->PlayVoice(gCredits.voice, -1, 0);
    }
    gScreen.inputEnabled = false;
    gCredits.counter = kCreditsWait;
    // Set before the dialogs open and the file is tried. CreditsInput ignores events until then,
    // and for a missing file EndCredits would return at once, leaving input off and the music
    // stopped.
    gCredits.rolling = true;
    (void)gInterface->OpenDialog(kCreditsDialog, 0, 0, kCreditsDepth, CreditsInput);
    (void)gInterface->OpenDialog(kCreditsTextDialog, 50, 275, kCreditsDepth + 1, CreditsInput);
    (void)gInterface->HideDialog(kCreditsTextDialog, 0, 0, 0);
    (void)gInterface->SetButtonState(kCreditsDialog, kCreditsCloseButton, 0, kStateNormal);
    // No separator is added, so gLanguageFolder has to end with one.
    const std::string path = std::string(gLanguageFolder) + "Credits.txt";
    gCredits.file = PlatformFopen(path.c_str(), "r");
    if (gCredits.file == nullptr) {
        EndCredits();
        return;
    }
    gCredits.phase = kPhaseRead;
}

int32_t CreditsInput(InterfaceEvent* event) {
    if (event == nullptr || !gCredits.rolling) return 0;
    if (event->kind == kEventTick) {
        // Only the frame (dialog 295) takes ticks, so the roll steps once per interface tick.
        StepCredits();
        return 1;
    }
    if (event->kind == kEventClick || event->kind == kEventPress || IsLeaveKey(*event)) {
        PlayScreenVoice(gClickVoice);
        EndCredits();
    }
    return 1;
}

int32_t HiResNoticeInput(InterfaceEvent* event) {
    if (event == nullptr) return 0;
    // The notice has one button; Enter and Escape take it too.
    if ((event->kind == kEventClick && event->controlId == kNoticeButton) || IsLeaveKey(*event) ||
        (event->kind == kEventKey && event->controlId == kKeyEnter)) {
        PlayScreenVoice(gClickVoice);
        if (gInterface != nullptr) (void)gInterface->CloseDialog(kHiResNoticeDialog);
        gScreen.inputEnabled = true;
    }
    return 1;
}

int32_t HandleInput(InterfaceEvent* event) {
    if (event == nullptr || !gScreen.inputEnabled) return 0;
    if (event->kind == kEventSelect && event->controlId == kProviderList) {
        SelectProviderOfList(gInterface != nullptr ? gInterface->GetControlValue(kOptionsDialog, kProviderList, 0) : -1);
        return 1;
    }
    if (event->kind == kEventKey) {
        // Escape is the screen's Cancel and Enter its Accept; the intro replay takes its own keys.
        if (gScreen.replaying) return 1;
        if (IsLeaveKey(*event)) {
            PlayScreenVoice(gClickVoice);
            Cancel();
        } else if (event->controlId == kKeyEnter) {
            PlayScreenVoice(gClickVoice);
            Accept();
        }
        return 1;
    }
    if (event->kind != kEventClick) return 1;
    const int32_t row = RowOfButton(event->controlId, event->subIndex);
    // A refused click still sounds, but the label is rebuilt only when RunRow reports a change.
    if (row >= 0) {
        PlayScreenVoice(gClickVoice);
        if (RunRow(row)) RefreshRows(row, false);
        return 1;
    }
    switch (event->controlId) {
    case kAcceptButton:
        PlayScreenVoice(gClickVoice);
        Accept();
        break;
    case kCancelButton:
        PlayScreenVoice(gClickVoice);
        Cancel();
        break;
    case kIntroReplayButton:
        PlayScreenVoice(gClickVoice);
        StartIntroReplay();
        break;
    case kCreditsButton:
        PlayScreenVoice(gClickVoice);
        StartCredits();
        break;
    default:
        break;
    }
    return 1;
}

bool IsOpen() { return gScreen.open; }
bool IsInputEnabled() { return gScreen.inputEnabled; }
bool IsCreditsRolling() { return gCredits.rolling; }
int32_t CreditsPhase() { return gCredits.phase; }
const ProviderTable& Providers() { return gScreen.providers; }
const char* RowLabel(int32_t row) {
    return row >= 0 && row < kOptionRowCount ? gScreen.labels[static_cast<size_t>(row)].data() : "";
}

}  // namespace OptionsScreen
