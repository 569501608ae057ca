/*
 * Checks how items get their properties, worth, name and text lines, and how a record is stored as
 * bytes. Much of this runs through global state: LoadItemWordTables fills the property words, the
 * type names and the three slots of favoured properties, and the rolls draw from a random seed
 * that Seed resets. The tests that roll items read the slots as the roll left them, while the
 * worth checks load the tables for the record's type before they compute. Tests that need type
 * names or name formats hold a ScopedItemGameText for their whole length.
 */
#include "rules/Items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/core/GameClock.h"
#include "tests/rules/ItemsTestText.h"

namespace {

// Fields not set here stay zero, so worth, name and amount start out empty. The type goes into two
// fields because the stored record holds it twice, at offsets 28 and 144.
ItemRecord Record(int32_t type, std::array<int32_t, 3> properties, std::array<int32_t, 3> levels) {
    ItemRecord record = {};
    for (int i = 0; i < 3; ++i) {
        record.properties[i] = properties[i];
        record.levels[i] = levels[i];
    }
    record.type = type;
    record.typeAgain = type;
    record.presence = kItemPresent;
    return record;
}

// Clears the unseeded flag along with setting the seed, so that calling it again with the same
// number repeats the same draws.
void Seed(int32_t seed) {
    gRandomUnseeded = 0;
    SeedRandom(seed);
}

// Ten columns serve the eleven levels from -5 to 5, because 0 shares the column of -1. Levels
// beyond that range are clamped: -9 gives column 0 and 9 gives column 9. Properties 12 and 13 do
// have an entry, with no worth and empty words at the levels tried here, while 0, -1 and 14 have
// none.
TEST(ItemsTest, WordTablesAreReadByLevelColumn) {
    ScopedItemGameText text;
    LoadItemWordTables(0);
    struct Case {
        int32_t property;
        int32_t level;
        int32_t worth;
        const char* adjective;
        const char* noun;
    };
    const Case cases[] = {
        {1, 3, 8, "Golden", "Striking"},        {1, -5, -8, "Cursed", "Fumbling"},
        {1, 0, -1, "Cursed", "Fumbling"},       // level 0 reads the column of -1
        {2, 5, 16, "Adamantine", "Leviathans"}, {3, 4, 20, "Sage's", "Wisdom"},
        {4, 3, 4, "Charismatic", "Peace"},      {5, -1, -1, "Heavy", "Slowness"},
        {6, 5, 16, "Black", "Anti-Magic"},      {7, 2, 4, "Resolute", "Hope"},
        {8, 5, 40, "Sapphire", "Archmagery"},   {9, 4, 20, "Argent", "Mastery"},
        {10, 5, 32, "Glorious", "Corruscation"}, {11, 1, 2, "Knight's", "Bargaining"},
        {11, -3, -3, "Knave's", "Loss"},        {5, 4, 12, "Quicksilver", "Quickness"},
        {12, 3, 0, "", ""},                     {13, -2, 0, "", ""},
    };
    for (const Case& c : cases) {
        const ItemPropertyInfo* info = FindItemProperty(c.property);
        ASSERT_NE(info, nullptr);
        const int column = ItemLevelColumn(c.level);
        EXPECT_EQ(info->worth[column], c.worth) << c.property << "@" << c.level;
        EXPECT_STREQ(info->adjectives[column], c.adjective) << c.property << "@" << c.level;
        EXPECT_STREQ(info->nouns[column], c.noun) << c.property << "@" << c.level;
    }
    EXPECT_EQ(FindItemProperty(0), nullptr);
    EXPECT_EQ(FindItemProperty(-1), nullptr);
    EXPECT_EQ(FindItemProperty(14), nullptr);
    EXPECT_EQ(ItemLevelColumn(-9), 0);
    EXPECT_EQ(ItemLevelColumn(9), 9);

    EXPECT_STREQ(gItemTypeNames[0], "Sword");
    EXPECT_STREQ(gItemTypeNames[11], "Twentyone letters o");   // 19 characters at most
    // The test text supplies names 0 to 11 only, so this name does not depend on the type name
    // lines.
    EXPECT_STREQ(gItemTypeNames[12], "Dummy");
}

TEST(ItemsTest, TypeSlotsFollowTheLastValidTypeLoaded) {
    struct Case {
        int32_t type;
        ItemTypeSlot slots[3];
    };
    // The rows run in order against one global slot table. Type 13 comes right after type 9 and
    // type -1 right after type 10, so their expected slots are the ones the row before left
    // behind. Moving a row changes what these two cases prove.
    const Case cases[] = {
        {0, {{1, 5, -5}, {7, 4, -4}, {10, 3, -3}}},
        {9, {{5, 5, -5}, {3, 4, -4}, {0, 0, 0}}},
        {13, {{5, 5, -5}, {3, 4, -4}, {0, 0, 0}}},   // unknown types keep the previous slots
        {10, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}},
        {-1, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}},
        {11, {{13, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
        {4, {{2, 5, -5}, {6, 4, -4}, {1, 3, -3}}},
    };
    for (const Case& c : cases) {
        LoadItemWordTables(c.type);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(gItemTypeSlots[k].property, c.slots[k].property) << c.type << " slot " << k;
            EXPECT_EQ(gItemTypeSlots[k].highest, c.slots[k].highest) << c.type << " slot " << k;
            EXPECT_EQ(gItemTypeSlots[k].lowest, c.slots[k].lowest) << c.type << " slot " << k;
        }
    }
}

// In the row comments L is a level by position, W the table worth, D that worth doubled unless the
// type favours the property, and t(x) one and a half times x. Without curses the placed properties
// weigh 1, 1.5 and 2 in turn. Properties 1, 7 and 10 at levels 3, 2 and 1 have worths 8, 4 and 2,
// all favoured by type 0, which gives 8 + 6 + 4 = 18.
TEST(ItemsTest, WorthFollowsTheFirstMatchingRow) {
    // A negative level picks another formula, in which the cursed property adds its plain W. For
    // levels 3, -1 and 1 on properties 1, 7 and 10 that is t(8) - 1 + 2*2 = 12 - 1 + 4 = 15.
    struct Case {
        int32_t type;
        std::array<int32_t, 3> properties;
        std::array<int32_t, 3> levels;
        int16_t worth;
    };
    // Type 0 favours properties 1, 7 and 10; any other property counts double.
    const Case cases[] = {
        {0, {1, 7, 10}, {3, 2, 1}, 18},     // 8 + t(4) + 2*2
        {0, {1, 2, 10}, {3, 2, 1}, 18},     // 8 + t(2*2) + 2*2
        {0, {3, 7, 10}, {3, 2, 1}, 34},     // 2*12 + t(4) + 2*2
        {5, {1, 7, 10}, {3, 2, 1}, 36},     // a type without favoured properties doubles them all
        {0, {1, -1, -1}, {-5, 0, 0}, -8},   // a lone curse
        {0, {1, 7, 10}, {-2, 2, 1}, 10},    // L0 < 0, L1 > 0, L2 > 0: W0 + 2*D1 + 2*D2
        {0, {1, 7, -1}, {-2, 2, 0}, 4},     // L0 < 0, L1 > 0: W0 + t(D1) + W2
        {0, {1, 7, 10}, {-2, 2, 0}, 3},     // ... and W2 of level 0 reads the -1 column
        {0, {1, 7, 10}, {-1, -3, 2}, 4},    // L0 < 0: W0 + W1 + 2*D2
        {0, {1, 7, 10}, {3, -1, 1}, 15},    // L1 < 0, L2 > 0, L0 > 0: t(D0) + W1 + 2*D2
        {0, {-1, 7, 10}, {0, -1, 1}, 2},    // L1 < 0, L2 > 0: W0 + W1 + t(D2)
        {0, {1, 7, -1}, {3, -4, 0}, 6},     // L1 < 0: t(D0) + W1 + W2
        {0, {-1, 7, -1}, {0, -4, 0}, -6},   // L1 < 0 with L0 = 0: W0 + W1 + W2
        {0, {1, 7, 10}, {3, 2, -3}, 17},    // L2 < 0, L1 > 0, L0 > 0: t(D0) + 2*D1 + W2
        {0, {-1, 7, 10}, {0, 2, -3}, 3},    // L2 < 0, L1 > 0: W0 + t(D1) + W2
        {0, {1, -1, 10}, {3, 0, -3}, 9},    // L2 < 0: t(D0) + W1 + W2
        {0, {2, -1, -1}, {2, 0, 0}, 4},     // one free property counts double
        {0, {-1, 7, 10}, {0, 2, 1}, 7},     // the first placed property counts once, wherever it is
        {0, {14, 7, 10}, {3, 2, 1}, 7},     // a number beyond 13 is no property
        {0, {-1, -1, -1}, {0, 0, 0}, 0},
        {0, {3, 8, 9}, {5, 5, 5}, 360},     // 80 + t(80) + 2*80
    };
    for (const Case& c : cases) {
        // Tables and record must be set up for the same type, or the favoured slots would belong
        // to another item.
        LoadItemWordTables(c.type);
        const ItemRecord record = Record(c.type, c.properties, c.levels);
        EXPECT_EQ(Item::ComputeValue(record), c.worth)
            << "type " << c.type << " properties " << c.properties[0] << "," << c.properties[1] << ","
            << c.properties[2] << " levels " << c.levels[0] << "," << c.levels[1] << "," << c.levels[2];
    }
}

TEST(ItemsTest, StrongItemsHoldTwoOrThreeFreePropertiesOfHighLevel) {
    std::set<int> counts;
    for (int32_t seed = 0; seed < 400; ++seed) {
        Seed(seed * 7919);
        ItemRecord record;
        RollItemProperties(record, true);
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            // An unused position must hold level 0 too, so no stale level stays behind.
            if (record.properties[i] == kItemNoProperty) {
                EXPECT_EQ(record.levels[i], 0);
                continue;
            }
            ++count;
            EXPECT_GE(record.levels[i], 3) << seed;
            EXPECT_LE(record.levels[i], 5) << seed;
            // The slots are read as the roll left them, so this holds only if they still belong to
            // the rolled type. Strong items must avoid all three favoured properties.
            for (const ItemTypeSlot& slot : gItemTypeSlots) EXPECT_NE(record.properties[i], slot.property) << seed;
        }
        EXPECT_TRUE(count == 2 || count == 3) << seed;
        EXPECT_EQ(record.properties[0] == kItemNoProperty, false);
        counts.insert(count);
    }
    // Both counts must turn up over the 400 seeds; a roll that always gave two properties would
    // pass the checks inside the loop.
    EXPECT_EQ(counts.size(), 2u);
}

TEST(ItemsTest, RandomItemsKeepTheirInvariantsAndRepeatForASeed) {
    std::set<int> counts;
    int cursed = 0;
    int favoured = 0;
    for (int32_t seed = 0; seed < 3000; ++seed) {
        Seed(seed);
        ItemRecord record;
        RollItemProperties(record, false);
        ASSERT_GE(record.type, 0);
        // Rolled types end at 9, although the tables also know types 10 to 12.
        ASSERT_LE(record.type, 9);
        EXPECT_EQ(record.typeAgain, record.type);
        EXPECT_GE(record.variant, 0);
        EXPECT_LE(record.variant, 4);
        EXPECT_EQ(record.presence, kItemPresent);
        // The roll leaves worth and name empty; GenerateRandomItem is the call that delivers them
        // filled in.
        EXPECT_EQ(record.worth, 0);
        EXPECT_EQ(record.name[0], '\0');

        int count = 0;
        int curses = 0;
        std::set<int32_t> seen;
        for (int i = 0; i < 3; ++i) {
            const int32_t property = record.properties[i];
            if (property == kItemNoProperty) continue;
            ++count;
            EXPECT_TRUE(seen.insert(property).second) << "seed " << seed << ": property twice";
            EXPECT_GE(property, 1);
            EXPECT_LE(property, 11);
            const int32_t level = record.levels[i];
            EXPECT_NE(level, 0);
            curses += level < 0 ? 1 : 0;
            const ItemTypeSlot* slot = nullptr;
            // Finds the favoured slot holding this property, or leaves null for a free one.
            // Favoured levels must fit the slot's range, while free ones must be 1 or 2, so a
            // curse can sit only on a favoured property.
            for (const ItemTypeSlot& s : gItemTypeSlots) slot = s.property == property ? &s : slot;
            if (slot != nullptr) {
                ++favoured;
                EXPECT_GE(level, slot->lowest) << seed;
                EXPECT_LE(level, slot->highest) << seed;
            } else {
                EXPECT_GE(level, 1) << seed;
                EXPECT_LE(level, 2) << seed;
            }
        }
        // Properties fill the positions from the first.
        for (int i = 0; i < count; ++i) EXPECT_NE(record.properties[i], kItemNoProperty);
        EXPECT_LE(curses, 1) << seed;
        cursed += curses;
        counts.insert(count);

        // The second roll starts from the same seed and is compared byte by byte, so the roll must
        // set or clear the whole record, bytes after the name's end included.
        Seed(seed);
        ItemRecord again;
        RollItemProperties(again, false);
        EXPECT_EQ(std::memcmp(&again, &record, sizeof(record)), 0) << seed;
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
    // These two guard against an empty proof: without a curse or a favoured property in 3000
    // rolls, the range checks above would test nothing.
    EXPECT_GT(cursed, 0);
    EXPECT_GT(favoured, 0);
}

TEST(ItemsTest, GeneratedItemsCarryTheirWorthAndName) {
    ScopedItemGameText text;
    for (int32_t seed = 0; seed < 200; ++seed) {
        Seed(seed);
        ItemRecord item;
        // Even seeds make strong items and odd seeds ordinary ones, so both ways of rolling are
        // covered.
        GenerateRandomItem(item, seed % 2 == 0);
        LoadItemWordTables(item.type);
        EXPECT_EQ(item.worth, Item::ComputeValue(item)) << seed;
        EXPECT_GT(std::strlen(item.name), 0u) << seed;
        EXPECT_LT(std::strlen(item.name), static_cast<size_t>(kItemNameSize)) << seed;
    }
}

TEST(ItemsTest, MessageRecordsAreBuiltWithoutDrawsAndRangeChecked) {
    ScopedItemGameText text;
    const int32_t levels[3] = {3, 2, 1};
    const int32_t properties[3] = {1, 7, 10};
    const std::string longName(120, 'n');
    Seed(1234);
    ItemRecord record;
    // Levels come before properties in this call. Both are plain int32_t arrays, so swapping them
    // would still compile.
    ASSERT_TRUE(BuildItemRecordForMessage(record, levels, properties, 0, 4, longName.c_str()));
    EXPECT_EQ(gRandomSeed, 1234);   // every machine builds the same record from the message
    EXPECT_EQ(record.worth, 18);
    EXPECT_EQ(record.type, 0);
    EXPECT_EQ(record.typeAgain, 0);
    EXPECT_EQ(record.variant, 4);
    EXPECT_EQ(record.presence, kItemPresent);
    EXPECT_EQ(record.amount, 0);
    EXPECT_EQ(record.flag128, 0);
    EXPECT_EQ(std::string(record.name), longName.substr(0, kItemNameSize - 1));

    struct Bad {
        int32_t type;
        int32_t properties[3];
        int32_t levels[3];
    };
    // Each row breaks one limit: types run from 0 to 12, properties from -1 to 13 and levels from
    // -5 to 5.
    const Bad bad[] = {
        {13, {1, 7, 10}, {3, 2, 1}}, {-1, {1, 7, 10}, {3, 2, 1}},  {0, {14, 7, 10}, {3, 2, 1}},
        {0, {1, -2, 10}, {3, 2, 1}}, {0, {1, 7, 10}, {6, 2, 1}},   {0, {1, 7, 10}, {3, 2, -6}},
        {0, {1, 7, 10}, {3, 2, 1000000}},
    };
    for (const Bad& b : bad) {
        // The output starts as a copy of the good record, so the byte comparison shows that a
        // refused message changes nothing.
        ItemRecord untouched = record;
        EXPECT_FALSE(BuildItemRecordForMessage(untouched, b.levels, b.properties, b.type, 0, "x"));
        EXPECT_EQ(std::memcmp(&untouched, &record, sizeof(record)), 0);
    }
    // Both -1 and 0 count as no property. Type 12 is the highest accepted, and a null name gives
    // an empty one.
    const int32_t none[3] = {-1, 0, -1};
    const int32_t zero[3] = {0, 0, 0};
    EXPECT_TRUE(BuildItemRecordForMessage(record, zero, none, 12, 0, nullptr));
    EXPECT_EQ(record.worth, 0);
    EXPECT_EQ(record.name[0], '\0');
}

const char* LineFormats(int list, int line) {
    static std::string text;
    text = std::to_string(list) + "/" + std::to_string(line) + " %+d|";
    return text.c_str();
}

// The expected texts show the choice of list: positive levels read 227 and 228, the others 188 and
// 189. Properties 1 to 8 use the first list of a pair at line property - 1, and 9 to 11 the second
// at property - 9. So property 8 at level -2 reads 188/7. Two blanks follow each line.
TEST(ItemsTest, PropertyLinesComeFromTheInterfaceLists) {
    struct Case {
        std::array<int32_t, 3> properties;
        std::array<int32_t, 3> levels;
        int32_t presence;
        const char* text;
    };
    const Case cases[] = {
        {{1, 8, 9}, {3, -2, 1}, 1, "227/0 +3|  188/7 -2|  228/0 +1|  "},
        {{11, 12, 13}, {-1, 2, 2}, 1, "189/2 -1|  "},   // 12 and 13 have no line
        {{4, -1, 0}, {0, 0, 0}, 1, "188/3 +0|  "},      // level 0 reads the curse lists
        {{1, 2, 3}, {1, 1, 1}, kItemEmptyRecord, ""},
    };
    for (const Case& c : cases) {
        ItemRecord record = Record(0, c.properties, c.levels);
        record.presence = c.presence;
        char out[256];
        DescribeItemProperties(record, out, sizeof(out), LineFormats);
        EXPECT_STREQ(out, c.text);
    }

    // Formats come from a data file: conversions that would read missing arguments stay as text.
    auto hostile = [](int, int) -> const char* { return "%s%n%x %d %d%%"; };
    char out[64];
    DescribeItemProperties(Record(0, {1, -1, -1}, {2, 0, 0}), out, sizeof(out), hostile);
    // The %s takes the level 2, %n and %x are copied as they stand, the two %d yield nothing and
    // %% becomes one percent sign. The last two blanks close the line.
    EXPECT_STREQ(out, "2%n%x  %  ");
    char small[8];
    DescribeItemProperties(Record(0, {1, 2, 3}, {1, 1, 1}), small, sizeof(small), LineFormats);
    // Eight bytes hold seven characters and the terminator, so the text is cut inside its first
    // line.
    EXPECT_EQ(std::strlen(small), 7u);
}

TEST(ItemsTest, RecordStoresLittleEndianAtItsOffsets) {
    ItemRecord record = Record(7, {3, -1, 11}, {-4, 0, 5});
    record.worth = -12;
    std::strcpy(record.name, "Cloak of Quickness");
    record.amount = 2;
    record.flag128 = 9;
    record.variant = 3;
    record.reserved152[11] = 0xAB;
    uint8_t bytes[kItemRecordSize];
    record.Encode(bytes);
    // Checking the low byte at the field's first offset proves the byte order. Negative numbers
    // are two's complement: -4 starts with 0xFC and -12 with 0xF4.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[12], 0xFC);
    EXPECT_EQ(bytes[20], 5);
    EXPECT_EQ(bytes[24], 0xF4);
    EXPECT_EQ(bytes[28], 7);
    // Nineteen bytes are the 18 characters and the terminator.
    EXPECT_EQ(std::memcmp(bytes + 32, "Cloak of Quickness", 19), 0);
    EXPECT_EQ(bytes[124], 2);
    EXPECT_EQ(bytes[128], 9);
    EXPECT_EQ(bytes[140], 3);
    EXPECT_EQ(bytes[144], 7);
    EXPECT_EQ(bytes[148], 1);
    // The reserved bytes start at 152, so index 11 lands on 163; they must survive storing as
    // well.
    EXPECT_EQ(bytes[163], 0xAB);
    const ItemRecord back = ItemRecord::Decode(bytes);
    EXPECT_EQ(std::memcmp(&back, &record, sizeof(record)), 0);
}

}  // namespace
