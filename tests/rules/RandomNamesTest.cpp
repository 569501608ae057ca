/*
 * Exercises the naming set reader on small texts: the draw that picks a rule, the joining of one
 * piece from each section it names, the parsing of rule lines and the fallback name. NameFrom
 * writes a text, seeds the generator and reads one name; NamesFrom repeats that over many seeds to
 * collect what the text can give. Both use the same file in the fixture's temporary folder, so
 * each call replaces the text before it.
 */
#include "rules/RandomNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/core/GameClock.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/NamingSet.h"
#include "tests/support/TestSupport.h"

namespace {

class RandomNamesTest : public ::testing::Test {
protected:
    void SetUp() override { gRandomUnseeded = 0; }

    // The name the file gives for a seed, or "(none)" when it gives none.
    std::string NameFrom(const std::string& text, int32_t seed = 1) {
        mFolder.Write("NamingSets/Test.nam", text);
        SeedRandom(seed);
        char out[kRandomNameLength + 1];
        // Filled with 'x' and left without a terminator, so the check for "" below passes only if
        // ReadNamingSet itself empties the text when it fails.
        std::memset(out, 'x', sizeof(out));
        const bool built = ReadNamingSet("NamingSets\\Test.nam", out);
        if (!built) {
            EXPECT_STREQ(out, "");
            return "(none)";
        }
        return out;
    }

    // Every name the file gives over many seeds.
    std::set<std::string> NamesFrom(const std::string& text, int seeds = 400) {
        std::set<std::string> names;
        for (int32_t seed = 0; seed < seeds; ++seed) names.insert(NameFrom(text, seed * 31 + 7));
        return names;
    }

    TempFolder mFolder;
    // Built from the path of mFolder, so it has to be declared after it; members are also
    // destroyed in reverse order, which ends the file roots before the folder.
    ScopedFileRoots mRoots{mFolder.Path()};
};

TEST_F(RandomNamesTest, FilesThatGiveNoNameFallBackToTheFixedName) {
    struct Case {
        const char* what;
        std::string text;
    };
    // In the fifth case [A] is only three characters long, so it is skipped as a short rule
    // instead of ending the rules, and the file runs out before any section is reached.
    const Case cases[] = {
        {"no rules line", "100 [Only]\n[Only]\nAbel\n"},
        {"no usable rule", "[RULES]\n1234\n100\n[Only]\nAbel\n"},
        {"ends inside the rules", "[RULES]\n100 [Only]\n"},
        {"a missing section, after a found one", "[RULES]\n100 [Only] [Gone]\n[Only]\nAbel\n"},
        {"short section line read as a short rule", "[RULES]\n100 [A]\n[A]\nAbel\n"},
        {"empty file", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFrom(c.text), "(none)") << c.what;

    // The same kind of bad text at a real set's path shows that GetRandomName turns the failure
    // into the fixed name.
    mFolder.Write(gNamingSets[3], "100 [Only]\n[Only]\nAbel\n");
    EXPECT_STREQ(GetRandomName(3), kFallbackRandomName);
    EXPECT_STREQ(GetRandomName(0), kFallbackRandomName);   // no file at all
    EXPECT_STREQ(GetRandomName(-1), kFallbackRandomName);
    EXPECT_STREQ(GetRandomName(15), kFallbackRandomName);
}

TEST_F(RandomNamesTest, ThresholdsAreCumulativeAndTheLastIsAlwaysAHundred) {
    const std::string text = "[RULES]\n60 [First]\n90 [Second]\n20 [Third]\n[First]\na\n[Second]\nb\n[Third]\nc\n";
    std::set<std::string> seen;
    for (int32_t seed = 0; seed < 500; ++seed) {
        SeedRandom(seed);
        // Repeats the reader's own draw from the same seed, giving 0 to 99. A draw of 75 is not
        // below 60 but is below 90, so it gives "b"; 95 gives "c" although the third rule says 20.
        // NameFrom seeds again, so this extra draw does not disturb it.
        const int32_t r = RollDice(1, 100, -1);
        const std::string expected = r < 60 ? "a" : (r < 90 ? "b" : "c");
        EXPECT_EQ(NameFrom(text, seed), expected) << "draw " << r;
        seen.insert(expected);
    }
    // Makes sure the seeds reached all three rules, since the loop would also pass if one were
    // never drawn.
    EXPECT_EQ(seen.size(), 3u);
    // Thresholds no draw can pass leave every draw to the last rule.
    EXPECT_EQ(NamesFrom("[RULES]\n-5 [First]\n0 [Second]\n0 [Third]\n[First]\na\n[Second]\nb\n[Third]\nc\n"),
              (std::set<std::string>{"c"}));
}

TEST_F(RandomNamesTest, SkippedRuleLinesDoNotCountTowardsTheTen) {
    // None of these three lines becomes a rule: one is too short and two name no section. If they
    // took up places, the tenth place would fall to a [Never] rule and the name would be "never".
    std::string text = "[RULES]\nab\n1234\n   77   \n";
    for (int i = 0; i < 9; ++i) text += "0 [Never]\n";
    // The tenth rule, taken as 100, is the only one that can be chosen, and no section line has
    // to end the rules; an eleventh would never be read.
    text += "0 [Tenth]\n0 [Eleventh]\n[Never]\nnever\n[Tenth]\nten\n[Eleventh]\neleven\n";
    EXPECT_EQ(NamesFrom(text, 50), (std::set<std::string>{"ten"}));
}

TEST_F(RandomNamesTest, PiecesJoinWithoutBlanksAndBlankLinesAreNoEntries) {
    EXPECT_EQ(NameFrom("[RULES]\n100 [Head] [Tail]\n[Head]\nSir\n[Tail]\nian\n"), "Sirian");
    // An empty line or a lone carriage return counted as an entry would put "" in the set. The z
    // belongs to [Next], which ends [Only].
    EXPECT_EQ(NamesFrom("[RULES]\n100 [Only]\n[Only]\n\nx\n\n\r\ny\n\n[Next]\nz\n"),
              (std::set<std::string>{"x", "y"}));
    // Letter case is ignored for the rules line and the section names; CR LF ends lines too.
    EXPECT_EQ(NameFrom("[rules]\r\n100 [ONE] [two]\r\n[One]\r\nOr\r\n[TWO]\r\nin\r\n"), "Orin");
    // A section without entries adds nothing, so a rule of only such sections gives "".
    EXPECT_EQ(NameFrom("[RULES]\n100 [Empty]\n[Empty]\n[Other]\nq\n"), "");
    // An empty name still counts as a name that was built, so GetRandomName returns "" here and
    // not the fallback. The section is ended by the end of the file.
    mFolder.Write(gNamingSets[7], "[RULES]\n100 [Empty]\n[Empty]\n");
    EXPECT_STREQ(GetRandomName(7), "");
}

TEST_F(RandomNamesTest, EveryPieceOfTheChosenRuleIsDrawn) {
    const std::string text =
        "[RULES]\n100 [Start] [Mid] [End]  [Mark]\n[Start]\nKa\nTo\nRe\n[Mid]\nl\nn\n[End]\nos\nix\n[Mark]\n!\n";
    const std::set<std::string> names = NamesFrom(text, 600);
    // Three starts, two middles, two ends and one mark give 3 * 2 * 2 * 1 = 12 names, each of 2 +
    // 1 + 2 + 1 = 6 characters. A section left out would change the length.
    EXPECT_EQ(names.size(), 12u);
    for (const std::string& name : names) {
        ASSERT_EQ(name.size(), 6u) << name;
        EXPECT_EQ(name.back(), '!');
    }
}

TEST_F(RandomNamesTest, LongLinesAreCutWithoutBecomingMoreLines) {
    // Two such pieces overrun the name by far, so the result must stop at exactly
    // kRandomNameLength characters, with the last byte of the buffer left for the terminator.
    const std::string longPiece(300, 'p');
    const std::string text = "[RULES]\n100 [Only] [Again]\n[Only]\n" + longPiece + "\n[Again]\n" + longPiece + "\n";
    const std::string name = NameFrom(text);
    EXPECT_EQ(name, std::string(kRandomNameLength, 'p'));

    // A rule naming a section longer than 31 characters can never find it.
    const std::string section = "[" + std::string(40, 's') + "]";
    EXPECT_EQ(NameFrom("[RULES]\n100 " + section + "\n" + section + "\nx\n"), "(none)");
}

TEST_F(RandomNamesTest, SectionReadersWalkOneSection) {
    mFolder.Write("list.txt", "[A]\nfirst\n\nsecond\n[B]\nthird\n");
    FILE* file = PlatformFopen("list.txt", "r");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(FindNamingSection(file, "[a]"));
    // The blank line is not counted and [B] ends the section, which leaves "first" and "second".
    EXPECT_EQ(CountNamingEntries(file), 2);
    char entry[kNamingEntryLength + 1];
    const char* expected[] = {"first", "second", "", ""};
    for (int32_t n = 0; n < 4; ++n) {
        // Counting and reading move the file position, so the section is looked up again before
        // each read. The search must also find a section that lies before the current position.
        ASSERT_TRUE(FindNamingSection(file, "[A]"));
        // Entries count from 0, so 2 is one past the last; that and the -1 of the final round both
        // give an empty text.
        ReadNamingEntry(file, n == 3 ? -1 : n, entry);
        EXPECT_STREQ(entry, expected[n]) << n;
    }
    ASSERT_TRUE(FindNamingSection(file, "[B]"));
    EXPECT_EQ(CountNamingEntries(file), 1);
    EXPECT_FALSE(FindNamingSection(file, "[C]"));
    std::fclose(file);
}

TEST_F(RandomNamesTest, RuleLinesReadLikeANumberAndFourNames) {
    struct Case {
        const char* line;
        bool usable;
        int16_t threshold;
        const char* sections[4];
    };
    // A usable line needs a number followed by at least one name, and the blank between them may
    // be missing. Names after the fourth are dropped, and a number too large for 16 bits is held
    // at 32767 instead of wrapping.
    const Case cases[] = {
        {"50 [A] [B]", true, 50, {"[A]", "[B]", "", ""}},
        {"  -7\t[A]", true, -7, {"[A]", "", "", ""}},
        {"60[Joined]", true, 60, {"[Joined]", "", "", ""}},
        {"1 a b c d e", true, 1, {"a", "b", "c", "d"}},
        {"99999999 [A]", true, 32767, {"[A]", "", "", ""}},
        {"42", false, 0, {"", "", "", ""}},
        {"[A] 50", false, 0, {"", "", "", ""}},
        {"- [A]", false, 0, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        NamingRule rule;
        EXPECT_EQ(ParseNamingRule(c.line, rule), c.usable) << c.line;
        // Nothing is promised about the contents of a rule that was refused, so they are not
        // compared.
        if (!c.usable) continue;
        EXPECT_EQ(rule.threshold, c.threshold) << c.line;
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(rule.sections[i], c.sections[i]) << c.line;
    }
}

TEST_F(RandomNamesTest, GetRandomNameKeepsTheLastNameInOneSharedText) {
    mFolder.Write(gNamingSets[14], "[RULES]\n100 [Only]\n[Only]\nVhorax\n");
    const char* name = GetRandomName(14);
    // The caller gets a pointer to the shared text itself, so a name that must outlast the next
    // call has to be copied first.
    EXPECT_EQ(name, gRandomName);
    EXPECT_STREQ(gRandomName, "Vhorax");
    // Set 2 has no file in this folder, so the fallback overwrites the earlier name.
    GetRandomName(2);
    EXPECT_STREQ(gRandomName, kFallbackRandomName);
}

}  // namespace
