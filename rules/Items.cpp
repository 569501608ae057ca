/*
 * Rolls random items, works out their worth, rebuilds items from message values and writes their
 * property lines. The work rests on shared tables that LoadItemWordTables fills from constant
 * rows; the favoured properties in gItemTypeSlots belong to the type loaded last. That type must
 * therefore be the record's own before properties are rolled or a worth is computed.
 * GenerateRandomItem keeps this order: roll, worth, name.
 */
#include "rules/Items.h"

#include "engine/core/GameState.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "rules/ItemNames.h"
#include "rules/ItemTextFormat.h"

ItemPropertyInfo gItemProperties[kItemPropertyCount] = {};
PROGRAM_STATE(gItemProperties);
char gItemTypeNames[kItemTypeCount][kItemWordSize] = {};
PROGRAM_STATE(gItemTypeNames);
ItemTypeSlot gItemTypeSlots[kItemTypeSlotCount] = {};
PROGRAM_STATE(gItemTypeSlots);

namespace {

// Columns 0 to 4 hold the negative levels and share one curse word; columns 5 to 9 have words of
// their own.
constexpr int kCurseColumns = 5;
constexpr int kTypeNameTextLength = 79;
constexpr int32_t kLastPropertyWithLine = 11;
constexpr int32_t kLastPropertyOfFirstLists = 8;
constexpr int kBlessedLinesFirst = 227;
constexpr int kCursedLinesFirst = 188;
constexpr int kBlessedLinesSecond = 228;
constexpr int kCursedLinesSecond = 189;
constexpr int kNoSlot = 0;

// outSize must be at least 1, since the terminator is written even when no character fits.
void CopyBounded(char* out, size_t outSize, const char* text) {
    size_t length = 0;
    for (; length + 1 < outSize && text[length] != '\0'; ++length) out[length] = text[length];
    out[length] = '\0';
}

void CopyWord(char (&slot)[kItemWordSize], const char* text) { CopyBounded(slot, kItemWordSize, text); }

// 1-3 when the property is one of the current type's favoured properties, else kNoSlot.
int TypeSlotOf(int32_t property) {
    for (int k = 0; k < kItemTypeSlotCount; ++k) {
        // Empty slots hold 0, and the first test keeps a record's property 0 from matching them.
        if (gItemTypeSlots[k].property > 0 && gItemTypeSlots[k].property == property) return k + 1;
    }
    return kNoSlot;
}

// Draws again until the property is neither favoured by the type nor already placed. Type 0
// favours 1, 7 and 10, which leaves 2 to 6, 8, 9 and 11. Checking two positions is enough, because
// the third is the last to be filled.
int32_t RollFreeProperty(const ItemRecord& record) {
    for (;;) {
        const int32_t number = RollDice(1, kItemWordedProperties, 0);
        bool clash = number == record.properties[0] || number == record.properties[1];
        for (const ItemTypeSlot& slot : gItemTypeSlots) clash = clash || number == slot.property;
        // Three favoured and two placed properties leave at least six of eleven, so this ends.
        if (!clash) return number;
    }
}

int32_t RollLevel(const ItemRecord& record, int position, int count, bool strong) {
    // Drawn before the strong test, so a strong item uses up this number too; moving it would
    // change the rolls that follow.
    const int32_t r = RollDice(1, 100, 0);
    const int k = TypeSlotOf(record.properties[position]);
    if (strong) return RollDice(1, 3, 2);
    // At most one level of a rolled item is negative. Positions are rolled in order and levels not
    // yet rolled are 0, so these tests see any earlier curse. A single property or one the type
    // does not favour is not cursed.
    const bool mayCurse = count >= 2 && k != kNoSlot && record.levels[0] >= 0 && record.levels[1] >= 0;
    if (mayCurse) {
        const int32_t lowest = gItemTypeSlots[k - 1].lowest;
        // With a lowest level of -5 this is 1 to 5 minus 6, giving -5 to -1.
        if (r > 95 && lowest < 0) return RollDice(1, static_cast<int16_t>(-lowest), lowest - 1);
        if (r > 90) return -1;
    }
    // Favoured properties get 2 up to their highest level here and 1 up to it in the next band;
    // others get 2 here, and 1 or 2 there.
    if (r > 85) return k != kNoSlot ? RollDice(1, static_cast<int16_t>(gItemTypeSlots[k - 1].highest - 1), 1) : 2;
    if (r > 70) return k != kNoSlot ? RollDice(1, static_cast<int16_t>(gItemTypeSlots[k - 1].highest), 0) : RollDice(1, 2, 0);
    if (r > 50) return 2;
    return 1;
}

// Division drops the half toward zero: 3 gives 4, and -3 gives -4.
int32_t OneAndAHalf(int32_t x) { return x * 3 / 2; }

// out must already hold a terminated text. Once it is full, further text is dropped.
void AppendBounded(char* out, size_t outSize, const char* text) {
    const size_t used = std::strlen(out);
    if (used + 1 >= outSize) return;
    std::strncat(out, text, outSize - used - 1);
}

}  // namespace

int ItemLevelColumn(int32_t level) {
    const int32_t clamped = std::clamp(level, kItemLevelMin, kItemLevelMax);
    return static_cast<int>(clamped < 0 ? clamped + 5 : (clamped == 0 ? 4 : clamped + 4));
}

const ItemPropertyInfo* FindItemProperty(int32_t number) {
    if (number < 1 || number > kItemPropertyCount) return nullptr;
    return &gItemProperties[number - 1];
}

void LoadItemWordTables(int32_t type) {
    // Properties 12 and 13 have no row below, so this clearing is what leaves them without words
    // and with worth 0.
    for (int p = 0; p < kItemPropertyCount; ++p) gItemProperties[p] = {};
    for (int p = 0; p < kItemWordedProperties; ++p) {
        const ItemPropertyRow& row = kItemPropertyRows[p];
        ItemPropertyInfo& info = gItemProperties[p];
        for (int c = 0; c < kItemLevelColumns; ++c) {
            info.worth[c] = row.worth[c];
            CopyWord(info.adjectives[c], c < kCurseColumns ? row.curseAdjective : row.adjectives[c - kCurseColumns]);
            CopyWord(info.nouns[c], c < kCurseColumns ? row.curseNoun : row.nouns[c - kCurseColumns]);
        }
    }
    for (int t = 0; t < kItemTypeCount; ++t) {
        const ItemTypeRow& row = kItemTypeRows[t];
        if (row.fixedName != nullptr) {
            CopyWord(gItemTypeNames[t], row.fixedName);
            continue;
        }
        char text[kTypeNameTextLength + 1];
        // The text may be longer than a word slot; CopyWord then cuts it to 19 characters.
        GetGameText(row.nameText, text, kTypeNameTextLength);
        CopyWord(gItemTypeNames[t], text);
    }
    if (!IsValidItemType(type)) return;
    for (int k = 0; k < kItemTypeSlotCount; ++k) {
        const ItemTypeSlotRow& slot = kItemTypeRows[type].slots[k];
        gItemTypeSlots[k] = {slot.property, slot.highest, slot.lowest};
    }
}

void RollItemProperties(ItemRecord& out, bool strong) {
    ItemRecord record = {};
    const int32_t type = RollDice(1, kRandomItemTypeCount, -1);
    // The type comes first because the property rolls below read its favoured slots.
    LoadItemWordTables(type);

    int count;
    if (strong) {
        count = RollDice(1, 2, 1);
    } else {
        const int32_t r = RollDice(1, 100, 0);
        // One property for rolls 1 to 70, two for 71 to 95, three above that.
        count = r > 95 ? 3 : (r > 70 ? 2 : 1);
    }

    for (int32_t& property : record.properties) property = kItemNoProperty;
    bool taken[kItemTypeSlotCount];
    // Marking empty slots as taken keeps takeSlot from placing property 0.
    for (int k = 0; k < kItemTypeSlotCount; ++k) taken[k] = gItemTypeSlots[k].property < 1;
    auto takeSlot = [&](int k) {
        taken[k] = true;
        return gItemTypeSlots[k].property;
    };
    for (int p = 0; p < count; ++p) {
        const int32_t r = RollDice(1, 100, 0);
        if (r > 90 || strong) {
            record.properties[p] = RollFreeProperty(record);
        } else if (r > 70 && !taken[2]) {
            record.properties[p] = takeSlot(2);
        } else if (r > 50 && !taken[1]) {
            record.properties[p] = takeSlot(1);
        } else if (!taken[0]) {
            record.properties[p] = takeSlot(0);
        } else {
            record.properties[p] = RollFreeProperty(record);
        }
    }
    // Levels wait until the properties are placed and run in position order, as the curse test in
    // RollLevel needs.
    for (int p = 0; p < kItemPositionCount; ++p) {
        if (record.properties[p] != kItemNoProperty) record.levels[p] = RollLevel(record, p, count, strong);
    }

    record.variant = RollDice(1, 5, -1);
    record.type = type;
    record.typeAgain = type;
    record.presence = kItemPresent;
    out = record;
}

int16_t Item::ComputeValue(ItemRecord record) {
    int32_t w[kItemPositionCount];
    int32_t d[kItemPositionCount];
    for (int i = 0; i < kItemPositionCount; ++i) {
        const ItemPropertyInfo* info = FindItemProperty(record.properties[i]);
        w[i] = info != nullptr ? info->worth[ItemLevelColumn(record.levels[i])] : 0;
        // Properties the type does not favour are rarer on it and count double.
        d[i] = TypeSlotOf(record.properties[i]) == kNoSlot ? 2 * w[i] : w[i];
    }
    const int32_t l0 = record.levels[0];
    const int32_t l1 = record.levels[1];
    const int32_t l2 = record.levels[2];
    int32_t worth;
    // The first negative level in position order picks the branch and counts at its plain worth w,
    // so a curse the type does not favour is not doubled there. With type 0 loaded, property 1 at
    // level -1 and property 2 at level 1 give -1 + 3 = 2.
    if (l0 < 0) {
        if (l1 > 0 && l2 > 0) {
            worth = w[0] + 2 * d[1] + 2 * d[2];
        } else if (l1 > 0) {
            worth = w[0] + OneAndAHalf(d[1]) + w[2];
        } else {
            worth = w[0] + w[1] + (record.properties[2] > 0 ? 2 * d[2] : 0);
        }
    } else if (l1 < 0) {
        if (l2 > 0 && l0 > 0) {
            worth = OneAndAHalf(d[0]) + w[1] + 2 * d[2];
        } else if (l2 > 0) {
            worth = w[0] + w[1] + OneAndAHalf(d[2]);
        } else {
            worth = (l0 > 0 ? OneAndAHalf(d[0]) : w[0]) + w[1] + w[2];
        }
    } else if (l2 < 0) {
        if (l1 > 0 && l0 > 0) {
            worth = OneAndAHalf(d[0]) + 2 * d[1] + w[2];
        } else if (l1 > 0) {
            worth = w[0] + OneAndAHalf(d[1]) + w[2];
        } else {
            worth = (l0 > 0 ? OneAndAHalf(d[0]) : w[0]) + w[1] + w[2];
        }
    } else {
        // The first property counts once, the second one and a half times, the third twice.
        worth = 0;
        // Counts properties found, not positions, so an empty position uses up no step. For type
        // 0, property 1 at level 2 and property 7 at level 3 give 4 + 12 = 16.
        int placed = 0;
        for (int i = 0; i < kItemPositionCount; ++i) {
            if (FindItemProperty(record.properties[i]) == nullptr) continue;
            worth += placed == 0 ? d[i] : (placed == 1 ? OneAndAHalf(d[i]) : 2 * d[i]);
            ++placed;
        }
    }
    return static_cast<int16_t>(static_cast<uint16_t>(worth));
}

void GenerateRandomItem(ItemRecord& out, bool strong) {
    ItemRecord record;
    RollItemProperties(record, strong);
    // Uses the favoured slots RollItemProperties has just loaded for this type.
    record.worth = Item::ComputeValue(record);
    // The record is passed by value, so its own name field can serve as the output.
    ComposeItemName(record, record.name, kItemNameSize);
    out = record;
}

bool BuildItemRecordForMessage(ItemRecord& out, const int32_t levels[kItemPositionCount],
                               const int32_t properties[kItemPositionCount], int32_t type, int32_t variant,
                               const char* name) {
    if (!IsValidItemType(type)) return false;
    for (int i = 0; i < kItemPositionCount; ++i) {
        if (properties[i] < kItemNoProperty || properties[i] > kItemPropertyCount) return false;
        if (!IsValidItemLevel(levels[i])) return false;
    }
    // Loading after the checks means a refused message leaves the shared tables as they were.
    LoadItemWordTables(type);
    ItemRecord record = {};
    for (int i = 0; i < kItemPositionCount; ++i) {
        record.properties[i] = properties[i];
        record.levels[i] = levels[i];
    }
    record.type = type;
    record.typeAgain = type;
    record.variant = variant;
    record.presence = kItemPresent;
    // The worth is computed here from the local tables; the caller passes none.
    record.worth = Item::ComputeValue(record);
    CopyBounded(record.name, kItemNameSize, name != nullptr ? name : "");
    out = record;
    return true;
}

void DescribeItemProperties(ItemRecord record, char* out, size_t outSize, ItemLineFormatLookup lookup) {
    if (out == nullptr || outSize == 0) return;
    out[0] = '\0';
    if (record.presence == kItemEmptyRecord) return;
    for (int i = 0; i < kItemPositionCount; ++i) {
        const int32_t number = record.properties[i];
        if (number < 1 || number > kLastPropertyWithLine) continue;
        const bool blessed = record.levels[i] > 0;
        int list;
        int line;
        if (number <= kLastPropertyOfFirstLists) {
            list = blessed ? kBlessedLinesFirst : kCursedLinesFirst;
            line = number - 1;
        } else {
            list = blessed ? kBlessedLinesSecond : kCursedLinesSecond;
            line = number - (kLastPropertyOfFirstLists + 1);
        }
        const char* format = lookup != nullptr ? lookup(list, line) : nullptr;
        char text[kItemNameSize * 4];
        FormatItemText(text, sizeof(text), format, {record.levels[i]});
        AppendBounded(out, outSize, text);
        // The blanks are added even when the lookup gave no format and the text is empty.
        AppendBounded(out, outSize, "  ");
    }
}
