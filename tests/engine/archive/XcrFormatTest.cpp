/*
 * Pins down the stored archive format byte by byte, without any archive file. Records and headers
 * are encoded and compared with literal bytes, then decoded again. The checksum is held against a
 * plain word-by-word version, and the substitution against a direct table lookup, both on
 * repeatable pseudo-random data with varied lengths and starts.
 */
#include "engine/archive/XcrFormat.h"

#include "engine/core/LittleEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(XcrFormat, RecordFieldsAreLittleEndianAtTheirOffsets) {
    XcrStoredRecord record{};
    std::strcpy(record.name, "Name.bin");
    std::strcpy(record.path, "Folder\\Name.bin");
    record.offset = 0x01020304;
    record.size = 0x11121314;
    record.kind = 1;
    // The top bit is set, so the value is negative as int32_t and must still come out as the same
    // four bytes.
    record.checksum = static_cast<int32_t>(0xA1B2C3D4u);
    record.checksumFlag = 1;
    record.scrambleFlag = 1;
    uint8_t bytes[kXcrRecordSize];
    // Fills the buffer with a nonzero value, so a byte the encoder skips is seen. The two reserved
    // bytes at the end, for example, must be written as zero.
    std::memset(bytes, 0xEE, sizeof(bytes));
    EncodeXcrRecord(record, bytes);

    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), "Name.bin");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 256), "Folder\\Name.bin");
    // The 20 bytes from 512 to 531: offset, size, kind and checksum take four each, then come two
    // one-byte flags and two reserved bytes.
    const uint8_t tail[] = {0x04, 0x03, 0x02, 0x01, 0x14, 0x13, 0x12, 0x11, 0x01, 0x00, 0x00, 0x00,
                            0xD4, 0xC3, 0xB2, 0xA1, 0x01, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(bytes + 512, tail, sizeof(tail)), 0);

    const XcrStoredRecord decoded = DecodeXcrRecord(bytes);
    uint8_t again[kXcrRecordSize];
    EncodeXcrRecord(decoded, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof(bytes)), 0);
}

TEST(XcrFormat, HeaderFields) {
    uint8_t bytes[kXcrHeaderSize];
    XcrStoredHeader header = MakeXcrHeader();
    header.entryCount = 0x0102;
    header.archiveLength = 0x030405;
    EncodeXcrHeader(header, bytes);
    // memcmp goes on past the zeros, where a string comparison would stop. The count 0x0102 is
    // stored at byte 20 as 02 01 00 00, and the length follows at 24.
    EXPECT_EQ(std::memcmp(bytes, "xcr File 1.00\0\0\0\0\0\0\0\x02\x01\0\0\x05\x04\x03\0", kXcrHeaderSize), 0);
    EXPECT_TRUE(XcrMagicMatches(DecodeXcrHeader(bytes)));
    EXPECT_EQ(DecodeXcrHeader(bytes).archiveLength, 0x030405);
}

// Stored scrambled entries depend on this exact permutation: it must never change.
TEST(XcrFormat, SubstitutionIsAFixedPermutation) {
    const XcrSubstitution tables = BuildXcrSubstitution();
    int fixedPoints = 0;
    for (int i = 0; i < 256; ++i) {
        // Holding for all 256 values, this proves a permutation: two inputs sharing an output
        // could not both map back.
        EXPECT_EQ(tables.inverse[tables.forward[i]], i);
        fixedPoints += tables.forward[i] == i ? 1 : 0;
    }
    EXPECT_LT(fixedPoints, 8);
    // The round trip alone would accept any permutation; these values tie it to the one that
    // stored data uses.
    const uint8_t firstValues[] = {248, 42, 33, 140, 31, 227, 224, 127, 236, 203, 55, 141, 158, 12, 80, 50};
    EXPECT_EQ(std::memcmp(tables.forward.data(), firstValues, sizeof(firstValues)), 0);
    EXPECT_EQ(tables.forward[13], 12);
    EXPECT_EQ(tables.forward[10], 55);
    const XcrSubstitution again = BuildXcrSubstitution();
    EXPECT_EQ(again.forward, tables.forward);
}

// The checksum as first written, one little-endian word at a time.
int32_t WordByWordChecksum(const uint8_t* bytes, size_t size, int32_t seed) {
    // XORs the words into the seed, so empty input returns the seed. With seed 0, the bytes 01 02
    // 03 04 05 give 0x04030201 ^ 0x00000005 = 0x04030204.
    uint32_t sum = static_cast<uint32_t>(seed);
    size_t i = 0;
    // Written as i + 4 <= size because size - 4 would wrap around for sizes below 4.
    for (; i + 4 <= size; i += 4) sum ^= LoadU32(bytes + i);
    // One to three leftover bytes are padded with zeros to a full word, which avoids reading past
    // the end.
    uint8_t tail[4] = {0, 0, 0, 0};
    if (i < size) {
        std::memcpy(tail, bytes + i, size - i);
        sum ^= LoadU32(tail);
    }
    return static_cast<int32_t>(sum);
}

// A xorshift generator: the same start gives the same sequence, so failures can be repeated. The
// state must not be zero, or it stays zero forever.
uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Random bytes at every length around the block sizes and at odd starting addresses, with seeds,
// and a 64 KiB run folded in pieces as the archive reads it.
TEST(XcrFormat, ChecksumEqualsTheWordByWordSum) {
    uint32_t state = 0x9E3779B9u;
    std::vector<uint8_t> bytes(70000);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(NextRandom(state));
    for (size_t size = 0; size <= 200; ++size) {
        for (size_t start = 0; start < 8; ++start) {
            const int32_t seed = static_cast<int32_t>(NextRandom(state));
            ASSERT_EQ(XcrChecksum(bytes.data() + start, size, seed),
                      WordByWordChecksum(bytes.data() + start, size, seed))
                << "size " << size << " at " << start;
        }
    }
    for (size_t size : {4095u, 4096u, 4097u, 65535u, 65536u, 65537u, 70000u}) {
        EXPECT_EQ(XcrChecksum(bytes.data(), size), WordByWordChecksum(bytes.data(), size, 0)) << size;
    }
    int32_t folded = 0;
    // Folding works because every piece but the last is a multiple of 4 long, so zero padding
    // occurs only at the very end. Here that is 16 pieces of 4096 and one of 7.
    for (size_t at = 0; at < 65536 + 7; at += 4096) {
        folded = XcrChecksum(bytes.data() + at, std::min<size_t>(4096, 65536 + 7 - at), folded);
    }
    EXPECT_EQ(folded, WordByWordChecksum(bytes.data(), 65536 + 7, 0));
}

TEST(XcrFormat, SubstituteMapsEveryByteThroughItsTable) {
    const XcrSubstitution tables = BuildXcrSubstitution();
    uint32_t state = 0x12345678u;
    std::vector<uint8_t> bytes(300);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(NextRandom(state));
    for (size_t size = 0; size <= 72; ++size) {
        for (size_t start = 0; start < 3; ++start) {
            std::vector<uint8_t> got = bytes;
            XcrSubstitute(tables.forward, got.data() + start, size);
            // Checks all 300 bytes, though at most the first 74 are in reach, so a write before or
            // after the range is caught too.
            for (size_t i = 0; i < bytes.size(); ++i) {
                const bool inside = i >= start && i < start + size;
                ASSERT_EQ(got[i], inside ? tables.forward[bytes[i]] : bytes[i]) << size << " " << start << " " << i;
            }
            // The inverse table over the same range must restore the buffer in place.
            XcrSubstitute(tables.inverse, got.data() + start, size);
            ASSERT_EQ(got, bytes);
        }
    }
}

TEST(XcrFormat, FileNameOfPaths) {
    EXPECT_EQ(XcrFileNameOf("English\\Text.xcr"), "Text.xcr");
    // A colon ends the folder part as well, even with no slash after the drive.
    EXPECT_EQ(XcrFileNameOf("C:Hero.bmp"), "Hero.bmp");
    EXPECT_EQ(XcrFileNameOf("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(XcrFileNameOf("plain"), "plain");
    // A path ending in a separator has an empty file name, not the folder's name.
    EXPECT_EQ(XcrFileNameOf("Folder\\"), "");
}

}  // namespace
