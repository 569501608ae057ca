/*
 * Composes an item's display name from the shared word tables, which it first reloads for the
 * record's type. An English name is put together from property words while at least one position
 * holds no known property. With all three filled, or in another language, a random name is drawn
 * and set into a format from the game text.
 */
#include "rules/ItemNames.h"

#include <cstring>
#include <string>

#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "rules/ItemTextFormat.h"
#include "rules/Items.h"
#include "rules/RandomNames.h"

namespace {

constexpr int kNameAfterConsonantText = 1268;
constexpr int kNameAfterVowelText = 1269;
constexpr int kFormatTextLength = 79;
constexpr int kFallbackNameType = kItemTypeCount - 1;

bool IsEnglishFolder(const char* folder) {
    const char* english = "english\\";
    for (; *english != '\0'; ++folder, ++english) {
        // A folder shorter than the expected text fails here at its terminator, so nothing beyond
        // it is read.
        char c = *folder;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *english) return false;
    }
    return *folder == '\0';
}

// strchr also finds the terminating zero, so without the first test an empty text would count as
// starting with a vowel.
bool StartsWithVowel(const char* text) { return text[0] != '\0' && std::strchr("AEIOUaeiou", text[0]) != nullptr; }

}  // namespace

void ComposeItemName(ItemRecord record, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    // This also replaces gItemTypeSlots when the type is valid, which affects later worth
    // calculations.
    LoadItemWordTables(record.type);

    const char* adjectives[kItemPositionCount];
    const char* nouns[kItemPositionCount];
    bool allPlaced = true;
    for (int i = 0; i < kItemPositionCount; ++i) {
        const ItemPropertyInfo* info = FindItemProperty(record.properties[i]);
        const int column = ItemLevelColumn(record.levels[i]);
        adjectives[i] = info != nullptr ? info->adjectives[column] : "";
        nouns[i] = info != nullptr ? info->nouns[column] : "";
        allPlaced = allPlaced && info != nullptr;
    }
    // A type number from an unchecked record is named like the placeholder type.
    const char* typeName = gItemTypeNames[IsValidItemType(record.type) ? record.type : kFallbackNameType];

    char name[kItemNameSize];
    if (!IsEnglishFolder(gLanguageFolder) || allPlaced) {
        const int16_t set = static_cast<int16_t>(RollDice(1, kNamingSetCount, -1));
        const char* randomName = GetRandomName(set);
        char format[kFormatTextLength + 1];
        GetGameText(StartsWithVowel(randomName) ? kNameAfterVowelText : kNameAfterConsonantText, format,
                    kFormatTextLength);
        FormatItemText(name, sizeof(name), format, {typeName, randomName});
    } else {
        std::string english;
        // The first adjective found wins, and the noun must come from a later position. Type 12
        // with property 1 at level 2 and property 7 at level 3 gives "The Steel Dummy of Victory".
        for (int i = 0; i < kItemPositionCount && english.empty(); ++i) {
            if (adjectives[i][0] == '\0') continue;
            english = std::string("The ") + adjectives[i] + " " + typeName;
            for (int j = i + 1; j < kItemPositionCount; ++j) {
                if (nouns[j][0] == '\0') continue;
                english += std::string(" of ") + nouns[j];
                break;
            }
        }
        // Without any adjective the type alone names the item.
        if (english.empty()) english = typeName;
        std::strncpy(name, english.c_str(), kItemNameSize - 1);
        // strncpy writes no terminator when the text fills the space.
        name[kItemNameSize - 1] = '\0';
    }
    std::strncpy(out, name, outSize - 1);
    out[outSize - 1] = '\0';
}
