/*
 * Checks the static string functions behind game paths: making a path absolute, converting names
 * between CP1252 and UTF-8, folding case and matching file masks. No folder or file is set up, and
 * most checks are tables that pair an input with its expected result. Game names are CP1252 bytes
 * and disk names are UTF-8, so an accented letter is one byte on one side and several on the
 * other.
 */
#include "platform/fs/PathTranslator.h"

#include <gtest/gtest.h>

namespace {

TEST(PathTranslatorTest, AbsoluteResolvesDrivesRootsAndDots) {
    // current is the folder that relative paths start from. An empty expected value means the path
    // is refused, as for network shares and the empty string.
    struct Case {
        const char* path;
        const char* current;
        const char* expected;
    };
    // A matching drive and game folder come back in capitals, while other parts keep their
    // spelling. "E:VIDEO" starts at the root of E: because the current folder is on C:. On a path
    // outside the game folder ".." climbs as far as the drive root.
    const Case cases[] = {
        {"Options.dat", "C:\\SKARNHOLD", "C:\\SKARNHOLD\\Options.dat"},
        {"UserData/Bob/x.wav", "C:\\SKARNHOLD", "C:\\SKARNHOLD\\UserData\\Bob\\x.wav"},
        {"x.wav", "C:\\SKARNHOLD\\UserData\\Bob", "C:\\SKARNHOLD\\UserData\\Bob\\x.wav"},
        {"..\\Ann\\x.wav", "C:\\SKARNHOLD\\UserData\\Bob", "C:\\SKARNHOLD\\UserData\\Ann\\x.wav"},
        {".\\.\\x", "C:\\SKARNHOLD\\A", "C:\\SKARNHOLD\\A\\x"},
        // The game folder is the root the game sees: neither ".." nor "\" leaves it.
        {"..\\..\\..\\Options.dat", "C:\\SKARNHOLD\\A", "C:\\SKARNHOLD\\Options.dat"},
        {"\\HeroData\\data.dat", "C:\\SKARNHOLD\\UserData\\Bob", "C:\\SKARNHOLD\\HeroData\\data.dat"},
        {"\\..\\x", "C:\\SKARNHOLD\\A", "C:\\SKARNHOLD\\x"},
        {"c:\\skarnhold\\a\\..\\b", "Z:\\tmp", "C:\\SKARNHOLD\\b"},
        {"C:\\Windows\\..\\..\\skarnhold", "C:\\SKARNHOLD", "C:\\SKARNHOLD"},
        {"C:\\Windows\\win.ini", "C:\\SKARNHOLD", "C:\\Windows\\win.ini"},
        // A drive without a separator is relative to that drive's current folder.
        {"C:x", "C:\\SKARNHOLD\\A", "C:\\SKARNHOLD\\A\\x"},
        {"E:VIDEO", "C:\\SKARNHOLD\\A", "E:\\VIDEO"},
        {"z:/home/u/../v/x.wav", "C:\\SKARNHOLD", "Z:\\home\\v\\x.wav"},
        {"..\\..\\..", "Z:\\home", "Z:\\"},
        {"\\etc", "Z:\\home\\u", "Z:\\etc"},
        {"e:\\Video\\Intro.bik", "C:\\SKARNHOLD", "E:\\Video\\Intro.bik"},
        // Trailing blanks and dots name nothing; "..." and ". ." are empty once trimmed.
        {"UserData\\Bob \\Select1.wav. ", "C:\\SKARNHOLD", "C:\\SKARNHOLD\\UserData\\Bob\\Select1.wav"},
        {"A\\...\\. .\\B", "C:\\SKARNHOLD", "C:\\SKARNHOLD\\A\\B"},
        {"A\\\\B\\", "C:\\SKARNHOLD", "C:\\SKARNHOLD\\A\\B"},
        {"\\\\server\\share\\x", "C:\\SKARNHOLD", ""},
        {"", "C:\\SKARNHOLD", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathTranslator::Absolute(c.path, c.current), c.expected) << c.path << " in " << c.current;
    }
}

TEST(PathTranslatorTest, NamesConvertBetweenCp1252AndUtf8) {
    // The literals are split because the d of "douard" is a hex digit and would extend the escape
    // before it.
    EXPECT_EQ(PathTranslator::Cp1252ToUtf8("\xC9" "douard"), "\xC3\x89" "douard");
    EXPECT_EQ(PathTranslator::Cp1252ToUtf8("\x80\x8A\x9F"), "\xE2\x82\xAC\xC5\xA0\xC5\xB8");
    // Every byte, the five CP1252 leaves undefined included, survives the round trip.
    std::string all;
    // Starts at 1 because a zero byte ends a C string and cannot be part of a file name.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(PathTranslator::Utf8ToCp1252(PathTranslator::Cp1252ToUtf8(all)), all);

    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case lossy[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},  // no CP1252 byte
        {"a\xFF" "b", "a?b"},                          // not UTF-8 at all
        {"\xC0\xAF", "??"},                            // overlong '/'
        {"\xED\xA0\x80", "???"},                       // surrogate
        {"caf\xC3", "caf?"},                           // cut short
    };
    for (const Case& c : lossy) EXPECT_EQ(PathTranslator::Utf8ToCp1252(c.utf8), c.cp1252) << c.cp1252;
}

TEST(PathTranslatorTest, FoldingCoversAsciiAndLatinLetters) {
    EXPECT_EQ(PathTranslator::FoldCase("HeroData.XCR"), "herodata.xcr");
    // The distance between cases varies: 0xC9 to 0xE9 is 0x20, 0x8A to 0x9A is 0x10, and 0x9F goes
    // to 0xFF, so adding one constant would not do.
    EXPECT_EQ(PathTranslator::FoldCase("\xC9\xC0\xDE\x8A\x8C\x8E\x9F"), "\xE9\xE0\xFE\x9A\x9C\x9E\xFF");
    // The multiplication sign and the sharp s have no other case.
    EXPECT_EQ(PathTranslator::FoldCase("\xD7\xDF"), "\xD7\xDF");
    // A UTF-8 disk name folds to the same bytes as the game's CP1252 name, which lets the two be
    // compared directly.
    EXPECT_EQ(PathTranslator::FoldDiskName("\xC3\x89" "DOUARD"), PathTranslator::FoldCase("\xE9" "douard"));
}

TEST(PathTranslatorTest, MasksMatchIgnoringCase) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    // "*.*" also accepts names without a dot, and "Save*.*" accepts "SAVE", yet "*.scn" does need
    // its dot. For "*a" against "aaa" the star has to take two letters; stopping at the first a
    // would leave text over and fail.
    const Case cases[] = {
        {"*.*", "Options.dat", true},
        {"*.*", "noext", true},
        {"*.*", ".hidden", true},
        {"*", "noext", true},
        {"*.SCN", "map1.scn", true},
        {"*.scn", "map1.scn.bak", false},
        {"*.scn", "scn", false},
        {"map?.scn", "MAP7.SCN", true},
        {"map?.scn", "map10.scn", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYYcd", false},
        {"*a", "aaa", true},
        {"Save*.*", "SAVE", true},
        {"Save*.*", "Save1.ksv", true},
        {"Save*.*", "Sav", false},
        {"\xC9*", "\xE9" "douard", true},
        {"x.txt", "X.TXT", true},
        {"x.txt", "x.txt2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathTranslator::MatchMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
    }
}

}  // namespace
