/*
 * Expands rows that group research codes by price and time into a flat table with one entry per
 * code. The work happens at compile time: the codes are counted, each row's price is copied to its
 * codes, and the result is searched for duplicates, so a wrong count or a repeated code stops the
 * build. Adding or removing a code therefore also means changing kResearchCostEntryCount.
 */
#include "rules/ResearchCostTables.h"

#include "engine/core/FourCharCode.h"

#include <cstddef>

namespace {

// One price and time with the four-character codes that share it, parted by spaces.
struct ResearchCostRow {
    int16_t costs[kResourceCount];
    int32_t time;
    const char* codes;
};

// Resources 0, 1, 2, 3, the time, and the codes of that price.
constexpr ResearchCostRow kResearchCostRows[] = {
    {{0, 0, 0, 200}, 60, "PTHU"},
    {{0, 0, 90, 0}, 60, "PRE0"},
    {{0, 0, 100, 0}, 60, "PMR0"},
    {{0, 0, 100, 100}, 60, "RCIE"},
    {{0, 0, 100, 300}, 60, "PBUR"},
    {{0, 0, 120, 0}, 60, "PSO0"},
    {{0, 0, 120, 120}, 60, "PWF0"},
    {{0, 0, 150, 0}, 60, "PME0"},
    {{0, 0, 160, 0}, 60, "PROD"},
    {{0, 0, 200, 0}, 60, "PMAG PRAB PUNI PVAM"},
    {{0, 0, 250, 0}, 60, "PHAU PSPR PWAI"},
    {{0, 0, 400, 0}, 60, "PTHA PWIN"},
    {{0, 0, 500, 0}, 60, "PHOL"},
    {{0, 150, 100, 0}, 60, "PDK0"},
    {{0, 150, 150, 0}, 60, "PDWA PSH0"},
    {{0, 200, 200, 0}, 60, "PDAO PHAN"},
    {{0, 200, 300, 0}, 60, "PKNI"},
    {{0, 300, 0, 300}, 60, "PRSA"},
    {{80, 0, 120, 0}, 60, "PLI0"},
    {{100, 0, 100, 0}, 60, "PRG0"},
    {{100, 0, 150, 0}, 60, "PZOM"},
    {{100, 0, 200, 0}, 60, "PHAG"},
    {{100, 0, 300, 0}, 60, "PJIH"},
    {{100, 100, 0, 0}, 60, "PIR0 PSHA"},
    {{120, 0, 0, 0}, 60, "PMSG"},
    {{120, 120, 120, 120}, 60, "PIB0"},
    {{150, 0, 0, 0}, 60, "PHUN PMO0 PRA0"},
    {{150, 0, 0, 150}, 60, "PENG PMAS"},
    {{150, 150, 0, 0}, 60, "PPGU"},
    {{200, 0, 0, 0}, 60, "PBOW PHOM PREA PTRK PWAR PWSP"},
    {{200, 0, 0, 100}, 60, "POGR"},
    {{200, 0, 200, 0}, 60, "PBLP"},
    {{200, 0, 500, 0}, 60, "PDKC"},
    {{200, 200, 0, 0}, 60, "PAR0 PCOW PGLA PTOM PTRN PWE0"},
    {{200, 200, 0, 200}, 60, "PBAR"},
    {{200, 200, 200, 0}, 60, "PFAN"},
    {{200, 200, 500, 0}, 60, "PSPE"},
    {{300, 0, 0, 0}, 60, "PDRU PFLE PSLH"},
    {{300, 0, 0, 150}, 60, "PGIA"},
    {{300, 0, 300, 0}, 60, "PLKG PSTA"},
    {{300, 200, 0, 300}, 60, "PSIE"},
    {{400, 400, 400, 400}, 60, "PSPI"},
    {{500, 500, 500, 500}, 60, "PTRA"},
    {{250, 0, 250, 0}, 80, "PIRB PMIG PTHO"},
    {{0, 0, 120, 0}, 90, "PRE1"},
    {{0, 0, 150, 150}, 90, "RANI"},
    {{0, 0, 160, 0}, 90, "PSO1"},
    {{0, 0, 200, 0}, 90, "PME1 PMR1"},
    {{0, 0, 200, 200}, 90, "PWF1"},
    {{0, 250, 150, 0}, 90, "PDK1"},
    {{0, 300, 300, 0}, 90, "PSH1"},
    {{150, 0, 150, 0}, 90, "PRG1"},
    {{150, 0, 250, 0}, 90, "PLI1"},
    {{200, 0, 0, 0}, 90, "PMSR"},
    {{200, 0, 600, 0}, 90, "PDKL"},
    {{200, 200, 0, 0}, 90, "PIR1"},
    {{200, 200, 200, 200}, 90, "PIB1"},
    {{250, 0, 0, 0}, 90, "PMO1 PRA1"},
    {{250, 250, 0, 0}, 90, "PRGU"},
    {{300, 0, 0, 0}, 90, "PHOR PTRM"},
    {{400, 400, 0, 0}, 90, "PAR1 PWE1"},
    {{0, 0, 150, 0}, 120, "PRE2"},
    {{0, 0, 200, 200}, 120, "RMAN"},
    {{0, 0, 250, 0}, 120, "PME2"},
    {{0, 0, 300, 300}, 120, "PWF2"},
    {{0, 0, 400, 0}, 120, "PMR2"},
    {{0, 0, 500, 0}, 120, "PDAR"},
    {{0, 300, 0, 0}, 120, "PNOP"},
    {{0, 400, 200, 0}, 120, "PDK2"},
    {{0, 400, 400, 0}, 120, "PPAL"},
    {{150, 150, 500, 0}, 120, "PARR"},
    {{200, 0, 200, 0}, 120, "PRG2"},
    {{200, 0, 400, 0}, 120, "PHOC"},
    {{300, 300, 300, 300}, 120, "PIB2"},
    {{300, 400, 0, 0}, 120, "PFAL"},
    {{300, 500, 500, 0}, 120, "PANT"},
    {{350, 0, 0, 0}, 120, "PRA2"},
    {{400, 0, 0, 0}, 120, "PMO2"},
    {{500, 500, 500, 500}, 120, "PSAC"},
    {{0, 0, 300, 300}, 150, "RARB RMOR RVIV"},
    {{0, 0, 1000, 0}, 180, "PELC"},
    {{0, 600, 600, 0}, 180, "PGRA"},
    {{500, 500, 0, 0}, 180, "PTOR"},
    {{500, 1000, 2000, 0}, 180, "PMIT"},
    {{800, 0, 1000, 0}, 180, "PFLA"},
    {{1000, 0, 0, 0}, 180, "PFAR"},
    {{1000, 0, 1000, 0}, 180, "PBOM"},
};

// Adds up the codes of the rows. A row whose list counts as zero or less turns the total into -1,
// which cannot equal the entry count, so the assertion below fails.
constexpr int CountRowCodes() {
    int count = 0;
    for (const ResearchCostRow& row : kResearchCostRows) {
        const int codes = CountCodeList(row.codes);
        if (codes <= 0) return -1;
        count += codes;
    }
    return count;
}

// FlattenRows relies on this: with too few codes the last entries would stay zero, with too many
// it would write past the array.
static_assert(CountRowCodes() == kResearchCostEntryCount);

// Gives every code its own copy of the row's price, in row order. "PDWA PSH0" becomes two entries,
// each with costs 0, 150, 150, 0 and time 60.
constexpr std::array<ResearchCostEntry, kResearchCostEntryCount> FlattenRows() {
    std::array<ResearchCostEntry, kResearchCostEntryCount> entries{};
    size_t next = 0;
    for (const ResearchCostRow& row : kResearchCostRows) {
        // A list must not end in a space: after the spaces are skipped, a code is read without
        // another test for the end.
        for (const char* p = row.codes; *p != '\0';) {
            while (*p == ' ') ++p;
            ResearchCostEntry& entry = entries[next++];
            entry.code = MakeFourCharCode(p);
            for (int r = 0; r < kResourceCount; ++r) entry.costs[r] = row.costs[r];
            entry.time = row.time;
            // Steps over the code just read; the space after it is skipped on the next pass.
            p += 4;
        }
    }
    return entries;
}

// The constexpr copy lets the duplicate check below run at compile time, which the extern array in
// the header could not offer by its declaration alone.
constexpr std::array<ResearchCostEntry, kResearchCostEntryCount> kFlatEntries = FlattenRows();

// A code in two rows would make its price depend on the row order.
constexpr bool EveryCodeOnce() {
    // Each entry is compared with those after it, which makes 7140 pairs for 120 entries.
    for (size_t i = 0; i < kFlatEntries.size(); ++i) {
        for (size_t j = i + 1; j < kFlatEntries.size(); ++j) {
            if (kFlatEntries[i].code == kFlatEntries[j].code) return false;
        }
    }
    return true;
}

static_assert(EveryCodeOnce());

}  // namespace

// The initialiser is a constant expression, so the table is filled before any start-up code that
// might look up a price.
const std::array<ResearchCostEntry, kResearchCostEntryCount> kResearchCostEntries = kFlatEntries;
