// The hero roster in the running game: the card and paging with 0, 1 and 3 heroes, continue,
// delete, passwords, saved games and their credit, and the roster without its clips.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/XcrFormat.h"
#include "engine/core/LittleEndian.h"
#include "frontend/Lobby.h"
#include "heroes/HeroRosterScreen.h"
#include "heroes/NewHeroWizard.h"
#include "heroes/data/CampaignProgress.h"
#include "heroes/data/HeroStore.h"
#include "platform/fs/PlatformFileSystem.h"
#include "map/Map.h"
#include "scenario/GameMode.h"
#include "scenario/GameSession.h"
#include "scenario/SavedGame.h"
#include "scenario/SavedGameFile.h"
#include "tests/frontend/RunningGame.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kContinueX = 730;
constexpr int kNewHeroX = 605;
constexpr int kPreviousX = 320;
constexpr int kNextX = 480;
constexpr int kLoadX = 195;
constexpr int kBackX = 70;
// The popups' two buttons: OK (231) on the left, Cancel (221) on the right in 262, 261 and 263.
constexpr int kPopupOkX = 135 + 160;
constexpr int kPopupCancelX = 135 + 370;
constexpr int kPopupY = 57 + 150;

// The tests write heroes into the user folder before Start, and saved games before the roster
// opens. They then play by clicks and keys, with Pump letting the game run on between an action
// and the check of its result.
class HeroRosterScreenTest : public RunningGame {
protected:
    static HeroRecord Hero(const char* name, int16_t experience = 0, const char* password = "") {
        HeroRecord hero = {};
        hero.recordMark = 1;
        // Copying one byte less than the field's size into a zeroed record leaves the closing zero
        // in place, so a name that is too long is cut and still ends properly.
        std::strncpy(hero.name, name, kHeroNameSize - 1);
        std::strncpy(hero.password, password, kHeroPasswordSize - 1);
        hero.race = 1;
        hero.level = 1;
        hero.experience = experience;
        hero.heroClass = -1;
        hero.profession = -1;
        hero.ruleSet = 1;
        return hero;
    }

    // A store of these heroes in the user folder, as the game writes it, with campaign progress
    // entries where given.
    void StoreHeroes(const std::vector<HeroRecord>& heroes, const char* archive = kHeroArchive,
                     const std::vector<CampaignProgress>& progress = {}) {
        UseRoots();
        ArchiveBuilder builder;
        // Progress belongs to heroes by position: progress[i] is stored under the name of
        // heroes[i], so there may be fewer progress entries than heroes but not more.
        for (size_t i = 0; i < progress.size(); ++i) {
            std::vector<uint8_t> image(kCampaignProgressSize);
            progress[i].Encode(image.data());
            const std::string entry = std::string(heroes[i].name) + "RazurAdErov.chd";
            builder.AddEntry(entry, std::string(kGameRoot) + "\\HERODATA\\" + entry, image, kXcrKindData, true, true);
        }
        HeroRosterIndex index = {};
        // Each hero becomes an entry such as "Abe.hro" and a line of the index, in the order
        // given. The copy into the line has no length check, so name and extension together must
        // fit one line.
        for (const HeroRecord& hero : heroes) {
            std::vector<uint8_t> image(kHeroRecordSize);
            hero.Encode(image.data());
            const std::string entry = std::string(hero.name) + ".hro";
            builder.AddEntry(entry, std::string(kGameRoot) + "\\HERODATA\\" + entry, image, kXcrKindData, true, true);
            std::strcpy(index.lines[index.count++], entry.c_str());
        }
        // The index is encoded after the loop because its count and lines are complete only then.
        std::vector<uint8_t> image(kHeroRosterIndexSize);
        index.Encode(image.data());
        builder.AddEntry(kHeroRosterIndexEntry, std::string(kGameRoot) + "\\HERODATA\\data.dat", image, kXcrKindData,
                         true, true);
        // A failed ASSERT in a helper returns from the helper alone; the calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(builder.WriteTo(archive));
    }

    // A saved game of a hero whose copy of the hero has that experience; campaign saves name
    // their chapter and scenario.
    void StoreSavedGame(const char* heroName, const char* saveName, int16_t experience, bool damaged = false,
                        const char* kind = "SINGLEPLAYER", int16_t chapter = 0, int16_t scenario = 0) {
        // The plain image is the header, an 8-byte chunk head of tag and size, and the game state
        // block. Everything not set below stays zero.
        std::vector<uint8_t> plain(kSavedGameHeaderSize + 8 + kGameStateBlockSize, 0);
        plain[38] = 1;
        StoreI16(plain.data() + 14, scenario);
        StoreI16(plain.data() + 24, chapter);
        StoreU32(plain.data() + kSavedGameHeaderSize, kGameStateChunkTag);
        // The size in the chunk head includes the head's own 8 bytes.
        StoreU32(plain.data() + kSavedGameHeaderSize + 4, kGameStateBlockSize + 8);
        HeroRecord copy = Hero(heroName, experience);
        // The hero's copy lies inside the state block, so its place is counted from behind the
        // header and the chunk head. Its experience is what sets one save apart from another in
        // the tests.
        copy.Encode(plain.data() + kSavedGameHeaderSize + 8 + kGameStateHeroOffset);
        // The string is built from a pair of iterators, so the many zero bytes are kept; built
        // from a plain pointer it would end at the first one.
        mUser.Write("plain.tmp", std::string(plain.begin(), plain.end()));
        const std::string ksv = std::string("SavedGames/") + heroName + "/" + kind + "/" + saveName + ".KSV";
        mUser.Write(ksv, "");
        ASSERT_TRUE(EncodeSavedGameFile("plain.tmp", ksv.c_str()));
        std::filesystem::remove(mUser.Native("plain.tmp"));
        if (damaged) {
            std::string bytes = mUser.Read(ksv);
            // XOR with a value other than zero is sure to change the byte. The encoded file has to
            // be longer than 5000 bytes for this index to exist.
            bytes[5000] ^= 0x21;
            mUser.Write(ksv, bytes);
        }
    }

    // The long Pump gives the opening clips time to finish, so that a test's next click meets a
    // roster that takes input.
    void OpenSkirmishRoster() {
        Click(MenuButtonX(kChoiceSkirmish), kStripY);
        Pump(1500);
    }
    // What the roster offers, and the button on screen shows it within a tick.
    bool ButtonEnabled(int32_t button) {
        Pump(60);
        const DialogControl* control = gInterface->FindControl(kRosterFrameDialog, kRosterButton, button);
        // A button that is not on screen counts as disabled, so a caller expecting false would
        // also get it with the roster closed.
        const bool shown = control != nullptr && control->state != kStateDisabled;
        // The drawn control and the roster's own state must agree; a difference is reported with
        // the button's number, and the caller still gets what the screen shows.
        EXPECT_EQ(shown, HeroRoster::GetScreenState().buttonEnabled[button] != 0) << button;
        return shown;
    }
    // A missing card, label or text gives an empty string, so a comparison with a name fails
    // instead of reading through a null pointer.
    std::string CardName() const {
        const DialogControl* label = gInterface->FindControl(kHeroCardDialog, 12020, 0);
        return label != nullptr && label->text != nullptr ? label->text : "";
    }
};

}  // namespace

// With an empty store there is no card to show, so the same click that opens the roster elsewhere
// leads to the name step. The second visit then shows that the hero made there was stored, and
// only once.
TEST_F(HeroRosterScreenTest, WithoutHeroesTheWizardOpensAtOnce) {
    Start();
    OpenSkirmishRoster();
    EXPECT_TRUE(NewHeroWizard::IsNameStepOpen());
    EXPECT_FALSE(DialogOpen(kRosterFrameDialog));
    // The wizard makes the hero the roster shows next time.
    Type("Aldric");
    Key(kVkReturn);
    Pump(1500);
    // The new hero goes straight into a skirmish; the player leaves it for the menu.
    ASSERT_NE(gMap, nullptr);
    EXPECT_EQ(gGameMode, kGameModeSkirmish);
    EndGameSession(0, 0, 1);
    Pump(1500);
    EXPECT_TRUE(MenuOpen());
    OpenSkirmishRoster();
    EXPECT_EQ(CardName(), "Aldric");
    EXPECT_EQ(HeroRoster::GetScreenState().heroCount, 1);
}

// CheckName gives the reason and PrepareNamedHero only yes or no. Running both over one table
// keeps them in step: a hero is prepared exactly when there is no reason to refuse. Neither needs
// the running game, so this test has no fixture.
TEST(NewHeroName, TheNameStepSaysWhyItRefusesAName) {
    using NewHeroWizard::NameRefusal;
    // The table marks the limits. 19 characters pass and 20 are refused, with the same reason as a
    // forbidden character. Spaces and dots are accepted inside a name but not as its first or last
    // character.
    const struct {
        const char* name;
        NameRefusal refusal;
    } cases[] = {
        {"Aldric", NameRefusal::kNone},
        {"O'Neil-2_x. Jr", NameRefusal::kNone},
        {"Nineteen characters", NameRefusal::kNone},
        {"", NameRefusal::kEmpty},
        {"Sir Galahad/<Evil>*", NameRefusal::kCharacters},
        {"\xC9owyn", NameRefusal::kCharacters},  // CP1252 capital E acute
        {"Twenty characters xx", NameRefusal::kCharacters},
        {"C:hero", NameRefusal::kCharacters},
        {" Aldric", NameRefusal::kEdges},
        {"Aldric ", NameRefusal::kEdges},
        {".Aldric", NameRefusal::kEdges},
        {"Aldric.", NameRefusal::kEdges},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewHeroWizard::CheckName(c.name), c.refusal) << c.name;
        // A fresh record for each case keeps one name from showing up in the next.
        HeroRecord hero = {};
        EXPECT_EQ(NewHeroWizard::PrepareNamedHero(hero, c.name, ""), c.refusal == NameRefusal::kNone) << c.name;
    }
}

TEST_F(HeroRosterScreenTest, TheNameStepTellsWhyAndKeepsThePasswordHidden) {
    Start();
    OpenSkirmishRoster();
    ASSERT_TRUE(NewHeroWizard::IsNameStepOpen());
    // Name and password are two fields of the same control number, told apart by index: 0 is the
    // name, 1 the password.
    auto field = [](int32_t index) -> std::string {
        return gInterface->GetEditText(kWizardNamePanelDialog, 3016, index);
    };
    auto message = []() -> std::string {
        const DialogControl* label = gInterface->FindControl(kWizardNamePanelDialog, 12100, 0);
        return label != nullptr && label->text != nullptr ? label->text : "";
    };
    EXPECT_EQ(message(), "");

    // Continue with no name stays on the step and says what is missing.
    Key(kVkReturn);
    Pump(100);
    EXPECT_TRUE(NewHeroWizard::IsNameStepOpen());
    EXPECT_EQ(message(), "Give your hero a name.");

    // The field keeps only what a name may hold, and says so as a character is dropped.
    Type("Sir Galahad/<Evil>*");
    // Of the 19 characters typed, the slash, both angle brackets and the star are dropped, which
    // leaves 15. The rest of the text goes in, so one bad character does not undo the others.
    EXPECT_EQ(field(0), "Sir GalahadEvil");
    EXPECT_NE(message().find("only letters, digits"), std::string::npos) << message();

    // Tab moves to the password, which is taken as typed and drawn hidden.
    Key(kVkTab);
    Type("se/cret");
    EXPECT_EQ(field(0), "Sir GalahadEvil");
    // The slash that the name field dropped is kept here, so the filter belongs to the name alone.
    EXPECT_EQ(field(1), "se/cret");
    const DialogControl* password = gInterface->FindControl(kWizardNamePanelDialog, 3016, 1);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->masked, 1);
    // And back again.
    Key(kVkTab);
    Type("x");
    // The new character lands behind the existing text, so going back to the field neither clears
    // nor selects it.
    EXPECT_EQ(field(0), "Sir GalahadEvilx");

    Key(kVkReturn);
    Pump(1500);
    EXPECT_NE(gMap, nullptr) << "the new hero leads into a skirmish";
    // The list is loaded anew so that the check sees the hero as the roster will find it, not as
    // the wizard held it.
    HeroRoster::LoadHeroList();
    ASSERT_NE(gHeroList, nullptr);
    EXPECT_STREQ(gHeroList->hero.name, "Sir GalahadEvilx");
    EXPECT_STREQ(gHeroList->hero.password, "se/cret");
}

TEST_F(HeroRosterScreenTest, TheNameStepRefusesATakenNameAndEscapeGoesBack) {
    StoreHeroes({Hero("Aldric")});
    Start();
    OpenSkirmishRoster();
    Click(kNewHeroX, kStripY);
    Pump(1500);
    ASSERT_TRUE(NewHeroWizard::IsNameStepOpen());
    // The lower-case spelling must collide with the stored "Aldric": names are compared without
    // regard to case.
    Type("aldric");
    Key(kVkReturn);
    Pump(100);
    ASSERT_TRUE(NewHeroWizard::IsNameStepOpen());
    const DialogControl* label = gInterface->FindControl(kWizardNamePanelDialog, 12100, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->text, "There is already a hero of that name.");

    Key(kVkEscape);
    Pump(1500);
    EXPECT_FALSE(NewHeroWizard::IsNameStepOpen());
    // The wizard was opened from the roster, but Escape leads to the menu.
    EXPECT_TRUE(MenuOpen());
}

TEST_F(HeroRosterScreenTest, OneHeroDisablesPagingAndContinueLeadsOn) {
    StoreHeroes({Hero("Brand")});
    Start();
    OpenSkirmishRoster();
    ASSERT_TRUE(DialogOpen(kHeroCardDialog));
    EXPECT_EQ(CardName(), "Brand");
    EXPECT_FALSE(ButtonEnabled(kRosterPrevious));
    EXPECT_FALSE(ButtonEnabled(kRosterNext));
    EXPECT_TRUE(ButtonEnabled(kRosterLoad));
    Click(kContinueX, kStripY);
    Pump(2000);
    EXPECT_STREQ(gCurrentHero.name, "Brand");
    // A hero who goes on without loading a saved game starts with progress credited.
    EXPECT_EQ(gHeroProgressCredited, 1);
    EXPECT_EQ(Lobby::Choice().kind, kConnectionOffline);
    EXPECT_STREQ(Lobby::Choice().sessionName, "Single");
    // This file decides which hero the roster shows first on its next visit, so Continue has to
    // write it.
    EXPECT_EQ(mUser.Read(kPreselectedHeroFile), "Brand");
    // Offline, the roster leads into a skirmish on the kit's small scenario.
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(gGameMode, kGameModeSkirmish);
    EXPECT_STREQ(gScenarioFileName, "KitScenario64");
    EXPECT_NE(gMap, nullptr);
}

TEST_F(HeroRosterScreenTest, ThreeHeroesPageFromTheLastChosen) {
    StoreHeroes({Hero("Abe"), Hero("Bea"), Hero("Cid")});
    // The stored choice is matched without regard to case. Bea is the middle hero, so paging is
    // open both ways; without the file the roster would start at the first hero.
    mUser.Write(kPreselectedHeroFile, "bea");
    Start();
    OpenSkirmishRoster();
    EXPECT_EQ(CardName(), "Bea");
    EXPECT_TRUE(ButtonEnabled(kRosterPrevious));
    EXPECT_TRUE(ButtonEnabled(kRosterNext));
    Click(kNextX, kStripY);
    Pump(400);
    EXPECT_EQ(CardName(), "Cid");
    // Paging stops at either end and does not wrap around.
    EXPECT_FALSE(ButtonEnabled(kRosterNext));
    // The two clicks come with no Pump between them, and both must count: Cid to Bea, then Bea to
    // Abe.
    Click(kPreviousX, kStripY);
    Click(kPreviousX, kStripY);
    Pump(400);
    EXPECT_EQ(CardName(), "Abe");
    EXPECT_FALSE(ButtonEnabled(kRosterPrevious));
    // A multiplayer roster offers no saved games.
    Click(kBackX, kStripY);
    Pump(1500);
    ASSERT_TRUE(MenuOpen());
    Click(MenuButtonX(kChoiceMultiplayer), kStripY);
    Pump(1500);
    EXPECT_FALSE(ButtonEnabled(kRosterLoad));
}

// The question is left by the Cancel button, then by Escape, and both must leave two heroes. Only
// after that is it answered with OK, twice, until the store is empty.
TEST_F(HeroRosterScreenTest, DeleteAsksThenRemovesTheShownHero) {
    StoreHeroes({Hero("Abe"), Hero("Bea")});
    Start();
    OpenSkirmishRoster();
    ASSERT_EQ(CardName(), "Abe");
    // A question opened by a key puts out the button the pointer was over.
    Move(kContinueX, kStripY);
    Pump(200);
    ASSERT_EQ(HeroRoster::GetScreenState().hoveredButton, kRosterContinue);
    Key(kVkDelete);
    ASSERT_TRUE(DialogOpen(kDeleteHeroDialog));
    // -1 means that no button is lit. The pointer has not moved, so it is the opening of the
    // question that has to clear it.
    EXPECT_EQ(HeroRoster::GetScreenState().hoveredButton, -1);
    // The question names the hero, and Cancel or Escape keeps it.
    const DialogControl* question = gInterface->FindControl(kDeleteHeroDialog, 12093, 0);
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->text, "Delete Abe and all its saved games?");
    Click(kPopupCancelX, kPopupY);
    EXPECT_FALSE(DialogOpen(kDeleteHeroDialog));
    Key(kVkDelete);
    ASSERT_TRUE(DialogOpen(kDeleteHeroDialog));
    Key(kVkEscape);
    EXPECT_FALSE(DialogOpen(kDeleteHeroDialog));
    EXPECT_EQ(HeroRoster::GetScreenState().heroCount, 2);
    Key(kVkDelete);
    Click(kPopupOkX, kPopupY);
    Pump(400);
    EXPECT_EQ(HeroRoster::GetScreenState().heroCount, 1);
    // The next hero moves into the deleted one's place; being the only one left, it has nothing to
    // page to.
    EXPECT_EQ(CardName(), "Bea");
    EXPECT_FALSE(ButtonEnabled(kRosterNext));
    // The last hero gone, the wizard takes over.
    Key(kVkDelete);
    Click(kPopupOkX, kPopupY);
    Pump(400);
    EXPECT_TRUE(NewHeroWizard::IsNameStepOpen());
}

TEST_F(HeroRosterScreenTest, APasswordMustMatchBeforeTheHeroPlays) {
    StoreHeroes({Hero("Vex", 0, "Moon")});
    Start();
    OpenSkirmishRoster();
    Click(kContinueX, kStripY);
    ASSERT_TRUE(DialogOpen(kHeroPasswordDialog));
    const DialogControl* field = gInterface->FindControl(kHeroPasswordDialog, 3019, 0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->masked, 1);
    // It differs from "Moon" only in its first letter, so passwords, unlike names, are compared
    // with regard to case.
    Type("moon");
    Key(kVkReturn);
    // A wrong password keeps the dialog up, says so and empties the field.
    EXPECT_TRUE(DialogOpen(kHeroPasswordDialog));
    // The hero becomes the current one only after the password matches, not when the question
    // opens.
    EXPECT_STRNE(gCurrentHero.name, "Vex");
    const DialogControl* message = gInterface->FindControl(kHeroPasswordDialog, 12101, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->text, "That is not this hero's password.");
    EXPECT_STREQ(gInterface->GetEditText(kHeroPasswordDialog, 3019, 0), "");
    // Escape in the field is the dialog's Cancel.
    Key(kVkEscape);
    Pump(1000);
    EXPECT_FALSE(DialogOpen(kHeroPasswordDialog));
    // Cancel has to give input back to the roster, or the next click on Continue would do nothing.
    EXPECT_TRUE(HeroRoster::GetScreenState().inputEnabled);
    Click(kContinueX, kStripY);
    ASSERT_TRUE(DialogOpen(kHeroPasswordDialog));
    Type("Moon");
    Key(kVkReturn);
    Pump(2000);
    EXPECT_FALSE(DialogOpen(kHeroPasswordDialog));
    EXPECT_STREQ(gCurrentHero.name, "Vex");
}

// The hero has 40 experience. "Even" holds the same and is credited, "Older" holds 12 and is not.
// "Broken" holds 40 too, so only its damaged byte can be the reason it is refused.
TEST_F(HeroRosterScreenTest, SavedGamesAreCheckedBeforeTheyAreOffered) {
    StoreHeroes({Hero("Rook", 40)});
    Start();
    StoreSavedGame("Rook", "Even", 40);
    StoreSavedGame("Rook", "Older", 12);
    StoreSavedGame("Rook", "Broken", 40, true);
    OpenSkirmishRoster();
    ASSERT_TRUE(HeroRoster::GetScreenState().active);
    EXPECT_TRUE(HeroRoster::CheckSavedGame("Even"));
    EXPECT_EQ(gHeroProgressCredited, 1);
    EXPECT_FALSE(HeroRoster::CheckSavedGame("Older"));
    // The flag follows the latest check, so a refused game takes back the credit the one before it
    // gave.
    EXPECT_EQ(gHeroProgressCredited, 0);
    EXPECT_FALSE(HeroRoster::CheckSavedGame("Broken"));
    EXPECT_FALSE(HeroRoster::CheckSavedGame("Missing"));
    // Every attempt removes its decoded copy.
    EXPECT_FALSE(mUser.Exists("SavedGames/System.tmp"));

    // Through the dialog: a damaged game is warned about, not loaded.
    Click(kLoadX, kStripY);
    ASSERT_TRUE(DialogOpen(kSavedGamesDialog));
    const DialogControl* list = gInterface->FindControl(kSavedGamesDialog, 9017, 0);
    ASSERT_NE(list, nullptr);
    // The list leaves nothing out: the damaged game and the one without credit are offered too,
    // and the check comes when one is chosen.
    EXPECT_EQ(list->itemCount, 3);
    EXPECT_STREQ(list->items[0].data(), "Broken");
    // The first click picks the top row, "Broken", and the second presses OK. The list closes and
    // the warning takes its place.
    Click(135 + 200, 15 + 40 + 9);
    Click(135 + 160, 15 + 350);
    EXPECT_FALSE(DialogOpen(kSavedGamesDialog));
    EXPECT_TRUE(DialogOpen(kNotCreditedDialog));
    Click(135 + 370, 57 + 150);
    EXPECT_FALSE(DialogOpen(kNotCreditedDialog));
    EXPECT_TRUE(HeroRoster::GetScreenState().inputEnabled);
}

TEST_F(HeroRosterScreenTest, AHeroWithoutSavedGamesIsToldSo) {
    StoreHeroes({Hero("Rook", 40)});
    Start();
    OpenSkirmishRoster();
    Click(kLoadX, kStripY);
    ASSERT_TRUE(DialogOpen(kSavedGamesDialog));
    const DialogControl* message = gInterface->FindControl(kSavedGamesDialog, 12101, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->text, "This hero has no saved games yet.");
    const DialogControl* ok = gInterface->FindControl(kSavedGamesDialog, 231, 0);
    ASSERT_NE(ok, nullptr);
    // There is nothing to pick, so OK stays disabled and the dialog can only be cancelled.
    EXPECT_EQ(ok->state, kStateDisabled);
    // Escape closes the question alone; a second one is the roster's Back.
    Key(kVkEscape);
    EXPECT_FALSE(DialogOpen(kSavedGamesDialog));
    EXPECT_TRUE(HeroRoster::GetScreenState().inputEnabled);
    EXPECT_TRUE(DialogOpen(kRosterFrameDialog));
    Key(kVkEscape);
    Pump(1500);
    EXPECT_FALSE(DialogOpen(kRosterFrameDialog));
    EXPECT_TRUE(MenuOpen());
}

TEST_F(HeroRosterScreenTest, MissingClipsNeverHoldTheRoster) {
    StoreHeroes({Hero("Abe"), Hero("Bea")});
    // The clips are removed before Start, so the game runs without them from the beginning.
    for (const char* clip : {"Video/hero_zoomin.bik", "Video/hero_continue.bik", "Video/hero_create.bik",
                             "Video/hero_zoomout.bik"}) {
        ASSERT_TRUE(std::filesystem::remove(mData.Native(clip)));
    }
    Start();
    Click(MenuButtonX(kChoiceSkirmish), kStripY);
    // A short wait is enough here, where the other tests allow 1500: with no clip to play, the
    // card and the input must be there almost at once.
    Pump(100);
    EXPECT_EQ(CardName(), "Abe");
    EXPECT_TRUE(HeroRoster::GetScreenState().inputEnabled);
    Click(kBackX, kStripY);
    Pump(1000);
    EXPECT_TRUE(MenuOpen());
}

// A campaign save is credited for either of two reasons: it stands at the hero's current scenario,
// or its experience keeps up with the hero's. The three saves try the first reason alone, neither,
// and the second alone.
TEST_F(HeroRosterScreenTest, ACampaignSaveAtTheCurrentScenarioIsCreditedWhateverTheExperience) {
    HeroRecord wren = Hero("Wren", 300);
    wren.campaignHero = 1;
    CampaignProgress progress = CampaignProgress::New(wren);
    progress.currentChapter = 1;
    // With scenarios 0 and 1 of chapter 1 finished, the hero stands at scenario 2 of that chapter.
    progress.chapters[1].scenarioFinished[0] = 1;
    progress.chapters[1].scenarioFinished[1] = 1;
    progress.chapters[1].snapshot = wren;
    // Campaign heroes have an archive of their own, and the progress entry goes into it beside the
    // hero.
    StoreHeroes({wren}, kCampaignHeroArchive, {progress});
    Start();
    // 120 experience is far below the hero's 300, so only its place, chapter 1 and scenario 2, can
    // earn this save its credit.
    StoreSavedGame("Wren", "AtTheFront", 120, false, "CAMPAIGN", 1, 2);
    // The same experience one scenario earlier, which is already finished, so nothing speaks for
    // it.
    StoreSavedGame("Wren", "Behind", 120, false, "CAMPAIGN", 1, 1);
    // Chapter 0 lies behind the hero, but the experience equals the hero's 300 and that is enough.
    StoreSavedGame("Wren", "Same", 300, false, "CAMPAIGN", 0, 0);
    Click(MenuButtonX(kChoiceCampaign), kStripY);
    Pump(1500);
    ASSERT_EQ(CardName(), "Wren");
    EXPECT_TRUE(HeroRoster::CheckSavedGame("AtTheFront"));
    EXPECT_FALSE(HeroRoster::CheckSavedGame("Behind"));
    EXPECT_TRUE(HeroRoster::CheckSavedGame("Same"));

    // Continue takes the campaign hero to the campaign, which gives it its progress.
    Click(kContinueX, kStripY);
    Pump(2000);
    EXPECT_STREQ(gCurrentHero.name, "Wren");
    // The progress comes from the stored entry: a hero without one would not stand in chapter 1.
    EXPECT_EQ(gCampaignProgress.currentChapter, 1);
    EXPECT_EQ(mUser.Read(kCampaignHeroFile), "Wren");
    // Unlike an offline skirmish, the campaign does not start a map straight from the roster; the
    // menu is open again.
    EXPECT_TRUE(MenuOpen());
}
