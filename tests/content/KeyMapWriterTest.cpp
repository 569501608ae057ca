// The key map file the kit writes: CR LF lines as the source gives them, and the source
// problems it refuses.
#include "content/kit/KeyMapWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives count copies of the line, each ended by a bare LF, so the number of lines is exactly
// count.
std::string Lines(size_t count, const std::string& line = "a") {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += line + "\n";
    return text;
}

TEST(KeyMapWriterTest, WritesEachLineWithCrLf) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    // Two lines and 111 more make the 113 the writer wants. One line ends in CR LF and the others
    // in LF, yet the output must use CR LF throughout without doubling the CR: 8 + 7 + 111 * 3 =
    // 348 bytes.
    const std::string source = "CTRL a\r\nSPACE\n" + Lines(111, "x");
    ASSERT_TRUE(BuildKeyMapFile(source, "KeyMap.txt", bytes, errors)) << (errors.empty() ? "" : errors[0]);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 15), "CTRL a\r\nSPACE\r\n");
    EXPECT_EQ(bytes.size(), 8u + 7u + 111u * 3u);
}

TEST(KeyMapWriterTest, RefusesAWrongCountEmptyLinesAndControlCharacters) {
    struct Case {
        const char* what;
        std::string source;
    };
    // The last three cases put one bad line before 112 good ones. The count is then right at 113,
    // so only that line can cause the refusal.
    const Case cases[] = {
        {"112 lines", Lines(112)},
        {"114 lines", Lines(114)},
        {"an empty line", "\n" + Lines(112)},
        {"a tab", "\t\n" + Lines(112)},
        {"an overlong line", std::string(80, 'k') + "\n" + Lines(112)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::vector<std::string> errors;
        EXPECT_FALSE(BuildKeyMapFile(c.source, "KeyMap.txt", bytes, errors)) << c.what;
        EXPECT_FALSE(errors.empty()) << c.what;
    }
}

}  // namespace
