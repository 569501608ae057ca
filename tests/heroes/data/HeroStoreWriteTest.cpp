// The hero store's writes: new heroes and their index line, replacing, deleting with the
// hero's saved games, the name checks, and the files that remember the last chosen hero.

#include "heroes/data/CampaignProgress.h"
#include "heroes/data/HeroStore.h"
#include "heroes/data/HeroTables.h"

#include "tests/heroes/data/HeroStoreFixture.h"

#include <filesystem>

namespace {

class HeroStoreWriteTest : public HeroStoreFixture {
protected:
    void SetUp() override {
        HeroStoreFixture::SetUp();
        WriteStore(kHeroArchive, {});
        WriteStore(kCampaignHeroArchive, {});
    }

    // The stored index of the mode's archive and the names of an archive's ".hro" entries.
    HeroRosterIndex StoredIndex() {
        HeroRoster::LoadHeroList();
        HeroRosterIndex index = HeroRoster::Index();
        HeroRoster::FreeHeroList();
        return index;
    }
    std::vector<std::string> IndexLines() {
        const HeroRosterIndex index = StoredIndex();
        std::vector<std::string> lines;
        for (int32_t i = 0; i < index.count; ++i) lines.emplace_back(index.lines[i]);
        return lines;
    }
    std::vector<std::string> HeroEntries(const char* archive = kHeroArchive) {
        std::vector<std::string> names;
        const int32_t slot = mArchives.OpenArchive(archive, false, false);
        if (slot < 0) return names;
        const XcrArchiveSlot* open = mArchives.GetSlot(slot);
        for (int32_t i = 0; i < open->entryCount; ++i) {
            const std::string name = open->directory[i].name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".hro") names.push_back(name);
        }
        (void)mArchives.CloseArchive(archive);
        return names;
    }
    void WriteSave(const std::string& folder, const std::string& name) { mFolder.Write(folder + "/" + name, "save"); }
};

}  // namespace

TEST_F(HeroStoreWriteTest, WritingAHeroTwiceLeavesOneEntryAndOneLine) {
    for (const char* name : {"Bob", "Bob", "BOB", "Cara"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HeroStore::WriteNewHero(MakeHero(name)), HeroStoreResult::kStored);
    }
    // Entries are found whatever their letter case, so "BOB" replaced "Bob" and its line stays.
    EXPECT_EQ(IndexLines(), (std::vector<std::string>{"Bob.hro", "Cara.hro"}));
    EXPECT_EQ(HeroEntries().size(), 2u);
    EXPECT_FALSE(mFolder.Exists("HERODATA/Bob.hro"));
    EXPECT_FALSE(mFolder.Exists("HERODATA/data.dat"));
    EXPECT_FALSE(AnyArchiveOpen());
}

TEST_F(HeroStoreWriteTest, AFullIndexOrADamagedOneRefusesTheHeroWithoutStoringIt) {
    std::vector<std::string> lines;
    for (int i = 0; i < kHeroRosterLineCount; ++i) lines.push_back("H" + std::to_string(i) + ".hro");
    ArchiveBuilder full;
    AddStoreEntry(full, kHeroRosterIndexEntry, IndexImage(lines));
    ASSERT_TRUE(full.WriteTo(kHeroArchive));
    EXPECT_EQ(HeroStore::WriteNewHero(MakeHero("Newcomer")), HeroStoreResult::kListFull);
    EXPECT_TRUE(HeroEntries().empty());
    // A hero already listed may still be written again.
    EXPECT_EQ(HeroStore::WriteNewHero(MakeHero("H7")), HeroStoreResult::kStored);
    EXPECT_EQ(HeroEntries(), (std::vector<std::string>{"H7.hro"}));

    ArchiveBuilder damaged;
    std::vector<uint8_t> index = IndexImage({"Abe.hro"});
    index.resize(100);
    AddStoreEntry(damaged, kHeroRosterIndexEntry, index);
    ASSERT_TRUE(damaged.WriteTo(kHeroArchive));
    EXPECT_EQ(HeroStore::WriteNewHero(MakeHero("Abe")), HeroStoreResult::kIndexDamaged);
    EXPECT_TRUE(HeroEntries().empty());

    // A hero archive the player removed is made again.
    std::filesystem::remove(mFolder.Native(kHeroArchive));
    EXPECT_EQ(HeroStore::WriteNewHero(MakeHero("Abe")), HeroStoreResult::kStored);
    EXPECT_EQ(IndexLines(), (std::vector<std::string>{"Abe.hro"}));
}

TEST_F(HeroStoreWriteTest, ReplaceTouchesOnlyAStoredHeroOfTheModesArchive) {
    ASSERT_EQ(HeroStore::WriteNewHero(MakeHero("Abe", 1)), HeroStoreResult::kStored);
    EXPECT_TRUE(HeroStore::ReplaceHero(MakeHero("Abe", 5)));
    EXPECT_FALSE(HeroStore::ReplaceHero(MakeHero("Ghost", 5)));
    gGameMode = kGameModeCampaign;
    EXPECT_FALSE(HeroStore::ReplaceHero(MakeHero("Abe", 9)));
    gGameMode = kGameModeSkirmish;
    HeroRoster::LoadHeroList();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Abe"}));
    EXPECT_EQ(gHeroList->hero.gamesWon, 5);
    EXPECT_EQ(HeroEntries(kCampaignHeroArchive).size(), 0u);
}

TEST_F(HeroStoreWriteTest, DeletingAHeroTakesItsOwnLineAndItsSavedGames) {
    for (const char* name : {"Abe", "Bob", "Cara"}) ASSERT_EQ(HeroStore::WriteNewHero(MakeHero(name)), HeroStoreResult::kStored);
    for (const char* kind : {"CAMPAIGN", "SinglePlayer", "multiplayer"}) WriteSave(std::string("SavedGames/Bob/") + kind, "a.KSV");
    WriteSave("SavedGames/Bob/SinglePlayer", "notes.txt");
    WriteSave("SavedGames/Abe/SINGLEPLAYER", "b.ksv");

    // A middle hero: its line goes, the others keep their order.
    HeroRoster::DeleteHero(MakeHero("Bob"));
    EXPECT_EQ(IndexLines(), (std::vector<std::string>{"Abe.hro", "Cara.hro"}));
    EXPECT_EQ(HeroEntries(), (std::vector<std::string>{"Abe.hro", "Cara.hro"}));
    EXPECT_FALSE(mFolder.Exists("SavedGames/Bob/CAMPAIGN"));
    // A folder that holds more than saved games stays, with what is not a saved game.
    EXPECT_TRUE(mFolder.Exists("SavedGames/Bob/SinglePlayer/notes.txt"));
    EXPECT_FALSE(mFolder.Exists("SavedGames/Bob/SinglePlayer/a.KSV"));
    EXPECT_TRUE(mFolder.Exists("SavedGames/Abe/SINGLEPLAYER/b.ksv"));

    // The last hero: the index is left with count 0.
    HeroRoster::DeleteHero(MakeHero("Cara"));
    HeroRoster::DeleteHero(MakeHero("Abe"));
    const HeroRosterIndex index = StoredIndex();
    EXPECT_EQ(index.count, 0);
    EXPECT_TRUE(HeroEntries().empty());
    EXPECT_FALSE(mFolder.Exists("SavedGames/Abe"));
}

TEST_F(HeroStoreWriteTest, DeleteFindsTheHerosLineWhereverTheListSkippedOne) {
    // The list skips the line of a missing entry, so positions in the list and the index differ.
    ArchiveBuilder builder;
    AddStoreEntry(builder, "Abe.hro", HeroImage(MakeHero("Abe")));
    AddStoreEntry(builder, "Cara.hro", HeroImage(MakeHero("Cara")));
    AddStoreEntry(builder, kHeroRosterIndexEntry, IndexImage({"Ghost.hro", "Abe.hro", "Cara.hro"}));
    ASSERT_TRUE(builder.WriteTo(kHeroArchive));
    HeroRoster::LoadHeroList();
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Abe", "Cara"}));
    HeroRoster::DeleteHero(HeroRoster::NodeAt(1)->hero);
    EXPECT_EQ(IndexLines(), (std::vector<std::string>{"Ghost.hro", "Abe.hro"}));
}

TEST_F(HeroStoreWriteTest, AfterAGameTheRuleDecidesWhatIsStored) {
    HeroRecord hero = MakeHero("Dara", 3);
    hero.level = 4;
    hero.experience = 55;
    hero.gamesPlayed = 0;
    ASSERT_EQ(HeroStore::WriteNewHero(hero), HeroStoreResult::kStored);
    WriteSave("SavedGames/Dara/SINGLEPLAYER", "x.KSV");

    gCurrentHero = hero;
    HeroStore::SaveCurrentHero();
    HeroRoster::LoadHeroList();
    ASSERT_NE(gHeroList, nullptr);
    EXPECT_EQ(gHeroList->hero.experience, gHeroLevelExperience[4]);
    EXPECT_EQ(gHeroList->hero.gamesPlayed, 3);

    // A campaign hero is never touched: these work on "HeroData.xcr" only.
    gGameMode = kGameModeCampaign;
    HeroStore::DeleteCurrentHero();
    gGameMode = kGameModeSkirmish;
    EXPECT_TRUE(IndexLines().empty());
    EXPECT_FALSE(mFolder.Exists("SavedGames/Dara"));
}

TEST_F(HeroStoreWriteTest, NamesSharingASavedGameFolderAreRefused) {
    ASSERT_EQ(HeroStore::WriteNewHero(MakeHero("Sir_Bob")), HeroStoreResult::kStored);
    HeroRoster::LoadHeroList();
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {
        {"Sir_Bob", true}, {"SIR_BOB", true}, {"Sir.Bob", true}, {"sir:bob", true}, {"Sir Bob", false},
        {"Ann", false},    {"...", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckSavedGamesFolder(c.name), c.refused);
    }
    // The test folder is made and removed again; one left by an earlier hero is no refusal.
    EXPECT_FALSE(mFolder.Exists("SavedGames/Ann"));
    mFolder.Write("SavedGames/Old/SINGLEPLAYER/z.KSV", "old");
    EXPECT_FALSE(CheckSavedGamesFolder("Old"));
    EXPECT_TRUE(mFolder.Exists("SavedGames/Old/SINGLEPLAYER/z.KSV"));
    // A name that sanitises to nothing would name every hero's folder.
    char folder[64];
    HeroStore::SavedGamesFolder("", folder, sizeof folder);
    EXPECT_STREQ(folder, "");
}

TEST_F(HeroStoreWriteTest, TheLastChosenHeroIsRememberedPerMode) {
    for (const char* name : {"Abe", "Bob", "Cara"}) ASSERT_EQ(HeroStore::WriteNewHero(MakeHero(name)), HeroStoreResult::kStored);
    HeroRoster::LoadHeroList();
    EXPECT_EQ(HeroRoster::SelectPreselectedHero(), 0);
    WritePreselectedHero("cara");
    EXPECT_EQ(mFolder.Read(kPreselectedHeroFile), "cara");
    EXPECT_EQ(HeroRoster::SelectPreselectedHero(), 2);
    WritePreselectedHero("Nobody");
    EXPECT_EQ(HeroRoster::SelectPreselectedHero(), 0);

    gGameMode = kGameModeCampaign;
    WritePreselectedHero("Wren");
    EXPECT_EQ(mFolder.Read(kCampaignHeroFile), "Wren");
    EXPECT_EQ(mFolder.Read(kPreselectedHeroFile), "Nobody");
}

TEST_F(HeroStoreWriteTest, SavedGamesOfTheReadOnlyDataFolderAreNeverDeleted) {
    // The data folder lies beneath a user folder: a hero's deletion removes what the game wrote,
    // in the user folder, and nothing the data folder holds.
    TempFolder user;
    ScopedFileRoots overlay(mFolder.Path(), user.Path());
    mFolder.Write("SavedGames/Bob/SINGLEPLAYER/shipped.KSV", "data");
    user.Write("SavedGames/Bob/SINGLEPLAYER/own.KSV", "user");
    HeroStore::DeleteSavedGames("Bob");
    EXPECT_FALSE(user.Exists("SavedGames/Bob/SINGLEPLAYER/own.KSV"));
    EXPECT_TRUE(mFolder.Exists("SavedGames/Bob/SINGLEPLAYER/shipped.KSV"));
    // A name cannot reach outside the hero's own folder.
    user.Write("SavedGames/other.KSV", "user");
    HeroStore::DeleteSavedGames("..");
    HeroStore::DeleteSavedGames("");
    EXPECT_TRUE(user.Exists("SavedGames/other.KSV"));
}
