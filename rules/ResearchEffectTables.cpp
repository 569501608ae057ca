/*
 * Holds the data that turns a research code into effects: the unit upgrades and the rule flags.
 * The code that applies them goes through the whole of each table, so one code may stand in
 * several rows and one row may serve several codes.
 */
#include "rules/ResearchEffectTables.h"

#include "engine/core/FourCharCode.h"

namespace {

// Gives the null unit list a readable name in the rows; such a row selects types by ability mask
// instead of by code.
constexpr const char* kAllButBits18And21 = nullptr;

}  // namespace

// Amounts add up over researches: PIR0 and PIR1 each give AMIX and AMGX 5 damage, so both together
// give 10. Keep the row count constant in step with this list, since a shorter list still compiles
// and leaves rows with null research text, which the code walk cannot read.
const std::array<ResearchUpgradeRow, kResearchUpgradeRowCount> kResearchUpgradeRows = {{
    {"PPGU PRGU", kUpgradeCombat, 3, "AHIX"},
    {"PWAR", kUpgradeCombat, 2, "AHCX AHDX AECX AWCX AKCX ABCX"},
    {"PFLE", kUpgradeDamage, 5, "AHMX ADMX AEMX AWMX AKMX AEGX AASP"},
    {"PBOW", kUpgradeRange, 2, "AHMX ADMX AEMX AWMX AKMX AEGX AASP"},
    {"PBOM", kUpgradeRange, 2, "AHMX ADMX AEMX AWMX AKMX AEGX AASP"},
    {"PBOM", kUpgradeDamage, 5, "AHMX ADMX AEMX AWMX AKMX AEGX AASP"},
    {"PKNI", kUpgradeCombat, 2, "AHDX"},
    {"PKNI", kUpgradeArmor, 2, "AHDX"},
    {"PWE0 PWE1 PMIT PANT", kUpgradeDamage, 5, kAllButBits18And21},
    {"PMSG PMSR", kUpgradeArmor, 3, "ADSX"},
    {"PSIE", kUpgradeRange, 4, "ADNX ASCA"},
    {"PZOM", kUpgradeCombat, 2, "AUBX"},
    {"PTOM", kUpgradeCombat, 3, "AUJX"},
    {"PHAU", kUpgradeArmor, 3, "AUKX AUXX"},
    {"PWAI", kUpgradeCombat, 3, "AUKX AUXX"},
    {"PSTA", kUpgradeRange, 2, "AUMX"},
    {"PLKG", kUpgradeCombat, 2, "AUMX"},
    {"PHOM", kUpgradeArmor, 3, "ABCX AAPE"},
    {"PHOR", kUpgradeArmor, 2, "ABCX AAPE"},
    {"PREA", kUpgradeCombat, 3, "ABCX AAPE"},
    {"PTRM", kUpgradeCombat, 2, "ABCX AAPE"},
    {"PHUN", kUpgradeRange, 2, "ABIX"},
    {"PBAR", kUpgradeDamage, 10, "ABGX"},
    {"PSPE", kUpgradeDamage, 10, "ABIX"},
    {"PGLA", kUpgradeCombat, 2, "ABIX AMIX ABGX"},
    {"PTRK", kUpgradeArmor, 3, "ABIX"},
    {"PIR0 PIR1", kUpgradeDamage, 5, "AMIX AMGX"},
    {"PHAN", kUpgradeCombat, 3, "AMIX AMGX"},
    {"PWIN", kUpgradeArmor, 3, "AMIX AMGX"},
    {"PHAG", kUpgradeCombat, 3, "AAHA"},
    {"PTHU", kUpgradeDamage, 10, "AOJX"},
    {"PWF0 PWF1 PWF2", kUpgradeArmor, 2, "AOCX"},
    {"PDWA", kUpgradeDamage, 10, "AEIX"},
    {"PDK0 PDK1 PDK2", kUpgradeCombat, 2, "AECX"},
    {"PUNI", kUpgradeDamage, 10, "AEDX"},
    {"PMIG", kUpgradeCombat, 3, "AWJX"},
    {"PTHO", kUpgradeDamage, 10, "AWJX"},
    {"PDAR", kUpgradeDamage, 10, "AKNX"},
}};

// PZOM and PHUN also have upgrade rows, so they both raise units and set a flag.
const std::array<ResearchFlagRow, kResearchFlagCount> kResearchFlagRows = {{
    {MakeFourCharCode("PPAL"), kResearchFlagPPAL},
    {MakeFourCharCode("PGRA"), kResearchFlagPGRA},
    {MakeFourCharCode("PZOM"), kResearchFlagPZOM},
    {MakeFourCharCode("PTOR"), kResearchFlagPTOR},
    {MakeFourCharCode("PFAL"), kResearchFlagPFAL},
    {MakeFourCharCode("PDKL"), kResearchFlagPDKL},
    {MakeFourCharCode("PNOP"), kResearchFlagPNOP},
    {MakeFourCharCode("PCOW"), kResearchFlagPCOW},
    {MakeFourCharCode("PRAB"), kResearchFlagPRAB},
    {MakeFourCharCode("PHUN"), kResearchFlagPHUN},
}};
