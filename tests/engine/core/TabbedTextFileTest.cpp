/*
 * Compares two ways of finding a key's value in a text file: LookupTabbedText, which is given the
 * file name with each call, and TabbedTextFile, which is read once and then asked many times. The
 * fixture serves files from memory, so a test writes its text there before reading it.
 * ExpectSameAnswers takes the first way as the standard, over chosen files and then random ones,
 * so no expected values are written out for them. The last test states its answers directly,
 * because it is about reading again with the same object.
 */
#include "engine/core/TabbedTextFile.h"

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "platform/fs/MemoryFileSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class TabbedTextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        MemoryFileSet::Serve(&mFiles);
    }
    // Serve was given the address of a fixture member, so it is withdrawn before the fixture is
    // destroyed.
    void TearDown() override { MemoryFileSet::Serve(nullptr); }

    void Write(const std::string& bytes) { mFiles.Put("English\\Tabbed.txt", bytes); }

    // Every key at every cut length answers as LookupTabbedText answers on the same file.
    void ExpectSameAnswers(const std::vector<std::string>& keys, const std::string& name) {
        TabbedTextFile file;
        const bool read = file.Read("Tabbed.txt");
        // Only a missing file may make Read fail; an empty one still reads successfully.
        EXPECT_EQ(read, mFiles.FileCount() > 0) << name;
        for (const std::string& key : keys) {
            for (int len : {-1, 0, 1, 5, 23, 1022, kTabbedValueLength}) {
                // Both buffers have one char beyond the longest cut, for the terminator. They
                // start filled with #, so a terminator left out by one lookup shows as trailing
                // marks.
                std::vector<char> expected(kTabbedValueLength + 1, '#');
                std::vector<char> got(kTabbedValueLength + 1, '#');
                LookupTabbedText("Tabbed.txt", key.c_str(), expected.data(), len);
                // The lookup must return the caller's own buffer, whether or not the key is found.
                EXPECT_EQ(file.Lookup(key.c_str(), got.data(), len), got.data());
                EXPECT_EQ(std::string(got.data()), std::string(expected.data()))
                    << name << ": key \"" << key << "\" len " << len;
            }
        }
    }

    MemoryFileSet mFiles;
};

TEST_F(TabbedTextFileTest, AnswersAsTheLineByLineLookup) {
    const std::string longValue(1500, 'v');
    // After 1018 letters and a blank, CUT begins at index 1019 of the line, in the middle of its
    // text.
    const std::string wordAtCut = std::string(1018, 'p') + " CUT after the cut\n";
    std::string manyRepeats;
    // The lines run B 0, A 1, A 2, B 3 and so on, so the first lines of the two keys hold 0 and 1.
    for (int i = 0; i < 60; ++i) manyRepeats += (i % 3 == 0 ? "B " : "A ") + std::to_string(i) + "\n";
    // As many keys as the spell texts, each twice.
    std::string manyKeys;
    // Neither of these is in the file: K is a prefix of every key there, and K200 is one past the
    // last, K199.
    std::vector<std::string> manyKeyNames = {"K", "K200"};
    // K5, for example, is given the value 5 and, 200 lines later, 205.
    for (int i = 0; i < 400; ++i) {
        manyKeys += "K" + std::to_string(i % 200) + " value " + std::to_string(i) + "\n";
        if (i < 200) manyKeyNames.push_back("K" + std::to_string(i));
    }
    struct Case {
        std::string name;
        std::string file;
        std::vector<std::string> keys;
    };
    // The zero-byte case passes its length of 32, since a string built from the bare literal would
    // stop at the first zero. In the Ctrl-Z case the literal is split so that the B is not read as
    // part of the hex escape.
    const std::vector<Case> cases = {
        {"duplicate keys: the first line wins", "A one\nB two\nA three\n", {"A", "B", "C"}},
        {"keys that are prefixes of others", "SPELL_NAME_1 short\nSPELL_NAME_10 long\nSPELL_NAME_ x\n",
         {"SPELL_NAME_1", "SPELL_NAME_10", "SPELL_NAME_", "SPELL_NAME", "SPELL_NAME_100"}},
        {"a key that differs in case only", "key lower\nKEY upper\n", {"key", "KEY", "Key"}},
        {"tabs and blanks around the key and value", "\t KEY \t value\twith tab \n  OTHER\tx", {"KEY", "OTHER"}},
        {"CR LF and lone CR", "A first\r\nB second\r\nC third\rD hidden\r\n", {"A", "B", "C", "D"}},
        {"no final newline", "A one\nLAST value at the end", {"A", "LAST"}},
        {"key alone on its line, blank and empty lines", "\n   \nKEY\nNEXT  \n\t\n", {"KEY", "NEXT", ""}},
        {"a long line is read in pieces", "LONG " + longValue + "\nAFTER x\n", {"LONG", "AFTER", "vvvv"}},
        {"many lines of few keys", manyRepeats, {"A", "B"}},
        {"many keys", manyKeys, manyKeyNames},
        {"a key at the start of a line's second piece", wordAtCut + "CUT real\n", {"CUT", "after"}},
        {"zero bytes end a line's text", std::string("A be\0fore\nB\0hidden\n\0C gone\nD ok\n", 32),
         {"A", "B", "C", "D", "hidden"}},
        {"vertical tab and form feed are blanks", "A\vone\fvalue\n\fB two\n", {"A", "B"}},
        {"Ctrl-Z ends the text", "A one\n\x1a" "B two\n", {"A", "B"}},
        {"keys with blanks never match", "A B C\n", {"A B", "A", " A"}},
        {"empty file", "", {"A", ""}},
    };
    for (const Case& c : cases) {
        mFiles.Clear();
        Write(c.file);
        ExpectSameAnswers(c.keys, c.name);
    }
    // With no file at all Read fails, and the lookups must still agree.
    mFiles.Clear();
    ExpectSameAnswers({"A", ""}, "missing file");
}

// Files of random lines over a small alphabet of keys, blanks and line ends, so keys repeat,
// prefix each other and fall at every place of a line.
TEST_F(TabbedTextFileTest, AnswersAsTheLineByLineLookupOnRandomFiles) {
    // Pieces are joined with nothing between them, so two K pieces in a row make the key KK, and
    // blanks or line ends may fall anywhere.
    const std::vector<std::string> pieces = {"K", "K1", "K10", "KEY", " ", "\t", "\n", "\r\n", "\r", "value",
                                             std::string(300, 'w'), std::string(1, '\0'), "\v"};
    const std::vector<std::string> keys = {"K", "K1", "K10", "KEY", "value", "KK", ""};
    // A fixed start gives the same files on each run. It must not be 0, because shifts and
    // exclusive-ors would keep the state at 0 for ever.
    uint32_t state = 0x2545F491u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int round = 0; round < 200; ++round) {
        std::string file;
        const uint32_t count = next() % 40;
        for (uint32_t i = 0; i < count; ++i) file += pieces[next() % pieces.size()];
        mFiles.Clear();
        Write(file);
        ExpectSameAnswers(keys, "round " + std::to_string(round));
        // The comparisons do not stop the test by themselves, so this keeps the output to the
        // first round that differs.
        if (HasFailure()) break;
    }
}

TEST_F(TabbedTextFileTest, ReadReplacesTheFormerText) {
    Write("A first\n");
    TabbedTextFile file;
    ASSERT_TRUE(file.Read("Tabbed.txt"));
    Write("B second\n");
    ASSERT_TRUE(file.Read("Tabbed.txt"));
    // Starts with text, so a lookup that finds nothing has to clear it. The 16 chars hold a cut of
    // 15 and the terminator.
    char out[16] = "unchanged";
    EXPECT_STREQ(file.Lookup("A", out, 15), "");
    EXPECT_STREQ(file.Lookup("B", out, 15), "second");
    mFiles.Clear();
    // A failed read also drops the former text: B was found a moment ago and now gives an empty
    // string.
    EXPECT_FALSE(file.Read("Tabbed.txt"));
    EXPECT_STREQ(file.Lookup("B", out, 15), "");
}

}  // namespace
