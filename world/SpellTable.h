#pragma once
// The spell table and the names of the spell schools. Only the texts the rules show so far; the
// spell code fills the rows and reads "Spells.txt" over the built-in texts.

#include <cstdint>

inline constexpr int kSpellCount = 83;
// The common spells and the eight schools.
inline constexpr int kSpellSchoolCount = 9;
inline constexpr int kSpellTextSize = 32;

struct SpellTableEntry {
    char name[kSpellTextSize];
};

extern SpellTableEntry gSpellTable[kSpellCount];
// The plural names of schools 0-8, then their singular names.
extern char gSpellSchoolNames[2 * kSpellSchoolCount][kSpellTextSize];

// School 0 for the common spells 0-2, 1-8 for the schools; -1 for an index outside the table.
int SpellSchoolOf(int32_t spell);
// The singular name of a school 0-8; empty for any other number.
const char* SpellSchoolSingularName(int school);
