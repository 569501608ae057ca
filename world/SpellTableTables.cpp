// The built-in rows of the spell table and the spell cost table, in spell id order. The texts
// are only the initial content: SpellTable::Load replaces them from "Spells.txt".

#include "world/SpellCostTable.h"
#include "engine/core/GameState.h"
#include "world/SpellTable.h"

SpellInfo gSpellTable[kSpellCount] = {
    // Common
    {"Shield", {"Increases the", "armor ratings", "of nearby", "units"}},
    {"Silver Arrow", {}},
    {"Heroism", {}},
    // Healing
    {"Heal Self", {}},
    {"Cure", {}},
    {"Blessing", {}},
    {"White Ward", {}},
    {"Heal Group", {}},
    {"Invigorate", {}},
    {"Sunshine", {}},
    {"Major Healing", {}},
    {"Life Ward", {}},
    {"Resurrection", {}},
    // Necromancy
    {"Raise Skeleton", {}},
    {"Raise Zombie", {}},
    {"Poison Cloud", {}},
    {"Black Portal", {}},
    {"Raise Wight", {}},
    {"Vampirism", {}},
    {"Darkstorm", {}},
    {"Call the Dead", {}},
    {"Ring of Ice", {}},
    {"Raise Champion", {}},
    // Pyromancy
    {"Hand of Flame", {}},
    {"Soul Flame", {}},
    {"Cauterize", {}},
    {"Resist Fire", {}},
    {"Ring of Fire", {}},
    {"Firebreath", {}},
    {"Berserker", {}},
    {"Pillar of Fire", {}},
    {"Fire Elemental", {}},
    {"Armageddon", {}},
    // Nature
    {"Summon Sprite", {}},
    {"Gemberry", {}},
    {"Entangle", {}},
    {"Shillelagh", {}},
    {"Summon Unicorn", {}},
    {"Wall of Thorns", {}},
    {"Call Lightning", {}},
    {"Summon Treant", {}},
    {"Change Weather", {}},
    {"Elementalism", {}},
    // Alchemy
    {"Lesser Item", {}},
    {"Transmute", {}},
    {"Charm", {}},
    {"Clay Golem", {}},
    {"Minor Item", {}},
    {"Acquire", {}},
    {"Stone Golem", {}},
    {"Major Item", {}},
    {"Iron Golem", {}},
    {"Create Artifact", {}},
    // Summoning
    {"Summon Sprite", {}},
    {"Circle of Power", {}},
    {"Phantom Steed", {}},
    {"Blink", {}},
    {"Summon Imp", {}},
    {"Eye of Oros", {}},
    {"Home Portal", {}},
    {"Windcall", {}},
    {"Banish", {}},
    {"Daemongate", {}},
    // Illusion
    {"Shadowform", {}},
    {"Scare", {}},
    {"Light/Darkness", {}},
    {"Awe", {}},
    {"Spectral Horde", {}},
    {"Dragonfear", {}},
    {"Invisibility", {}},
    {"Call Shadow", {}},
    {"Mutate", {}},
    {"Transform", {}},
    // Rune
    {"Stoneskin", {}},
    {"Gem of Wisdom", {}},
    {"Dig", {}},
    {"Earthpower", {}},
    {"Resist Magic", {}},
    {"Doomstones", {}},
    {"Stone Golem", {}},
    {"Resist Missile", {}},
    {"Rune Item", {}},
    {"Stonecall", {}},
};
PROGRAM_STATE(gSpellTable);

char gSpellSchoolNames[2][kSpellSchoolCount][kSpellSchoolNameSize] = {
    {"Common Spells", "Healing Spells", "Necromancy Spells", "Pyromancy Spells", "Nature Spells", "Alchemy Spells",
     "Summoning Spells", "Illusion Spells", "Rune Spells"},
    {"Common Spell", "Healing Spell", "Necromancy Spell", "Pyromancy Spell", "Nature Spell", "Alchemy Spell",
     "Summoning Spell", "Illusion Spell", "Rune Spell"},
};
PROGRAM_STATE(gSpellSchoolNames);

char gSpellDialogTexts[kSpellDialogTextCount][kSpellDialogTextSize] = {
    "Daytime & Fine", "Daytime & Raining", "Nighttime & Fine", "Nighttime & Raining",
    "Air",            "Earth",             "Fire",             "Water",
    "Slayer Knight",  "Liche",             "Vampire",          "Shadow",
    "%d Mana",        "Success: %d%%",     "( F%d )",
};
PROGRAM_STATE(gSpellDialogTexts);

// {mana cost, success modifier, effect sound}
const SpellCostRow gSpellCostTable[kSpellCount] = {
    // Common
    {4, 0, 0},       // 0 Shield
    {10, 0, 1},      // 1 Silver Arrow
    {10, 0, 0},      // 2 Heroism
    // Healing
    {8, 1, -1},      // 3 Heal Self
    {8, 0, -1},      // 4 Cure
    {8, 0, -1},      // 5 Blessing
    {6, 0, -1},      // 6 White Ward
    {15, 0, -1},     // 7 Heal Group
    {14, -2, -1},    // 8 Invigorate
    {10, 0, -1},     // 9 Sunshine
    {40, -2, -1},    // 10 Major Healing
    {40, -1, -1},    // 11 Life Ward
    {60, -4, -1},    // 12 Resurrection
    // Necromancy
    {8, 0, 0},       // 13 Raise Skeleton
    {8, 0, -1},      // 14 Raise Zombie
    {8, 0, -1},      // 15 Poison Cloud
    {5, 2, 0},       // 16 Black Portal
    {15, 0, -1},     // 17 Raise Wight
    {10, 0, -1},     // 18 Vampirism
    {18, -1, -1},    // 19 Darkstorm
    {30, -1, -1},    // 20 Call the Dead
    {30, -2, 0},     // 21 Ring of Ice
    {60, -5, -1},    // 22 Raise Champion
    // Pyromancy
    {10, 0, -1},     // 23 Hand of Flame
    {6, 0, -1},      // 24 Soul Flame
    {8, 0, -1},      // 25 Cauterize
    {7, 0, -1},      // 26 Resist Fire
    {15, -2, -1},    // 27 Ring of Fire
    {18, -2, -1},    // 28 Firebreath
    {12, -1, -1},    // 29 Berserker
    {35, -4, -1},    // 30 Pillar of Fire
    {30, -5, -1},    // 31 Fire Elemental
    {60, -10, -1},   // 32 Armageddon
    // Nature
    {10, -1, -1},    // 33 Summon Sprite
    {12, 0, -1},     // 34 Gemberry
    {8, 0, -1},      // 35 Entangle
    {4, 0, -1},      // 36 Shillelagh
    {16, -2, -1},    // 37 Summon Unicorn
    {4, 0, -1},      // 38 Wall of Thorns
    {18, -1, -1},    // 39 Call Lightning
    {40, -4, -1},    // 40 Summon Treant
    {30, 0, -1},     // 41 Change Weather
    {60, -6, -1},    // 42 Elementalism
    // Alchemy
    {12, 0, -1},     // 43 Lesser Item
    {15, 0, -1},     // 44 Transmute
    {6, 0, -1},      // 45 Charm
    {14, -1, -1},    // 46 Clay Golem
    {20, -1, -1},    // 47 Minor Item
    {22, -6, -1},    // 48 Acquire
    {24, -1, -1},    // 49 Stone Golem
    {36, -4, -1},    // 50 Major Item
    {36, -4, -1},    // 51 Iron Golem
    {60, -5, -1},    // 52 Create Artifact
    // Summoning
    {8, 0, -1},      // 53 Summon Sprite
    {4, 1, -1},      // 54 Circle of Power
    {5, 0, -1},      // 55 Phantom Steed
    {3, 0, -1},      // 56 Blink
    {12, 0, -1},     // 57 Summon Imp
    {15, 0, -1},     // 58 Eye of Oros
    {20, 0, -1},     // 59 Home Portal
    {40, -4, -1},    // 60 Windcall
    {32, -4, -1},    // 61 Banish
    {60, -8, -1},    // 62 Daemongate
    // Illusion
    {8, 0, -1},      // 63 Shadowform
    {6, 0, -1},      // 64 Scare
    {5, -1, -1},     // 65 Light/Darkness
    {10, -1, -1},    // 66 Awe
    {20, -2, -1},    // 67 Spectral Horde
    {25, -4, -1},    // 68 Dragonfear
    {30, -4, -1},    // 69 Invisibility
    {32, -4, -1},    // 70 Call Shadow
    {40, -2, -1},    // 71 Mutate
    {60, -8, -1},    // 72 Transform
    // Rune
    {8, 0, -1},      // 73 Stoneskin
    {4, 0, -1},      // 74 Gem of Wisdom
    {8, 0, -1},      // 75 Dig
    {12, 0, -1},     // 76 Earthpower
    {20, -2, -1},    // 77 Resist Magic
    {20, 0, -1},     // 78 Doomstones
    {24, -4, -1},    // 79 Stone Golem
    {28, -3, -1},    // 80 Resist Missile
    {40, -2, -1},    // 81 Rune Item
    {60, -6, -1},    // 82 Stonecall
};
