/*
 * Runs credits text through the parser and the file builder together and compares the finished
 * bytes, or the first error, with the expected ones. Sections travel from ParseCreditsSource to
 * BuildCreditsFile, and both report into the same error list.
 */
#include "content/kit/CreditsWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns an empty string when either step fails, so callers must look at errors to learn the
// reason.
std::string Build(const std::string& source, std::vector<std::string>& errors) {
    std::vector<CreditsSection> sections;
    std::vector<uint8_t> bytes;
    if (!ParseCreditsSource(source, "Credits.txt", sections, errors)) return "";
    if (!BuildCreditsFile(sections, bytes, errors)) return "";
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(CreditsWriterTest, PairsSectionsIntoGroupsOfEightAndEndsTheRoll) {
    struct Case {
        const char* source;
        const char* file;
    };
    // A section fills four lines, padded with blanks, and two sections make a group of eight. With
    // one section, END takes the second half and is padded to four lines; with two, END opens a
    // new group and stands alone, unpadded.
    const Case cases[] = {
        {"Design\nthe team\n",
         "Design\r\nthe team\r\n\r\n\r\nEND\r\n\r\n\r\n\r\n"},
        {"# a note\r\nDesign\r\nA\r\nB\r\nC\r\n\r\n\r\nTesting\r\nD\r\n",
         "Design\r\nA\r\nB\r\nC\r\nTesting\r\nD\r\n\r\n\r\nEND\r\n"},
        {"One\n\nTwo\nx\n\nThree\ny\nz\n",
         "One\r\n\r\n\r\n\r\nTwo\r\nx\r\n\r\n\r\nThree\r\ny\r\nz\r\n\r\nEND\r\n\r\n\r\n\r\n"},
        {"Fran\xc3\xa7" "ais \xe2\x80\x93 credits\n", "Fran\xe7" "ais \x96 credits\r\n\r\n\r\n\r\nEND\r\n\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(Build(c.source, errors), c.file) << c.source;
        EXPECT_TRUE(errors.empty()) << c.source << ": " << (errors.empty() ? "" : errors[0]);
    }
}

TEST(CreditsWriterTest, RefusesWhatTheRollCannotShow) {
    struct Case {
        std::string source;
        const char* errorHolds;
    };
    // "End" is refused as well, so the reserved word is matched without regard to case.
    const Case cases[] = {
        {"Heading\na\nb\nc\nd\n", "Credits.txt:5: a section holds a heading and at most 3 names"},
        {"Heading\nEnd\n", "Credits.txt:2: a credits line may not read \"END\""},
        {"Heading\na\tb\n", "Credits.txt:2: tabs"},
        {"# only notes\n\n", "no credits"},
        {"Heading \xe2\x86\x92\n", "U+2192"},
        {"Heading\n" + std::string(258, 'x') + "\n", "longer than 257"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(Build(c.source, errors), "");
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_NE(errors[0].find(c.errorHolds), std::string::npos) << errors[0];
    }
}
