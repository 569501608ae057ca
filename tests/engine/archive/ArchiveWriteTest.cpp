/*
 * Puts, replaces and deletes entries in archives on disk and compares the resulting bytes with the
 * expected ones. The tests write sources and archives through the fixture, change them through
 * mArchives, then read the file back raw, whole or as the list that LayoutOf makes. PutEntry and
 * DeleteEntry refuse an open archive, so the tests close it before the next rewrite and open it
 * again before reading entries. The failure tests also compare the file before and after and check
 * GetLastError.
 */
#include "tests/engine/archive/ArchiveFixture.h"

#include <cstring>
#include <functional>

namespace {

using ArchiveWrite = ArchiveFixture;

// Holds the fields that show entry order and data position, so one vector comparison checks a
// whole rewrite. Kind, flags and checksum are left to RecordOf and the byte comparisons.
struct Layout {
    std::string name;
    // Counted from the start of the file, so even the first entry's offset includes the header and
    // all records.
    int32_t offset;
    int32_t size;
};

// The directory of an archive file as (name, offset, size), after checking that its header's
// length is the file's.
std::vector<Layout> LayoutOf(const std::vector<uint8_t>& file) {
    const XcrStoredHeader header = DecodeXcrHeader(file.data());
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. On a mismatch the listing still goes on.
    EXPECT_EQ(header.archiveLength, static_cast<int32_t>(file.size()));
    std::vector<Layout> layout;
    for (int32_t i = 0; i < header.entryCount; ++i) {
        // The decoder gets a bare pointer with no length, so the file must really hold entryCount
        // records.
        const XcrStoredRecord record =
            DecodeXcrRecord(file.data() + kXcrHeaderSize + static_cast<size_t>(i) * kXcrRecordSize);
        layout.push_back({record.name, record.offset, record.size});
    }
    return layout;
}

// Names compare with exact case here, unlike the archive's own lookups, so a test can see which
// spelling was stored.
bool operator==(const Layout& a, const Layout& b) {
    return a.name == b.name && a.offset == b.offset && a.size == b.size;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout.
// A failed comparison then prints entries like "b.dat@1095+5" instead of raw bytes.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name << "@" << layout.offset << "+" << layout.size;
}

TEST_F(ArchiveWrite, PutReplaceDeleteKeepTheLayout) {
    WriteArchive("Store.xcr", ArchiveBuilder{});
    WriteFile("In\\a.dat", Bytes("abc"));
    WriteFile("In\\b.dat", Bytes("12345"));
    // Data begins right after the last record, so this is the first entry's offset in an archive
    // of one entry, and the next constant is the same for two.
    const int32_t one = kXcrHeaderSize + kXcrRecordSize;
    const int32_t two = kXcrHeaderSize + 2 * kXcrRecordSize;

    // The last three arguments are the kind, whether to store a checksum, and whether to scramble.
    ASSERT_TRUE(mArchives.PutEntry("Store.xcr", "In\\a.dat", 0, true, false));
    EXPECT_EQ(LayoutOf(FileBytes("Store.xcr")), (std::vector<Layout>{{"a.dat", one, 3}}));
    const XcrStoredRecord first = RecordOf(FileBytes("Store.xcr"), 0);
    EXPECT_STREQ(first.path, "In\\a.dat");
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.checksumFlag, 1);

    // Adding moves every earlier entry by one record.
    ASSERT_TRUE(mArchives.PutEntry("Store.xcr", "In\\b.dat", 1, false, false));
    EXPECT_EQ(LayoutOf(FileBytes("Store.xcr")), (std::vector<Layout>{{"a.dat", one + 532, 3}, {"b.dat", two + 3, 5}}));

    // Replacing by a larger file moves only the entries after it.
    WriteFile("In\\a.dat", Bytes("abcdefghij"));
    ASSERT_TRUE(mArchives.PutEntry("Store.xcr", "In\\a.dat", 0, true, false));
    // The directory still has two records, so a.dat stays put while b.dat moves by the growth of 7
    // bytes, from two + 3 to two + 10.
    EXPECT_EQ(LayoutOf(FileBytes("Store.xcr")), (std::vector<Layout>{{"a.dat", two, 10}, {"b.dat", two + 10, 5}}));

    // A smaller replacement cuts the file.
    WriteFile("In\\b.dat", Bytes("xy"));
    ASSERT_TRUE(mArchives.PutEntry("Store.xcr", "In\\b.dat", 1, false, false));
    EXPECT_EQ(LayoutOf(FileBytes("Store.xcr")), (std::vector<Layout>{{"a.dat", two, 10}, {"b.dat", two + 10, 2}}));
    // The 12 bytes are 10 of a.dat and 2 of b.dat. Without the cut, the last 3 bytes of the old
    // b.dat would remain at the end.
    EXPECT_EQ(FileBytes("Store.xcr").size(), static_cast<size_t>(two + 12));

    ASSERT_GE(mArchives.OpenArchive("Store.xcr", false, false), 0);
    EXPECT_EQ(ReadWholeEntry("Store.xcr", "a.dat"), Bytes("abcdefghij"));
    EXPECT_EQ(ReadWholeEntry("Store.xcr", "b.dat"), Bytes("xy"));
    // Needed before the deletion below, which would be refused while the archive is open.
    EXPECT_TRUE(mArchives.CloseArchive("Store.xcr"));

    ASSERT_TRUE(mArchives.DeleteEntry("Store.xcr", "A.DAT"));
    // The name matched despite its case. b.dat moves down by one record and by the 10 bytes of
    // a.dat, from two + 10 to one.
    EXPECT_EQ(LayoutOf(FileBytes("Store.xcr")), (std::vector<Layout>{{"b.dat", one, 2}}));
    ASSERT_GE(mArchives.OpenArchive("Store.xcr", false, false), 0);
    EXPECT_EQ(ReadWholeEntry("Store.xcr", "b.dat"), Bytes("xy"));
    EXPECT_FALSE(mArchives.HasEntry("Store.xcr", "a.dat"));
    EXPECT_TRUE(mArchives.CloseArchive("Store.xcr"));

    ASSERT_TRUE(mArchives.DeleteEntry("Store.xcr", "b.dat"));
    // Deleting the last entry leaves a bare header, not an empty or missing file.
    EXPECT_EQ(FileBytes("Store.xcr").size(), static_cast<size_t>(kXcrHeaderSize));
}

TEST_F(ArchiveWrite, ReplacesByNameWhateverTheSourcePath) {
    WriteArchive("Heroes.xcr", ArchiveBuilder{});
    WriteFile("One\\Bob.hro", Bytes("old hero"));
    WriteFile("Two\\BOB.HRO", Bytes("new hero, longer"));
    WriteFile("One\\Ann.hro", Bytes("ann"));
    ASSERT_TRUE(mArchives.PutEntry("Heroes.xcr", "One\\Bob.hro", 0, true, true));
    ASSERT_TRUE(mArchives.PutEntry("Heroes.xcr", "One\\Ann.hro", 0, true, true));
    // The file name alone, ignoring case, decides that this replaces Bob.hro; the folder differs
    // and plays no part.
    ASSERT_TRUE(mArchives.PutEntry("Heroes.xcr", "Two\\BOB.HRO", 0, true, true));

    const std::vector<uint8_t> file = FileBytes("Heroes.xcr");
    const int32_t two = kXcrHeaderSize + 2 * kXcrRecordSize;
    // The replacement keeps slot 0 but takes over the new spelling and path. Its 16 bytes also
    // show that scrambling does not change the length.
    EXPECT_EQ(LayoutOf(file), (std::vector<Layout>{{"BOB.HRO", two, 16}, {"Ann.hro", two + 16, 3}}));
    EXPECT_STREQ(RecordOf(file, 0).path, "Two\\BOB.HRO");

    ASSERT_GE(mArchives.OpenArchive("Heroes.xcr", false, false), 0);
    EXPECT_EQ(ReadWholeEntry("Heroes.xcr", "bob.hro"), Bytes("new hero, longer"));
    EXPECT_TRUE(mArchives.CloseArchive("Heroes.xcr"));

    ASSERT_TRUE(mArchives.DeleteEntry("Heroes.xcr", "Bob.hro"));
    ASSERT_GE(mArchives.OpenArchive("Heroes.xcr", false, false), 0);
    EXPECT_FALSE(mArchives.HasEntry("Heroes.xcr", "Bob.hro"));
    EXPECT_EQ(ReadWholeEntry("Heroes.xcr", "Ann.hro"), Bytes("ann"));
}

TEST_F(ArchiveWrite, PutEntryMatchesTheBuilderByteForByte) {
    std::vector<uint8_t> hero;
    // The cast wraps at 256, and as 7 is odd, the 700 bytes contain every byte value. The
    // scrambled entry thus runs through the whole substitution table.
    for (int i = 0; i < 700; ++i) hero.push_back(static_cast<uint8_t>(i * 7));
    struct Source {
        std::string path;     // as given to PutEntry
        std::string native;   // inside the data folder
        std::vector<uint8_t> bytes;
        int32_t kind;
        bool checksum;
        bool scramble;
    };
    // The sources cover text, scrambled data with a checksum, an empty entry and an absolute path.
    // That last one is found in the data folder, yet its record must keep the path as given.
    const std::vector<Source> sources = {
        {"Text\\Lines.txt", "Text\\Lines.txt", Bytes("first\r\nsecond\r\n"), 1, true, false},
        {"UserData\\Bob\\Bob.hro", "UserData\\Bob\\Bob.hro", hero, 0, true, true},
        {"Empty.bin", "Empty.bin", {}, 0, false, false},
        {"C:\\SKARNHOLD\\Loose\\plain.bin", "Loose\\plain.bin", Bytes("zz"), 0, false, true},
    };
    // 10 bytes in place of 15, so the three later entries must move down by 5.
    const std::vector<uint8_t> newLines = Bytes("replaced\r\n");

    WriteArchive("Put.xcr", ArchiveBuilder{});
    for (const Source& source : sources) {
        WriteFile(source.native, source.bytes);
        ASSERT_TRUE(mArchives.PutEntry("Put.xcr", source.path.c_str(), source.kind, source.checksum, source.scramble));
    }
    WriteFile(sources[0].native, newLines);
    ASSERT_TRUE(mArchives.PutEntry("Put.xcr", sources[0].path.c_str(), 1, true, false));
    // Scrambled entries go through this temporary file, which must be gone once PutEntry returns.
    EXPECT_FALSE(mFolder.Exists("tempfile.xcr"));

    ArchiveBuilder builder;
    for (const Source& source : sources) {
        // Comparing addresses picks out the first source, which gets its replaced contents at its
        // old position. A builder that appended them instead would give another order.
        builder.AddEntry(XcrFileNameOf(source.path), source.path, &source == &sources[0] ? newLines : source.bytes,
                         source.kind, source.checksum, source.scramble);
    }
    EXPECT_EQ(builder.EntryCount(), sources.size());
    WriteArchive("Built.xcr", builder);

    const std::vector<uint8_t> put = FileBytes("Put.xcr");
    // Covers header, records, checksums and data at once, so both writers must agree even on
    // padding bytes.
    EXPECT_EQ(put, FileBytes("Built.xcr"));
    EXPECT_NE(StoredBytesOf(put, 1), hero);   // stored scrambled
    ASSERT_GE(mArchives.OpenArchive("Put.xcr", false, false), 0);
    EXPECT_EQ(ReadWholeEntry("Put.xcr", "Bob.hro"), hero);
}

TEST_F(ArchiveWrite, RewriteKeepsTheBytesOfOtherRecords) {
    WriteSimpleArchive("Store.xcr", {{"keep.txt", "kept"}});
    std::vector<uint8_t> file = FileBytes("Store.xcr");
    // The first record follows the header directly. Within it the name starts at 0, the path at
    // 256 and the numbers at 512.
    const size_t record = kXcrHeaderSize;
    std::memset(file.data() + 14, 0xAB, 6);                 // header reserved bytes
    file[record + 200] = 'Q';                               // after the name's zero
    file[record + 256 + 250] = 'R';                         // after the path's zero
    file[record + 530] = 0xCD;                              // record reserved bytes
    file[record + 531] = 0xEF;
    // Puts the marked bytes on disk, so that the rewrite below starts from them.
    WriteFile("Store.xcr", file);
    WriteFile("add.txt", Bytes("added"));

    ASSERT_TRUE(mArchives.PutEntry("Store.xcr", "add.txt", 1, true, false));
    const std::vector<uint8_t> after = FileBytes("Store.xcr");
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 14, after.begin() + 20), std::vector<uint8_t>(6, 0xAB));
    EXPECT_EQ(after[record + 200], 'Q');
    EXPECT_EQ(after[record + 256 + 250], 'R');
    EXPECT_EQ(after[record + 530], 0xCD);
    EXPECT_EQ(after[record + 531], 0xEF);
    // The offset had to grow by one record, which shows that record 0 was updated and not merely
    // left untouched.
    EXPECT_EQ(RecordOf(after, 0).offset, kXcrHeaderSize + 2 * kXcrRecordSize);
}

TEST_F(ArchiveWrite, FailuresLeaveTheArchiveAlone) {
    // 261 characters, too many for a 256-byte path field even before the file name. Two folders
    // are used because file systems commonly limit a single name to 255.
    const std::string longFolder = std::string(130, 'd') + "\\" + std::string(130, 'e');
    struct Case {
        const char* name;
        // Runs after the loop has written Store.xcr and new.dat, so it can overwrite or add to
        // them.
        std::function<void()> prepare;
        std::function<bool(ArchiveManager&)> change;
        int32_t error;
    };
    // Order matters: "no scrambled copy" makes a folder named tempfile.xcr, which blocks the
    // temporary file and stays for the later cases. Those only delete, so they don't need it; a
    // scrambled put placed after it would fail for the wrong reason.
    const std::vector<Case> cases = {
        {"missing archive", [] {}, [](ArchiveManager& a) { return a.PutEntry("Nope.xcr", "new.dat", 0, true, false); },
         kArchiveErrorOpen},
        {"missing source", [] {}, [](ArchiveManager& a) { return a.PutEntry("Store.xcr", "gone.dat", 0, true, false); },
         kArchiveErrorOpen},
        {"not an archive", [this] { WriteFile("Store.xcr", Bytes(std::string(64, 'j'))); },
         [](ArchiveManager& a) { return a.PutEntry("Store.xcr", "new.dat", 0, true, false); }, kArchiveErrorMagic},
        {"path too long for its field", [&] { WriteFile(longFolder + "\\new.dat", Bytes("n")); },
         [&](ArchiveManager& a) { return a.PutEntry("Store.xcr", (longFolder + "\\new.dat").c_str(), 0, true, false); },
         kArchiveErrorRead},
        {"no scrambled copy", [this] { mFolder.Write("tempfile.xcr\\blocker", ""); },
         [](ArchiveManager& a) { return a.PutEntry("Store.xcr", "new.dat", 0, true, true); }, kArchiveErrorRead},
        {"delete of a missing entry", [] {}, [](ArchiveManager& a) { return a.DeleteEntry("Store.xcr", "new.dat"); },
         kArchiveErrorNoEntry},
        {"delete from a missing archive", [] {}, [](ArchiveManager& a) { return a.DeleteEntry("Nope.xcr", "a.txt"); },
         kArchiveErrorOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSimpleArchive("Store.xcr", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
        WriteFile("new.dat", Bytes("new"));
        c.prepare();
        // Taken after prepare, so in the "not an archive" case it is the junk file that must
        // survive unchanged.
        const std::vector<uint8_t> before = FileBytes("Store.xcr");
        EXPECT_FALSE(c.change(mArchives));
        // Must be read before HasEntry below, which sets an error of its own.
        EXPECT_EQ(mArchives.GetLastError(), c.error);
        EXPECT_EQ(FileBytes("Store.xcr"), before);
        // The rewrite's own slot was given back.
        EXPECT_FALSE(mArchives.HasEntry("Store.xcr", "a.txt"));
        EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
    }
}

TEST_F(ArchiveWrite, OpenArchivesAreNotRewritten) {
    WriteSimpleArchive("English\\Text.xcr", {{"a.txt", "alpha"}});
    WriteSimpleArchive("Text.xcr", {{"a.txt", "root"}});
    WriteFile("new.dat", Bytes("new"));
    ASSERT_GE(mArchives.OpenArchive("English\\Text.xcr", false, true), 0);
    const std::vector<uint8_t> language = FileBytes("English\\Text.xcr");
    const std::vector<uint8_t> root = FileBytes("Text.xcr");

    EXPECT_FALSE(mArchives.PutEntry("english\\text.xcr", "new.dat", 0, true, false));
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorAlreadyOpen);
    // An open archive also blocks others with the same file name, so the root Text.xcr is refused
    // although only the one in English is open.
    EXPECT_FALSE(mArchives.PutEntry("Text.xcr", "new.dat", 0, true, false));   // its file name
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorAlreadyOpen);
    EXPECT_FALSE(mArchives.DeleteEntry("English\\Text.xcr", "a.txt"));
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorAlreadyOpen);
    EXPECT_EQ(FileBytes("English\\Text.xcr"), language);
    EXPECT_EQ(FileBytes("Text.xcr"), root);
}

TEST_F(ArchiveWrite, ScrambleToTempFileSubstitutesTheFirstBytes) {
    // Contains 13 and 10, which would show up any text-mode newline conversion, and a sixth byte
    // that must not be copied.
    WriteFile("source.bin", {0, 1, 2, 13, 10, 255});
    ASSERT_TRUE(mArchives.ScrambleToTempFile("source.bin", 5));
    const XcrSubstitution tables = BuildXcrSubstitution();
    std::vector<uint8_t> expected;
    // Gives 248, 42, 33, 12, 55 with the fixed table.
    for (uint8_t b : {0, 1, 2, 13, 10}) expected.push_back(tables.forward[b]);
    EXPECT_EQ(FileBytes("tempfile.xcr"), expected);
    EXPECT_FALSE(mArchives.ScrambleToTempFile("source.bin", 7));   // the file is shorter
    EXPECT_FALSE(mArchives.ScrambleToTempFile("missing.bin", 1));
}

TEST_F(ArchiveWrite, BuilderRefusesFieldsThatDoNotFit) {
    ArchiveBuilder builder;
    // 255 characters plus the ending zero exactly fill a 256-byte field.
    builder.AddEntry(std::string(255, 'n'), std::string(255, 'p'), Bytes("fits"), 0, true, false);
    EXPECT_TRUE(builder.WriteTo("Fits.xcr"));
    // One character more leaves no room for the zero. This single entry makes the whole WriteTo
    // fail, although the first still fits, and no file is left behind.
    builder.AddEntry("short", std::string(256, 'p'), Bytes("too long"), 0, true, false);
    EXPECT_FALSE(builder.WriteTo("Long.xcr"));
    EXPECT_FALSE(mFolder.Exists("Long.xcr"));

    ASSERT_GE(mArchives.OpenArchive("Fits.xcr", false, false), 0);
    EXPECT_EQ(ReadWholeEntry("Fits.xcr", std::string(255, 'N').c_str()), Bytes("fits"));
}

}  // namespace
