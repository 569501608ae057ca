/*
 * Finds the ability mask of a unit code by scanning a flat array that is built from a compact text
 * table at compile time. Each row groups codes that share one mask; the codes are counted first,
 * that count sizes the array, and the array is then filled in row order. The lookup reads only the
 * flat array, so no text is parsed while the game runs.
 */
#include "rules/AbilityMask.h"

#include "engine/core/FourCharCode.h"

#include <array>
#include <cstddef>

namespace {

struct AbilityMaskRow {
    // Four-character codes with spaces between them; BuildEntries steps four characters per code,
    // so a shorter or longer one would shift everything after it.
    const char* codes;
    uint32_t mask;
};

// One row per mask, as the rules list them.
constexpr AbilityMaskRow kAbilityMaskRows[] = {
    {"AABA AAEG", 0x24200400},
    {"ASBA", 0x84404000},
    {"ASCA ADNX", 0x84444000},
    {"AAEA", 0x8410A400},
    {"AAHA", 0x18208C00},
    {"AHGB AHGR AHGW", 0x12458001},
    {"ASFC ASWC ASFM ASWM ASWP", 0x44840000},
    {"AADE", 0x8820A400},
    {"AAEE", 0x8440A400},
    {"AAPE", 0x82208C00},
    {"AAEF", 0x8414A400},
    {"AAPH AASP", 0x24240400},
    {"ACSH", 0x24000000},
    {"AARI", 0x84208400},
    {"AAIM", 0x28242400},
    {"ACCO", 0x14000000},
    {"ACGO", 0x24200000},
    {"ASFP", 0x45800000},
    {"AAAR", 0x1020A400},
    {"AADR", 0x44249400},
    {"AAEW", 0x8480A400},
    {"AEAX", 0x841C8000},
    {"ABBX", 0x14410001},
    {"ADBX ADGX ADIX ADSX", 0x24410002},
    {"AEBX", 0x241C0000},
    {"AHBX AHIX", 0x12410001},
    {"AOBX AOIX", 0x18410100},
    {"AUBX AUIX AUJX", 0x18410004},
    {"ABCX AHCX", 0x82420001},
    {"AECX", 0x82420008},
    {"AKCX", 0x88420020},
    {"AWCX", 0x84420010},
    {"AEDX", 0x82428800},
    {"AHDX", 0x82428001},
    {"ABGX AHHX", 0x12418001},
    {"AEGX AENX", 0x12458008},
    {"AKGX", 0x18418020},
    {"AMGX", 0x44418080},
    {"AOGX", 0x48418100},
    {"AUGX AUHX AULX AUXX", 0x18418004},
    {"AWGX AWHX", 0x14418010},
    {"ABHX", 0x84418080},
    {"ADHX ADJX", 0x24418002},
    {"AEHX", 0x14418008},
    {"AKHX", 0x14418020},
    {"AOHX", 0x14418100},
    {"ABIX AHMX", 0x12450001},
    {"AEIX", 0x12410008},
    {"AKIX AKJX", 0x18410020},
    {"AMIX", 0x14410080},
    {"AWIX", 0x14410010},
    {"AOJX", 0x88418100},
    {"AWJX", 0x44418800},
    {"AUKX", 0x18110004},
    {"ADMX", 0x24458002},
    {"AEMX", 0x12450008},
    {"AKMX", 0x18450020},
    {"AOMX", 0x88450100},
    {"AUMX", 0x18458004},
    {"AWMX", 0x14450010},
    {"AKNX", 0x18458020},
    {"AONX", 0x28458100},
    {"AWNX", 0x14458010},
    {"AOSX", 0x28410100},
    {"AEXX", 0x22450038},
    {"AOXX", 0x84400800},
    {"AAEY", 0x24102000},
};

struct AbilityMaskEntry {
    uint32_t code;
    uint32_t mask;
};

constexpr size_t CountRowCodes() {
    size_t count = 0;
    for (const AbilityMaskRow& row : kAbilityMaskRows) count += static_cast<size_t>(CountCodeList(row.codes));
    return count;
}

// Rejects a row whose code count is zero or negative; cast to size_t in CountRowCodes, a negative
// count would become huge.
constexpr bool RowsAreWellFormed() {
    for (const AbilityMaskRow& row : kAbilityMaskRows) {
        if (CountCodeList(row.codes) <= 0) return false;
    }
    return true;
}

static_assert(RowsAreWellFormed());
constexpr size_t kAbilityMaskCodeCount = CountRowCodes();
// Adding or removing a code means changing this number too, so an accidental edit of the table
// stops the build.
static_assert(kAbilityMaskCodeCount == 93);

constexpr std::array<AbilityMaskEntry, kAbilityMaskCodeCount> BuildEntries() {
    std::array<AbilityMaskEntry, kAbilityMaskCodeCount> entries{};
    size_t next = 0;
    for (const AbilityMaskRow& row : kAbilityMaskRows) {
        // "AABA AAEG" gives two entries with 0x24200400: the first code is read at 0, the space at
        // 4 is skipped, the second is read at 5 and the terminator at 9 ends the row.
        for (const char* p = row.codes; *p != '\0';) {
            if (*p == ' ') {
                ++p;
                continue;
            }
            entries[next++] = AbilityMaskEntry{MakeFourCharCode(p), row.mask};
            p += 4;
        }
    }
    return entries;
}

constexpr std::array<AbilityMaskEntry, kAbilityMaskCodeCount> kAbilityMasks = BuildEntries();

}  // namespace

uint32_t GetAbilityMask(uint32_t unitCode) {
    // The first match wins, so for a repeated code the earlier row would decide.
    for (const AbilityMaskEntry& entry : kAbilityMasks) {
        if (entry.code == unitCode) return entry.mask;
    }
    return 0;
}
