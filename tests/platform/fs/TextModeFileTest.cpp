/*
 * Checks that text-mode streams opened through PlatformFileSystem show LF to the program while the
 * disk holds CR LF, and that a Ctrl-Z ends the text. The tests work on a file from two sides:
 * mFiles gives the C stream, and mData writes or reads the raw bytes under the same data root.
 * Streams are closed before the raw bytes are compared, because output may sit in the stream's
 * buffer until then.
 */
#include "platform/fs/PlatformFileSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextModeTest : public testing::Test {
protected:
    void SetUp() override {
        PlatformFileRoots roots;
        roots.dataRoot = mData.Path();
        ASSERT_TRUE(mFiles.Configure(roots));
    }

    std::string ReadAll(const char* gamePath, const char* mode) {
        FILE* file = mFiles.Open(gamePath, mode);
        if (!file) return "<none>";
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }

    TempFolder mData;
    PlatformFileSystem mFiles;
};

TEST_F(TextModeTest, WritesCrLfAndReadsItBack) {
    FILE* file = mFiles.Open("GAME.TXT", "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "[%d] %s\n", 1, "first");
    std::fputs("second\n\nlast", file);
    ASSERT_EQ(std::fclose(file), 0);
    // Only the LFs gain a CR; the unfinished last line gets no line end.
    EXPECT_EQ(mData.Read("GAME.TXT"), "[1] first\r\nsecond\r\n\r\nlast");

    // Another letter case and an explicit t must still reach the same file as text.
    file = mFiles.Open("game.txt", "rt");
    ASSERT_NE(file, nullptr);
    char line[64];
    const char* expected[] = {"[1] first\n", "second\n", "\n", "last"};
    for (const char* want : expected) {
        ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
        EXPECT_STREQ(line, want);
    }
    EXPECT_EQ(std::fgets(line, sizeof(line), file), nullptr);
    EXPECT_TRUE(std::feof(file));
    std::fclose(file);

    EXPECT_EQ(ReadAll("GAME.TXT", "rb"), "[1] first\r\nsecond\r\n\r\nlast");
}

TEST_F(TextModeTest, ReadingTranslatesLineEndsAndStopsAtCtrlZ) {
    struct Case {
        std::string onDisk;
        std::string text;
    };
    // A CR is dropped only when an LF comes right after it, so CR CR LF keeps its first CR. The
    // literal is split after \x1A because the a and f of "after" would be read as further hex
    // digits.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"lone\rcr\r\r\n", "lone\rcr\r\n"},
        {"unix\nends\n", "unix\nends\n"},
        {"end\r", "end\r"},
        {"stop\r\n\x1A" "after\r\n", "stop\n"},
        {"\x1A", ""},
        // A CR LF falling on the stream's buffer boundary.
        {std::string(8191, 'x') + "\r\n" + "y", std::string(8191, 'x') + "\n" + "y"},
    };
    for (const Case& c : cases) {
        mData.Write("t.txt", c.onDisk);
        EXPECT_EQ(ReadAll("t.txt", "r"), c.text) << c.text.substr(0, 16);
    }
}

// What a text stream must give for bytes on disk: CR LF as LF, up to the first Ctrl-Z.
std::string Translated(const std::string& onDisk) {
    std::string text;
    for (size_t i = 0; i < onDisk.size() && onDisk[i] != '\x1A'; ++i) {
        // Only the CR is skipped here; the next turn copies its LF. A CR that is the last byte has
        // no successor and is kept.
        if (onDisk[i] == '\r' && i + 1 < onDisk.size() && onDisk[i + 1] == '\n') continue;
        text += onDisk[i];
    }
    return text;
}

TEST_F(TextModeTest, LongTextsReadTheSameInAnyPieces) {
    // CRs, LFs and pairs of them at every offset, across many of the stream's buffers.
    std::string onDisk;
    // The fixed seed makes the same bytes on each run; the uint32_t product simply wraps.
    uint32_t seed = 12345;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char pick[] = {'a', 'b', '\r', '\n', '\r', ' '};
        onDisk += pick[(seed >> 16) % sizeof pick];
    }
    // The Ctrl-Z takes index 70001, so only the first 70001 bytes count towards the expected text.
    const std::string stopped = onDisk.substr(0, 70001) + "\x1A" + onDisk.substr(70001);
    const std::string* const texts[] = {&onDisk, &stopped};
    for (const std::string* bytes : texts) {
        mData.Write("t.txt", *bytes);
        const std::string want = Translated(*bytes);
        EXPECT_EQ(ReadAll("t.txt", "r"), want);
        for (size_t piece : {1u, 7u, 4096u, 65536u}) {
            FILE* file = mFiles.Open("t.txt", "r");
            ASSERT_NE(file, nullptr);
            std::string text;
            std::string buffer(piece, '\0');
            for (size_t got; (got = std::fread(buffer.data(), 1, piece, file)) > 0;) text.append(buffer, 0, got);
            std::fclose(file);
            EXPECT_TRUE(text == want) << "pieces of " << piece;
        }
    }
}

TEST_F(TextModeTest, AWriteAfterReadingToCtrlZLandsRightAfterIt) {
    mData.Write("t.txt", "ab\r\n\x1Ajunk");
    FILE* file = mFiles.Open("t.txt", "r+");
    ASSERT_NE(file, nullptr);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    EXPECT_EQ(text, "ab\n");
    // The zero seek keeps the position but clears end-of-file and lets the stream turn from
    // reading to writing.
    ASSERT_EQ(std::fseek(file, 0, SEEK_CUR), 0);
    std::fputs("X", file);
    std::fclose(file);
    // Ctrl-Z is at disk offset 4 and reading consumed it, so X replaces the j at offset 5.
    EXPECT_EQ(mData.Read("t.txt"), "ab\r\n\x1AXunk");
}

TEST_F(TextModeTest, PositionsCountTranslatedBytes) {
    mData.Write("t.txt", "one\r\ntwo\r\nthree\r\n\x1Ajunk");
    FILE* file = mFiles.Open("t.txt", "r");
    ASSERT_NE(file, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
    long afterFirst = std::ftell(file);
    EXPECT_EQ(afterFirst, 4);
    ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
    ASSERT_EQ(std::fseek(file, afterFirst, SEEK_SET), 0);
    ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
    EXPECT_STREQ(line, "two\n");
    ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
    // The end is 4 + 4 + 6 translated bytes; the Ctrl-Z and what follows don't count. Six back
    // from 14 is 8, the t of "three", which is at offset 10 on disk.
    EXPECT_EQ(std::ftell(file), 14);
    ASSERT_EQ(std::fseek(file, -6, SEEK_CUR), 0);
    EXPECT_EQ(std::fgetc(file), 't');
    std::rewind(file);
    EXPECT_EQ(std::fgetc(file), 'o');
    std::fclose(file);

    // A write-only stream rewinds but cannot seek elsewhere.
    file = mFiles.Open("w.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("abc\n", file);
    EXPECT_EQ(std::ftell(file), 4);
    EXPECT_NE(std::fseek(file, 1, SEEK_SET), 0);
    std::rewind(file);
    std::fputs("X", file);
    std::fclose(file);
    // Rewinding doesn't empty the file: X replaces the a and the rest stays.
    EXPECT_EQ(mData.Read("w.txt"), "Xbc\r\n");
}

TEST_F(TextModeTest, UpdateAndAppendModes) {
    mData.Write("t.txt", "one\r\ntwo\r\n");
    FILE* file = mFiles.Open("t.txt", "a");
    ASSERT_NE(file, nullptr);
    std::fputs("three\n", file);
    std::fclose(file);
    EXPECT_EQ(mData.Read("t.txt"), "one\r\ntwo\r\nthree\r\n");

    file = mFiles.Open("t.txt", "r+");
    ASSERT_NE(file, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
    ASSERT_EQ(std::fseek(file, 0, SEEK_CUR), 0);
    // Reading stopped at 4 in the text, 5 on disk. "TWO\n" becomes five bytes, just the size of
    // "two\r\n", so the third line is left whole.
    std::fputs("TWO\n", file);
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(text, "one\nTWO\nthree\n");
    EXPECT_EQ(mData.Read("t.txt"), "one\r\nTWO\r\nthree\r\n");
}

TEST_F(TextModeTest, TruncateCutsBinaryAndTextStreams) {
    mData.Write("b.dat", "0123456789");
    FILE* file = mFiles.Open("b.dat", "r+b");
    ASSERT_NE(file, nullptr);
    std::fputs("ab", file);
    // The two bytes just written may still be buffered, yet the cut must keep them along with the
    // 2 and 3 already on disk.
    ASSERT_TRUE(mFiles.TruncateOpenFile(file, 4));
    std::fclose(file);
    EXPECT_EQ(mData.Read("b.dat"), "ab23");

    file = mFiles.Open("t.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("line\nmore\n", file);
    // The length counts bytes on disk, where the first line takes six.
    ASSERT_TRUE(mFiles.TruncateOpenFile(file, 6));
    std::fclose(file);
    EXPECT_EQ(mData.Read("t.txt"), "line\r\n");
    EXPECT_FALSE(mFiles.TruncateOpenFile(nullptr, 0));
}

}  // namespace
