/*
 * Makes a new hero from a race and a typed name, stores it and passes it on to the chosen game
 * mode. The race step fills the shared working record and hands a copy to the name step, which
 * keeps its own copy while its two dialogs are open. Clicks and keys reach HandleNameStep, which
 * leads to Continue or Cancel. Continue checks the name, prepares the record, looks for an
 * existing hero and writes the new one; a refusal at any of these leaves the page open for another
 * try.
 */
#include "heroes/NewHeroWizard.h"

#include "audio/GameSoundSets.h"
#include "engine/core/GameState.h"
#include "engine/core/HeroNames.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "engine/ui/ScreenEffects.h"
#include "frontend/ConnectionChoice.h"
#include "frontend/ConnectionScreen.h"
#include "frontend/Lobby.h"
#include "frontend/MainMenu.h"
#include "frontend/ScreenSounds.h"
#include "heroes/CampaignScreen.h"
#include "heroes/data/CampaignDefinition.h"
#include "heroes/data/HeroRoster.h"
#include "heroes/data/HeroStore.h"
#include "heroes/data/HeroTables.h"
#include "scenario/GameMode.h"

#include <cstdio>
#include <cstring>

HeroRecord gNewHeroWizardHero = {};
PROGRAM_STATE(gNewHeroWizardHero);

namespace {

constexpr int32_t kBarDepth = 1001;
constexpr int32_t kPanelDepth = 1200;
constexpr int32_t kBarButton = 197;
constexpr int32_t kBarContinue = 0;
constexpr int32_t kBarCancel = 3;
constexpr int32_t kNameEdit = 3016;
constexpr int32_t kNameField = 0;
constexpr int32_t kPasswordField = 1;
constexpr int32_t kRetinueNameList = 168;
constexpr int32_t kMessageLabel = 12100;
constexpr int32_t kMessageList = 235;
constexpr int16_t kFadeSteps = 6;

// The hero as the name step received it, still without the typed name and password. Continue works
// on a copy, so a refused try leaves nothing behind in it.
HeroRecord gNameStepHero = {};
uint8_t gMultiplayer = 0;
// Set only once both dialogs are open; while it is false HandleNameStep ignores its events.
bool gNameStepOpen = false;

// The flag is cleared before the dialogs close, so an event arriving during the close is not
// handled. It is also cleared when there is no interface.
void CloseNameStep() {
    gNameStepOpen = false;
    if (gInterface == nullptr) return;
    (void)gInterface->CloseDialog(kWizardNamePanelDialog);
    (void)gInterface->CloseDialog(kWizardNameBarDialog);
}

void Cancel() {
    CloseNameStep();
    HeroRoster::FreeHeroList();
    ShowMainMenu(1);
}

// The hero becomes the current one first, because the lobby is entered with a pointer to
// gCurrentHero. Campaign mode is tested before the multiplayer flag and so wins over it. Skirmish
// sets the offline connection choice before entering the lobby with it.
void Finish(const HeroRecord& hero) {
    gCurrentHero = hero;
    CloseNameStep();
    FadeScreenOut(kFadeSteps, 0);
    if (gGameMode == kGameModeCampaign) {
        CampaignScreen::Open(OfflineConnectionChoice());
    } else if (gMultiplayer) {
        OpenConnectionScreen(0);
    } else {
        gConnectionChoice = OfflineConnectionChoice();
        (void)Lobby::Enter(gConnectionChoice, &gCurrentHero, 0);
    }
}

void ShowMessage(NewHeroWizard::NameRefusal refusal) {
    if (gInterface == nullptr) return;
    const char* text = refusal == NewHeroWizard::NameRefusal::kNone
                           ? ""
                           : gInterface->GetXciString(kMessageList, static_cast<int32_t>(refusal) - 1);
    (void)gInterface->SetLabelText(kWizardNamePanelDialog, kMessageLabel, 0, text != nullptr ? text : "");
}

// A refused name says why, with the error sound, and the name field takes the focus again.
void Refuse(NewHeroWizard::NameRefusal refusal) {
    PlayScreenVoice(gErrorVoice);
    ShowMessage(refusal);
    if (gInterface != nullptr) (void)gInterface->SetEditFocus(kWizardNamePanelDialog, kNameEdit, kNameField, 1);
}

// The steps run from cheapest to final: the name's form, the prepared record, the clash with an
// existing hero, then the write. Only a stored hero reaches Finish.
void Continue() {
    if (gInterface == nullptr) return;
    const char* name = gInterface->GetEditText(kWizardNamePanelDialog, kNameEdit, kNameField);
    const char* password = gInterface->GetEditText(kWizardNamePanelDialog, kNameEdit, kPasswordField);
    const NewHeroWizard::NameRefusal refusal = NewHeroWizard::CheckName(name);
    if (refusal != NewHeroWizard::NameRefusal::kNone) {
        Refuse(refusal);
        return;
    }
    HeroRecord hero = gNameStepHero;
    HeroRoster::LoadHeroList();
    if (!NewHeroWizard::PrepareNamedHero(hero, name, password)) {
        Refuse(NewHeroWizard::NameRefusal::kCharacters);
        return;
    }
    // This looks up the prepared record's name, so it has to follow PrepareNamedHero.
    if (CheckSavedGamesFolder(hero.name)) {
        Refuse(NewHeroWizard::NameRefusal::kTaken);
        return;
    }
    if (HeroStore::WriteNewHero(hero) != HeroStoreResult::kStored) {
        Refuse(NewHeroWizard::NameRefusal::kNotStored);
        return;
    }
    Finish(hero);
}

// Accepts printable ASCII, space included. Bytes above 127 fail whether char is signed or not:
// they are either negative or greater than '~'.
bool IsPasswordCharacter(char c) { return c >= ' ' && c <= '~'; }

// Enter goes on, Escape takes the bar's cancel, Tab moves to the other field; a character the
// name field refuses says which ones it takes.
void OnFieldKey(int32_t field, int32_t key) {
    if (key == kKeyEnter) {
        Continue();
    } else if (key == kKeyEscape) {
        PlayScreenVoice(gClickVoice);
        Cancel();
    } else if (key == kKeyTab && gInterface != nullptr) {
        (void)gInterface->SetEditFocus(kWizardNamePanelDialog, kNameEdit,
                                       field == kNameField ? kPasswordField : kNameField, 1);
    } else if (field == kNameField && key >= 32 && key <= 254 && !IsHeroNameCharacter(static_cast<char>(key))) {
        // The range test comes before the cast to char, so control keys bring no message and
        // larger key codes are not cut down to a character: 263 would otherwise become 7.
        ShowMessage(NewHeroWizard::NameRefusal::kCharacters);
    }
}

}  // namespace

namespace NewHeroWizard {

// The first failing test decides the answer: a name with both a bad character and a bad edge
// reports kCharacters. kTaken and kNotStored never come from here, only from Continue.
NameRefusal CheckName(const char* name) {
    if (name == nullptr || name[0] == '\0') return NameRefusal::kEmpty;
    const size_t length = std::strlen(name);
    for (size_t i = 0; i < length; ++i) {
        if (!IsHeroNameCharacter(name[i])) return NameRefusal::kCharacters;
    }
    if (length > kHeroVoiceFolderNameMax) return NameRefusal::kCharacters;
    // The size passed counts the terminating zero, so a five-letter name passes 6. With characters
    // and length already accepted, a failure here is reported as an edge problem.
    if (!IsHeroVoiceFolderName(name, length + 1)) return NameRefusal::kEdges;
    return NameRefusal::kNone;
}

// Here -1 marks a choice not yet made, such as race, class or an empty spell slot, since 0 is a
// valid race. SetRace must follow to give the hero a race, a level and attributes.
void ResetHero() {
    HeroRecord& hero = gNewHeroWizardHero;
    hero.recordMark = 1;
    hero.reserved4 = 0;
    hero.reserved6 = 0;
    hero.name[0] = '\0';
    hero.password[0] = '\0';
    hero.race = -1;
    hero.raceGroup = -1;
    hero.reserved40 = -1;
    hero.heroClass = -1;
    hero.profession = -1;
    hero.experience = 0;
    std::memset(hero.attributes, 0, sizeof hero.attributes);
    std::memset(hero.skills, 0, sizeof hero.skills);
    std::memset(hero.schoolSkills, 0, sizeof hero.schoolSkills);
    for (int16_t& value : hero.spellPower) value = -1;
    // Only the presence field marks an item slot empty; its other fields keep their old contents.
    for (ItemRecord& item : hero.items) item.presence = kItemEmptyRecord;
    hero.portrait = 0;
    std::memset(hero.abilityHeld, 0, sizeof hero.abilityHeld);
    for (int16_t& row : hero.abilityRows) row = -1;
    hero.unspentPoints = 0;
    std::memset(hero.spellFlags, 0, sizeof hero.spellFlags);
    // Taken from the game mode at the time of the reset, so the mode must be set before the wizard
    // opens. PrepareNamedHero later uses it to decide on the campaign name.
    hero.campaignHero = gGameMode == kGameModeCampaign ? 1 : 0;
    for (int16_t& spell : hero.quickSpells) spell = -1;
    hero.heroRule = 0;
    hero.ruleSet = 1;
}

void SetRace(int16_t race) {
    // A race out of range leaves the working record untouched.
    if (race < 0 || race >= kHeroRaceCount) return;
    HeroRecord& hero = gNewHeroWizardHero;
    const HeroRaceBase& base = gHeroRaceBase[static_cast<size_t>(race)];
    hero.race = race;
    hero.level = 1;
    hero.raceGroup = base.group;
    for (int a = 0; a < kHeroAttributeCount; ++a) {
        for (int v = 0; v < kHeroTripleSize; ++v) hero.attributes[a][v] = base.attributes[a];
    }
    // The skills are derived from the attributes, so this must come after the loop that fills
    // them.
    SetHeroSkillsFromAttributes(hero);
}

HeroRecord& CopyHero(HeroRecord& out) {
    out = gNewHeroWizardHero;
    return out;
}

void OpenRaceStep(uint8_t multiplayer, uint8_t lobbyWizard) {
    // The race pages arrive with the race step; until then every hero starts as the first race.
    ResetHero();
    SetRace(0);
    HeroRecord hero{};
    OpenNameStep(CopyHero(hero), multiplayer, lobbyWizard);
}

// The hero arrives by value and is kept before any dialog opens, so later changes to the working
// record do not reach this step.
void OpenNameStep(HeroRecord hero, uint8_t multiplayer, uint8_t) {
    gNameStepHero = hero;
    gMultiplayer = multiplayer;
    if (gInterface == nullptr) return;
    if (!gInterface->OpenDialog(kWizardNameBarDialog, 0, 0, kBarDepth, HandleNameStep) ||
        !gInterface->OpenDialog(kWizardNamePanelDialog, 0, 0, kPanelDepth, HandleNameStep)) {
        // If either dialog fails to open, Cancel closes whichever did open and returns to the main
        // menu.
        Cancel();
        return;
    }
    gNameStepOpen = true;
    (void)gInterface->SetButtonState(kWizardNameBarDialog, kBarButton, kBarContinue, kStateNormal);
    (void)gInterface->SetButtonState(kWizardNameBarDialog, kBarButton, kBarCancel, kStateNormal);
    (void)gInterface->SetButtonState(kWizardNameBarDialog, kBarButton, 1, kStateHidden);
    (void)gInterface->SetButtonState(kWizardNameBarDialog, kBarButton, 2, kStateHidden);
    // Both fields are emptied on each opening, so no name or password carries over from an earlier
    // visit.
    for (const int32_t field : {kNameField, kPasswordField}) {
        (void)gInterface->SetEditState(kWizardNamePanelDialog, kNameEdit, field, kStateNormal);
        (void)gInterface->SetEditText(kWizardNamePanelDialog, kNameEdit, field, "");
    }
    (void)gInterface->SetEditFilter(kWizardNamePanelDialog, kNameEdit, kNameField, IsHeroNameCharacter);
    (void)gInterface->SetEditFilter(kWizardNamePanelDialog, kNameEdit, kPasswordField, IsPasswordCharacter);
    (void)gInterface->SetEditMasked(kWizardNamePanelDialog, kNameEdit, kPasswordField, 1);
    ShowMessage(NameRefusal::kNone);
    (void)gInterface->SetEditFocus(kWizardNamePanelDialog, kNameEdit, kNameField, 1);
    if (gGraphics != nullptr) {
        gGraphics->SetScreenHold(false);
        (void)gGraphics->InvalidateScreen();
        gGraphics->ShowCursor();
    }
}

int32_t HandleNameStep(InterfaceEvent* event) {
    if (event == nullptr || !gNameStepOpen) return 0;
    if (event->kind == kEventClick && event->controlId == kBarButton) {
        PlayScreenVoice(gClickVoice);
        if (event->subIndex == kBarContinue) Continue();
        else if (event->subIndex == kBarCancel) Cancel();
    } else if (event->kind == kEventEditKey && event->controlId == kNameEdit) {
        OnFieldKey(event->subIndex, event->extra);
    } else if (event->kind == kEventKey && event->controlId == kKeyEscape) {
        PlayScreenVoice(gClickVoice);
        Cancel();
    }
    // While the step is open every event is reported as handled, even one that matched no branch.
    return 1;
}

bool IsNameStepOpen() { return gNameStepOpen; }

// The name is checked again before anything is written, so a false return leaves the hero
// unchanged.
bool PrepareNamedHero(HeroRecord& hero, const char* name, const char* password) {
    if (CheckName(name) != NameRefusal::kNone) return false;
    std::memset(hero.name, 0, sizeof hero.name);
    // Clearing the whole array and copying at most one byte less than its size keeps the text
    // terminated and leaves no old bytes after it.
    std::strncpy(hero.name, name, kHeroNameSize - 1);
    std::memset(hero.password, 0, sizeof hero.password);
    if (password != nullptr) std::strncpy(hero.password, password, kHeroPasswordSize - 1);
    hero.gamesPlayed = 0;
    hero.gamesWon = 0;
    hero.level = 1;
    const char* retinueName = gInterface != nullptr ? gInterface->GetXciString(kRetinueNameList, 0) : "";
    std::memset(hero.retinueName, 0, sizeof hero.retinueName);
    std::strncpy(hero.retinueName, retinueName, kHeroRetinueNameSize - 1);
    std::memset(hero.campaignName, 0, sizeof hero.campaignName);
    if (hero.campaignHero) std::strncpy(hero.campaignName, kCampaignName, kHeroCampaignNameSize - 1);
    // Frees every retinue entry; -1 stands for no killer, as 0 could be a real type or player.
    for (RetinueEntry& entry : hero.retinue) {
        entry.used = 0;
        entry.killerType = -1;
        entry.killerPlayer = -1;
    }
    return true;
}

}  // namespace NewHeroWizard
