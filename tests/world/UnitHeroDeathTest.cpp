// The hero death rules on a hero store of its own, in a temporary working folder: rule 2 stores
// the fallen hero again with the points of its level, rule 3 deletes it with its roster line and
// saved games; a damaged roster index stops the deletion before it touches the saved games.

#include "heroes/data/HeroTables.h"
#include "tests/heroes/data/HeroStoreFixture.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs SaveHeroAfterDefeat and DeleteHeroAfterDeath of a Unit against a hero archive that each
// test writes to disk first. The hero they act on is the global gCurrentHero, not anything in the
// unit, whose stats are all zero, so a test sets that global after writing the store and before
// the call. Results are read back from disk: StoredHero and IndexLines reopen the archive for
// records and roster lines, and the folder helpers look at the saved games.
class UnitHeroDeathTest : public HeroStoreFixture {
protected:
    void TearDown() override {
        // The current hero is a global that outlives the fixture, so one left here would still be
        // set when the next test in the process starts.
        gCurrentHero = HeroRecord{};
        HeroStoreFixture::TearDown();
    }

    // The record stored under the entry, or a record with recordMark 0 when there is none.
    HeroRecord StoredHero(const std::string& entry) {
        HeroRecord hero = {};
        if (mArchives.OpenArchive(kHeroArchive, false, false) < 0) return hero;
        const int32_t handle = mArchives.OpenEntry(kHeroArchive, entry.c_str());
        if (handle >= 0) {
            std::vector<uint8_t> image(kHeroRecordSize);
            // A short read leaves the record zeroed, so a truncated entry looks the same to the
            // caller as a missing one.
            if (mArchives.ReadEntry(handle, image.data(), kHeroRecordSize) == kHeroRecordSize) {
                hero = HeroRecord::Decode(image.data());
            }
            mArchives.CloseEntry(handle);
        }
        // Reached when the entry is missing or short too: an archive left open here would make the
        // later AnyArchiveOpen() checks fail because of the helper.
        mArchives.CloseArchive(kHeroArchive);
        return hero;
    }
    // Gives the roster lines in index order. A missing archive, a missing index entry and a short
    // one all come back as an empty list, just like a roster with no heroes.
    std::vector<std::string> IndexLines() {
        std::vector<std::string> lines;
        if (mArchives.OpenArchive(kHeroArchive, false, false) < 0) return lines;
        const int32_t handle = mArchives.OpenEntry(kHeroArchive, kHeroRosterIndexEntry);
        if (handle >= 0) {
            std::vector<uint8_t> image(kHeroRosterIndexSize);
            if (mArchives.ReadEntry(handle, image.data(), kHeroRosterIndexSize) == kHeroRosterIndexSize) {
                auto index = std::make_unique<HeroRosterIndex>();
                HeroRosterIndex::Decode(image.data(), *index);
                for (int32_t i = 0; i < index->count; ++i) lines.emplace_back(index->lines[i]);
            }
            mArchives.CloseEntry(handle);
        }
        mArchives.CloseArchive(kHeroArchive);
        return lines;
    }
    void WriteSavedGames(const std::string& folder) {
        for (const char* kind : {"CAMPAIGN", "MULTIPLAYER", "SINGLEPLAYER"}) {
            mFolder.Write("SAVEDGAMES/" + folder + "/" + kind + "/one.KSV", "saved");
        }
    }
    // True while either the campaign file or the folder itself remains, so expecting false demands
    // that the whole folder is gone, not only its files.
    bool SavedGamesFolderExists(const std::string& folder) const {
        return PlatformFileExists(("SAVEDGAMES\\" + folder + "\\CAMPAIGN\\one.KSV").c_str()) ||
               gPlatformFiles->IsFolder(("SAVEDGAMES\\" + folder).c_str());
    }

    // Must stay above mUnit: members are initialised in the order of declaration, and the unit is
    // constructed from these stats.
    UnitStats mStats{};
    Unit mUnit{0, 0, mStats};
};

TEST_F(UnitHeroDeathTest, DefeatedHeroIsStoredWithThePointsOfItsLevel) {
    // The expected games played fit the largest of played, won and 1: 0 and 0 give 1, 2 and 3 give
    // 3, while 7 and 2 stay 7. A defeat does not simply add a game.
    struct Case {
        int16_t level;
        int32_t played;
        int32_t won;
        int32_t playedAfter;
    } cases[] = {{1, 0, 0, 1}, {5, 2, 3, 3}, {12, 7, 2, 7}, {40, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        HeroRecord stored = MakeHero("Brannoc");
        WriteStore(kHeroArchive, {MakeHero("Aldis"), stored});
        gCurrentHero = stored;
        gCurrentHero.level = c.level;
        // Must not reach the store: the saved record holds the points computed from the level
        // instead.
        gCurrentHero.unspentPoints = 99;
        gCurrentHero.gamesPlayed = c.played;
        gCurrentHero.gamesWon = c.won;

        mUnit.SaveHeroAfterDefeat();

        const HeroRecord saved = StoredHero("Brannoc.hro");
        EXPECT_EQ(saved.recordMark, 1);
        EXPECT_EQ(saved.level, c.level);
        EXPECT_EQ(saved.unspentPoints, HeroLevelPoints(c.level));
        EXPECT_EQ(saved.gamesPlayed, c.playedAfter);
        EXPECT_EQ(StoredHero("Aldis.hro").recordMark, 1);
        EXPECT_FALSE(PlatformFileExists("HERODATA\\Brannoc.hro"));
        EXPECT_FALSE(AnyArchiveOpen());
    }
}

TEST_F(UnitHeroDeathTest, DefeatedHeroOutsideTheStoreOrWithAnUnsafeNameIsNotWritten) {
    // Nobody has no entry in the store, while the other two do have one but carry a dot or a
    // backslash in the name.
    for (const char* name : {"Nobody", "Dots.Name", "Up\\Out"}) {
        SCOPED_TRACE(name);
        WriteStore(kHeroArchive, {MakeHero("Aldis"), MakeHero("Dots.Name"), MakeHero("Up\\Out")});
        gCurrentHero = MakeHero(name);
        gCurrentHero.level = 7;
        mUnit.SaveHeroAfterDefeat();
        // For Nobody this is the zeroed record, since no entry may have been added for it.
        const HeroRecord kept = StoredHero(std::string(name) + ".hro");
        EXPECT_NE(kept.unspentPoints, HeroLevelPoints(7));
        EXPECT_EQ(IndexLines().size(), 3u);
        // If the backslash in Up\Out were taken as a path separator, writing the hero would create
        // this folder.
        EXPECT_FALSE(gPlatformFiles->IsFolder("HERODATA\\Up"));
    }
}

TEST_F(UnitHeroDeathTest, DeadHeroLeavesTheStoreItsLineAndItsSavedGames) {
    WriteStore(kHeroArchive, {MakeHero("Aldis"), MakeHero("Brannoc"), MakeHero("Cyra")});
    WriteSavedGames("Brannoc");
    // A second hero's saved games act as the control: the deletion has to stay inside the dead
    // hero's folder.
    WriteSavedGames("Cyra");
    // The roster line is matched ignoring case.
    gCurrentHero = MakeHero("BRANNOC");

    EXPECT_TRUE(mUnit.DeleteHeroAfterDeath());

    EXPECT_EQ(StoredHero("Brannoc.hro").recordMark, 0);
    EXPECT_EQ(IndexLines(), (std::vector<std::string>{"Aldis.hro", "Cyra.hro"}));
    EXPECT_FALSE(SavedGamesFolderExists("Brannoc"));
    EXPECT_TRUE(SavedGamesFolderExists("Cyra"));
    EXPECT_FALSE(PlatformFileExists("HERODATA\\data.dat"));
    EXPECT_FALSE(AnyArchiveOpen());
}

TEST_F(UnitHeroDeathTest, DamagedOrMissingIndexStopsBeforeTheSavedGames) {
    struct Case {
        const char* what;
        std::vector<uint8_t> index;   // empty: no index entry at all
    } cases[] = {
        {"count above 256", IndexImage({"Brannoc.hro"}, 257)},
        {"negative count", IndexImage({"Brannoc.hro"}, -1)},
        {"short index", std::vector<uint8_t>(100, 0)},
        {"no index", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveBuilder builder;
        AddStoreEntry(builder, "Brannoc.hro", HeroImage(MakeHero("Brannoc")));
        // An empty vector means the archive gets no index entry at all, which differs from the
        // entry of 100 bytes that is present but too short.
        if (!c.index.empty()) AddStoreEntry(builder, kHeroRosterIndexEntry, c.index);
        ASSERT_TRUE(builder.WriteTo(kHeroArchive));
        WriteSavedGames("Brannoc");
        gCurrentHero = MakeHero("Brannoc");

        EXPECT_FALSE(mUnit.DeleteHeroAfterDeath());

        // A false result does not mean that nothing happened: the hero's own entry is already
        // gone, and only the saved games are kept.
        EXPECT_EQ(StoredHero("Brannoc.hro").recordMark, 0);
        EXPECT_TRUE(SavedGamesFolderExists("Brannoc"));
        EXPECT_FALSE(AnyArchiveOpen());
    }
}

TEST_F(UnitHeroDeathTest, SavedGamesOfAnUnsafeNameAreFoundUnderItsFileSafeFolder) {
    WriteStore(kHeroArchive, {MakeHero("Sir.Bold")});
    WriteSavedGames("Sir_Bold");
    // The dot turns into an underscore in the folder name only; the entry and roster line keep
    // Sir.Bold. Unlike saving after a defeat, deletion does accept such a name.
    gCurrentHero = MakeHero("Sir.Bold");
    EXPECT_TRUE(mUnit.DeleteHeroAfterDeath());
    EXPECT_TRUE(IndexLines().empty());
    EXPECT_FALSE(SavedGamesFolderExists("Sir_Bold"));
}

}  // namespace
