/*
 * Checks the writer that turns naming set sources into the game's files, and the kit it writes.
 * One test writes all the sets to a temporary folder, makes that folder the file root and draws
 * names from them with GetRandomName. The others pass small sources through Build and compare
 * either the exact bytes or the error texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "content/kit/NamingSetWriter.h"
#include "engine/core/GameClock.h"
#include "rules/RandomNames.h"
#include "tests/support/TestSupport.h"

namespace {

// A refused build comes back as a fixed text that differs from a written file, which starts with
// [RULES], so one comparison covers both outcomes. The reasons stay in errors for the caller.
std::string Build(const std::string& source, std::vector<std::string>& errors) {
    std::vector<uint8_t> bytes;
    if (!BuildNamingSetFile(source, "Test.nam", bytes, errors)) return "(refused)";
    return std::string(bytes.begin(), bytes.end());
}

TEST(RandomNamesKitTest, EverySetOfTheKitGivesNamesThatFit) {
    TempFolder folder;
    ASSERT_TRUE(WriteNamingSets(folder.Path()));
    ScopedFileRoots roots(folder.Path());
    gRandomUnseeded = 0;
    for (int set = 0; set < kNamingSetCount; ++set) {
        // The reader's path table and the writer's file table are tied together by index alone, so
        // their order has to agree.
        EXPECT_EQ(std::string(gNamingSets[set]), std::string("NamingSets\\") + kNamingSetFiles[set]);
        const std::string bytes = folder.Read(gNamingSets[set]);
        ASSERT_FALSE(bytes.empty()) << gNamingSets[set];
        EXPECT_EQ(bytes.rfind("[RULES]\r\n", 0), 0u) << gNamingSets[set];
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << gNamingSets[set] << " at " << i;
        }
        std::set<std::string> names;
        for (int32_t seed = 0; seed < 300; ++seed) {
            // The set number shifts the seed, so the sets don't share draws: seed 3 becomes 303
            // for set 0 and 305 for set 2.
            SeedRandom(seed * 101 + set);
            const std::string name = GetRandomName(set);
            EXPECT_NE(name, kFallbackRandomName) << gNamingSets[set];
            EXPECT_FALSE(name.empty()) << gNamingSets[set];
            EXPECT_LE(name.size(), static_cast<size_t>(kRandomNameLength));
            names.insert(name);
        }
        EXPECT_GT(names.size(), 30u) << gNamingSets[set] << " repeats itself";
    }

    TempFolder again;
    ASSERT_TRUE(WriteNamingSets(again.Path()));
    for (const char* path : gNamingSets) EXPECT_EQ(folder.Read(path), again.Read(path)) << path;
}

TEST(RandomNamesKitTest, WriterCopiesRulesAndSectionsWithDosLineEnds) {
    std::vector<std::string> errors;
    const std::string file =
        Build("# note\n[RULES]\n40   [Head]\t[Tail]\r\n\n100 [Whole]\n[Head]\nBr\xc3\xa6\n\n[Tail]\n an\n[Whole]\nTor\n", errors);
    // The note and the blank lines are gone and each run of blanks between rule fields is one
    // space, but the blank that starts " an" stays because it belongs to the piece. The two UTF-8
    // bytes C3 A6 become the single byte E6.
    EXPECT_EQ(file, "[RULES]\r\n40 [Head] [Tail]\r\n100 [Whole]\r\n[Head]\r\nBr\xe6\r\n[Tail]\r\n an\r\n[Whole]\r\nTor\r\n");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
}

TEST(RandomNamesKitTest, WriterRefusesWhatTheGameWouldReadDifferently) {
    const std::string tail = "[Aaa]\nx\n";
    struct Case {
        std::string source;
        const char* errorHolds;
    };
    // Some limits need arithmetic: [A] has one character inside its brackets, and two pieces of 50
    // could join to 100 characters, over the 79 allowed.
    const Case cases[] = {
        {"100 [Aaa]\n" + tail, "starts with [RULES]"},
        {"[RULES]\n" + tail, "no rules"},
        {"[RULES]\n60 [Aaa]\n50 [Aaa]\n100 [Aaa]\n" + tail, "rise"},
        {"[RULES]\n90 [Aaa]\n" + tail, "is 100"},
        {"[RULES]\n100 [Aaa] [Bbb]\n" + tail, "no section [Bbb]"},
        {"[RULES]\n100 [A]\n[A]\nx\n", "3 to 29 characters"},
        {"[RULES]\n100 [Aaa]\n[Aaa]\nSir \n", "may not end in a blank"},
        {"[RULES]\n100 [Aaa]\n" + tail + "[Bbb]\ny\n", "[Bbb] is named by no rule"},
        {"[RULES]\n100 [Aaa]\n" + tail + "[AAA]\ny\n", "only ever finds the first"},
        {"[RULES]\n100 [Aaa]\n[Aaa]\n", "has no pieces"},
        {"[RULES]\n100 [Aaa] [Aaa]\n[Aaa]\n" + std::string(50, 'w') + "\n", "more than 79"},
        {"[RULES]\n100 Aaa\n" + tail, "square brackets"},
        {"[RULES]\nmany [Aaa]\n" + tail, "percentage"},
        {"[RULES]\n100 [Aaa]\n[Aaa]\n\xe2\x86\x92\n", "U+2192"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(Build(c.source, errors), "(refused)") << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
        bool found = false;
        for (const std::string& error : errors) found = found || error.find(c.errorHolds) != std::string::npos;
        EXPECT_TRUE(found) << c.errorHolds << " not in: " << errors[0];
    }

    std::string eleven = "[RULES]\n";
    for (int i = 1; i <= 11; ++i) eleven += std::to_string(i * 9 > 100 ? 100 : i * 9) + " [Aaa]\n";
    std::vector<std::string> errors;
    EXPECT_EQ(Build(eleven + tail, errors), "(refused)");
}

}  // namespace
