/*
 * Turns hand-written text lists into the constant tables that the technology tree is built from:
 * the code of each fixed slot, and for each race its items with requirements and priority. All
 * parsing happens at compile time. VisitTechItems is the one parser of the race lists;
 * CountTechItems uses it to check a list, and ParseTechItems to store it. The static_asserts turn
 * a malformed list, a wrong count or a code without a slot into a build error. The last table
 * gathers the nine race lists in race order.
 */
#include "rules/TechTreeTables.h"

#include "engine/core/FourCharCode.h"

#include <cstddef>

namespace {

// The fixed slot codes, in slot order.
constexpr const char kSlots0To83[] =
    "AHBX AHIX AHCX AHMX AHDX AHGR AHGW AHGB ADBX ADSX ADIX ADMX ADJX ADGX ADNX ASCA ASBA AUBX "
    "AUIX AUJX AUKX AUXX AULX AUMX AUGX ABBX ABIX ABCX ABGX AMIX AMGX ACSH AOBX AOSX AOIX AOJX "
    "AOMX AOCX AOGX AONX AOXX AEXX AEBX AEAX AEIX AEMX AENX AECX AEDX AEGX AWIX AWMX AWNX AWCX "
    "AWJX AWGX AKIX AKMX AKNX AKCX AKJX AKGX AASP AAIM AAEA AAEE AAEF AAEW AAAR AADE AAEY AAEG "
    "AAPH AABA AAPE AARI AAHA AADR ASFC ASFP ASWM ASFM ASWP ASWC";
// The count must agree with the slot range and with the size given to ParseCodeList in
// JoinSlotCodes. Adding a code here moves the slot number of every code after it, in the later
// lists as well.
static_assert(CountCodeList(kSlots0To83) == 84);

constexpr const char kSlots84To155[] =
    "BKP0 BKP1 BKP2 BKP3 BKP4 BKT0 BKT1 BKT2 BKT3 BKT4 BKH0 BKH1 BKH2 BKH3 BKH4 BABA BAHU BATL "
    "BASH BAE0 BAE1 BAE2 BAGR BPMA BPHE BPSB BPST BPSM BPAC BPDA BPTO BPHG BPMP BPLI BPAR BPCA "
    "BPIN BPDU BPBA BPCO BPCV BPDS BPWT BPOH BWRA BWBR BWTP BWT0 BRG0 BRG1 BRG2 BRM0 BRM1 BRM2 "
    "BRC0 BRC1 BRC2 BRS0 BRS1 BRS2 BWTC BWTR BWTM BWG0 BWG1 BWG2 BWN0 BWN1 BWN2 BWE0 BWE1 BWE2";
static_assert(CountCodeList(kSlots84To155) == 72);

constexpr const char kSlots156To161[] =
    "RCIE RMAN RARB RANI RVIV RMOR";
static_assert(CountCodeList(kSlots156To161) == 6);

constexpr const char kSlots162To283[] =
    "PAR0 PAR1 PWE0 PWE1 PMIT PANT PMR0 PMR1 PMR2 PSAC PRG0 PRG1 PRG2 PELC PIB0 PIB1 PIB2 PTRA "
    "PRE0 PRE1 PRE2 PBUR PFLA PRA0 PRA1 PRA2 PSHA PMO0 PMO1 PMO2 PDRU PSPR PARR PLI0 PLI1 PSLH "
    "PME0 PME1 PME2 PWSP PROD PHOL PTRN PTHA PSPI PPGU PRGU PWAR PFLE PBOW PHOC PKNI PPAL PGRA "
    "PMSG PMSR PSIE PENG PMAS PZOM PTOM PVAM PDKC PDKL PHAU PWAI PTOR PFAL PSTA PLKG PHOM PHOR "
    "PREA PTRM PHUN PMAG PBAR PSPE PGLA PJIH PTRK PFAN PSH0 PSH1 PIR0 PIR1 PFAR PHAN PWIN PRSA "
    "POGR PGIA PHAG PNOP PCOW PTHU PWF0 PWF1 PWF2 PRAB PRG0 PRG1 PRG2 PELC PDK0 PDK1 PDK2 PDWA "
    "PME0 PME1 PME2 PWSP PUNI PMIG PTHO PIRB PBOM PBLP PDAO PSO0 PSO1 PDAR";
// Repeated codes count each time: PRG0, PRG1, PRG2, PELC, PME0, PME1, PME2 and PWSP each stand
// twice in this list. Removing a repeat would shift the slots behind it.
static_assert(CountCodeList(kSlots162To283) == 122);

// Joins the four lists in slot order, so a code's position in the result is its slot number: the
// first code of the second list lands at 84. More codes than kFixedTechSlotCount would index past
// the array, which a compile-time evaluation rejects.
constexpr std::array<uint32_t, kFixedTechSlotCount> JoinSlotCodes() {
    std::array<uint32_t, kFixedTechSlotCount> codes{};
    size_t next = 0;
    const auto append = [&](const auto& part) {
        for (uint32_t code : part) codes[next++] = code;
    };
    append(ParseCodeList<84>(kSlots0To83));
    append(ParseCodeList<72>(kSlots84To155));
    append(ParseCodeList<6>(kSlots156To161));
    append(ParseCodeList<122>(kSlots162To283));
    return codes;
}

// The terminating zero counts as a separator so that the word scan stops at the end of the text.
// '/', '+' and ':' do not, because they belong to a word and are examined there.
constexpr bool IsItemSeparator(char c) { return c == ' ' || c == ';' || c == '.' || c == '\0'; }

// Reads a race's list, written as the codes of its items separated by ';' or '.': each item is
// its code, then its requirement codes joined by '+', then "/priority" when the priority is not
// 50. Words ending in ':' only label the groups. Calls visit(index, item) for every item and
// returns the number of items, or -1 for a list that does not follow that form.
template <typename Visit>
constexpr int VisitTechItems(const char* text, Visit visit) {
    int count = 0;
    // Lives outside the loop because an item is spread over several words, each pass of the loop
    // reading one. The flags record which parts of the current item have been read.
    TechTreeItem item{};
    bool inItem = false;
    bool hasRequirements = false;
    bool hasPriority = false;
    const char* p = text;
    for (;;) {
        while (*p == ' ') ++p;
        const char* word = p;
        while (!IsItemSeparator(*p)) ++p;
        const int length = static_cast<int>(p - word);
        // The word is empty where a separator directly follows another or the text ends, as after
        // the final '.' of a list.
        if (length > 0) {
            if (word[length - 1] == ':') {
                // A label may stand only between items, so a ';' or '.' has to close the item
                // before it.
                if (inItem) return -1;
            } else if (word[0] == '/') {
                // Refuses a priority with no item before it, a second priority for the same item,
                // and a '/' without digits.
                if (!inItem || hasPriority || length < 2) return -1;
                int value = 0;
                for (int i = 1; i < length; ++i) {
                    if (word[i] < '0' || word[i] > '9') return -1;
                    // Builds the number digit by digit: "/35" gives 3, then 3 * 10 + 5 = 35.
                    value = value * 10 + (word[i] - '0');
                }
                if (value > 100) return -1;
                item.priority = static_cast<uint8_t>(value);
                hasPriority = true;
            } else if (!inItem) {
                if (length != 4) return -1;
                // Starts from empty requirements and the default priority, so nothing carries over
                // from the item before.
                item = TechTreeItem{MakeFourCharCode(word), {0, 0, 0, 0}, kDefaultResearchPriority};
                inItem = true;
                hasRequirements = false;
                hasPriority = false;
            } else {
                // All requirements must stand in one word placed before the priority. "PWE1 PWE0
                // /90" is accepted; "PWE1 /90 PWE0" is not, nor are two requirements parted by a
                // space.
                if (hasRequirements || hasPriority) return -1;
                int slot = 0;
                for (const char* q = word; q < p;) {
                    // Keeps the read of four characters inside the word and stops a fifth
                    // requirement from being written past the array. "BKP4+PPGU" fills slots 0 and
                    // 1: after BKP4 the '+' is skipped, and exactly four characters remain.
                    if (p - q < 4 || slot == kTechRequirementSlots) return -1;
                    item.requirements[slot++] = MakeFourCharCode(q);
                    q += 4;
                    if (q < p) {
                        if (*q != '+') return -1;
                        ++q;
                    }
                }
                hasRequirements = true;
            }
        }
        // A space only ends a word, so the item stays open for its next part.
        if (*p == ' ') continue;
        // A ';', a '.' or the end of the text closes the item, and only now is it complete enough
        // to hand over. Items visited before an error have already been passed on when -1 is
        // returned.
        if (inItem) visit(count++, item);
        inItem = false;
        // Must be tested before the step below, which would otherwise move past the end of the
        // text.
        if (*p == '\0') return count;
        ++p;
    }
}

constexpr int CountTechItems(const char* text) {
    // The visitor does nothing, as only the returned count matters. A malformed list gives -1,
    // which can't match the count in a static_assert.
    return VisitTechItems(text, [](int, const TechTreeItem&) {});
}

template <size_t N>
constexpr std::array<TechTreeItem, N> ParseTechItems(const char* text) {
    std::array<TechTreeItem, N> items{};
    VisitTechItems(text, [&](int index, const TechTreeItem& item) {
        // Ignores the parser's result and drops items beyond N, while a list shorter than N leaves
        // entries with code 0 at the end. The count asserted before each call is what rules out
        // both cases.
        if (static_cast<size_t>(index) < N) items[static_cast<size_t>(index)] = item;
    });
    return items;
}

// Race 0.
constexpr const char kHumanItems[] =
    "Buildings: BKP0; BKP1; BKP2; BKP3; BKP4; BAE0 BKP2; BAE1 BKP3; BAE2 BKP4; BABA BKP0; BPSM BKP0; "
    "BPMA BKP1; BPAC BKP1; BPSB BKP1; BPCA BKP2; BPLI BKP3; BWRA BKP0; BWTC BKP0; BWG0 BKP0; "
    "BWG1 BKP0; BWG2 BKP0. Units: AHBX; AHIX; AHMX BPAC; AHCX; AHDX BPCA; ASCA BPLI; AHGR BKP4; "
    "AHGB BKP4; AHGW BKP3; AAEG; AAPE; AADR; ASFP; ASFC; ASWC; ASFM. Research: PPGU BKP2; "
    "PRGU BKP4+PPGU; PAR0 /30; PAR1 PAR0 /35; PWE0 /80; PWE1 PWE0 /90; PWAR BPSB /70; PFLE /80; PBOW; "
    "PFLA /100; PIB0 /65; PIB1 PIB0 /65; PIB2 PIB1 /75; PTRA /90; PHOC; PKNI /70; PROD; PHOL; "
    "PPAL /100; PGRA PPAL; PSPR /0; PARR /0; PLI0; PLI1 PLI0.";
// The number of items is written four times for each race: here, twice in the next line and in
// kTechRaceItems. All four change together when an item is added or removed.
static_assert(CountTechItems(kHumanItems) == 60);
// For example, "PRGU BKP4+PPGU" needs both codes and keeps the default priority of 50, while "PAR1
// PAR0 /35" needs one code and has priority 35.
constexpr std::array<TechTreeItem, 60> kHumanTree = ParseTechItems<60>(kHumanItems);

// Race 1.
constexpr const char kDwarfItems[] =
    "Buildings: BKP0; BKP1; BKP2; BKP3; BKP4; BAE0 BKP2; BAE1 BKP3; BAE2 BKP4; BABA BKP0; BPSM BKP0; "
    "BPMA BKP1; BPAC BKP1; BWT0 BKP1; BPIN BKP2; BPLI BKP3; BWRA BKP0; BWTC BKP0; BWN0 BKP0; "
    "BWN1 BKP0; BWN2 BKP0. Units: ADBX; ADSX; ADIX BPSM; ADMX BPAC; ADJX BPIN; ADNX; ASBA BPLI; "
    "ASCA BPLI; ADGX; AAEG BAE0; AARI BAE1; AADR BAE2; ASFP; ASWC. Research: PMSG /55; PMSR PMSG /60; "
    "PAR0 /30; PAR1 PAR0 /35; PWE0 /80; PWE1 PWE0 /90; PMIT PWE1+PAR1 /95; PFLE /80; PBOW; PIB0 /65; "
    "PIB1 PIB0 /65; PIB2 PIB1 /75; PTRA /90; PMO0; PMO1 PMO0; PMO2 PMO1; PDRU /75; PENG; PMAS /20; "
    "PSIE /75.";
// An item may use all three parts: "PMIT PWE1+PAR1 /95" has two requirements and priority 95.
static_assert(CountTechItems(kDwarfItems) == 54);
constexpr std::array<TechTreeItem, 54> kDwarfTree = ParseTechItems<54>(kDwarfItems);

// Race 2.
constexpr const char kUndeadItems[] =
    "Buildings: BKP0; BKP1; BKP2; BKP3; BKP4; BAE0 BKP2; BAE1 BKP3; BAE2 BKP4; BPTO BKP0; BPSM BKP0; "
    "BAGR PBUR; BPBA BKP1; BPDA BKP2; BPDU BKP2; BPLI BKP3; BWRA BKP0; BWTC BKP0; BWE0 BKP0; "
    "BWE1 BKP0; BWE2 BKP0. Units: AUIX; AUBX; AUKX BPBA; AUJX BPSM; AUXX BPDA; AULX BPDU; AUMX BPLI; "
    "AUGX; AABA; AAHA; AADR; ASFP; ASWM. Research: PZOM /40; PTOM; PVAM /60; PDKC /40; PDKL /65; "
    "PBUR /70; PWE0 /80; PWE1 PWE0 /90; PANT PWE1 /90; PHAU /70; PWAI /65; PMR0 /30; PMR1 PMR0 /30; "
    "PMR2 PMR1 /30; PTOR /90; PFAL PTOR; PSLH /70; PSPR /0; PARR /0; PSTA; PLKG /40.";
// A requirement may name an item that stands later in the list, as BAGR does with PBUR. The parser
// stores codes without looking them up, so the order of items doesn't matter to it.
static_assert(CountTechItems(kUndeadItems) == 54);
constexpr std::array<TechTreeItem, 54> kUndeadTree = ParseTechItems<54>(kUndeadItems);

// Race 3.
constexpr const char kBarbarianItems[] =
    "Buildings: BKH0; BKH1; BKH2; BKH3; BKH4; BAE0 BKH2; BAE1 BKH3; BAE2 BKH4; BPAR BKH0; BPST BKH0; "
    "BPMA BKH1; BPCO BKH1; BPDA BKH2; BPHG BKH3; BWRA BKH0; BWTR BKH0; BWG0 BKH0; BWG1 BKH0; "
    "BWG2 BKH0. Units: ABBX; ABIX; ABCX BPCO; AMIX BPHG; ABGX BKH4; AAEG; AAPE; AADR BKH4; ASFP; "
    "ASWP; ASFM. Research: PHUN; PTRK /70; PSPE /85; PBAR; PRA0 /0; PRA1 PRA0 /0; PRA2 PRA1 /0; "
    "PIB0 /65; PIB1 PIB0 /65; PIB2 PIB1 /75; PTRA /90; PHOM /80; PHOR PHOM /75; PREA /60; "
    "PTRM PREA /75; PMR0 /30; PMR1 PMR0 /30; PMR2 PMR1 /30; PMAG /40; PJIH /75; PFAN /30; PTRN /40; "
    "PGLA.";
// Requirements belong to the race and not to the code: AMIX needs BPHG in this list and nothing in
// the next one.
static_assert(CountTechItems(kBarbarianItems) == 53);
constexpr std::array<TechTreeItem, 53> kBarbarianTree = ParseTechItems<53>(kBarbarianItems);

// Race 4.
constexpr const char kMinotaurItems[] =
    "Buildings: BKH0; BKH1; BKH2; BKH3; BKH4; BAE0 BKH2; BAE1 BKH3; BAE2 BKH4; BPAR BKH0; BPST BKH0; "
    "BPSM BKH0; BPCO BKH1; BPDA BKH2; BPIN BKH2; BPHG BKH3; BWRA BKH0; BWTR BKH0; BWN0 BKH0; "
    "BWN1 BKH0; BWN2 BKH0. Units: ABBX; AMIX; ASCA PRSA; ASBA PRSA; AONX PSHA; AMGX PSPI; AABA; AARI; "
    "AADR BKH4; ACSH; AOXX; ASFP; ASFC; ASWP; ASWC. Research: PHAN /60; PTHA /85; PWIN /70; PRSA /85; "
    "PSPI /90; PRA0 /0; PRA1 PRA0 /0; PRA2 PRA1 /0; PFAR PRA2 /0; PTRN /40; PIR0 /80; PIR1 PIR0 /90; "
    "PSH0 /30; PSH1 PSH0 /35; PMR0 /30; PMR1 PMR0 /30; PMR2 PMR1 /30; PFAN /30; PMO0; PMO1 PMO0; "
    "PMO2 PMO1; PDRU /75; PSHA /80.";
// Chains are written one link at a time. PFAR names only PRA2, which names PRA1, which names PRA0.
static_assert(CountTechItems(kMinotaurItems) == 58);
constexpr std::array<TechTreeItem, 58> kMinotaurTree = ParseTechItems<58>(kMinotaurItems);

// Race 5.
constexpr const char kOrcItems[] =
    "Buildings: BKH0; BKH1; BKH2; BKH3; BKH4; BAE0 BKH2; BAE1 BKH3; BAE2 BKH4; BPAR BKH0; BPST BKH0; "
    "BPCV BKH1; BPDU BKH2; BPHG BKH3; BPOH BKH1; BWTP PSHA; BWRA BKH0; BWTR BKH0; BWE0 BKH0; "
    "BWE1 BKH0; BWE2 BKH0. Units: AOBX; AOSX; AOIX; AOCX; AOXX; AOJX POGR; AOMX; AONX PSHA; "
    "AOGX PGIA; AABA; AAHA; AADR BKH4; ASFP; ASFC; ASWP. Research: PHAG; POGR /90; PGIA /85; PNOP; "
    "PCOW; PTHU POGR /80; PTRN /40; PRA0 /0; PRA1 PRA0 /0; PRA2 PRA1 /0; PWF0 /65; PWF1 PWF0 /75; "
    "PWF2 PWF1 /85; PRAB; PSLH /70; PSHA /80.";
// "/0" is a real priority and differs from leaving it out: PRA0 gets 0 here, while PHAG gets 50.
static_assert(CountTechItems(kOrcItems) == 51);
constexpr std::array<TechTreeItem, 51> kOrcTree = ParseTechItems<51>(kOrcItems);

// Race 6.
constexpr const char kHighElfItems[] =
    "Buildings: BKT0; BKT1; BKT2; BKT3; BKT4; BAE0 BKT2; BAE1 BKT3; BAE2 BKT4; BATL BKT0; BPHE BKT0; "
    "BPAC BKT1; BPMA BKT1; BPDS BKT2; BPCA BKT2; BPMP BKT3; BWRA BKT0; BWTM BKT0; BWG0 BKT0; "
    "BWG1 BKT0; BWG2 BKT0. Units: AEBX; AEIX; AEMX RCIE; AECX RANI; AENX RMAN; AEDX RANI+RVIV; "
    "AEAX AEBX+PWSP /70; AEGX BKT4; AAPH; AAPE; AAIM; AADR; ASFP; ASFC; ASWP; ASWC; ASFM; ASWM. "
    "Research: RCIE; RANI; RMAN; RVIV; PRG0 /35; PRG1 PRG0 /35; PRG2 PRG1 /35; PELC /80; PFLE /80; "
    "PBOW; PFLA /100; PIB0 /65; PIB1 PIB0 /65; PIB2 PIB1 /75; PTRA /90; PDK0 /70; PDK1 PDK0 /70; "
    "PDK2 PDK1 /70; PDWA /60; PHOC; PROD; PHOL; PME0 /20; PME1 PME0 /20; PME2 PME1 /20; PUNI /75; "
    "PWSP.";
// A unit can require another unit, and units can carry a priority too: AEAX needs AEBX and PWSP
// and has priority 70.
static_assert(CountTechItems(kHighElfItems) == 65);
constexpr std::array<TechTreeItem, 65> kHighElfTree = ParseTechItems<65>(kHighElfItems);

// Race 7.
constexpr const char kWoodElfItems[] =
    "Buildings: BKT0; BKT1; BKT2; BKT3; BKT4; BAE0 BKT2; BAE1 BKT3; BAE2 BKT4; BATL BKT0; BPHE BKT0; "
    "BPST BKT0; BPAC BKT1; BPIN BKT2; BPMP BKT3; BPWT BKT3; BWRA BKT0; BWTM BKT0; BWN0 BKT0; "
    "BWN1 BKT0; BWN2 BKT0. Units: AEBX; AWIX; AWMX RCIE; AWCX RANI; AWNX RMAN; AWJX RCIE+RARB; AEXX; "
    "AASP; AAIM; AEAX AEBX+PWSP /70; AWGX BKT4; AAPH; AARI; AADR; ASFP; ASFC; ASWP; ASFM; ASWM. "
    "Research: RCIE; RANI; RMAN; RARB; PRG0 /35; PRG1 PRG0 /35; PRG2 PRG1 /35; PELC /80; PFLE /80; "
    "PBOW; PFLA /100; PBOM PFLE+PBOW /90; PME0 /20; PME1 PME0 /20; PME2 PME1 /20; PWSP; PRA0 /0; "
    "PRA1 PRA0 /0; PRA2 PRA1 /0; PFAR PRA2 /0; PMO0; PMO1 PMO0; PMO2 PMO1; PTRA /90; PTHO /80; PIRB; "
    "PMIG.";
// One code may open several items: RCIE is enough for AWMX, while AWJX needs RARB as well.
static_assert(CountTechItems(kWoodElfItems) == 66);
constexpr std::array<TechTreeItem, 66> kWoodElfTree = ParseTechItems<66>(kWoodElfItems);

// Race 8.
constexpr const char kDarkElfItems[] =
    "Buildings: BKT0; BKT1; BKT2; BKT3; BKT4; BAE0 BKT2; BAE1 BKT3; BAE2 BKT4; BATL BKT0; BPTO BKT0; "
    "BAGR PBUR; BPAC BKT1; BPDU BKT2; BPDA BKT2; BPMP BKT3; BWRA BKT0; BWTM BKT0; BWE0 BKT0; "
    "BWE1 BKT0; BWE2 BKT0. Units: AEBX; AUIX; AKIX; AKMX RCIE; AKCX RANI; AKNX RMAN; AKJX RMAN+RMOR; "
    "AEAX AEBX+PWSP /70; AKGX BKT4; AAPH; AAHA; AAIM; AADR; ASFP; ASFC; ASWP; ASFM; ASWM. "
    "Research: RCIE; RANI; RMAN; RMOR; PRE0 /20; PRE1 PRE0 /20; PRE2 PRE1 /20; PBUR /70; PFLE /80; "
    "PBOW; PFLA /100; PSLH /70; PBLP; PDAO; PMR0 /30; PMR1 PMR0 /30; PMR2 PMR1 /30; PSO0 /35; "
    "PSO1 PSO0 /35; PSAC /80; PDAR /95; PME0 /20; PME1 PME0 /20; PME2 PME1 /20; PWSP; PHAG.";
// Codes may be shared between races. AUIX and BAGR are also in the list of race 2, and each race's
// data goes into its own row of the same table entry.
static_assert(CountTechItems(kDarkElfItems) == 64);
constexpr std::array<TechTreeItem, 64> kDarkElfTree = ParseTechItems<64>(kDarkElfItems);

// A compile-time constant, so that the checks below can search it inside static_asserts.
constexpr std::array<uint32_t, kFixedTechSlotCount> kSlotCodes = JoinSlotCodes();

constexpr bool HasFixedSlot(uint32_t code) {
    for (uint32_t slotCode : kSlotCodes) {
        if (slotCode == code) return true;
    }
    return false;
}

// The build stops at a code without an entry, so every listed code must name a fixed slot.
template <size_t N>
constexpr bool EveryCodeHasSlot(const std::array<TechTreeItem, N>& items) {
    for (const TechTreeItem& item : items) {
        if (!HasFixedSlot(item.code)) return false;
        for (uint32_t requirement : item.requirements) {
            // Zero marks an unused requirement slot and is skipped. BuildTechTree looks up only
            // the item codes, so a mistyped requirement would not stop the build at run time; this
            // test catches it.
            if (requirement != 0 && !HasFixedSlot(requirement)) return false;
        }
    }
    return true;
}

// One check for each race; a new race list needs its own line here.
static_assert(EveryCodeHasSlot(kHumanTree));
static_assert(EveryCodeHasSlot(kDwarfTree));
static_assert(EveryCodeHasSlot(kUndeadTree));
static_assert(EveryCodeHasSlot(kBarbarianTree));
static_assert(EveryCodeHasSlot(kMinotaurTree));
static_assert(EveryCodeHasSlot(kOrcTree));
static_assert(EveryCodeHasSlot(kHighElfTree));
static_assert(EveryCodeHasSlot(kWoodElfTree));
static_assert(EveryCodeHasSlot(kDarkElfTree));

}  // namespace

const std::array<uint32_t, kFixedTechSlotCount> kTechSlotCodes = kSlotCodes;

// The position is the race number by which BuildTechTree picks a list, so the order must stay that
// of the race lists. The entries point into the constant arrays above, which last for the whole
// program, and each count is the loop limit for reading its array.
const std::array<TechRaceItems, kRaceCount> kTechRaceItems = {{
    {kHumanTree.data(), 60},
    {kDwarfTree.data(), 54},
    {kUndeadTree.data(), 54},
    {kBarbarianTree.data(), 53},
    {kMinotaurTree.data(), 58},
    {kOrcTree.data(), 51},
    {kHighElfTree.data(), 65},
    {kWoodElfTree.data(), 66},
    {kDarkElfTree.data(), 64},
}};
