/*
 * Supplies the constant rows that LoadItemWordTables copies into the working tables. A property's
 * number is its row index plus one, and an item type is its row index, so moving a row changes
 * what existing numbers mean. Type rows carry a game text number or a fixed name, then three
 * favoured slots of property, lowest and highest level. Types 0 to 9 are rolled at random, and
 * their filled slots reach at least level 3; RollLevel needs a highest level above 1 for its roll
 * of highest - 1.
 */
#include "rules/ItemsTables.h"

namespace {

// Ordered from level -5 to level -1 and shared by all properties, so a curse costs the same
// whatever it affects.
constexpr std::array<int32_t, 5> kCurseWorth = {-8, -6, -3, -2, -1};

// The five arguments are the worths of levels 1 to 5 and land in columns 5 to 9, behind the
// curses.
constexpr std::array<int32_t, kItemLevelColumns> Worth(int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5) {
    return {kCurseWorth[0], kCurseWorth[1], kCurseWorth[2], kCurseWorth[3], kCurseWorth[4], w1, w2, w3, w4, w5};
}

}  // namespace

// After the worths come the curse adjective and noun, then five adjectives and five nouns for
// levels 1 to 5. Property 5 at level 3 reads column 7: worth 8, "Quicksilver", "Quickness".
// Repeated words give neighbouring levels the same name. A word longer than 19 characters would be
// cut when copied.
constexpr std::array<ItemPropertyRow, kItemWordedProperties> kItemPropertyRows = {{
    {Worth(2, 4, 8, 16, 32), "Cursed", "Fumbling",
     {"Iron", "Steel", "Golden", "Mithril", "Adamantine"},
     {"Sharpness", "Accuracy", "Striking", "Pain", "Death"}},
    {Worth(1, 2, 4, 8, 16), "Diseased", "Sickness",
     {"Iron", "Steel", "Golden", "Mithril", "Adamantine"},
     {"Will", "Bulls", "Bears", "Golems", "Leviathans"}},
    {Worth(3, 6, 12, 20, 40), "Cursed", "Stupidity",
     {"Mind", "Mind", "Brilliant", "Sage's", "Sage's"},
     {"Learning", "Learning", "Scholars", "Wisdom", "Wisdom"}},
    {Worth(1, 2, 4, 8, 16), "Cursed", "Hatred",
     {"Smooth", "Smooth", "Charismatic", "Charismatic", "Eminent"},
     {"Influence", "Influence", "Peace", "Peace", "Joining"}},
    {Worth(2, 4, 8, 12, 18), "Heavy", "Slowness",
     {"Silver", "Silver", "Quicksilver", "Quicksilver", "Lightning"},
     {"Speed", "Speed", "Quickness", "Quickness", "Mercury"}},
    {Worth(1, 2, 4, 8, 16), "Cursed", "Attraction",
     {"Dark", "Dark", "Night", "Night", "Black"},
     {"Warding", "Warding", "Abjuration", "Abjuration", "Anti-Magic"}},
    {Worth(2, 4, 8, 12, 20), "Cursed", "Fear",
     {"Resolute", "Resolute", "Steadfast", "Steadfast", "Glorious"},
     {"Hope", "Hope", "Victory", "Victory", "Glory"}},
    {Worth(3, 6, 12, 20, 40), "Cursed", "Oblivion",
     {"Blue", "Blue", "Azure", "Azure", "Sapphire"},
     {"Magic", "Magic", "Magic", "Magic", "Archmagery"}},
    {Worth(3, 6, 12, 20, 40), "Cursed", "Damping",
     {"White", "White", "Argent", "Argent", "Diamond"},
     {"Spells", "Spells", "Mastery", "Mastery", "Grandmastery"}},
    {Worth(2, 4, 8, 16, 32), "Cursed", "Separation",
     {"Glowing", "Glowing", "Shining", "Shining", "Glorious"},
     {"Light", "Light", "Radiance", "Radiance", "Corruscation"}},
    {Worth(2, 4, 8, 14, 20), "Knave's", "Loss",
     {"Knight's", "Knight's", "Queens", "Queens", "King's"},
     {"Bargaining", "Bargaining", "Profit", "Profit", "Freedom"}},
}};

// Empty slots (property 0) count as taken, so their ranges are never read.
constexpr std::array<ItemTypeRow, kItemTypeCount> kItemTypeRows = {{
    {1256, nullptr, {{{1, -5, 5}, {7, -4, 4}, {10, -3, 3}}}},
    {1257, nullptr, {{{11, -3, 3}, {8, -4, 4}, {9, -5, 5}}}},
    {1258, nullptr, {{{1, -4, 4}, {2, -3, 3}, {6, -4, 4}}}},
    {1259, nullptr, {{{8, -5, 5}, {2, -3, 3}, {4, -4, 4}}}},
    {1260, nullptr, {{{2, -5, 5}, {6, -4, 4}, {1, -3, 3}}}},
    {1261, nullptr, {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {1262, nullptr, {{{10, -5, 5}, {11, -4, 4}, {4, -3, 3}}}},
    {1263, nullptr, {{{1, -5, 5}, {6, -4, 4}, {3, -3, 3}}}},
    {1264, nullptr, {{{7, -4, 4}, {10, -3, 3}, {4, -5, 5}}}},
    {1265, nullptr, {{{5, -5, 5}, {3, -4, 4}, {0, 0, 0}}}},
    {1266, nullptr, {{{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}}},
    {1267, nullptr, {{{13, 1, 1}, {0, 0, 0}, {0, 0, 0}}}},
    {0, "Dummy", {{{12, 1, 1}, {0, 0, 0}, {0, 0, 0}}}},
}};
