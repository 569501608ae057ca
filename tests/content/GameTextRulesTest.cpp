/*
 * Checks the rules for game texts at three levels: the scan of one format string, the check of one
 * numbered line, and the check of a whole table. A line's number decides which conversions and
 * what length it may have. The table check adds what single lines cannot show, such as format
 * lines left out and names that must agree with another line's format.
 */
#include "content/kit/GameTextRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Searches all messages, since one check may report several problems in an order the tests do not
// fix.
bool Holds(const std::vector<std::string>& errors, const std::string& part) {
    for (const std::string& error : errors) {
        if (error.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(GameTextRulesTest, ScansTheArgumentsOfAFormat) {
    struct Case {
        const char* text;
        bool ok;
        const char* conversions;
    };
    // Conversions are reduced to the kind of argument they take: %i and %x both give "d", and %%
    // gives nothing because it takes none. Flags, width and precision are dropped. Length
    // modifiers, '*', positions and %n are refused.
    const Case cases[] = {
        {"plain text", true, ""},
        {"%d Gold", true, "d"},
        {"%s of %s", true, "ss"},
        {"100%% sure: %i", true, "d"},
        {"%-12.5s|%05x|%+ d", true, "sdd"},
        {"%.1f%c%p", true, "fcp"},
        {"ends in %", false, ""},
        {"%ld", false, ""},
        {"%hd", false, ""},
        {"%*d", false, ""},
        {"%1$s", false, ""},
        {"%n", false, ""},
        {"%q", false, ""},
    };
    for (const Case& c : cases) {
        std::string conversions;
        std::string error;
        EXPECT_EQ(ScanFormatConversions(c.text, conversions, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(conversions, c.conversions) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(GameTextRulesTest, ChecksConversionsAndLengthsOfSingleLines) {
    struct Case {
        int32_t n;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {1274, "The file %s is missing.", true},
        {1274, "The file %d is missing.", false},
        {1274, "A file is missing.", false},
        {1274, "%s and %s are missing.", false},
        {1274, "The file %s is missing." + std::string(60, '!'), false},
        {237, "The %s %s grows.", true},
        {237, "The %s grows.", false},
        {185, "%d Gold", true},
        {185, "%s Gold", false},
        {185, "%ld Gold", false},
        {1332, "%u ms", true},
        {1147, "%d of %d", true},
        {1147, "%d of", false},
        {65, "Nothing in range.", true},
        {65, "100% in range.", false},
        {65, "100%% in range.", false},
        {57, "Illusion", true},
        {57, "Illusion of a unit", false},
        {1168, std::string(39, 'a'), true},
        {1168, std::string(40, 'a'), false},
        {1256, std::string(20, 'a'), false},
        {1000, std::string(30, 'a'), false},
        {5, std::string(kMaxGameTextLength, 'a'), true},
        {5, std::string(kMaxGameTextLength + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(CheckGameTextLine(c.n, c.text, errors), c.ok) << c.n << " \"" << c.text << "\"";
        if (!c.ok) {
            EXPECT_TRUE(Holds(errors, "game text " + std::to_string(c.n))) << c.n << " \"" << c.text << "\"";
        }
    }
}

TEST(GameTextRulesTest, ATableMustWriteEveryFormatLine) {
    std::vector<std::string> errors;
    GameTextTable table = {{1274, "The file %s is missing."}};
    EXPECT_FALSE(CheckGameTextTable(table, errors));
    EXPECT_FALSE(Holds(errors, "game text 1274"));
    // The text after the number, " (", ends it, so 185 cannot be matched by a longer number that
    // starts the same way.
    for (int32_t n : {185, 188, 237, 599, 1268, 1332, 1338}) {
        EXPECT_TRUE(Holds(errors, "game text " + std::to_string(n) + " (")) << n;
    }
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("is a format line and must be written in the source"), std::string::npos) << error;
    }
}

TEST(GameTextRulesTest, FlagSiteNamesMustBeWhatTheirFormatGives) {
    GameTextTable table;
    // Gives every line under a d, dd, s or ss rule a text with the right arguments, so that
    // missing format lines do not hide the result this test is after. Rules with other conversions
    // are passed over.
    for (const GameTextRule& rule : GameTextRules()) {
        const std::string sample = std::string(rule.conversions) == "d"    ? "%d"
                                   : std::string(rule.conversions) == "dd" ? "%d %d"
                                   : std::string(rule.conversions) == "s"  ? "%s"
                                   : std::string(rule.conversions) == "ss" ? "%s %s"
                                                                           : "";
        if (!sample.empty()) {
            for (int32_t n = rule.first; n <= rule.last; ++n) table[n] = sample;
        }
    }
    table[599] = "Banner %d";
    for (int32_t j = 0; j < 6; ++j) table[1108 + j] = "Banner " + std::to_string(j + 1);
    std::vector<std::string> errors;
    EXPECT_TRUE(CheckGameTextTable(table, errors)) << (errors.empty() ? "" : errors[0]);

    table[1110] = "Banner three";
    errors.clear();
    EXPECT_FALSE(CheckGameTextTable(table, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("game text 1110 must read \"Banner 3\""), std::string::npos) << errors[0];
}
