// Feeds arbitrary bytes to the spell texts loader as the language folder's "Spells.txt": every
// school name, spell name, wrapped description and dialog text must come out terminated, and the
// dialog texts must format with a number.

#include "engine/core/ShellState.h"
#include "fuzz/FuzzFiles.h"
#include "world/SpellTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileScope fileScope;
    ResetShellState();
    WriteFuzzFile("English\\Spells.txt", data, size);
    SpellTable::Load();
    for (const SpellInfo& spell : gSpellTable) {
        if (!std::memchr(spell.name, 0, sizeof spell.name)) std::abort();
        for (const auto& row : spell.description) {
            if (!std::memchr(row, 0, sizeof row)) std::abort();
        }
    }
    for (const auto& set : gSpellSchoolNames) {
        for (const auto& name : set) {
            if (!std::memchr(name, 0, sizeof name)) std::abort();
        }
    }
    char formatted[kSpellDialogTextSize * 2];
    for (int i = 0; i < kSpellDialogTextCount; ++i) {
        if (!std::memchr(gSpellDialogTexts[i], 0, sizeof gSpellDialogTexts[i])) std::abort();
        SpellTable::FormatDialogText(i, -2147483647 - 1, formatted, sizeof formatted);
        if (!std::memchr(formatted, 0, sizeof formatted)) std::abort();
    }
    return 0;
}
