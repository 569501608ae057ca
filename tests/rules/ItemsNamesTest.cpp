/*
 * Checks how an item's type, properties and levels become its display name. There are two forms:
 * an English one built from an adjective and a later noun, and a named one that adds a random
 * name. The tests write naming files into a temporary folder and compose names through a shared
 * helper. The named form draws from the shared random generator, so the seed is fixed before each
 * test.
 */
#include "rules/ItemNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/GameClock.h"
#include "rules/Items.h"
#include "rules/RandomNames.h"
#include "tests/rules/ItemsTestText.h"
#include "tests/support/TestSupport.h"

namespace {

// Every naming set gives the one name passed in.
class ItemsNamesTest : public ::testing::Test {
protected:
    void UseRandomName(const std::string& name) {
        for (const char* path : gNamingSets) {
            mFolder.Write(path, "[RULES]\r\n100 [Only]\r\n[Only]\r\n" + name + "\r\n");
        }
    }

    std::string Name(int32_t type, std::array<int32_t, 3> properties, std::array<int32_t, 3> levels) {
        ItemRecord record = {};
        for (int i = 0; i < 3; ++i) {
            record.properties[i] = properties[i];
            record.levels[i] = levels[i];
        }
        record.type = type;
        char out[kItemNameSize];
        // If ComposeItemName wrote no terminator, the returned string would run on into these x's.
        std::memset(out, 'x', sizeof(out));
        ComposeItemName(record, out, sizeof(out));
        return out;
    }

    void SetUp() override {
        gRandomUnseeded = 0;
        SeedRandom(99);
    }

    // Has to be declared before mRoots, which takes its path: members are built in declaration
    // order.
    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ScopedItemGameText mText;
};

TEST_F(ItemsNamesTest, EnglishNamesJoinTheFirstAdjectiveAndALaterNoun) {
    UseRandomName("Brask");
    struct Case {
        int32_t type;
        std::array<int32_t, 3> properties;
        std::array<int32_t, 3> levels;
        const char* name;
    };
    // A -1 marks an empty position. The first used position gives the adjective, a later one the
    // noun, and the level picks the word: property 1 is Iron at level 1 and Golden at level 3.
    const Case cases[] = {
        {0, {1, 7, -1}, {3, 2, 0}, "The Golden Sword of Hope"},
        {0, {1, -1, 10}, {3, 0, 5}, "The Golden Sword of Corruscation"},   // positions 0 and 2 only
        {2, {12, 7, -1}, {1, 2, 0}, "The Resolute Amulet"},               // no later noun
        {9, {5, 0, -1}, {-3, 0, 0}, "The Heavy Belt"},
        {1, {-1, 11, 3}, {0, -2, 4}, "The Knave's Ring of Wisdom"},
        {4, {-1, -1, -1}, {0, 0, 0}, "Shield"},                            // no adjective: the type alone
        {11, {13, -1, -1}, {1, 0, 0}, "Twentyone letters o"},
        {12, {12, -1, -1}, {1, 0, 0}, "Dummy"},
        {40, {1, -1, -1}, {1, 0, 0}, "The Iron Dummy"},                    // unknown types
    };
    for (const Case& c : cases) EXPECT_EQ(Name(c.type, c.properties, c.levels), c.name) << c.name;
}

TEST_F(ItemsNamesTest, NamedFormForThreePropertiesOrAnyOtherLanguage) {
    UseRandomName("Brask");
    EXPECT_EQ(Name(0, {1, 7, 10}, {3, 2, 1}), "Sword called Brask");
    UseRandomName("Orrin");
    // The phrase follows the first letter of the random name, not the item type: a sword is called
    // Brask but, further down, known as ulver. A vowel takes the second phrase, in upper or lower
    // case.
    EXPECT_EQ(Name(3, {8, 2, 4}, {1, 1, 1}), "Helm, known as Orrin");
    UseRandomName("ulver");
    EXPECT_EQ(Name(3, {8, 2, 4}, {1, 1, 1}), "Helm, known as ulver");

    std::strcpy(gLanguageFolder, "ENGLISH\\");   // letter case does not matter
    EXPECT_EQ(Name(0, {1, -1, -1}, {3, 0, 0}), "The Golden Sword");
    std::strcpy(gLanguageFolder, "French\\");
    EXPECT_EQ(Name(0, {1, -1, -1}, {3, 0, 0}), "Sword, known as ulver");
    EXPECT_EQ(Name(0, {-1, -1, -1}, {0, 0, 0}), "Sword, known as ulver");
}

TEST_F(ItemsNamesTest, TheNamedFormDrawsTheSetFromTheSharedGenerator) {
    // Only set 4 has a file: draws that pick another set fall back to the fixed name.
    mFolder.Write(gNamingSets[4], "[RULES]\r\n100 [Only]\r\n[Only]\r\nHalden\r\n");
    int named = 0;
    int fallback = 0;
    for (int32_t seed = 0; seed < 300; ++seed) {
        SeedRandom(seed);
        // Repeats the draw that ComposeItemName is expected to make first; seeding again then
        // gives it the same sequence. Another draw ahead of that one would break the prediction.
        const int32_t set = RollDice(1, 15, -1);
        SeedRandom(seed);
        const std::string name = Name(0, {1, 7, 10}, {1, 1, 1});
        EXPECT_EQ(name, set == 4 ? "Sword called Halden" : "Sword called Duzoza") << seed;
        (set == 4 ? named : fallback)++;
    }
    EXPECT_GT(named, 0);
    EXPECT_GT(fallback, 0);
}

TEST_F(ItemsNamesTest, LongNamesAndHostileFormatsStayInsideTheField) {
    UseRandomName(std::string(79, 'q'));
    const std::string name = Name(11, {1, 2, 3}, {1, 1, 1});
    EXPECT_EQ(name.size(), static_cast<size_t>(kItemNameSize - 1));
    EXPECT_EQ(name.substr(0, 27), "Twentyone letters o called ");

    // Only the plain %s marks are filled: the item, the name, then nothing for the third. The rest
    // is copied as text; in printf, %n would write through an argument that was not passed.
    mText.Set(1268, "%s%s%s%n%p%99999999s|");
    UseRandomName("Brask");
    EXPECT_EQ(Name(0, {1, 7, 10}, {3, 2, 1}), "SwordBrask%n%p%99999999s|");   // no third argument, no huge width

    ItemRecord record = {};
    record.type = 0;
    char tiny[6];
    // Five letters and the terminator fill the six bytes exactly.
    ComposeItemName(record, tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "Sword");
}

}  // namespace
