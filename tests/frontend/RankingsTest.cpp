/*
 * Checks how a hero's ranking settings are read from a sectioned text file, using a table of file
 * contents and expected results. Each case writes its file, fills the global settings with junk,
 * loads them for "Bob" and compares the flag and the two texts. A section gives its values by
 * position, flag first and then the two texts, so the key names do not matter. A complete hero
 * section wins over the default one whichever comes first.
 */
#include "frontend/Rankings.h"

#include "frontend/FrontendGlobals.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

TEST(Rankings, SettingComesFromTheHeroSectionElseTheDefault) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    const std::string defaults = "[System Default]\nRanked=1\nFirst=def first\nSecond=def second\n";
    const std::string bob = "[Bob]\nRanked=0\nFirst=bob first\nSecond=bob second\n";
    struct Case {
        const char* what;
        std::optional<std::string> file;
        uint8_t flag;
        std::string first;
        std::string second;
    };
    // A section that breaks off ends the scan and leaves what the default section gave until then.
    // In "defaults read so far" the [Bob] header stands where the second text should be, so the
    // first text stays, the second is empty and Bob's own lines go unused.
    const Case cases[] = {
        {"no file", std::nullopt, 0, "", ""},
        {"no section", std::string("Ranked=1\nFirst=x\n[Other]\nRanked=1\nFirst=o\nSecond=o\n"), 0, "", ""},
        {"default only", defaults, 1, "def first", "def second"},
        {"hero after default", defaults + bob, 0, "bob first", "bob second"},
        {"default after hero", bob + defaults, 0, "bob first", "bob second"},
        {"headers ignore case, CR LF lines",
         std::string("[SYSTEM default]\r\nR=1\r\nA=d1\r\nB=d2\r\n[bOB]\r\nR=1\r\nA=b1\r\nB=b2\r\n"), 1, "b1", "b2"},
        {"broken hero line ends the scan",
         defaults + "[Bob]\nRanked=0\nno equals sign\nSecond=bob second\n", 1, "def first", "def second"},
        {"broken hero before the default",
         "[Bob]\nRanked=1\nFirst=bob\n" + defaults, 0, "", ""},
        {"defaults read so far",
         "[System Default]\nRanked=1\nFirst=def first\n[Bob]\nRanked=1\nFirst=b\nSecond=b\n", 1, "def first", ""},
        {"hero section cut by the end of file", defaults + "[Bob]\nRanked=0\nFirst=bob\n", 1, "def first",
         "def second"},
        {"value after the first equals sign", std::string("[Bob]\nRanked=10\nKey=a=b\nKey=\n"), 1, "a=b", ""},
        {"flag other than 1", std::string("[Bob]\nRanked=yes 1\nA=x\nB=y\n"), 0, "x", "y"},
        {"values cut to their fields",
         "[Bob]\nR=1\nA=" + std::string(100, 'f') + "\nB=" + std::string(200, 's') + "\n", 1, std::string(63, 'f'),
         std::string(133, 's')},
        // The rest of an over-long line is dropped, not read as the next value line.
        {"over-long line", "[Bob]\nR=1\nA=" + std::string(300, 'a') + "\nB=tail\n", 1, std::string(63, 'a'), "tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(folder.Native(kRankingsFile).c_str());
        if (c.file) folder.Write(kRankingsFile, *c.file);
        // The junk shows that the loader itself writes the empty results and does not leave old
        // memory in place.
        std::memset(gRankingSettings, 0x5A, sizeof gRankingSettings);

        LoadRankingSettings("Bob");
        const RankingSettings settings = GetRankingSettings();
        EXPECT_EQ(settings.rankingFlag, c.flag);
        // The terminator must lie inside the field before a std::string is built from it, which
        // would otherwise read past the end.
        ASSERT_NE(std::memchr(settings.firstText, 0, sizeof settings.firstText), nullptr);
        ASSERT_NE(std::memchr(settings.secondText, 0, sizeof settings.secondText), nullptr);
        EXPECT_EQ(std::string(settings.firstText), c.first);
        EXPECT_EQ(std::string(settings.secondText), c.second);
    }
}
