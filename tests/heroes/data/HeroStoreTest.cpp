/*
 * Reads the preselected hero's name from a small text file and loads that hero from the store. A
 * name that is missing, blank or unknown leads to the first hero, still with a true result; only a
 * store without heroes gives false. The roster list is used just for the call and is gone
 * afterwards.
 */
#include "heroes/data/HeroStore.h"

#include "tests/heroes/data/HeroStoreFixture.h"

#include <optional>

using HeroStoreTest = HeroStoreFixture;

TEST_F(HeroStoreTest, PreselectedHeroComesFromTheFirstLineOfTheFile) {
    WriteStore(kHeroArchive, {MakeHero("Abe", 1), MakeHero("Bob", 2), MakeHero("Cara", 3)});
    struct Case {
        const char* what;
        std::optional<std::string> file;
        int32_t gamesWon;
    };
    const Case cases[] = {
        {"trailing blanks, other case", std::string("bOB \t \r\n"), 2},
        {"only the first line", std::string("Cara\r\nBob\r\n"), 3},
        {"no line end", std::string("Bob"), 2},
        // The line is cut at 79 characters before the blanks go, which leaves "Bob".
        {"long line", "Bob" + std::string(76, ' ') + "X", 2},
        {"empty file", std::string(""), 1},
        {"blank line", std::string("   \r\nBob\r\n"), 1},
        {"unknown name", std::string("Zed"), 1},
        {"leading blank kept", std::string(" Bob"), 1},
        {"no file", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the "no file" case would read the name left by the case before it.
        std::remove(mFolder.Native(kPreselectedHeroFile).c_str());
        if (c.file) mFolder.Write(kPreselectedHeroFile, *c.file);
        HeroRecord out = {};
        EXPECT_TRUE(LoadPreselectedHero(out));
        EXPECT_EQ(out.gamesWon, c.gamesWon);
        EXPECT_EQ(gHeroList, nullptr);
        EXPECT_FALSE(AnyArchiveOpen());
    }
}

TEST_F(HeroStoreTest, EmptyStoreGivesAZeroedRecord) {
    mFolder.Write(kPreselectedHeroFile, "Bob");
    const HeroRecord zero = {};
    // The first pass has no archive at all, the second one with an empty index; both must end the
    // same way.
    for (bool withArchive : {false, true}) {
        SCOPED_TRACE(withArchive);
        if (withArchive) WriteStore(kHeroArchive, {});
        // The record starts with stale values, so the comparison proves that a failed load clears
        // it.
        HeroRecord out = MakeHero("Stale", 9);
        EXPECT_FALSE(LoadPreselectedHero(out));
        EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0);
    }
}
