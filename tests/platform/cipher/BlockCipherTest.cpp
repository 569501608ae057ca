/*
 * Runs the three in-place block operations twice over the same data with the same key and expects
 * the original back, so one function both scrambles and restores. The checksum is compared with a
 * published check value.
 */
#include "platform/cipher/BlockCipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t length) {
    std::vector<uint8_t> bytes(length);
    // 37 is odd, so 256 bytes in a row are all different and a moved or replaced byte shows up in
    // the comparison.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

}  // namespace

TEST(BlockCipher, EachOperationTwiceGivesTheBlockBack) {
    using Operation = void (*)(uint8_t*, size_t, const char*);
    const Operation operations[] = {EncryptXORBlock, EncryptSubstitutionBlock, EncryptTranspositionBlock};
    for (const char* key : {"Skarnhold saved game v01", "another key of 24 chars!"}) {
        for (size_t length : {0u, 1u, 2u, 3u, 2047u, 2048u}) {
            for (Operation operation : operations) {
                SCOPED_TRACE(testing::Message() << key << " " << length);
                const std::vector<uint8_t> plain = Pattern(length);
                std::vector<uint8_t> block = plain;
                operation(block.data(), block.size(), key);
                // Short blocks may come out unchanged, as an empty block or a single transposed
                // byte must, so a difference is asked for from 64 bytes on.
                if (length >= 64) {
                    EXPECT_NE(block, plain);
                }
                operation(block.data(), block.size(), key);
                EXPECT_EQ(block, plain);
            }
        }
    }
    // Another key scrambles differently.
    std::vector<uint8_t> a = Pattern(256);
    std::vector<uint8_t> b = a;
    EncryptSubstitutionBlock(a.data(), a.size(), "Skarnhold saved game v01");
    EncryptSubstitutionBlock(b.data(), b.size(), "another key of 24 chars!");
    EXPECT_NE(a, b);
}

TEST(BlockCipher, ChecksumIsCrc32) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The standard CRC-32 result for these nine digits; the array holds no terminating zero that
    // sizeof would count.
    EXPECT_EQ(CRCBlock(check, sizeof check), 0xCBF43926u);
    EXPECT_EQ(CRCBlock(nullptr, 0), 0u);
}
