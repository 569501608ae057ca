/*
 * Loads hero lists from archives that the fixture writes into a temporary folder, then compares
 * the global list gHeroList and the kept index with what was stored. LoadHeroList reads the
 * archive of the current game mode, takes the heroes in index order and leaves no archive open.
 * Unusable single lines are skipped, while a damaged archive or index empties the whole list.
 * FindHeroByName searches the loaded list only, so a load has to come before it.
 */
#include "heroes/data/HeroRoster.h"

#include "engine/core/ShellState.h"
#include "heroes/data/CampaignDefinition.h"

#include "tests/heroes/data/HeroStoreFixture.h"

#include <cstdio>
#include <functional>

using HeroRosterTest = HeroStoreFixture;

TEST_F(HeroRosterTest, ListFollowsTheIndexAndSkipsLinesItCannotUse) {
    ArchiveBuilder builder;
    // Archive order differs from index order on purpose.
    AddStoreEntry(builder, "Cara.hro", HeroImage(MakeHero("Cara", 3)));
    AddStoreEntry(builder, "Abe.hro", HeroImage(MakeHero("Abe", 1)));
    AddStoreEntry(builder, "Bob.hro", HeroImage(MakeHero("Bob", 2)));
    // This entry exists and has a line, but 100 bytes are no whole hero record, so the line is
    // skipped.
    AddStoreEntry(builder, "Short.hro", std::vector<uint8_t>(100, 1));
    AddStoreEntry(builder, "Dan.hro", HeroImage(MakeHero("Dan")));
    // The text fills the line to its last byte and leaves no room for a terminator.
    const std::string unterminated(kHeroRosterLineSize, 'x');
    // Dan's line lies at the count and is not listed.
    AddStoreEntry(builder, kHeroRosterIndexEntry,
                  IndexImage({"Abe.hro", "Ghost.hro", "Short.hro", unterminated, "", "Bob.hro", "Cara.hro", "Dan.hro"},
                             7));
    ASSERT_TRUE(builder.WriteTo(kHeroArchive));

    HeroRoster::LoadHeroList();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Abe", "Bob", "Cara"}));
    EXPECT_EQ(HeroRoster::ListLength(), 3);
    // The kept index holds the stored count of 7, not the three heroes that could be listed, so
    // list positions and index positions may differ.
    EXPECT_EQ(HeroRoster::Index().count, 7);
    ASSERT_NE(gHeroList, nullptr);
    EXPECT_EQ(gHeroList->next->hero.gamesWon, 2);
    EXPECT_FALSE(AnyArchiveOpen());

    // A second load replaces the list instead of appending to it.
    HeroRoster::LoadHeroList();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Abe", "Bob", "Cara"}));
}

TEST_F(HeroRosterTest, CampaignModeReadsTheCampaignArchive) {
    // The campaign list needs the campaign's definition.
    mFolder.Write(std::string(gLanguageFolder) + kCampaignDefinitionFile, std::string(kCampaignDefinitionSize, '\0'));
    WriteStore(kHeroArchive, {MakeHero("Abe")});
    WriteStore(kCampaignHeroArchive, {MakeHero("Wren"), MakeHero("Yara")});

    gGameMode = 2;
    HeroRoster::LoadHeroList();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Wren", "Yara"}));
    gGameMode = 1;
    HeroRoster::LoadHeroList();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Abe"}));
}

TEST_F(HeroRosterTest, DamagedStoreGivesAnEmptyList) {
    // ASSERT_TRUE returns from the function it stands in, here the lambda, so a failed write is
    // recorded but does not end the test by itself.
    const auto withIndex = [this](std::vector<uint8_t> index) {
        ArchiveBuilder builder;
        AddStoreEntry(builder, "Abe.hro", HeroImage(MakeHero("Abe")));
        AddStoreEntry(builder, kHeroRosterIndexEntry, std::move(index));
        ASSERT_TRUE(builder.WriteTo(kHeroArchive));
    };
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no archive", [] {}},
        {"not an archive", [this] { mFolder.Write(kHeroArchive, std::string(600, 'z')); }},
        {"no index",
         [] {
             ArchiveBuilder builder;
             AddStoreEntry(builder, "Abe.hro", HeroImage(MakeHero("Abe")));
             ASSERT_TRUE(builder.WriteTo(kHeroArchive));
         }},
        {"count above 256", [&] { withIndex(IndexImage({"Abe.hro"}, 257)); }},
        {"negative count", [&] { withIndex(IndexImage({"Abe.hro"}, -1)); }},
        {"short index",
         [&] {
             std::vector<uint8_t> image = IndexImage({"Abe.hro"});
             // The count and the one line it covers are still complete. The index is refused all
             // the same, because it has to have its full size.
             image.resize(4 + kHeroRosterLineSize);
             withIndex(image);
         }},
        {"bad checksum",
         [&] {
             withIndex(IndexImage({"Abe.hro"}));
             std::vector<uint8_t> file = ReadNativeFile(mFolder.Native(kHeroArchive));
             // The directory follows the archive header. Abe.hro was added first, so the index is
             // the second record, one record size further on.
             const XcrStoredRecord index = DecodeXcrRecord(file.data() + kXcrHeaderSize + kXcrRecordSize);
             ASSERT_STREQ(index.name, kHeroRosterIndexEntry);
             // Flipping one bit in the stored data leaves the size and the directory intact, so
             // only the checksum can reveal the damage.
             file[static_cast<size_t>(index.offset) + 1000] ^= 0x40;
             mFolder.Write(kHeroArchive, std::string(file.begin(), file.end()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the archive of the one before, which the "no archive" case
        // depends on. Removing a file that is not there does no harm.
        std::remove(mFolder.Native(kHeroArchive).c_str());
        c.make();
        HeroRoster::LoadHeroList();
        EXPECT_EQ(gHeroList, nullptr);
        EXPECT_EQ(HeroRoster::ListLength(), 0);
        // A refused count such as 257 or -1 must not stay behind in the index, where it would
        // serve as a loop bound.
        EXPECT_EQ(HeroRoster::Index().count, 0);
        EXPECT_FALSE(AnyArchiveOpen());
    }
}

TEST_F(HeroRosterTest, StoredNameWithoutTerminatorIsCutInTheList) {
    HeroRecord hero = MakeHero("");
    std::memset(hero.name, 'N', kHeroNameSize);
    ArchiveBuilder builder;
    AddStoreEntry(builder, "Long.hro", HeroImage(hero));
    AddStoreEntry(builder, kHeroRosterIndexEntry, IndexImage({"Long.hro"}));
    ASSERT_TRUE(builder.WriteTo(kHeroArchive));

    HeroRoster::LoadHeroList();
    // The last byte of the name field becomes the terminator, so one N fewer than the field holds
    // is left.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{std::string(kHeroNameSize - 1, 'N')}));
}

TEST_F(HeroRosterTest, FindHeroByNameIgnoresCaseAndFallsBackToTheFirstHero) {
    HeroRecord out = MakeHero("Untouched");
    // Nothing is loaded yet, so there is no first hero to fall back to and the caller's record
    // stays as it was.
    EXPECT_FALSE(FindHeroByName("Abe", out));
    EXPECT_STREQ(out.name, "Untouched");

    WriteStore(kHeroArchive, {MakeHero("Abe", 1), MakeHero("Bob", 2), MakeHero("bob", 3)});
    HeroRoster::LoadHeroList();
    struct Case {
        const char* name;
        bool found;
        int32_t gamesWon;
    };
    // "BOB" matches both Bob and bob, and the earlier one in the list wins. "Bo" and "Bobby" show
    // that whole names are compared. A miss still delivers Abe with 1 game won, so only the return
    // value tells it from a hit.
    const Case cases[] = {{"BOB", true, 2}, {"abe", true, 1}, {"Zed", false, 1}, {"Bo", false, 1}, {"Bobby", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out = {};
        EXPECT_EQ(FindHeroByName(c.name, out), c.found);
        EXPECT_EQ(out.gamesWon, c.gamesWon);
    }
}
