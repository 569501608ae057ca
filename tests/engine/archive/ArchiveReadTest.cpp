/*
 * Drives an ArchiveManager over archives that ArchiveBuilder writes into a temporary data folder,
 * and pins down what opening, finding, reading, seeking, line reading and checksum verification
 * return. An archive is opened into a slot first; entries in it are then opened into handles, each
 * with its own read position, and the handle goes to the read, seek and verify calls. Failures
 * show as a negative number or false, with the reason in GetLastError and, for damaged files, a
 * record number in GetErrorDetail. Damage is made by reading an archive's bytes back, changing
 * them and writing the file again, at places computed from the header and record sizes.
 */
#include "tests/engine/archive/ArchiveFixture.h"

#include <cstring>
#include <functional>

namespace {

using ArchiveRead = ArchiveFixture;

// Names match without regard to case, both the archive's and the entry's. HasEntry also accepts
// the source path given to AddEntry, while OpenEntry does not, so a true HasEntry is no promise
// that OpenEntry takes the same string.
TEST_F(ArchiveRead, FindsAndReadsEntriesIgnoringCase) {
    ArchiveBuilder builder;
    builder.AddEntry("Alpha.bin", "C:\\Art\\Alpha.bin", Bytes("alpha bytes"), 0, true, false);
    builder.AddEntry("Beta.txt", "Beta.txt", Bytes("beta"), 1, false, false);
    WriteArchive("Data.xcr", builder);

    // The first archive opened by a fresh manager gets slot 0.
    const int32_t slot = mArchives.OpenArchive("Data.xcr", false, false);
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(mArchives.HasEntry("DATA.XCR", "alpha.BIN"));
    EXPECT_TRUE(mArchives.HasEntry("data.xcr", "c:\\art\\alpha.bin"));   // by path too
    EXPECT_FALSE(mArchives.HasEntryInSlot(slot, "Gamma.bin"));
    EXPECT_EQ(mArchives.GetEntrySizeByName("Data.xcr", "BETA.txt"), 4);

    EXPECT_EQ(ReadWholeEntry("Data.xcr", "ALPHA.BIN"), Bytes("alpha bytes"));
    EXPECT_EQ(ReadWholeEntry("Data.xcr", "beta.txt"), Bytes("beta"));

    // Entries open by name only, not by path.
    EXPECT_EQ(mArchives.OpenEntry("Data.xcr", "C:\\Art\\Alpha.bin"), -1);
    // kArchiveErrorNoEntry means the archive is open but lacks the entry; the block below expects
    // kArchiveErrorOpen when the archive itself is not open.
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);
    EXPECT_EQ(mArchives.GetEntrySizeByName("Data.xcr", "Gamma.bin"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);

    // Other.xcr was never opened. HasEntry answers false here just as it does for an absent entry,
    // so the last error is what tells the two apart.
    EXPECT_EQ(mArchives.OpenEntry("Other.xcr", "Beta.txt"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
    EXPECT_FALSE(mArchives.HasEntry("Other.xcr", "Beta.txt"));
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
    EXPECT_EQ(mArchives.GetEntrySizeByName("Other.xcr", "Beta.txt"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);

    // Closing also ignores case. The second close finds no open archive under that name and
    // reports failure, unlike CloseArchiveSlot, which accepts a slot that is already free.
    EXPECT_TRUE(mArchives.CloseArchive("data.XCR"));
    EXPECT_FALSE(mArchives.CloseArchive("Data.xcr"));
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
}

// The fixture has already called Init on mArchives, so a second manager stands in for one that is
// not ready. The archive does exist on disk, which rules out a missing file as the cause of the
// -1.
TEST_F(ArchiveRead, RefusesEverythingBeforeInit) {
    WriteSimpleArchive("Data.xcr", {{"a.txt", "a"}});
    ArchiveManager fresh;
    EXPECT_EQ(fresh.OpenArchive("Data.xcr", false, false), -1);
    EXPECT_EQ(fresh.GetLastError(), kArchiveErrorNotReady);
}

TEST_F(ArchiveRead, EmptyArchiveIsValid) {
    WriteArchive("Empty.xcr", ArchiveBuilder{});
    // With no entries there are no records and no data, so the file is exactly one header long.
    EXPECT_EQ(FileBytes("Empty.xcr").size(), static_cast<size_t>(kXcrHeaderSize));
    ASSERT_GE(mArchives.OpenArchive("Empty.xcr", false, false), 0);
    EXPECT_FALSE(mArchives.HasEntry("Empty.xcr", "a.txt"));
    EXPECT_EQ(mArchives.OpenEntry("Empty.xcr", "a.txt"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);
}

TEST_F(ArchiveRead, ReadPastTheEndFailsWithZeroedBuffer) {
    // a.bin holds 15 bytes and b.bin lies behind it, so a read that ignored the entry's end would
    // return bytes of b.bin instead of failing.
    WriteSimpleArchive("Data.xcr", {{"a.bin", "0123456789ABCDE"}, {"b.bin", "next entry"}});
    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    const int32_t handle = mArchives.OpenEntry("Data.xcr", "a.bin");
    ASSERT_GE(handle, 0);

    char buffer[10];
    ASSERT_EQ(mArchives.ReadEntry(handle, buffer, 10), 10);
    // The buffer is filled with 'x' first, so the zeros expected below can come only from the
    // failed read. With 10 of 15 bytes used, a request for 10 more gives -2 and not a partial read
    // of 5.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(mArchives.ReadEntry(handle, buffer, 10), -2);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorPastEnd);
    EXPECT_EQ(std::string(buffer, 10), std::string(10, '\0'));

    // The failed read moved nothing: the last 5 bytes are still there, and nothing beyond.
    ASSERT_EQ(mArchives.ReadEntry(handle, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "ABCDE");
    // At the entry's end one more byte fails, but a read of zero bytes succeeds and returns 0. A
    // negative length is refused with the same -2.
    EXPECT_EQ(mArchives.ReadEntry(handle, buffer, 1), -2);
    EXPECT_EQ(mArchives.ReadEntry(handle, buffer, 0), 0);
    EXPECT_EQ(mArchives.ReadEntry(handle, buffer, -1), -2);

    mArchives.CloseEntry(handle);
    // A closed handle gives -1 with kArchiveErrorNoEntry, while a bad length on an open handle
    // gives -2; callers can tell the two by the return value.
    EXPECT_EQ(mArchives.ReadEntry(handle, buffer, 1), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);
    EXPECT_EQ(mArchives.GetEntrySize(handle), -1);
    mArchives.CloseEntry(handle);   // a free handle is accepted
    // 99 lies beyond the 32 handles that can be open at once, and closing it must do no harm.
    mArchives.CloseEntry(99);
}

TEST_F(ArchiveRead, SeekOrigins) {
    WriteSimpleArchive("Data.xcr", {{"first.bin", "xyz"}, {"a.bin", "0123456789"}});
    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    const int32_t handle = mArchives.OpenEntry("Data.xcr", "a.bin");
    ASSERT_GE(handle, 0);
    // SeekEntry reports positions from the start of the archive file. The data of a.bin begins
    // after the header, two records and the 3 bytes of first.bin.
    const int32_t start = kXcrHeaderSize + 2 * kXcrRecordSize + 3;

    struct Case {
        int32_t distance;
        int32_t origin;
        int32_t expected;       // position from the archive's start, or -1
        int32_t error;          // when expected is -1
        char nextByte;          // read after a successful seek; 0 at the entry's end
    };
    // The cases share one handle and run in order, since origin 1 counts from where the previous
    // case's read stopped. Origin 0 counts from the entry's start, and origin 2 counts backwards
    // from its end: distance 4 in a 10-byte entry lands on byte 6, distance 10 on byte 0, and
    // distance 11 falls before the start and is refused. Reordering the rows changes the expected
    // positions of the origin 1 cases.
    const Case cases[] = {
        {3, 0, start + 3, 0, '3'},
        {2, 1, start + 6, 0, '6'},     // after reading '3' the position was start + 4
        {-3, 1, start + 4, 0, '4'},
        {0, 2, start + 10, 0, 0},
        {4, 2, start + 6, 0, '6'},
        {10, 2, start, 0, '0'},
        {0, 0, start, 0, '0'},
        {11, 0, -1, kArchiveErrorPastEnd, 0},
        {-1, 0, -1, kArchiveErrorPastEnd, 0},
        {11, 2, -1, kArchiveErrorPastEnd, 0},
        {0, 3, -1, kArchiveErrorSeekOrigin, 0},
        {0, -1, -1, kArchiveErrorSeekOrigin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + " origin " + std::to_string(c.origin));
        ASSERT_EQ(mArchives.SeekEntry(handle, c.distance, c.origin), c.expected);
        if (c.expected < 0) {
            EXPECT_EQ(mArchives.GetLastError(), c.error);
            // A refused seek has no new position to read from, so the byte check is skipped.
            continue;
        }
        char byte = 0;
        if (c.nextByte != 0) {
            ASSERT_EQ(mArchives.ReadEntry(handle, &byte, 1), 1);
            EXPECT_EQ(byte, c.nextByte);
        } else {
            // A seek to the entry's end is allowed, but there is nothing left to read there.
            EXPECT_EQ(mArchives.ReadEntry(handle, &byte, 1), -2);
        }
    }
    // 31 is within the handle range but not open, so the error is about the entry and not about
    // the distance.
    EXPECT_EQ(mArchives.SeekEntry(31, 0, 0), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);
}

TEST_F(ArchiveRead, ScrambledEntriesReadBackPlain) {
    // Byte i of the data has the value i, so each possible byte value passes through the
    // scrambling, and a byte read back tells which position it came from.
    std::vector<uint8_t> everyByte(256);
    for (int i = 0; i < 256; ++i) everyByte[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    ArchiveBuilder builder;
    builder.AddEntry("plain.bin", "plain.bin", everyByte, 0, true, false);
    builder.AddEntry("mixed.bin", "mixed.bin", everyByte, 0, true, true);
    WriteArchive("Data.xcr", builder);

    const std::vector<uint8_t> file = FileBytes("Data.xcr");
    EXPECT_EQ(StoredBytesOf(file, 0), everyByte);
    // Without this check the test would also pass if the builder ignored the scramble flag.
    EXPECT_NE(StoredBytesOf(file, 1), everyByte);
    // The checksum covers the stored bytes, so the checksum of the scrambled copy is verified on open.
    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    EXPECT_EQ(ReadWholeEntry("Data.xcr", "mixed.bin"), everyByte);

    const int32_t handle = mArchives.OpenEntry("Data.xcr", "mixed.bin");
    ASSERT_GE(handle, 0);
    // The data of mixed.bin starts 256 bytes after that of plain.bin. Reading 200 to 203 from the
    // middle shows that unscrambling does not depend on having read the entry from its start.
    ASSERT_EQ(mArchives.SeekEntry(handle, 200, 0), kXcrHeaderSize + 2 * kXcrRecordSize + 256 + 200);
    uint8_t part[4];
    ASSERT_EQ(mArchives.ReadEntry(handle, part, 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(part, part + 4), (std::vector<uint8_t>{200, 201, 202, 203}));
    // Verification still succeeds on a handle that has been moved and partly read.
    EXPECT_TRUE(mArchives.VerifyEntry(handle));
}

// Lines of text entries, plain and scrambled.
class ArchiveLines : public ArchiveFixture, public ::testing::WithParamInterface<bool> {};

// Runs once with plain and once with scrambled entries and expects the same lines from both.
TEST_P(ArchiveLines, SplitsLinesAtEntryEnds) {
    struct Case {
        const char* name;
        std::string text;
        int32_t maximum;
        std::vector<std::string> lines;   // what successive calls return until -2
    };
    // CR LF ends a line and is not returned, except when it is the entry's last two bytes:
    // "one\r\ntwo\r\n" gives "one" and then "two\r\n" with 5 bytes. A line longer than the maximum
    // is cut and its remainder skipped, so with maximum 4 "abcdefgh" gives "abcd" and the next
    // call already gives "xy". With maximum 0 each call returns 0 bytes yet still moves on by a
    // line, so a return of 0 does not mean the end; -2 does.
    const std::vector<Case> cases = {
        {"last line without line end", "one\r\ntwo\r\nlast", 64, {"one", "two", "last"}},
        {"line end as the last two bytes stays", "one\r\ntwo\r\n", 64, {"one", "two\r\n"}},
        {"line end alone", "\r\n", 64, {"\r\n"}},
        {"empty lines", "\r\n\r\nx", 64, {"", "", "x"}},
        {"single byte", "x", 64, {"x"}},
        {"lone CR and LF are text", "a\rb\nc\r\nd", 64, {"a\rb\nc", "d"}},
        {"maximum shorter than a line", "abcdefgh\r\nxy\r\nlong tail", 4, {"abcd", "xy", "long"}},
        {"maximum equal to a line", "abcd\r\nxy", 4, {"abcd", "xy"}},
        {"zero maximum", "ab\r\ncd", 0, {"", "", }},
    };
    const bool scramble = GetParam();
    ArchiveBuilder builder;
    for (size_t i = 0; i < cases.size(); ++i) {
        builder.AddEntry("line" + std::to_string(i) + ".txt", "x", Bytes(cases[i].text), 1, true, scramble);
    }
    // This entry follows the last case and begins with a line end, so a search running past the
    // end of "cd" would find one there.
    builder.AddEntry("guard.txt", "x", Bytes("\r\nguard"), 1, true, scramble);
    WriteArchive("Lines.xcr", builder);
    ASSERT_GE(mArchives.OpenArchive("Lines.xcr", false, false), 0);

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const int32_t handle = mArchives.OpenEntry("Lines.xcr", ("line" + std::to_string(i) + ".txt").c_str());
        ASSERT_GE(handle, 0);
        for (const std::string& expected : c.lines) {
            // One byte more than the largest maximum of 64, so that buffer[c.maximum] exists in
            // each case and can show a write past the limit.
            char buffer[65];
            std::memset(buffer, 'z', sizeof(buffer));
            const int32_t read = mArchives.ReadEntryLine(handle, buffer, c.maximum);
            ASSERT_EQ(read, static_cast<int32_t>(expected.size()));
            EXPECT_EQ(std::string(buffer, static_cast<size_t>(read)), expected);
            // The rest of the caller's maximum is zeroed, nothing past it is touched.
            EXPECT_EQ(std::string(buffer + read, static_cast<size_t>(c.maximum - read)),
                      std::string(static_cast<size_t>(c.maximum - read), '\0'));
            EXPECT_EQ(buffer[c.maximum], 'z');
        }
        char buffer[65];
        // After the listed lines the entry must be used up, including the remainder of a last line
        // that was cut to the maximum.
        EXPECT_EQ(mArchives.ReadEntryLine(handle, buffer, 64), -2);
        EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorPastEnd);
        mArchives.CloseEntry(handle);
    }
}

// Bool() supplies false and true, which the test passes to AddEntry as the scramble flag. The
// function below names the two runs, so a failure shows which storage form broke.
INSTANTIATE_TEST_SUITE_P(PlainAndScrambled, ArchiveLines, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Scrambled") : std::string("Plain");
                         });

// Line reading needs an entry of kind 1; this one has kind 0 and is refused although its bytes
// contain a line end.
TEST_F(ArchiveRead, LinesOnlyFromOpenTextEntries) {
    ArchiveBuilder builder;
    builder.AddEntry("data.bin", "data.bin", Bytes("a\r\nb"), 0, false, false);
    WriteArchive("Data.xcr", builder);
    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    const int32_t handle = mArchives.OpenEntry("Data.xcr", "data.bin");
    ASSERT_GE(handle, 0);
    char buffer[8];
    EXPECT_EQ(mArchives.ReadEntryLine(handle, buffer, 8), -2);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorRead);
    // handle + 1 was never opened. ReadEntryLine returns -2 for this too, where ReadEntry returns
    // -1, so here the reason must be taken from GetLastError.
    EXPECT_EQ(mArchives.ReadEntryLine(handle + 1, buffer, 8), -2);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);
}

// Bytes are taken four at a time as little-endian words, and a short last word is filled up with
// zeros. For 01 02 03 04 05 06 that is 0x04030201 ^ 0x00000605 = 0x04030404. Two equal words
// cancel out, hence 0 for eight bytes of 0xFF, the same as for an empty entry.
TEST_F(ArchiveRead, ChecksumIsXorOfLittleEndianWords) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t checksum;
    };
    const Case cases[] = {
        {{}, 0},
        {{0x01, 0x02, 0x03}, 0x00030201},
        {{0x01, 0x02, 0x03, 0x04}, 0x04030201},
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 0x04030201 ^ 0x00000605},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0},
    };
    ArchiveBuilder builder;
    for (size_t i = 0; i < std::size(cases); ++i) {
        builder.AddEntry("e" + std::to_string(i), "e", cases[i].bytes, 0, true, false);
    }
    // A neighbour after the 3-byte entry, so reading a whole word there would pick up its bytes.
    builder.AddEntry("tail", "tail", Bytes("\x7F\x7F\x7F\x7F"), 0, false, false);
    WriteArchive("Sums.xcr", builder);

    const std::vector<uint8_t> file = FileBytes("Sums.xcr");
    ASSERT_GE(mArchives.OpenArchive("Sums.xcr", false, false), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const XcrStoredRecord record = RecordOf(file, static_cast<int>(i));
        // The same sum has to come out of four places: the record the builder wrote, XcrChecksum
        // over memory, ComputeFileChecksum over the open file, and VerifyEntry through the
        // manager.
        EXPECT_EQ(static_cast<uint32_t>(record.checksum), cases[i].checksum);
        EXPECT_EQ(static_cast<uint32_t>(XcrChecksum(cases[i].bytes.data(), cases[i].bytes.size())), cases[i].checksum);

        FILE* raw = std::fopen(mFolder.Native("Sums.xcr").c_str(), "rb");
        ASSERT_NE(raw, nullptr);
        // ComputeFileChecksum is given a length but no offset and sums from the file's current
        // position, so the seek must come first.
        std::fseek(raw, record.offset, SEEK_SET);
        EXPECT_EQ(static_cast<uint32_t>(mArchives.ComputeFileChecksum(raw, record.size)), cases[i].checksum);
        std::fclose(raw);

        // The name comes from the stored record, so this also shows that the directory order
        // matches the order of the AddEntry calls.
        const int32_t handle = mArchives.OpenEntry("Sums.xcr", record.name);
        ASSERT_GE(handle, 0);
        EXPECT_TRUE(mArchives.VerifyEntry(handle));
        mArchives.CloseEntry(handle);
    }
}

// Opening checks the sum of an entry that was added with the checksum flag; VerifyEntry can be
// called on any open entry, flagged or not.
TEST_F(ArchiveRead, ChecksumMismatchAndVerify) {
    ArchiveBuilder builder;
    builder.AddEntry("guarded.bin", "g", Bytes("guarded bytes"), 0, true, false);
    builder.AddEntry("zero.bin", "z", {1, 0, 0, 0, 1, 0, 0, 0}, 0, false, false);   // XOR of 0
    builder.AddEntry("loose.bin", "l", Bytes("loose"), 0, false, false);
    WriteArchive("Data.xcr", builder);

    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    // Unflagged entries are verified against 0, whatever checksum their record holds.
    const int32_t zero = mArchives.OpenEntry("Data.xcr", "zero.bin");
    // loose.bin opens although its bytes do not XOR to 0: without the flag, opening does not
    // compare the sum.
    const int32_t loose = mArchives.OpenEntry("Data.xcr", "loose.bin");
    ASSERT_GE(zero, 0);
    ASSERT_GE(loose, 0);
    EXPECT_TRUE(mArchives.VerifyEntry(zero));
    char head[2];
    ASSERT_EQ(mArchives.ReadEntry(loose, head, 2), 2);
    // The words of "loose" are "loos" and "e", whose low bytes give 0x6C ^ 0x65 = 0x09, so the sum
    // cannot be the 0 it is compared with.
    EXPECT_FALSE(mArchives.VerifyEntry(loose));
    // Verifying keeps the read position.
    char rest[3];
    ASSERT_EQ(mArchives.ReadEntry(loose, rest, 3), 3);
    EXPECT_EQ(std::string(rest, 3), "ose");
    // Handle 30 is not open, so this false means a missing entry and not a wrong sum; the last
    // error makes the difference.
    EXPECT_FALSE(mArchives.VerifyEntry(30));
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoEntry);
    // The archive must be closed before it is opened again below, as a second open under the same
    // name is refused.
    EXPECT_TRUE(mArchives.CloseArchive("Data.xcr"));

    std::vector<uint8_t> file = FileBytes("Data.xcr");
    // Flips one bit in the sixth data byte of guarded.bin, turning 'e' into 'E'. The offset is
    // taken from the record, so the directory stays intact and just the data no longer fits its
    // checksum.
    file[static_cast<size_t>(RecordOf(file, 0).offset) + 5] ^= 0x20;
    WriteFile("Data.xcr", file);
    // The archive itself still opens, because entry data is checked when the entry is opened and
    // not when the directory is read.
    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    EXPECT_EQ(mArchives.OpenEntry("Data.xcr", "guarded.bin"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorChecksum);
    EXPECT_EQ(mArchives.OpenEntry("Data.xcr", "loose.bin"), 0);   // the failed open freed its handle
}

TEST_F(ArchiveRead, MagicIsComparedIgnoringCase) {
    struct Case {
        const char* magic;   // 14 bytes with the zero
        bool accepted;
    };
    const Case cases[] = {
        {"xcr File 1.00", true},
        {"XCR FILE 1.00", true},
        {"xcr file 1.01", false},
        {"xcr File 1.0 ", false},
    };
    // The archive is written anew for each case, so the damaged magic of one case cannot affect
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        WriteSimpleArchive("Data.xcr", {{"a.txt", "a"}});
        std::vector<uint8_t> file = FileBytes("Data.xcr");
        std::memcpy(file.data(), c.magic, 14);
        WriteFile("Data.xcr", file);
        const int32_t slot = mArchives.OpenArchive("Data.xcr", false, false);
        if (c.accepted) {
            ASSERT_GE(slot, 0);
            // An accepted archive has to be closed again, or the next case would fail as already
            // open before its magic was looked at.
            EXPECT_TRUE(mArchives.CloseArchiveSlot(slot));
        } else {
            EXPECT_EQ(slot, -1);
            EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorMagic);
            // Detail 0 says that no single record is at fault.
            EXPECT_EQ(mArchives.GetErrorDetail(), 0);
        }
    }
    // Bytes after the magic must hold its terminating zero.
    std::vector<uint8_t> file = FileBytes("Data.xcr");
    std::memcpy(file.data(), "xcr File 1.00X", 14);
    WriteFile("Data.xcr", file);
    EXPECT_EQ(mArchives.OpenArchive("Data.xcr", false, false), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorMagic);
}

// The third argument of OpenArchive decides whether the archive is also known by its bare file
// name. The folder holds two different files named Text.xcr, told apart by their entries: a.txt in
// the English folder and b.txt at the root.
TEST_F(ArchiveRead, OpeningTwiceIsRefused) {
    WriteSimpleArchive("English\\Text.xcr", {{"a.txt", "a"}});
    WriteSimpleArchive("Text.xcr", {{"b.txt", "b"}});
    WriteSimpleArchive("English\\Quest.xcr", {{"c.txt", "c"}});

    ASSERT_EQ(mArchives.OpenArchive("English\\Text.xcr", false, true), 0);
    // The path differs from the open one in case alone and so counts as the same archive.
    EXPECT_EQ(mArchives.OpenArchive("english\\TEXT.xcr", false, false), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorAlreadyOpen);
    // Opened by file name, the language archive also answers to its plain name.
    EXPECT_EQ(mArchives.OpenArchive("Text.xcr", false, false), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorAlreadyOpen);
    EXPECT_TRUE(mArchives.HasEntry("TEXT.XCR", "a.txt"));
    EXPECT_EQ(ReadWholeEntry("Text.xcr", "a.txt"), Bytes("a"));

    // Without the flag only the whole path finds an archive.
    ASSERT_EQ(mArchives.OpenArchive("English\\Quest.xcr", false, false), 1);
    EXPECT_FALSE(mArchives.HasEntry("Quest.xcr", "c.txt"));
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
    EXPECT_TRUE(mArchives.HasEntry("ENGLISH\\quest.xcr", "c.txt"));
    EXPECT_TRUE(mArchives.CloseArchive("Text.xcr"));
    // Closing by the plain name freed slot 0. The root's Text.xcr, refused earlier while the name
    // was taken, now opens there, and b.txt proves it is the other file.
    EXPECT_EQ(mArchives.OpenArchive("Text.xcr", false, false), 0);
    EXPECT_TRUE(mArchives.HasEntry("Text.xcr", "b.txt"));
}

// Slots 0 to 15 are shared, and slot 16 is a reserve handed out when the second argument of
// OpenArchive is true.
TEST_F(ArchiveRead, SlotsAndReserveSlot) {
    // Eighteen archives: sixteen to fill the shared slots, one for the reserve slot and one more
    // that must be turned away.
    for (int i = 0; i < 18; ++i) WriteSimpleArchive("A" + std::to_string(i) + ".xcr", {{"e.txt", "e"}});
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(mArchives.OpenArchive(("A" + std::to_string(i) + ".xcr").c_str(), false, false), i);
    }
    EXPECT_EQ(mArchives.OpenArchive("A16.xcr", false, false), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoFreeSlot);
    EXPECT_EQ(mArchives.OpenArchive("A16.xcr", true, false), 16);
    EXPECT_EQ(mArchives.OpenArchive("A17.xcr", true, false), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoFreeSlot);

    // A freed shared slot is taken before the reserve slot.
    EXPECT_TRUE(mArchives.CloseArchiveSlot(16));
    EXPECT_TRUE(mArchives.CloseArchiveSlot(3));
    // Slots 3 and 16 are both free here, and even a caller allowed to use the reserve gets 3.
    EXPECT_EQ(mArchives.OpenArchive("A17.xcr", true, false), 3);
    // 17 is past the last slot and is refused, while closing a valid slot that is already free
    // succeeds.
    EXPECT_FALSE(mArchives.CloseArchiveSlot(17));
    EXPECT_TRUE(mArchives.CloseArchiveSlot(16));   // already free
}

// There are 32 handles, 0 to 31, shared by the open archives. Data.xcr takes 31 of them and
// More.xcr the last, so closing one slot can show which handles go with it.
TEST_F(ArchiveRead, HandlesAreLimitedAndFollowTheirSlot) {
    WriteSimpleArchive("Data.xcr", {{"a.txt", "abc"}});
    WriteSimpleArchive("More.xcr", {{"b.txt", "def"}});
    const int32_t slot = mArchives.OpenArchive("Data.xcr", false, false);
    ASSERT_GE(mArchives.OpenArchive("More.xcr", false, false), 0);
    std::vector<int32_t> handles;
    for (int i = 0; i < 31; ++i) handles.push_back(mArchives.OpenEntryInSlot(slot, "a.txt"));
    handles.push_back(mArchives.OpenEntry("More.xcr", "b.txt"));
    for (int i = 0; i < 32; ++i) ASSERT_EQ(handles[static_cast<size_t>(i)], i);
    EXPECT_EQ(mArchives.OpenEntry("Data.xcr", "a.txt"), -1);
    // Running out of handles reports the same error code as running out of archive slots.
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorNoFreeSlot);

    // Every handle has its own position.
    char byte = 0;
    ASSERT_EQ(mArchives.ReadEntry(0, &byte, 1), 1);
    // If handles 0 and 1 shared a position, this second read would give 'b'.
    ASSERT_EQ(mArchives.ReadEntry(1, &byte, 1), 1);
    EXPECT_EQ(byte, 'a');

    mArchives.CloseEntry(7);
    EXPECT_EQ(mArchives.OpenEntry("Data.xcr", "a.txt"), 7);

    // Closing a slot closes its handles and leaves the others.
    EXPECT_TRUE(mArchives.CloseArchiveSlot(slot));
    EXPECT_EQ(mArchives.GetEntrySize(0), -1);
    // Handle 31 belongs to More.xcr and still reports the 3 bytes of "def".
    EXPECT_EQ(mArchives.GetEntrySize(31), 3);
    EXPECT_EQ(mArchives.OpenEntryInSlot(slot, "a.txt"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
}

// The path is 159 characters long, 9 + 70 + 1 + 70 for the folder and 9 for the file name. It must
// work whole and, because of the true flag, by its file name too.
TEST_F(ArchiveRead, LongArchivePathsWork) {
    const std::string folder = "UserData\\" + std::string(70, 'f') + "\\" + std::string(70, 'g');
    const std::string path = folder + "\\Hero.xcr";
    WriteSimpleArchive(path, {{"Bob.hro", "hero"}});
    ASSERT_GE(mArchives.OpenArchive(path.c_str(), false, true), 0);
    EXPECT_EQ(ReadWholeEntry(path.c_str(), "Bob.hro"), Bytes("hero"));
    EXPECT_EQ(ReadWholeEntry("hero.xcr", "Bob.hro"), Bytes("hero"));
}

// Damaged headers and directories fail cleanly, naming the record that could not be used.
TEST_F(ArchiveRead, DamagedDirectoriesFailCleanly) {
    auto setLe32 = [](std::vector<uint8_t>& file, size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    // Places of the fields to damage: the entry count is at byte 20 of the header, and within a
    // record the data offset is at 512 and the size at 516.
    const size_t count = 20;
    const size_t record0 = kXcrHeaderSize;
    const size_t record1 = kXcrHeaderSize + kXcrRecordSize;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        int32_t error;
        int32_t detail;
    };
    // The detail is the number of the first unusable record, counted from 1, or 0 when the header
    // is at fault. Both too-large counts therefore stop at record 3, whatever the count says. An
    // offset of 30 is within the file but inside the directory, and is refused as well. In the
    // last row the two values add up to 0xFFFFFFE0, which is -32 as a signed 32-bit number, so a
    // plain 32-bit comparison of their sum with the file size would let the record through.
    const std::vector<Case> cases = {
        {"shorter than the header", [](auto& f) { f.resize(27); }, kArchiveErrorRead, 0},
        {"negative count", [&](auto& f) { setLe32(f, count, -1); }, kArchiveErrorRead, 0},
        {"second record cut short", [](auto& f) { f.resize(kXcrHeaderSize + kXcrRecordSize + 100); }, kArchiveErrorRead, 2},
        {"huge count", [&](auto& f) { setLe32(f, count, 0x7FFFFFFF); }, kArchiveErrorRead, 3},
        {"count one too many", [&](auto& f) { setLe32(f, count, 3); }, kArchiveErrorRead, 3},
        {"offset past the end", [&](auto& f) { setLe32(f, record1 + 512, 0x100000); }, kArchiveErrorRead, 2},
        {"offset negative", [&](auto& f) { setLe32(f, record0 + 512, -4); }, kArchiveErrorRead, 1},
        {"offset in the directory", [&](auto& f) { setLe32(f, record0 + 512, 30); }, kArchiveErrorRead, 1},
        {"size negative", [&](auto& f) { setLe32(f, record0 + 516, -1); }, kArchiveErrorRead, 1},
        {"size past the end", [&](auto& f) { setLe32(f, record1 + 516, 4 + 1); }, kArchiveErrorRead, 2},
        {"offset and size overflow", [&](auto& f) { setLe32(f, record0 + 512, 0x7FFFFFF0); setLe32(f, record0 + 516, 0x7FFFFFF0); }, kArchiveErrorRead, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two entries; the second one ends the file, so a larger count cannot fit a third record.
        WriteSimpleArchive("Bad.xcr", {{"a.txt", "first entry"}, {"b.txt", "last"}});
        std::vector<uint8_t> file = FileBytes("Bad.xcr");
        c.damage(file);
        WriteFile("Bad.xcr", file);
        EXPECT_EQ(mArchives.OpenArchive("Bad.xcr", false, false), -1);
        EXPECT_EQ(mArchives.GetLastError(), c.error);
        EXPECT_EQ(mArchives.GetErrorDetail(), c.detail);
        EXPECT_FALSE(mArchives.HasEntry("Bad.xcr", "a.txt"));   // no slot was left in use
    }
    EXPECT_EQ(mArchives.OpenArchive("Missing.xcr", false, false), -1);
    // A file that does not exist gives kArchiveErrorOpen, distinct from the kArchiveErrorRead of a
    // file that is there but damaged.
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorOpen);
    EXPECT_EQ(mArchives.OpenArchive("", false, false), -1);
}

// The directory was valid when the archive was opened, so the damage has to be noticed when the
// entry is opened. Detail 2 names b.txt, the second record, and the entry before it stays
// readable.
TEST_F(ArchiveRead, EntryOfAFileCutAfterOpeningFailsCleanly) {
    WriteSimpleArchive("Data.xcr", {{"a.txt", "first"}, {"b.txt", "second"}});
    ASSERT_GE(mArchives.OpenArchive("Data.xcr", false, false), 0);
    std::vector<uint8_t> file = FileBytes("Data.xcr");
    // b.txt is the last data in the file, so the cut leaves 3 of the 6 bytes of "second" and does
    // not touch a.txt.
    file.resize(file.size() - 3);
    WriteFile("Data.xcr", file);
    EXPECT_EQ(mArchives.OpenEntry("Data.xcr", "b.txt"), -1);
    EXPECT_EQ(mArchives.GetLastError(), kArchiveErrorRead);
    EXPECT_EQ(mArchives.GetErrorDetail(), 2);
    EXPECT_EQ(ReadWholeEntry("Data.xcr", "a.txt"), Bytes("first"));
}

}  // namespace
