#pragma once
// Item properties and worth: the tables behind them, random properties, and the complete records
// made for random items and for item messages.

#include <cstddef>
#include <cstdint>

#include "heroes/data/ItemRecord.h"
#include "rules/ItemsTables.h"

inline constexpr int kItemPropertyCount = 13;
inline constexpr int kItemWordSize = 20;   // 19 characters and the terminator
inline constexpr int32_t kItemLevelMin = -5;
inline constexpr int32_t kItemLevelMax = 5;
inline constexpr int32_t kItemNoProperty = -1;
inline constexpr int kRandomItemTypeCount = 10;

struct ItemPropertyInfo {
    int32_t worth[kItemLevelColumns];
    char adjectives[kItemLevelColumns][kItemWordSize];
    char nouns[kItemLevelColumns][kItemWordSize];
};

// Property number n at index n - 1; properties 12 and 13 have no words and are worth nothing.
extern ItemPropertyInfo gItemProperties[kItemPropertyCount];
extern char gItemTypeNames[kItemTypeCount][kItemWordSize];

struct ItemTypeSlot {
    int32_t property;   // 0: none
    int32_t highest;
    int32_t lowest;
};
// The favoured properties of the type last loaded.
extern ItemTypeSlot gItemTypeSlots[kItemTypeSlotCount];

inline bool IsValidItemType(int32_t type) { return type >= 0 && type < kItemTypeCount; }
inline bool IsValidItemLevel(int32_t level) { return level >= kItemLevelMin && level <= kItemLevelMax; }
// The table column of a level: -5..-1 give 0..4, 1..5 give 5..9, and 0 reads the column of -1.
// Levels beyond -5..5 read the nearest end column.
int ItemLevelColumn(int32_t level);
// The property's table entry, or null for a number outside 1-13 (no property).
const ItemPropertyInfo* FindItemProperty(int32_t number);

// Refills the property and type-name tables and, for a type 0-12, sets gItemTypeSlots; any
// other type keeps the previous type's slots.
void LoadItemWordTables(int32_t type);

// A new record with a random type 0-9, properties, levels and variant, no name and worth 0.
void RollItemProperties(ItemRecord& out, bool strong);

class Item {
public:
    // Worth of the record's properties, judged against the type last loaded by
    // LoadItemWordTables.
    static int16_t ComputeValue(ItemRecord record);
};

// A complete random item: properties, worth and name.
void GenerateRandomItem(ItemRecord& out, bool strong);

// The complete record an item message describes. The name is the one the sender composed, so
// every machine ends with the same record without drawing random numbers of its own. False, out
// untouched, when the type, a property number (-1 to 13) or a level (-5 to 5) is out of range.
[[nodiscard]] bool BuildItemRecordForMessage(ItemRecord& out, const int32_t levels[kItemPositionCount],
                                             const int32_t properties[kItemPositionCount], int32_t type,
                                             int32_t variant, const char* name);

// The text of an interface string line (list, line number); null or empty when there is none.
using ItemLineFormatLookup = const char* (*)(int list, int line);

// One line per property 1-11 of the record, each its interface format filled with the level and
// followed by two blanks; empty for an empty record.
void DescribeItemProperties(ItemRecord record, char* out, size_t outSize, ItemLineFormatLookup lookup);
