/*
 * Checks the stored image of a hero record from two sides. The first test sets single fields,
 * mostly the last element of an array, and reads them back at literal offsets, so a wrong element
 * size or start shows up. The second sends random bytes through Decode and Encode, so a byte that
 * either of them drops is noticed.
 */
#include "heroes/data/HeroRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

namespace {

// Joining the bytes by shifts gives the same value on any host. The top byte is made unsigned
// first, because shifting a large one as int would reach the sign bit.
int32_t I32At(const uint8_t* image, int offset) {
    return static_cast<int32_t>(image[offset] | image[offset + 1] << 8 | image[offset + 2] << 16 |
                                static_cast<uint32_t>(image[offset + 3]) << 24);
}

int16_t I16At(const uint8_t* image, int offset) {
    return static_cast<int16_t>(image[offset] | image[offset + 1] << 8);
}

}  // namespace

TEST(HeroRecord, ImagePutsFieldsAtTheirStoredOffsetsLittleEndian) {
    HeroRecord hero = {};
    std::strcpy(hero.name, "Bob");
    hero.recordMark = 1;
    hero.gamesWon = 0x01020304;
    hero.experience = -2;
    hero.skills[9][2] = 0x1234;
    hero.items[10].presence = -1;
    hero.retinue[7].unitCode = 0x41424344;
    hero.fallen[10].age = 77;
    hero.abilityRows[7] = -1;
    hero.spellFlags[79] = 1;
    hero.quickSpells[0] = 0x0506;
    hero.ruleSet = 1;

    uint8_t image[kHeroRecordSize];
    hero.Encode(image);
    EXPECT_EQ(I32At(image, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(image + 8), "Bob");
    EXPECT_EQ(I32At(image, 32), 0x01020304);
    EXPECT_EQ(image[32], 0x04);
    EXPECT_EQ(I16At(image, 48), -2);
    EXPECT_EQ(I16At(image, 74 + 6 * 9 + 4), 0x1234);
    EXPECT_EQ(I32At(image, 188 + 164 * 10 + 148), -1);
    EXPECT_EQ(I32At(image, 2016 + 132 * 7 + 12), 0x41424344);
    // The eight retinue entries end where the fallen begin: 2016 + 8 * 132 = 3072.
    EXPECT_EQ(I16At(image, 3072 + 172 * 10 + 168), 77);
    EXPECT_EQ(I16At(image, 4974 + 2 * 7), -1);
    EXPECT_EQ(image[5008 + 79], 1);
    EXPECT_EQ(I16At(image, 5140), 0x0506);
    EXPECT_EQ(I32At(image, 5160), 1);
}

TEST(HeroRecord, EveryByteSurvivesEncodeAndDecode) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    uint8_t original[kHeroRecordSize];
    for (uint8_t& byte : original) byte = static_cast<uint8_t>(random());

    const HeroRecord hero = HeroRecord::Decode(original);
    uint8_t again[kHeroRecordSize];
    hero.Encode(again);
    EXPECT_EQ(std::memcmp(original, again, kHeroRecordSize), 0);
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian host the image is the packed record itself, so this checks every
        // field's place against the struct's offsets.
        EXPECT_EQ(std::memcmp(&hero, original, kHeroRecordSize), 0);
    }
}
