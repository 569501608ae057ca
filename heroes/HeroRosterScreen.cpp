/*
 * Runs the screen on which the player pages through stored heroes and continues with one, loads a
 * saved game, deletes one or makes a new one. Open puts up the frame dialog and reaches Appear,
 * directly or after the zoom-in clip; Appear loads the hero list and shows the selected card.
 * HandleInput serves the frame, ShowHeroPanel the card and details, and each popup has its own
 * handler. Popups and clips switch the roster's input off, and a clip goes on through the function
 * kept in gClipDone. The selected hero is held as a copy in gShownHero and becomes gCurrentHero
 * only when it is chosen.
 */
#include "heroes/HeroRosterScreen.h"

#include "audio/GameSoundSets.h"
#include "audio/VideoClip.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "engine/ui/ScreenEffects.h"
#include "frontend/ConnectionChoice.h"
#include "frontend/ConnectionScreen.h"
#include "frontend/Lobby.h"
#include "frontend/MainMenu.h"
#include "frontend/ScreenSounds.h"
#include "heroes/CampaignScreen.h"
#include "heroes/NewHeroWizard.h"
#include "heroes/data/CampaignDefinition.h"
#include "heroes/data/CampaignProgress.h"
#include "heroes/data/HeroStore.h"
#include "heroes/data/HeroTables.h"
#include "net/NetSession.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformThread.h"
#include "rules/HeroSkills.h"
#include "scenario/GameMode.h"
#include "scenario/SavedGame.h"
#include "scenario/SavedGameFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

using HeroRoster::ScreenState;

int32_t HandleInputDelete(InterfaceEvent* event);
int32_t HandleInputPassword(InterfaceEvent* event);
int32_t HandleInputSavedGames(InterfaceEvent* event);
int32_t HandleInputNotCredited(InterfaceEvent* event);

constexpr int32_t kFrameDepth = 1000;
constexpr int32_t kCardDepth = 1010;
constexpr int32_t kDetailsDepth = 33300;
constexpr int32_t kPopupDepth = 5000;
constexpr int32_t kHintLabel = 12034;
constexpr int32_t kNameLabel = 12020;
constexpr int32_t kCardLines = 12021;
constexpr int32_t kCardPortrait = 320;
constexpr int32_t kPanelPortrait = 324;
constexpr int32_t kFirstAttributePicture = 21218;
constexpr int32_t kHintAreas = 195;
constexpr int32_t kHintEndArea = 196;
constexpr int32_t kCancelButton = 221;
constexpr int32_t kConfirmButton = 231;
constexpr int32_t kPasswordEdit = 3019;
constexpr int32_t kSavedGameList = 9017;
constexpr int32_t kDeleteQuestion = 12093;
constexpr int32_t kPopupMessage = 12101;
constexpr int32_t kPopupTexts = 236;
constexpr int32_t kCardHeadings = 238;
// These are line numbers within the kPopupTexts string list, not control ids.
constexpr int32_t kWrongPasswordLine = 0;
constexpr int32_t kNoSavedGamesLine = 1;
constexpr int32_t kDeleteQuestionLine = 2;
// A hover strip holds its frames side by side, so the picture origin runs from 0 to 110 * 15 =
// 1650.
constexpr int32_t kFrameWidth = 110;
constexpr int32_t kStripFrames = 16;
constexpr int32_t kAttributeBarWidth = 100;
constexpr int32_t kAttributeBarStep = 8;
constexpr int32_t kClickPauseMs = 300;
constexpr int32_t kContinuePauseMs = 350;
constexpr int32_t kPasswordCancelPauseMs = 800;
constexpr int32_t kCardFadeMs = 300;
constexpr int32_t kCardSlideMs = 300;
constexpr int32_t kExperienceShownCap = 19000;
constexpr int32_t kCardReloadTries = 10;
constexpr int16_t kFadeSteps = 6;
constexpr int16_t kClipTop = 100;
constexpr int16_t kZoomClipTop = 99;
// The zoom clip covers (0, 99)-(800, 401), the others (0, 100)-(800, 400).
constexpr int32_t kZoomClipHeight = 302;
constexpr int32_t kClipHeight = 300;
constexpr const char* kHeroFacesArchive = "HeroFaces.xcr";
constexpr const char* kZoomInClip = "Video\\hero_zoomin.bik";
constexpr const char* kContinueClip = "Video\\hero_continue.bik";
constexpr const char* kCreateClip = "Video\\hero_create.bik";
constexpr const char* kZoomOutClip = "Video\\hero_zoomout.bik";

// The picture is a control of the frame dialog, and the image is what that control draws. Changing
// the image's source swaps the strip, while changing the control's origin picks the frame.
struct RosterButtonArt {
    int32_t picture;
    int32_t image;
    const char* normalStrip;
    const char* hoverStrip;
};

// Indexed by the button number that click and hover events carry in subIndex, so the rows must
// stay in the order of the kRoster button constants.
constexpr RosterButtonArt kButtonArt[kRosterButtonCount] = {
    {21205, 309, "butt_continue1anim.bmp", "butt_continue2anim.bmp"},
    {21207, 313, "butt_newhero1anim.bmp", "butt_newhero2anim.bmp"},
    {21209, 317, "butt_previous1anim.bmp", "butt_previous2anim.bmp"},
    {21211, 315, "butt_next1anim.bmp", "butt_next2anim.bmp"},
    {21213, 311, "butt_load1anim.bmp", "butt_load2anim.bmp"},
    {21222, 329, "butt_cancel1anim.bmp", "butt_cancel2anim.bmp"},
};

ScreenState gState;
// Flips on each tick over a lit button, so that its strip advances on every second tick.
uint8_t gTickParity = 0;
// Tells whether the hint line was written by the card. LeaveBand leaves such a hint alone, and the
// card clears only a hint of its own.
bool gCardHintShowing = false;
bool gDetailsOpen = false;
VideoClip* gZoomClip = nullptr;
VideoClip* gClip = nullptr;
// What to do when the running clip ends. It is used once: OnClipEnd clears it before calling it.
void (*gClipDone)() = nullptr;
// A copy rather than a pointer into the hero list, so it stays usable when the list is freed and
// loaded again.
HeroRecord gShownHero = {};
CampaignProgress gShownProgress = {};
// gShownProgress means something only while this is true; a hero without progress leaves the
// previous hero's values in it.
bool gShownHasProgress = false;
// Kept here because the list dialog is closed long before LoadChosenGame, which runs after the
// clip, needs the name.
char gChosenSave[kListItemSize] = {};

const char* Xci(int32_t list, int32_t line) { return gInterface != nullptr ? gInterface->GetXciString(list, line) : ""; }

// A format line of the interface's strings with a value in place of its first conversion. The
// format comes from a data file, so it is joined as text and never handed to printf.
std::string FillFormat(const char* format, const std::string& value) {
    std::string text = format != nullptr ? format : "";
    // Only the first percent sign is looked at. "Level %d" with "7" becomes "Level 7", but "%2d"
    // or "100% of %d" comes back unchanged.
    const size_t at = text.find('%');
    if (at != std::string::npos && at + 1 < text.size() &&
        (text[at + 1] == 'd' || text[at + 1] == 's' || text[at + 1] == 'i')) {
        text.replace(at, 2, value);
    }
    return text;
}

void SetLine(int32_t dialog, int32_t label, int32_t line, const std::string& text) {
    if (gInterface != nullptr) (void)gInterface->SetLabelText(dialog, label, line, text.c_str());
}

void SetHint(const char* text) { SetLine(kRosterFrameDialog, kHintLabel, 0, text != nullptr ? text : ""); }

bool UsesElvenLists(const HeroRecord& hero) { return hero.race >= 2 && hero.race <= 4; }

std::string ClassText(const HeroRecord& hero) {
    if (hero.heroClass < 0) return GetGameText(1114);
    return Xci(UsesElvenLists(hero) ? 222 : 91, hero.heroClass);
}

std::string ProfessionText(const HeroRecord& hero) {
    if (hero.profession < 0) return GetGameText(1114);
    const bool second = hero.profession >= 8;
    const int32_t list = UsesElvenLists(hero) ? (second ? 219 : 218) : (second ? 9 : 8);
    return Xci(list, hero.profession % 8);
}

std::string RuleText(const HeroRecord& hero) { return Xci(234, hero.ruleSet == 0 ? 6 : hero.heroRule); }

// Handed to HeroLastAbilityText as its name lookup; a row outside the table gives an empty name
// instead of reading past it.
const char* AbilityName(int32_t row) {
    return row >= 0 && row < kHeroSkillCount ? gHeroSkills[static_cast<size_t>(row)].name : "";
}

// The stored portrait of a hero, its own ("<name>HeroPic.bmp") when one is installed.
void PointPortrait(int32_t image, const HeroRecord& hero, const char* suffix) {
    if (gGraphics == nullptr) return;
    char entry[64];
    // The precision bounds the read of the name even when the field has no terminator. If the
    // archive lacks the hero's own picture, portrait 5 with the suffix "_Panel" falls back to
    // "HeroPic5_Panel.bmp".
    std::snprintf(entry, sizeof entry, "%.*sHeroPic%s.bmp", kHeroNameSize - 1, hero.name, suffix);
    if (gArchives == nullptr || !gArchives->HasEntry(kHeroFacesArchive, entry)) {
        std::snprintf(entry, sizeof entry, "HeroPic%d%s.bmp", hero.portrait, suffix);
    }
    (void)gGraphics->SetImageSource(image, entry);
}

// The roster keeps its own enabled flags: the framework sets a strip button back to normal once
// its click has been handled, so a button disabled by its own click comes back at the next tick.
void SetButtonEnabled(int32_t button, bool enabled) {
    // OnButton and OnHover go by this flag and not by the control's state, so it must change
    // together with the control.
    gState.buttonEnabled[button] = enabled ? 1 : 0;
    if (gInterface != nullptr) {
        (void)gInterface->SetButtonState(kRosterFrameDialog, kRosterButton, button, enabled ? kStateNormal : kStateDisabled);
    }
}

// The origin goes back to 0 as well, or the normal strip would start at the frame where the hover
// strip stopped.
void ShowNormalStrip(int32_t button) {
    if (gGraphics != nullptr) (void)gGraphics->SetImageSource(kButtonArt[button].image, kButtonArt[button].normalStrip);
    if (gInterface != nullptr) (void)gInterface->SetControlPictureOrigin(kRosterFrameDialog, kButtonArt[button].picture, 0, 0, 0);
}

// Turns on both paging buttons whatever the selection is, so callers run UpdatePaging afterwards,
// once the hero count and the selection are known.
void ResetButtons() {
    for (int32_t i = 0; i < kRosterButtonCount; ++i) {
        ShowNormalStrip(i);
        SetButtonEnabled(i, true);
    }
    // The loop above has just enabled Load, so a multiplayer roster has to switch it off again
    // here.
    if (gState.multiplayer) SetButtonEnabled(kRosterLoad, false);
    gState.hoveredButton = -1;
    gState.frame = 0;
}

void UpdatePaging() {
    // With three heroes, selection 0 allows only Next, 1 allows both and 2 only Previous. An empty
    // list or a single hero allows neither.
    const bool single = gState.heroCount <= 1;
    SetButtonEnabled(kRosterPrevious, !single && gState.selected > 0);
    SetButtonEnabled(kRosterNext, !single && gState.selected < gState.heroCount - 1);
}

void LeaveBand();

// Whatever takes the input away (a question, a clip) also puts out the button under the
// pointer: its hover would otherwise stay lit beneath a dialog opened by a key.
void SetInput(bool enabled) {
    gState.inputEnabled = enabled ? 1 : 0;
    if (!enabled) LeaveBand();
}

// Plays a roster clip in the title band with input off; one that cannot play goes on at once,
// so the screen never waits for it.
void OnClipEnd(int32_t) {
    gClip = nullptr;
    if (gGraphics != nullptr) {
        gGraphics->ClearExcludedRect();
        // The clip drew past the overlays; what lies under it is drawn again.
        (void)gGraphics->InvalidateScreen();
        gGraphics->ShowCursor();
    }
    void (*done)() = gClipDone;
    // Cleared before the call so that a continuation which starts another clip keeps the new value
    // that PlayClip stores.
    gClipDone = nullptr;
    if (done != nullptr) done();
}

void PlayClip(const char* file, int16_t top, void (*done)(), bool zoomIn = false) {
    const int32_t height = zoomIn ? kZoomClipHeight : kClipHeight;
    SetInput(false);
    // Set before playback starts, because a clip that fails at once reaches OnClipEnd from within
    // this very call.
    gClipDone = done;
    // A failed allocation gives null instead of throwing; the code then falls through to OnClipEnd
    // and the screen moves on without the clip.
    auto* clip = new (std::nothrow) VideoClip(file, kVideoHeroClip);
    if (gGraphics != nullptr) {
        gGraphics->HideCursor();
        gGraphics->SetExcludedRect(ScreenRect{0, top, 800, height});
    }
    if (clip != nullptr) {
        clip->SetEndCallback(OnClipEnd);
        gClip = clip;
        if (zoomIn) gZoomClip = clip;
        // Once playback has begun, the end callback does the rest. Otherwise the clip is deleted
        // here, and gZoomClip must not go on pointing at it.
        if (clip->Play(0, top, 0)) return;
        delete clip;
        if (gZoomClip == clip) gZoomClip = nullptr;
    }
    // Besides running the continuation, this undoes the hidden cursor and the excluded rectangle
    // set above.
    OnClipEnd(0);
}

void CloseDetails() {
    // The flag makes this callable from any path, whether or not the panel is up.
    if (!gDetailsOpen) return;
    gDetailsOpen = false;
    if (gInterface != nullptr) (void)gInterface->CloseDialog(kHeroDetailsDialog);
}

void FillCard(const HeroRecord& hero) {
    const int32_t d = kHeroCardDialog;
    SetLine(d, kNameLabel, 0, std::string(hero.name, strnlen(hero.name, kHeroNameSize - 1)));
    SetLine(d, kCardLines, 0, Xci(132, hero.race));
    SetLine(d, kCardLines, 1, FillFormat(Xci(126, 1), std::to_string(hero.level)));
    // Named, as the lines below are: "None" alone would not say what the hero lacks.
    SetLine(d, kCardLines, 2, FillFormat(Xci(kCardHeadings, 0), ClassText(hero)));
    SetLine(d, kCardLines, 3, FillFormat(Xci(kCardHeadings, 1), ProfessionText(hero)));
    if (gState.campaign) {
        std::string chapterText = "-";
        std::string scenarioText = "-";
        // Stays -1 for a hero without progress, which leaves a dash for both chapter and scenario.
        const int32_t chapter = gShownHasProgress ? gShownProgress.ValidChapter() : -1;
        if (chapter >= 0) {
            // Chapters 0 to 5 are shown as 1, 2, 3, 4, 3, 4. Chapters 2 and 4 thus share the
            // number 3, and 3 and 5 the number 4; the word added from list 217 tells them apart.
            const int32_t shown = chapter <= 3 ? chapter + 1 : chapter - 1;
            chapterText = std::to_string(shown);
            if (chapter == 2 || chapter == 3) chapterText += std::string(" ") + Xci(217, 0);
            if (chapter == 4 || chapter == 5) chapterText += std::string(" ") + Xci(217, 1);
            // The scenario shown is the one after the unbroken run of finished ones: two finished
            // give "3".
            scenarioText = std::to_string(gShownProgress.LeadingFinishedScenarios(chapter) + 1);
        }
        SetLine(d, kCardLines, 4, FillFormat(GetGameText(1115), chapterText));
        SetLine(d, kCardLines, 5, FillFormat(GetGameText(1116), scenarioText));
        // The campaign fills two lines where the other modes fill three, so the third is blanked.
        SetLine(d, kCardLines, 6, "");
    } else {
        SetLine(d, kCardLines, 4, FillFormat(Xci(213, 0), std::to_string(hero.gamesPlayed)));
        SetLine(d, kCardLines, 5, FillFormat(Xci(213, 1), std::to_string(hero.gamesWon)));
        SetLine(d, kCardLines, 6, FillFormat(Xci(213, 2), std::to_string(HeroUsedRetinueEntries(hero))));
    }
    const int32_t next = HeroNextLevelExperience(hero.level);
    // A dash stands for no further level, from level 49 on or when the lookup gives a negative
    // value. Elsewhere the rest is held at 0, so 1200 points against a need of 1000 do not show as
    // -200.
    const std::string needed = hero.level >= 49 || next < 0 ? "-" : std::to_string(std::max(0, next - hero.experience));
    SetLine(d, kCardLines, 7, FillFormat(Xci(213, 3), needed));
    // Only the displayed figure is capped: 19500 points read as 19000, while the record keeps its
    // value.
    SetLine(d, kCardLines, 8, FillFormat(Xci(127, 7), std::to_string(std::min<int32_t>(hero.experience, kExperienceShownCap))));
    SetLine(d, kCardLines, 9, RuleText(hero));
    PointPortrait(kCardPortrait, hero, "");
    if (gInterface != nullptr) {
        for (int i = 0; i < kHeroAttributeCount; ++i) {
            // The bar is drawn by shifting its picture. An attribute of 5 gives a length of 40 and
            // an origin of 60; from 13 on, 104 is cut to 100 and the bar is full.
            const int32_t length = std::clamp(hero.attributes[i][0] * kAttributeBarStep, 0, kAttributeBarWidth);
            (void)gInterface->SetControlPictureOrigin(d, kFirstAttributePicture + i, 0, kAttributeBarWidth - length, 0);
        }
    }
}

void OpenDetails() {
    if (gInterface == nullptr || gDetailsOpen || gState.heroCount <= 0) return;
    // Uses the card's handler, so ShowHeroPanel also gets the click that closes this panel again.
    if (!gInterface->OpenDialog(kHeroDetailsDialog, 137, 57, kDetailsDepth, HeroRoster::ShowHeroPanel)) return;
    gDetailsOpen = true;
    const HeroRecord& hero = gShownHero;
    const int32_t d = kHeroDetailsDialog;
    SetLine(d, 12028, 0, "Human Player");
    PointPortrait(kPanelPortrait, hero, "_Panel");
    SetLine(d, 12012, 0, std::string(hero.name, strnlen(hero.name, kHeroNameSize - 1)));
    for (int i = 0; i < 3; ++i) SetLine(d, 12002, i, Xci(224, 4 + i));
    SetLine(d, 12007, 0, Xci(132, hero.race));
    SetLine(d, 12007, 1, ClassText(hero));
    SetLine(d, 12007, 2, ProfessionText(hero));
    SetLine(d, 12007, 3, FillFormat(Xci(224, 3), std::to_string(hero.level)));
    SetLine(d, 12007, 12, RuleText(hero));
    // Ten skills and four attributes take 14 places, which leaves room for 8 schools; a larger
    // kHeroSchoolCount would need a larger array.
    int32_t values[22];
    constexpr int kSkillOrder[] = {0, 1, 2, 5, 6, 4, 3, 8, 7, 9};
    constexpr int kAttributeOrder[] = {0, 2, 1, 3};
    int n = 0;
    for (int k : kSkillOrder) values[n++] = hero.skills[k][0];
    for (int a : kAttributeOrder) values[n++] = hero.attributes[a][0];
    for (int s = 0; s < kHeroSchoolCount; ++s) values[n++] = hero.schoolSkills[s][0];
    for (int i = 0; i < n; ++i) SetLine(d, 12003, i, std::to_string(values[i]));
    char ability[80];
    HeroLastAbilityText(hero, AbilityName, ability, sizeof ability);
    SetLine(d, 12032, 0, ability);
}

void Appear();

void ShowCardAgain() {
    // A card that cannot be shown leaves nothing to page through, so the player goes on to making
    // a new hero.
    if (!HeroRoster::ShowHeroes(true)) {
        HeroRoster::NewHero();
        return;
    }
    UpdatePaging();
}

void RefreshAfterDelete() {
    SetHint("");
    ResetButtons();
    HeroRoster::LoadHeroList();
    gState.heroCount = HeroRoster::ListLength();
    // The deleted hero's index may now lie past the end, so the selection starts again at the
    // first hero.
    gState.selected = 0;
    if (gState.heroCount <= 0) {
        HeroRoster::NewHero();
        return;
    }
    if (!HeroRoster::ShowHeroes(false)) {
        HeroRoster::NewHero();
        return;
    }
    UpdatePaging();
    // Input has been off since the delete question opened. It returns only here, once a card is
    // up; the paths to NewHero close the roster instead.
    SetInput(true);
}

void DeleteSelected() {
    HeroRoster::DeleteHero(gShownHero);
    RefreshAfterDelete();
}

void OpenPassword(bool deleteMode) {
    if (gInterface == nullptr) return;
    // ConfirmPassword tests this before loadAfterPassword, so continuing and loading must clear a
    // value left by an earlier delete.
    gState.deleteMode = deleteMode ? 1 : 0;
    SetInput(false);
    if (!gInterface->OpenDialog(kHeroPasswordDialog, 135, 57, kPopupDepth, HandleInputPassword)) {
        // Without this, a dialog that fails to open would leave the roster on screen but deaf to
        // input.
        SetInput(true);
        return;
    }
    (void)gInterface->SetButtonState(kHeroPasswordDialog, kConfirmButton, 0, kStateNormal);
    (void)gInterface->SetButtonState(kHeroPasswordDialog, kCancelButton, 0, kStateNormal);
    (void)gInterface->SetEditState(kHeroPasswordDialog, kPasswordEdit, 0, kStateNormal);
    (void)gInterface->SetEditText(kHeroPasswordDialog, kPasswordEdit, 0, "");
    (void)gInterface->SetEditMasked(kHeroPasswordDialog, kPasswordEdit, 0, 1);
    (void)gInterface->SetLabelText(kHeroPasswordDialog, kPopupMessage, 0, "");
    (void)gInterface->SetEditFocus(kHeroPasswordDialog, kPasswordEdit, 0, 1);
}

void StartContinueClip();
void OpenSavedGames();

void ClosePassword() {
    if (gInterface != nullptr) (void)gInterface->CloseDialog(kHeroPasswordDialog);
}

void ConfirmPassword() {
    const char* typed = gInterface != nullptr ? gInterface->GetEditText(kHeroPasswordDialog, kPasswordEdit, 0) : "";
    if (!HeroPasswordMatches(gShownHero, typed)) {
        // Said in words, and the field emptied for the next try.
        PlayScreenVoice(gErrorVoice);
        if (gInterface != nullptr) {
            (void)gInterface->SetLabelText(kHeroPasswordDialog, kPopupMessage, 0, Xci(kPopupTexts, kWrongPasswordLine));
            (void)gInterface->SetEditText(kHeroPasswordDialog, kPasswordEdit, 0, "");
            (void)gInterface->SetEditFocus(kHeroPasswordDialog, kPasswordEdit, 0, 1);
        }
        // The dialog stays open and the roster's input stays off, so the player can try again as
        // often as needed or cancel.
        return;
    }
    ClosePassword();
    // Input is still off here. Deleting turns it on again after the refresh, while the other two
    // branches keep it off for their own dialog or clip.
    if (gState.deleteMode) {
        DeleteSelected();
    } else if (gState.loadAfterPassword) {
        OpenSavedGames();
    } else {
        StartContinueClip();
    }
}

void StartContinueClip() {
    SetInput(false);
    // These stay off while the clip runs. If Continue cannot use the hero, it calls Appear, which
    // resets them.
    for (int32_t i = 0; i < kRosterButtonCount; ++i) SetButtonEnabled(i, false);
    CloseDetails();
    if (gInterface != nullptr) (void)gInterface->CloseDialog(kHeroCardDialog);
    // Must happen before the clip, since Continue reads gCurrentHero and runs when the clip ends,
    // or at once if it cannot play.
    gCurrentHero = gShownHero;
    gHeroProgressCredited = 1;
    PlayClip(kContinueClip, kClipTop, HeroRoster::Continue);
}

std::string SaveFolder(const HeroRecord& hero) {
    char folder[64];
    HeroStore::SavedGamesFolder(hero.name, folder, sizeof folder);
    // An empty result means that the hero has no folder; OpenSavedGames then lists nothing and
    // CheckSavedGame refuses the save.
    if (folder[0] == '\0') return "";
    const char* kind = gGameMode == kGameModeCampaign      ? "CAMPAIGN"
                       : gGameMode == kGameModeMultiplayer ? "MULTIPLAYER"
                                                           : "SINGLEPLAYER";
    return std::string(folder) + "\\" + kind;
}

void OpenSavedGames() {
    if (gInterface == nullptr) return;
    // Confirm starts out disabled below, and HandleInputSavedGames enables it when a row is
    // selected.
    SetInput(false);
    if (!gInterface->OpenDialog(kSavedGamesDialog, 135, 15, kPopupDepth, HandleInputSavedGames)) {
        SetInput(true);
        return;
    }
    (void)gInterface->SetButtonState(kSavedGamesDialog, kCancelButton, 0, kStateNormal);
    (void)gInterface->SetButtonState(kSavedGamesDialog, kConfirmButton, 0, kStateDisabled);
    (void)gInterface->ClearList(kSavedGamesDialog, kSavedGameList, 0);
    const std::string folder = SaveFolder(gShownHero);
    if (!folder.empty() && gPlatformFiles != nullptr) {
        for (const std::string& name : gPlatformFiles->FindFiles((folder + "\\*.KSV").c_str())) {
            // "Siege.KSV" is listed as "Siege". CheckSavedGame and LoadChosenGame add the
            // extension again when they build the path.
            const std::string shown = name.substr(0, name.find('.'));
            (void)gInterface->AddListItem(kSavedGamesDialog, kSavedGameList, 0, shown.c_str());
        }
    }
    const DialogControl* list = gInterface->FindControl(kSavedGamesDialog, kSavedGameList, 0);
    // A missing list control is treated like an empty one, and the player is told that there are
    // no saved games.
    const bool none = list == nullptr || list->itemCount == 0;
    (void)gInterface->SetLabelText(kSavedGamesDialog, kPopupMessage, 0, none ? Xci(kPopupTexts, kNoSavedGamesLine) : "");
}

void LoadChosenGame() {
    HeroRoster::Close();
    if (gGraphics != nullptr) gGraphics->ShowCursor();
    FadeScreenOut(kFadeSteps, 0);
    if (gNetSession != nullptr) {
        NetConnectionRecord connection = {};
        connection.kind = kConnectionIpx;
        (void)gNetSession->OpenConnection(connection, true);
    }
    (void)FreeScreenSounds();
    (void)LoadMenuSounds(0);
    (void)LoadGameSounds(0, 0);
    // TakeChosenHero made the shown hero current before the clip, so this names the same folder
    // that the list was filled from.
    const std::string path = SaveFolder(gCurrentHero) + "\\" + gChosenSave + ".KSV";
    // Until saved games can be played the loader checks the file and the menu comes back; it has
    // changed nothing either way.
    (void)LoadGame(path.c_str(), 0);
    ShowMainMenu(1);
}

void TakeChosenHero() {
    gCurrentHero = gShownHero;
    // A hero without progress hands none over, because gShownProgress may still hold another
    // hero's.
    if (gState.campaign && gShownHasProgress) SetCampaignProgress(gShownProgress);
}

// Used for credited and uncredited saves alike; gHeroProgressCredited has to be settled before the
// call. Close hides the roster but keeps gShownHero, so the hero can still be taken after it.
void LoadCredited() {
    HeroRoster::Close();
    TakeChosenHero();
    PlayClip(kContinueClip, kClipTop, LoadChosenGame);
}

void ConfirmSavedGame() {
    const char* chosen = gInterface != nullptr ? gInterface->GetSelectedListText(kSavedGamesDialog, kSavedGameList, 0)
                                               : nullptr;
    // No row is selected or there is no interface, so the dialog stays as it is. Past this point
    // gInterface is known to be set.
    if (chosen == nullptr) return;
    // The name is copied while the dialog is still open, as both outcomes below close it.
    std::snprintf(gChosenSave, sizeof gChosenSave, "%s", chosen);
    // The roster is still active here, so the save is compared with the shown hero and not with
    // gCurrentHero.
    if (HeroRoster::CheckSavedGame(gChosenSave)) {
        (void)gInterface->CloseDialog(kSavedGamesDialog);
        LoadCredited();
        return;
    }
    (void)gInterface->CloseDialog(kSavedGamesDialog);
    if (!gInterface->OpenDialog(kNotCreditedDialog, 135, 57, kPopupDepth, HandleInputNotCredited)) {
        SetInput(true);
        return;
    }
    (void)gInterface->SetButtonState(kNotCreditedDialog, kConfirmButton, 0, kStateNormal);
    (void)gInterface->SetButtonState(kNotCreditedDialog, kCancelButton, 0, kStateNormal);
}

void AfterZoomIn() {
    // The clip is over, so the pointer is dropped before the roster comes up.
    gZoomClip = nullptr;
    Appear();
}

void AfterZoomOut() {
    HeroRoster::Close();
    ShowMainMenu(1);
    HeroRoster::FreeHeroList();
}

void AfterCreateClip() { HeroRoster::NewHero(); }

void Appear() {
    if (gInterface == nullptr) return;
    (void)gInterface->RedrawDialog(kRosterFrameDialog);
    SetHint("");
    // This order matters: the buttons are reset first, and UpdatePaging below then narrows them to
    // the selection.
    ResetButtons();
    HeroRoster::LoadHeroList();
    gState.heroCount = HeroRoster::ListLength();
    gState.selected = HeroRoster::SelectPreselectedHero();
    // With no stored hero, or none that can be shown, the player goes straight to making one and
    // the roster's input is not turned on.
    if (gState.heroCount <= 0 || !HeroRoster::ShowHeroes(false)) {
        HeroRoster::NewHero();
        return;
    }
    UpdatePaging();
    SetInput(true);
    if (gGraphics != nullptr) {
        // Open and PlayClip hide the cursor, so it is brought back here, at the middle of the 800
        // by 600 screen.
        gGraphics->ShowCursor();
        gGraphics->SetMousePosition(400, 300);
    }
}

void StepTo(int32_t index) {
    // Paging does not wrap: a step past either end is ignored. The mouse wheel needs this check,
    // since it bypasses the enabled flags of the paging buttons.
    if (index < 0 || index >= gState.heroCount || index == gState.selected) return;
    gState.selected = index;
    ShowCardAgain();
}

void OnButton(int32_t button) {
    if (button < 0 || button >= kRosterButtonCount || !gState.buttonEnabled[button]) return;
    switch (button) {
    case kRosterContinue:
        PlayScreenVoice(gClickVoice);
        PlatformSleep(kContinuePauseMs);
        // Remembers where a correct password leads, since ConfirmPassword runs later and from
        // another dialog's handler. Continue stores 0 here and Load stores 1.
        gState.loadAfterPassword = 0;
        if (HeroHasPassword(gShownHero)) {
            OpenPassword(false);
        } else {
            StartContinueClip();
        }
        break;
    case kRosterNewHero:
        PlayScreenVoice(gClickVoice);
        PlatformSleep(kClickPauseMs);
        CloseDetails();
        PlayClip(kCreateClip, kClipTop, AfterCreateClip);
        break;
    case kRosterPrevious:
        PlayScreenVoice(gClickVoice);
        StepTo(gState.selected - 1);
        break;
    case kRosterNext:
        PlayScreenVoice(gClickVoice);
        StepTo(gState.selected + 1);
        break;
    case kRosterLoad:
        PlayScreenVoice(gClickVoice);
        PlatformSleep(kClickPauseMs);
        gState.loadAfterPassword = 1;
        if (HeroHasPassword(gShownHero)) {
            OpenPassword(false);
        } else {
            OpenSavedGames();
        }
        break;
    case kRosterBack:
        PlayScreenVoice(gClickVoice);
        PlatformSleep(kClickPauseMs);
        CloseDetails();
        PlayClip(kZoomOutClip, kClipTop, AfterZoomOut);
        break;
    default:
        break;
    }
}

void OnHover(const InterfaceEvent& event) {
    if (event.controlId == kRosterButton && event.subIndex >= 0 && event.subIndex < kRosterButtonCount) {
        const int32_t button = event.subIndex;
        // Repeated hover events over a lit button stop here; otherwise each would set its
        // animation back to the first frame.
        if (button == gState.hoveredButton || !gState.buttonEnabled[button]) return;
        // Only one button is remembered as lit, so the old one must be put out before its number
        // is overwritten.
        if (gState.hoveredButton >= 0) ShowNormalStrip(gState.hoveredButton);
        gState.hoveredButton = button;
        gState.frame = 0;
        // The hint line now belongs to the button, which lets LeaveBand clear it.
        gCardHintShowing = false;
        SetHint(Xci(128, button));
        if (gGraphics != nullptr) (void)gGraphics->SetImageSource(kButtonArt[button].image, kButtonArt[button].hoverStrip);
        if (gInterface != nullptr) {
            (void)gInterface->SetControlPictureOrigin(kRosterFrameDialog, kButtonArt[button].picture, 0, 0, 0);
        }
    }
}

void LeaveBand() {
    if (gState.hoveredButton < 0) return;
    ShowNormalStrip(gState.hoveredButton);
    gState.hoveredButton = -1;
    gState.frame = 0;
    if (!gCardHintShowing) SetHint("");
}

void KeepDisabledButtons() {
    if (gInterface == nullptr) return;
    for (int32_t i = 0; i < kRosterButtonCount; ++i) {
        if (gState.buttonEnabled[i]) continue;
        const DialogControl* control = gInterface->FindControl(kRosterFrameDialog, kRosterButton, i);
        // Only a control that has slipped out of the disabled state is set again, so most ticks
        // change nothing.
        if (control != nullptr && control->state != kStateDisabled) SetButtonEnabled(i, false);
    }
}

void OnTick(const InterfaceEvent& event) {
    KeepDisabledButtons();
    // The buttons lie below this height. A pointer at or above it has left them, even when no
    // other hover event has said so.
    if (event.y <= kRosterBandTop) {
        LeaveBand();
        return;
    }
    if (gState.hoveredButton < 0) return;
    gTickParity ^= 1;
    if (gTickParity == 0) return;
    // Wraps from frame 15 to 0. Frame 3 is drawn from an origin of 330.
    gState.frame = (gState.frame + 1) % kStripFrames;
    if (gInterface != nullptr) {
        (void)gInterface->SetControlPictureOrigin(kRosterFrameDialog, kButtonArt[gState.hoveredButton].picture, 0,
                                                  kFrameWidth * gState.frame, 0);
    }
}

void OpenDeleteConfirmation() {
    if (gInterface == nullptr || gState.heroCount <= 0) return;
    SetInput(false);
    if (!gInterface->OpenDialog(kDeleteHeroDialog, 135, 57, kPopupDepth, HandleInputDelete)) {
        SetInput(true);
        return;
    }
    (void)gInterface->SetButtonState(kDeleteHeroDialog, kCancelButton, 0, kStateNormal);
    (void)gInterface->SetButtonState(kDeleteHeroDialog, kConfirmButton, 0, kStateNormal);
    std::string question = FillFormat(Xci(kPopupTexts, kDeleteQuestionLine),
                                      std::string(gShownHero.name, strnlen(gShownHero.name, kHeroNameSize - 1)));
    // Cut so that the text and its terminator fit in kControlTextSize bytes, however long the name
    // and the format line are.
    if (question.size() >= static_cast<size_t>(kControlTextSize)) question.resize(kControlTextSize - 1);
    (void)gInterface->SetLabelText(kDeleteHeroDialog, kDeleteQuestion, 0, question.c_str());
}

// Escape on a question is its Cancel.
bool IsEscape(const InterfaceEvent& event) {
    // A plain key event carries the key in controlId. A key typed in an edit field carries it in
    // extra, because controlId names the field there.
    return (event.kind == kEventKey && event.controlId == kKeyEscape) ||
           (event.kind == kEventEditKey && event.extra == kKeyEscape);
}

bool IsCancel(const InterfaceEvent& event) {
    return (event.kind == kEventClick && event.controlId == kCancelButton) || IsEscape(event);
}

int32_t HandleInputDelete(InterfaceEvent* event) {
    if (event == nullptr) return 1;
    if (IsCancel(*event)) {
        PlayScreenVoice(gClickVoice);
        (void)gInterface->CloseDialog(kDeleteHeroDialog);
        // The question switched the roster's input off, so each way back to the roster has to
        // switch it on.
        SetInput(true);
    } else if (event->kind == kEventClick && event->controlId == kConfirmButton) {
        PlayScreenVoice(gBoomVoice);
        (void)gInterface->CloseDialog(kDeleteHeroDialog);
        // A hero with a password is deleted only after it has been typed; deleteMode carries the
        // decision over to ConfirmPassword.
        if (HeroHasPassword(gShownHero)) {
            OpenPassword(true);
        } else {
            DeleteSelected();
        }
    }
    return 1;
}

int32_t HandleInputPassword(InterfaceEvent* event) {
    if (event == nullptr) return 0;
    // Enter in the field counts as the Confirm button, only without the click sound.
    if (event->kind == kEventEditKey && event->controlId == kPasswordEdit && event->extra == kKeyEnter) {
        ConfirmPassword();
    } else if (event->kind == kEventClick && event->controlId == kConfirmButton) {
        PlayScreenVoice(gClickVoice);
        ConfirmPassword();
    } else if (IsCancel(*event)) {
        PlayScreenVoice(gClickVoice);
        ClosePassword();
        PlatformSleep(kPasswordCancelPauseMs);
        SetInput(true);
    }
    return 1;
}

int32_t HandleInputSavedGames(InterfaceEvent* event) {
    if (event == nullptr) return 0;
    if (event->kind == kEventSelect && event->controlId == kSavedGameList) {
        (void)gInterface->SetButtonState(kSavedGamesDialog, kConfirmButton, 0, kStateNormal);
    } else if (event->kind == kEventActivate && event->controlId == kSavedGameList) {
        // Activating a row confirms it directly, without the Confirm button.
        ConfirmSavedGame();
    } else if (event->kind == kEventClick && event->controlId == kConfirmButton) {
        PlayScreenVoice(gClickVoice);
        ConfirmSavedGame();
    } else if (IsCancel(*event)) {
        PlayScreenVoice(gClickVoice);
        (void)gInterface->CloseDialog(kSavedGamesDialog);
        SetInput(true);
    }
    return 1;
}

int32_t HandleInputNotCredited(InterfaceEvent* event) {
    if (event == nullptr) return 1;
    if (event->kind == kEventClick && event->controlId == kConfirmButton) {
        PlayScreenVoice(gClickVoice);
        (void)gInterface->CloseDialog(kNotCreditedDialog);
        // The player accepts a save that does not match the hero, so the load goes ahead with the
        // credit flag at 0.
        gHeroProgressCredited = 0;
        LoadCredited();
    } else if (IsCancel(*event)) {
        PlayScreenVoice(gClickVoice);
        (void)gInterface->CloseDialog(kNotCreditedDialog);
        SetInput(true);
    }
    return 1;
}

}  // namespace

namespace HeroRoster {

// A live reference and not a snapshot: its contents change with the screen, and Open resets them
// in place.
const ScreenState& GetScreenState() { return gState; }

// Drops the pointer without stopping or deleting the clip.
void ForgetZoomClip() { gZoomClip = nullptr; }

void Open(uint8_t multiplayer, uint8_t leaveAtOnce, uint8_t campaign, uint8_t playVideo) {
    // Wipes whatever an earlier visit left behind, including the selection, the hovered button and
    // the password modes.
    gState = ScreenState{};
    gState.multiplayer = multiplayer;
    gState.campaign = campaign;
    gHeroProgressCredited = 1;
    gCardHintShowing = false;
    gDetailsOpen = false;
    if (gGraphics != nullptr) {
        gGraphics->SetMousePosition(400, 300);
        gGraphics->HideCursor();
    }
    // Goes back to the main menu before any roster dialog is opened.
    if (leaveAtOnce) {
        PlayScreenVoice(gClickVoice);
        Close();
        ShowMainMenu(1);
        return;
    }
    if (gInterface == nullptr || !gInterface->OpenDialog(kRosterFrameDialog, 0, 0, kFrameDepth, HandleInput)) {
        ShowMainMenu(1);
        return;
    }
    // Set only once the frame is open. CheckSavedGame uses it to decide whether the shown hero or
    // the current one is meant.
    gState.active = 1;
    if (playVideo) {
        PlayClip(kZoomInClip, kZoomClipTop, AfterZoomIn, true);
    } else {
        Appear();
    }
}

void Close() {
    // The popups are closed, while the card and the frame are only hidden. The hero list and the
    // shown copies are left alone, and LoadCredited relies on that.
    CloseDetails();
    if (gInterface != nullptr) {
        for (const int32_t dialog : {kDeleteHeroDialog, kHeroPasswordDialog, kSavedGamesDialog, kNotCreditedDialog}) {
            (void)gInterface->CloseDialog(dialog);
        }
        (void)gInterface->HideDialog(kHeroCardDialog, 0, 0, 1);
        (void)gInterface->HideDialog(kRosterFrameDialog, 0, 0, 1);
    }
    gState.active = 0;
}

bool ShowHeroes(bool slide) {
    HeroListNode* node = NodeAt(gState.selected);
    // The count says there are heroes but the selected one is not in the list, so the list is
    // reloaded up to ten times before giving up. An empty roster skips the loop.
    for (int32_t tries = 0; node == nullptr && gState.heroCount > 0 && tries < kCardReloadTries; ++tries) {
        FreeHeroList();
        LoadHeroList();
        node = NodeAt(gState.selected);
    }
    if (node == nullptr || gInterface == nullptr) return false;
    gShownHero = node->hero;
    gShownHasProgress = node->progress != nullptr;
    if (gShownHasProgress) gShownProgress = *node->progress;
    CloseDetails();
    // The card is reopened for each hero, so that it can start at its new place for the slide or
    // the fade.
    const bool wasOpen = gInterface->IsDialogOpen(kHeroCardDialog);
    if (wasOpen) (void)gInterface->CloseDialog(kHeroCardDialog);
    // A sliding card opens at x = 800, just past the right edge, and moves to 0 in 300 ms. The
    // other kind opens in place, is hidden and then fades in.
    if (!gInterface->OpenDialog(kHeroCardDialog, slide ? 800 : 0, 0, kCardDepth, ShowHeroPanel)) return false;
    FillCard(gShownHero);
    if (slide) {
        (void)gInterface->SlideDialog(kHeroCardDialog, 0, 0, kCardSlideMs, 0);
        // An even roll picks one of two page-turning sounds.
        PlayScreenVoice(RollDice(1, 2, 0) == 1 ? gPageTurnVoice : gPageTurn2Voice);
    } else {
        (void)gInterface->HideDialog(kHeroCardDialog, 0, 0, 0);
        (void)gInterface->ShowDialog(kHeroCardDialog, 3, kCardFadeMs);
    }
    return true;
}

int32_t ShowHeroPanel(InterfaceEvent* event) {
    if (event == nullptr || !gState.inputEnabled) return 0;
    // With the details up, a mouse button only closes them. Returning here keeps that same right
    // click from falling through and opening them again.
    if (gDetailsOpen) {
        switch (event->kind) {
        case kEventPress:
        case kEventClick:
        case kEventLeftDown:
        case kEventLeftUp:
        case kEventRightDown:
        case kEventRightUp:
            CloseDetails();
            return 1;
        default:
            break;
        }
    }
    if (event->kind == kEventRightDown) {
        OpenDetails();
    } else if (event->kind == kEventHover) {
        if (event->controlId == kHintAreas && event->subIndex >= 0 && event->subIndex <= 3) {
            SetHint(Xci(130, event->subIndex));
            gCardHintShowing = true;
        } else if (event->controlId == kHintEndArea || event->controlId == -1) {
            // Clears only a hint that the card wrote; the hint of a lit button stays.
            if (gCardHintShowing) SetHint("");
            gCardHintShowing = false;
        }
    } else if (event->kind == kEventWheelAway) {
        StepTo(gState.selected - 1);
    } else if (event->kind == kEventWheelToward) {
        StepTo(gState.selected + 1);
    }
    return 1;
}

int32_t HandleInput(InterfaceEvent* event) {
    // Ticks are dropped along with the rest, so the button animation and the upkeep of disabled
    // buttons rest while a popup or a clip is up.
    if (event == nullptr || !gState.inputEnabled) return 0;
    // The event is not used up: a click on Next closes the details and still moves to the next
    // hero.
    if (gDetailsOpen && (event->kind == kEventClick || event->kind == kEventPress)) CloseDetails();
    switch (event->kind) {
    case kEventClick:
        if (event->controlId == kRosterButton) OnButton(event->subIndex);
        break;
    case kEventHover:
        OnHover(*event);
        break;
    case kEventTick:
        OnTick(*event);
        break;
    case kEventKey:
        if (event->controlId == kDeleteKey) OpenDeleteConfirmation();
        // Escape is the roster's Back; the details panel, when up, goes first.
        else if (event->controlId == kKeyEscape && gDetailsOpen) CloseDetails();
        else if (event->controlId == kKeyEscape) OnButton(kRosterBack);
        break;
    case kEventWheelAway:
        StepTo(gState.selected - 1);
        break;
    case kEventWheelToward:
        StepTo(gState.selected + 1);
        break;
    default:
        break;
    }
    return 1;
}

bool CheckSavedGame(const char* saveName) {
    // The hero to compare with is the shown one while the roster is up. With the roster closed in
    // campaign mode it is the list entry named like gCurrentHero, and otherwise, or when no entry
    // matches, gCurrentHero itself.
    HeroRecord hero = gCurrentHero;
    CampaignProgress progress = gCampaignProgress;
    bool hasProgress = gState.campaign != 0;
    if (gState.active) {
        hero = gShownHero;
        progress = gShownProgress;
        hasProgress = gShownHasProgress;
    } else if (gGameMode == kGameModeCampaign) {
        LoadHeroList();
        for (const HeroListNode* node = gHeroList; node != nullptr; node = node->next) {
            if (std::strncmp(node->hero.name, gCurrentHero.name, kHeroNameSize) != 0) continue;
            hero = node->hero;
            hasProgress = node->progress != nullptr;
            if (hasProgress) progress = *node->progress;
            break;
        }
    }
    const std::string folder = SaveFolder(hero);
    // Nothing to check counts as not credited, and the global flag is set to match the result.
    if (folder.empty() || saveName == nullptr) {
        gHeroProgressCredited = 0;
        return false;
    }
    const std::string path = folder + "\\" + saveName + ".KSV";
    (void)PlatformCreateFolder("SavedGames");
    // Nothing of the running game is touched before the file is decoded and checked.
    const bool decoded = DecodeSavedGameFile(path.c_str(), kSavedGameTempFile);
    SavedGameHead head{};
    // The save must decode, have a readable head and be marked as a hero game. The decoded
    // temporary file is deleted whichever of these fails.
    const bool read = decoded && ReadSavedGameHead(kSavedGameTempFile, &head) && head.header.heroGame != 0;
    (void)PlatformDeleteFile(kSavedGameTempFile);
    bool credited = false;
    if (read) {
        // Equal experience means that the hero has gained nothing since the save, so it is
        // credited in any mode.
        if (head.hero.experience == hero.experience) {
            credited = true;
        } else if (gGameMode == kGameModeCampaign && hasProgress) {
            // In the campaign a save with other experience still counts if it stands at the hero's
            // present point: with chapter 2 and three leading scenarios finished, it must hold
            // chapter 2 and scenario 3.
            const int32_t chapter = progress.ValidChapter();
            credited = chapter >= 0 && head.header.campaignChapter == chapter &&
                       head.header.campaignScenario == progress.LeadingFinishedScenarios(chapter);
        }
    }
    gHeroProgressCredited = credited ? 1 : 0;
    return credited;
}

void Continue() {
    if (gState.campaign) {
        if (gCurrentHero.campaignHero == 0) {
            // A hero of the other archive cannot play the campaign; the roster stays usable.
            Appear();
            return;
        }
        // With progress, the name to preselect next time comes from the snapshot in the first
        // chapter and not from the chosen record.
        const HeroRecord& named = gShownHasProgress ? gShownProgress.chapters[0].snapshot : gCurrentHero;
        WritePreselectedHero(named.name);
        if (gShownHasProgress) SetCampaignProgress(gShownProgress);
        FadeScreenOut(kFadeSteps, 0);
        Close();
        CampaignScreen::Open(OfflineConnectionChoice());
        return;
    }
    if (gState.multiplayer) {
        // The fade runs while the roster is still up; Close follows before the next screen opens.
        FadeScreenOut(kFadeSteps, 0);
        WritePreselectedHero(gCurrentHero.name);
        Close();
        OpenConnectionScreen(0);
        return;
    }
    FadeScreenOut(kFadeSteps, 0);
    Close();
    // Set before the lobby is entered, since Enter is given this global as its connection.
    gConnectionChoice = OfflineConnectionChoice();
    WritePreselectedHero(gCurrentHero.name);
    (void)Lobby::Enter(gConnectionChoice, &gCurrentHero, 0);
}

void NewHero() {
    const uint8_t multiplayer = gState.multiplayer;
    const bool campaign = gState.campaign != 0;
    Close();
    // Outside the campaign the player picks a race first. The campaign's definition fixes the
    // race, so its path starts at the name step.
    if (!campaign) {
        NewHeroWizard::OpenRaceStep(multiplayer, 0);
        return;
    }
    // The reset comes first so that the race is set on a fresh hero, and the copy is taken last so
    // that the name step receives both.
    NewHeroWizard::ResetHero();
    NewHeroWizard::SetRace(gCampaignDefinition.HeroRace());
    HeroRecord hero{};
    NewHeroWizard::CopyHero(hero);
    NewHeroWizard::OpenNameStep(hero, 0, 0);
}

}  // namespace HeroRoster
