#include "world/SpellTable.h"

SpellTableEntry gSpellTable[kSpellCount] = {};

char gSpellSchoolNames[2 * kSpellSchoolCount][kSpellTextSize] = {
    "Common Spells",   "Healing Spells",   "Necromancy Spells", "Pyromancy Spells", "Nature Spells",
    "Alchemy Spells",  "Summoning Spells", "Illusion Spells",   "Rune Spells",      "Common Spell",
    "Healing Spell",   "Necromancy Spell", "Pyromancy Spell",   "Nature Spell",     "Alchemy Spell",
    "Summoning Spell", "Illusion Spell",   "Rune Spell",
};

int SpellSchoolOf(int32_t spell) {
    if (spell < 0 || spell >= kSpellCount) return -1;
    return (spell + 7) / 10;
}

const char* SpellSchoolSingularName(int school) {
    if (school < 0 || school >= kSpellSchoolCount) return "";
    return gSpellSchoolNames[kSpellSchoolCount + school];
}
