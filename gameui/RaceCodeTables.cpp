/*
 * Builds one constant array of four-character upgrade codes for each race and gathers them in a
 * table of spans indexed by race number. GetRaceCodeIndex returns a code's position in its race's
 * array, and that position selects the picture, so the order of the entries is itself data.
 * Inserting, removing or swapping a code shifts pictures without any compile error. The arrays
 * hold from 22 to 33 codes; each span carries its own length, which ends the search.
 */
#include "gameui/RaceCodeTables.h"

#include "engine/core/FourCharCode.h"

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

}  // namespace

// The size in brackets has to match the number of codes: one too many does not compile, while one
// too few leaves a zero entry at the end. The same code may stand elsewhere in another race's
// list: "BAE1" is at position 28 here but at 4 in kRaceCodes2.
constexpr uint32_t kRaceCodes0[30] = {
    C("BKP1"), C("BKP2"), C("BKP3"), C("BKP4"), C("PPGU"), C("PRGU"), C("PWE0"), C("PWE1"), C("PAR0"),
    C("PAR1"), C("PWAR"), C("PFLE"), C("PBOW"), C("PFLA"), C("PIB0"), C("PIB1"), C("PIB2"), C("PTRA"),
    C("PHOC"), C("PKNI"), C("PROD"), C("PHOL"), C("PPAL"), C("PGRA"), C("PSPR"), C("PARR"), C("PLI0"),
    C("PLI1"), C("BAE1"), C("BAE2"),
};
constexpr uint32_t kRaceCodes1[26] = {
    C("BKP1"), C("BKP2"), C("BKP3"), C("BKP4"), C("PMSG"), C("PMSR"), C("PWE0"), C("PWE1"), C("PAR0"),
    C("PAR1"), C("PMIT"), C("PFLE"), C("PBOW"), C("PSIE"), C("PIB0"), C("PIB1"), C("PIB2"), C("PTRA"),
    C("PDRU"), C("PMO0"), C("PMO1"), C("PMO2"), C("PENG"), C("PMAS"), C("BAE1"), C("BAE2"),
};
constexpr uint32_t kRaceCodes2[27] = {
    C("BKP1"), C("BKP2"), C("BKP3"), C("BKP4"), C("BAE1"), C("BAE2"), C("PWE0"), C("PWE1"), C("PANT"),
    C("PHAU"), C("PWAI"), C("PTOR"), C("PFAL"), C("PSLH"), C("PMR0"), C("PMR1"), C("PMR2"), C("PZOM"),
    C("PTOM"), C("PVAM"), C("PDKC"), C("PDKL"), C("PBUR"), C("PSPR"), C("PARR"), C("PSTA"), C("PLKG"),
};
constexpr uint32_t kRaceCodes3[29] = {
    C("BKH1"), C("BKH2"), C("BKH3"), C("BKH4"), C("BAE1"), C("BAE2"), C("PRA0"), C("PRA1"), C("PRA2"),
    C("PMR0"), C("PMR1"), C("PMR2"), C("PHOM"), C("PHOR"), C("PIB0"), C("PIB1"), C("PIB2"), C("PTRA"),
    C("PREA"), C("PTRM"), C("PHUN"), C("PMAG"), C("PBAR"), C("PSPE"), C("PTRN"), C("PGLA"), C("PJIH"),
    C("PTRK"), C("PFAN"),
};
constexpr uint32_t kRaceCodes4[29] = {
    C("BKH1"), C("BKH2"), C("BKH3"), C("BKH4"), C("BAE1"), C("BAE2"), C("PRA0"), C("PRA1"), C("PRA2"),
    C("PMR0"), C("PMR1"), C("PMR2"), C("PTRN"), C("PFAN"), C("PMO0"), C("PMO1"), C("PMO2"), C("PDRU"),
    C("PSH0"), C("PSH1"), C("PFAR"), C("PIR0"), C("PIR1"), C("PSHA"), C("PHAN"), C("PTHA"), C("PWIN"),
    C("PRSA"), C("PSPI"),
};
constexpr uint32_t kRaceCodes5[22] = {
    C("BKH1"), C("BKH2"), C("BKH3"), C("BKH4"), C("BAE1"), C("BAE2"), C("PRA0"), C("PRA1"), C("PRA2"),
    C("PHAG"), C("POGR"), C("PGIA"), C("PTRN"), C("PTHU"), C("PWF0"), C("PWF1"), C("PWF2"), C("PRAB"),
    C("PNOP"), C("PCOW"), C("PSLH"), C("PSHA"),
};
constexpr uint32_t kRaceCodes6[33] = {
    C("BKT1"), C("BKT2"), C("BKT3"), C("BKT4"), C("BAE1"), C("BAE2"), C("RCIE"), C("RANI"), C("RMAN"),
    C("RVIV"), C("PDK0"), C("PFLE"), C("PBOW"), C("PFLA"), C("PIB0"), C("PIB1"), C("PIB2"), C("PTRA"),
    C("PHOC"), C("PDK1"), C("PROD"), C("PHOL"), C("PDK2"), C("PWSP"), C("PDWA"), C("PUNI"), C("PME0"),
    C("PME1"), C("PME2"), C("PRG0"), C("PRG1"), C("PRG2"), C("PELC"),
};
constexpr uint32_t kRaceCodes7[33] = {
    C("BKT1"), C("BKT2"), C("BKT3"), C("BKT4"), C("BAE1"), C("BAE2"), C("RCIE"), C("RANI"), C("RMAN"),
    C("RARB"), C("PBOM"), C("PFLE"), C("PBOW"), C("PFLA"), C("PMO0"), C("PMO1"), C("PMO2"), C("PTRA"),
    C("PRA0"), C("PRA1"), C("PRA2"), C("PFAR"), C("PTHO"), C("PWSP"), C("PIRB"), C("PMIG"), C("PME0"),
    C("PME1"), C("PME2"), C("PRG0"), C("PRG1"), C("PRG2"), C("PELC"),
};
constexpr uint32_t kRaceCodes8[32] = {
    C("BKT1"), C("BKT2"), C("BKT3"), C("BKT4"), C("BAE1"), C("BAE2"), C("RCIE"), C("RANI"), C("RMAN"),
    C("RMOR"), C("PSAC"), C("PFLE"), C("PBOW"), C("PFLA"), C("PRE0"), C("PRE1"), C("PRE2"), C("PBUR"),
    C("PSLH"), C("PBLP"), C("PDAO"), C("PSO0"), C("PSO1"), C("PWSP"), C("PDAR"), C("PHAG"), C("PME0"),
    C("PME1"), C("PME2"), C("PMR0"), C("PMR1"), C("PMR2"),
};

// The position in this table is the race number, so the arrays must stay in this order. The spans
// only point at the arrays, which live as long as the program. The header's extern declaration is
// what makes this const table visible to RaceCodeList; without it the table would be local to this
// source file.
const std::span<const uint32_t> kRaceCodeLists[kRaceCodeListCount] = {
    kRaceCodes0, kRaceCodes1, kRaceCodes2, kRaceCodes3, kRaceCodes4,
    kRaceCodes5, kRaceCodes6, kRaceCodes7, kRaceCodes8};
