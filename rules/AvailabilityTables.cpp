/*
 * Turns readable code lists into the two constant tables that the header exports, and checks them
 * while compiling. The tracked lists become fixed-size arrays per race, padded with an end marker;
 * the producer rows are turned inside out, so that each unit or research code carries the building
 * that makes it. Assertions cover the list lengths, the total number of produced codes and
 * repeated codes, so an edit that breaks one of these stops the build.
 */
#include "rules/AvailabilityTables.h"

#include "engine/core/FourCharCode.h"

#include <cstddef>

namespace {

// Both texts hold four-character codes separated by spaces. A row's position in the table is its
// race number, so rows must not be reordered.
struct TrackedListText {
    const char* buildings;
    const char* units;
};

// By race 0-8: the buildings, then the units the advisor announces.
constexpr TrackedListText kTrackedListTexts[kRaceCount] = {
    // 0 Human
    {"BKP0 BKP1 BKP2 BKP3 BKP4 BAE0 BAE1 BAE2 BABA BPSM BPMA BPAC BPSB BPCA BPLI BWRA BWTC BWG0 BWG1 BWG2",
     "AHBX AHIX AHMX AHCX AHDX ASCA AHGR AHGB AHGW AAEG AAPE AADR"},
    // 1 Dwarf
    {"BKP0 BKP1 BKP2 BKP3 BKP4 BAE0 BAE1 BAE2 BABA BPSM BPMA BPAC BWT0 BPIN BPLI BWRA BWTC BWN0 BWN1 BWN2",
     "ADBX ADSX ADIX ADMX ADJX ADNX ASBA ASCA ADGX AAEG AARI AADR"},
    // 2 Undead
    {"BKP0 BKP1 BKP2 BKP3 BKP4 BAE0 BAE1 BAE2 BPTO BPSM BAGR BPBA BPDA BPDU BPLI BWRA BWTC BWE0 BWE1 BWE2",
     "AUIX AUBX AUKX AUJX AUXX AULX AUMX AUGX AABA AAHA AADR"},
    // 3 Barbarian
    {"BKH0 BKH1 BKH2 BKH3 BKH4 BAE0 BAE1 BAE2 BPAR BPST BPMA BPCO BPDA BPHG BWRA BWTR BWG0 BWG1 BWG2",
     "ABBX ABIX ABCX AMIX ABGX AAEG AAPE AADR"},
    // 4 Minotaur
    {"BKH0 BKH1 BKH2 BKH3 BKH4 BAE0 BAE1 BAE2 BPAR BPST BPSM BPCO BPDA BPIN BWRA BWTR BWN0 BWN1 BWN2",
     "ABBX AMIX ASCA ASBA AONX AMGX AABA AARI AADR ACSH AOXX"},
    // 5 Orc
    {"BKH0 BKH1 BKH2 BKH3 BKH4 BAE0 BAE1 BAE2 BPAR BPST BPCV BPDU BPHG BPOH BWTP BWRA BWTR BWE0 BWE1 BWE2",
     "AOBX AOSX AOIX AOCX AOXX AOJX AOMX AONX AOGX AABA"},
    // 6 High Elf
    {"BKT0 BKT1 BKT2 BKT3 BKT4 BAE0 BAE1 BAE2 BATL BPHE BPAC BPMA BPDS BPCA BPMP BWRA BWTM BWG0 BWG1 BWG2",
     "AEBX AEIX AEMX AECX AENX AEDX AEAX AEGX AAPH AAPE AADR"},
    // 7 Wood Elf
    {"BKT0 BKT1 BKT2 BKT3 BKT4 BAE0 BAE1 BAE2 BATL BPHE BPST BPAC BPIN BPMP BPWT BWRA BWTM BWN0 BWN1 BWN2",
     "AEBX AWIX AWMX AWCX AWNX AWJX AEXX AEAX AWGX AAPH AARI AADR"},
    // 8 Dark Elf
    {"BKT0 BKT1 BKT2 BKT3 BKT4 BAE0 BAE1 BAE2 BATL BPTO BAGR BPAC BPDU BPDA BPMP BWRA BWTM BWE0 BWE1 BWE2",
     "AEBX AUIX AKIX AKMX AKCX AKNX AKJX AEAX AKGX AAPH AAHA AADR"},
};

struct ProducerRow {
    const char* building;
    const char* codes;
};

// The building that makes each unit or research code.
constexpr ProducerRow kProducerRows[] = {
    {"BKP0", "AHBX PMSG PZOM"},
    {"BKP1", "PTOM"},
    {"BKP2", "PMSR PPGU PVAM"},
    {"BKP3", "PDKC"},
    {"BKP4", "ADGX AUGX PDKL PRGU"},
    {"BKH0", "PHAN"},
    {"BKH1", "PHUN PTHA"},
    {"BKH2", "POGR PTRK PWIN"},
    {"BKH3", "PRSA PSPE"},
    {"BKH4", "PBAR PGIA PSPI"},
    {"BKT0", "AEBX RCIE"},
    {"BKT1", "PWSP RANI"},
    {"BKT2", "RMAN"},
    {"BKT3", "RARB RMOR RVIV"},
    {"BABA", "ADIX ADJX ADMX ADSX AHIX AHMX"},
    {"BAE0", "AABA AAEG AAPH"},
    {"BAE1", "AAHA AAPE AARI PHAG"},
    {"BAE2", "AADR"},
    {"BATL", "AECX AEDX AEGX AEIX AEMX AENX AKCX AKGX AKIX AKJX AKMX AKNX AWCX AWGX AWIX AWJX AWMX AWNX"},
    {"BPAC", "PBOM PBOW PFLA PFLE"},
    {"BPAR", "PCOW PGLA PNOP PTHU PTRN"},
    {"BPBA", "PHAU PWAI"},
    {"BPCA", "PGRA PHOC PHOL PKNI PPAL PROD"},
    {"BPCO", "ACSH PHOM PHOR PREA PTRM"},
    {"BPCV", "AOCX PRAB PWF0 PWF1 PWF2"},
    {"BPDA", "PDAR PFAN PJIH PMAG PMR0 PMR1 PMR2 PSAC PSO0 PSO1"},
    {"BPDS", "PDK0 PDK1 PDK2 PDWA"},
    {"BPDU", "AOMX PBLP PDAO PFAL PSLH PTOR"},
    {"BPHE", "PELC PRG0 PRG1 PRG2"},
    {"BPHG", "AMGX AONX PSHA"},
    {"BPIN", "PDRU PMO0 PMO1 PMO2"},
    {"BPLI", "AHGB AHGR AHGW PARR PENG PLI0 PLI1 PLKG PMAS PSIE PSPR PSTA"},
    {"BPMA", "PIB0 PIB1 PIB2 PTRA"},
    {"BPMP", "PME0 PME1 PME2 PUNI"},
    {"BPSB", "AHCX AHDX PWAR"},
    {"BPSM", "ADBX ADNX ASBA ASCA PANT PAR0 PAR1 PIR0 PIR1 PMIT PSH0 PSH1 PWE0 PWE1"},
    {"BPST", "AOSX PFAR PRA0 PRA1 PRA2"},
    {"BPTO", "AUBX AUIX PBUR PRE0 PRE1 PRE2"},
    {"BPWT", "PIRB PMIG PTHO"},
};

// Slots past the listed codes hold kEndOfTrackedList. The Barbarian units are 8 codes in 12 slots,
// so slots 8 to 11 hold the marker; the Human units fill all 12 and have no marker, so a reader
// must also stop at the slot count.
template <size_t N>
constexpr std::array<uint32_t, N> TrackedList(const char* text) {
    std::array<uint32_t, N> codes{};
    for (uint32_t& code : codes) code = kEndOfTrackedList;
    const std::array<uint32_t, N> parsed = ParseCodeList<N>(text);
    const int count = CountCodeList(text);
    // Only the counted codes are copied, which keeps the markers in the tail whatever
    // ParseCodeList leaves there.
    for (size_t i = 0; i < N && static_cast<int>(i) < count; ++i) codes[i] = parsed[i];
    return codes;
}

// TrackedList itself stops copying at N codes, so a list that is too long has to be caught here.
constexpr bool ListsFit() {
    for (const TrackedListText& lists : kTrackedListTexts) {
        const int buildings = CountCodeList(lists.buildings);
        const int units = CountCodeList(lists.units);
        if (buildings <= 0 || buildings > kTrackedBuildingSlots) return false;
        if (units <= 0 || units > kTrackedUnitSlots) return false;
    }
    return true;
}

static_assert(ListsFit());

constexpr std::array<TrackedLists, kRaceCount> BuildTrackedLists() {
    std::array<TrackedLists, kRaceCount> lists{};
    for (size_t race = 0; race < lists.size(); ++race) {
        lists[race].buildings = TrackedList<kTrackedBuildingSlots>(kTrackedListTexts[race].buildings);
        lists[race].units = TrackedList<kTrackedUnitSlots>(kTrackedListTexts[race].units);
    }
    return lists;
}

// Gives -1 for a row without codes or whose building text is not exactly one code. That value
// cannot equal kProducedCodeCount, so the assertion below fails for a malformed row as well as for
// a wrong total.
constexpr int CountProducedCodes() {
    int count = 0;
    for (const ProducerRow& row : kProducerRows) {
        const int codes = CountCodeList(row.codes);
        if (codes <= 0 || CountCodeList(row.building) != 1) return -1;
        count += codes;
    }
    return count;
}

static_assert(CountProducedCodes() == kProducedCodeCount);

// The row for BKP0 becomes three entries, for AHBX, PMSG and PZOM, each paired with BKP0.
constexpr std::array<ProducerEntry, kProducedCodeCount> FlattenProducers() {
    std::array<ProducerEntry, kProducedCodeCount> entries{};
    size_t next = 0;
    for (const ProducerRow& row : kProducerRows) {
        const uint32_t building = MakeFourCharCode(row.building);
        // After skipping spaces the body reads a code without testing for the end again, so a row
        // text must not finish with a space.
        for (const char* p = row.codes; *p != '\0';) {
            while (*p == ' ') ++p;
            entries[next++] = ProducerEntry{MakeFourCharCode(p), building};
            p += 4;
        }
    }
    return entries;
}

// This constexpr copy is what the duplicate check can read during compilation; the exported array
// is only const and would not be usable there.
constexpr std::array<ProducerEntry, kProducedCodeCount> kFlatProducers = FlattenProducers();

// A code under two buildings would make the answer depend on the row order.
constexpr bool EveryProducedCodeOnce() {
    // Compares each pair once: 172 * 171 / 2 = 14706 comparisons, all done by the compiler.
    for (size_t i = 0; i < kFlatProducers.size(); ++i) {
        for (size_t j = i + 1; j < kFlatProducers.size(); ++j) {
            if (kFlatProducers[i].code == kFlatProducers[j].code) return false;
        }
    }
    return true;
}

static_assert(EveryProducedCodeOnce());

}  // namespace

// The extern declarations in the header give these const arrays external linkage; a const at
// namespace scope would otherwise be private to this file.
const std::array<TrackedLists, kRaceCount> kTrackedLists = BuildTrackedLists();
const std::array<ProducerEntry, kProducedCodeCount> kProducerEntries = kFlatProducers;
