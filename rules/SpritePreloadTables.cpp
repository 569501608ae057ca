/*
 * Fixed lists of sprites to preload, with bounds-checked functions that hand them out. Helpers
 * build the entries at compile time from four-character codes, and the helper chosen sets the
 * action mask. Rows for races and schools are gathered into arrays where the position is the race
 * or school number. The accessors return spans over these constant arrays, which live as long as
 * the program, so callers neither copy nor free anything.
 */
#include "engine/core/FourCharCode.h"
#include "rules/SpritePreload.h"

#include <array>

namespace {

// The mask 287 is 1 + 2 + 4 + 8 + 16 + 256, one bit for each of actions 0-4 and 8.
constexpr SpritePreloadRequest U(const char* code) { return {MakeFourCharCode(code), kPreloadMaskUnit}; }
// Adds bit 6 to the unit mask: 287 + 64 = 351. A unit listed with U instead would have action 6
// loaded when first drawn.
constexpr SpritePreloadRequest C(const char* code) { return {MakeFourCharCode(code), kPreloadMaskUnitCast}; }
// The mask 289 is 1 + 32 + 256, so actions 1-4 are not requested.
constexpr SpritePreloadRequest B(const char* code) { return {MakeFourCharCode(code), kPreloadMaskBuilding}; }
constexpr SpritePreloadRequest E(const char* code) { return {MakeFourCharCode(code), kPreloadMaskDefault}; }
// Keeps the spell number beside the code, because the map pass checks the hero's flag by that
// number and not by the position in the row.
constexpr SpellEffectPreload S(int16_t spell, const char* code) { return {spell, MakeFourCharCode(code)}; }

// Unit rows follow the side race numbers 0-8, and entries are requested from left to right. When
// the budget runs out, the entries further right are the ones left for later. Rows may differ in
// length: this one has nine entries, that of race 3 has five.
constexpr SpritePreloadRequest kUnits0[] = {U("AHBX"), U("AHIX"), U("AHMX"), U("AHCX"), U("AHDX"),
                                            C("AHGR"), C("AHGW"), C("AHGB"), U("ASCA")};
constexpr SpritePreloadRequest kUnits1[] = {U("ADSX"), U("ADIX"), U("ADMX"), C("ADGX"),
                                            U("ADJX"), U("ADNX"), U("ASBA"), U("ASCA")};
constexpr SpritePreloadRequest kUnits2[] = {U("AUIX"), U("AUBX"), U("AUJX"), U("AUKX"),
                                            U("AUXX"), U("AULX"), U("AUMX"), C("AUGX")};
constexpr SpritePreloadRequest kUnits3[] = {U("ABBX"), U("ABIX"), U("ABCX"), U("AMIX"), C("ABGX")};
// A code may stand in several rows, as ABBX and AMIX do for races 3 and 4. Changing an entry in
// one row leaves the other race as it was.
constexpr SpritePreloadRequest kUnits4[] = {U("ABBX"), U("AOXX"), U("AMIX"), C("AMGX"), U("ASCA")};
constexpr SpritePreloadRequest kUnits5[] = {U("AOBX"), U("AOSX"), U("AOIX"), U("AOXX"),
                                            U("AOCX"), U("AOJX"), U("AOMX"), C("AOGX")};
constexpr SpritePreloadRequest kUnits6[] = {U("AEBX"), U("AEIX"), U("AEMX"), U("AECX"),
                                            U("AENX"), U("AEAX"), C("AEGX")};
constexpr SpritePreloadRequest kUnits7[] = {U("AEBX"), U("AWMX"), U("AWCX"), U("AWNX"),
                                            U("AWJX"), U("AEXX"), U("AEAX"), C("AWGX")};
constexpr SpritePreloadRequest kUnits8[] = {U("AEBX"), U("AUIX"), U("AKIX"), U("AKMX"), U("AKCX"),
                                            U("AKNX"), U("AKJX"), U("AEAX"), C("AKGX")};

// Building rows open with the five levels of one family, which follows race / 3: BKP for races
// 0-2, BKH for 3-5 and BKT for 6-8. Race 4 gives 4 / 3 = 1, so its row starts with BKH0.
constexpr SpritePreloadRequest kBuildings0[] = {B("BKP0"), B("BKP1"), B("BKP2"), B("BKP3"), B("BKP4"), B("BABA"),
                                                B("BPSM"), B("BPMA"), B("BPAC"), B("BPLI"), B("BPCA"), B("BPSB")};
constexpr SpritePreloadRequest kBuildings1[] = {B("BKP0"), B("BKP1"), B("BKP2"), B("BKP3"), B("BKP4"), B("BABA"),
                                                B("BPSM"), B("BPMA"), B("BPAC"), B("BPLI"), B("BPIN"), B("BWT0")};
constexpr SpritePreloadRequest kBuildings2[] = {B("BKP0"), B("BKP1"), B("BKP2"), B("BKP3"), B("BKP4"), B("BAGR"),
                                                B("BPTO"), B("BPSM"), B("BPDA"), B("BPBA"), B("BPLI"), B("BPDU")};
// Eleven entries where the other building rows have twelve. The span carries the length, so no
// filler entry is needed.
constexpr SpritePreloadRequest kBuildings3[] = {B("BKH0"), B("BKH1"), B("BKH2"), B("BKH3"), B("BKH4"), B("BPAR"),
                                                B("BPST"), B("BPMA"), B("BPCO"), B("BPDA"), B("BPHG")};
constexpr SpritePreloadRequest kBuildings4[] = {B("BKH0"), B("BKH1"), B("BKH2"), B("BKH3"), B("BKH4"), B("BPAR"),
                                                B("BPST"), B("BPSM"), B("BPCO"), B("BPDA"), B("BPIN"), B("BPHG")};
constexpr SpritePreloadRequest kBuildings5[] = {B("BKH0"), B("BKH1"), B("BKH2"), B("BKH3"), B("BKH4"), B("BPAR"),
                                                B("BPST"), B("BPCV"), B("BPDU"), B("BPHG"), B("BPOH"), B("BWTP")};
constexpr SpritePreloadRequest kBuildings6[] = {B("BKT0"), B("BKT1"), B("BKT2"), B("BKT3"), B("BKT4"), B("BATL"),
                                                B("BPHE"), B("BPAC"), B("BPMA"), B("BPDS"), B("BPCA"), B("BPMP")};
constexpr SpritePreloadRequest kBuildings7[] = {B("BKT0"), B("BKT1"), B("BKT2"), B("BKT3"), B("BKT4"), B("BATL"),
                                                B("BPHE"), B("BPST"), B("BPAC"), B("BPIN"), B("BPMP"), B("BPWT")};
constexpr SpritePreloadRequest kBuildings8[] = {B("BKT0"), B("BKT1"), B("BKT2"), B("BKT3"), B("BKT4"), B("BATL"),
                                                B("BPTO"), B("BAGR"), B("BPAC"), B("BPDU"), B("BPDA"), B("BPMP")};

// The position is the race number, so a row moved or inserted here gives the races after it the
// wrong units.
constexpr std::array<std::span<const SpritePreloadRequest>, kPreloadRaceCount> kRaceUnits = {
    kUnits0, kUnits1, kUnits2, kUnits3, kUnits4, kUnits5, kUnits6, kUnits7, kUnits8};
// Must keep the same race order as kRaceUnits, since one race number is used for both lookups.
constexpr std::array<std::span<const SpritePreloadRequest>, kPreloadRaceCount> kRaceBuildings = {
    kBuildings0, kBuildings1, kBuildings2, kBuildings3, kBuildings4,
    kBuildings5, kBuildings6, kBuildings7, kBuildings8};

// Indexed by hero race, which is numbered differently from a side's race. Index 6 is AUHX here,
// while the AU units stand in the row of side race 2. Passing a side race would pick another
// race's hero.
constexpr const char* kHeroSprites[kPreloadHeroRaceCount] = {"AHHX", "ADHX", "AEHX", "AWHX",
                                                             "AKHX", "ABHX", "AUHX", "AOHX"};

// The school 3 EZ18 between spells 34 and 36 follows spell 35, and the school 4 EZ35 between
// spells 42 and 45 follows spell 43: the school's spells that have no effect of their own.
constexpr SpellEffectPreload kSchool0[] = {S(0, "EZ11"), S(1, "EZ20"), S(2, "EZ21"), S(3, "EZ22"), S(4, "EZ11"),
                                           S(5, "EZ19"), S(6, "EZ23"), S(7, "EZ11"), S(8, "EZ24"), S(9, "EZ20")};
constexpr SpellEffectPreload kSchool1[] = {S(10, "EZ08"), S(11, "EZ08"), S(12, "EZ19"), S(13, "EZ05"),
                                           S(14, "EZ08"), S(15, "EZ26"), S(16, "EZ27"), S(17, "EZ27"),
                                           S(18, "EZ07"), S(19, "EZ08")};
// Spell 20 has no entry, so the row starts at 21 and a position is not the spell number modulo 10.
constexpr SpellEffectPreload kSchool2[] = {S(21, "EZ30"), S(22, "EF04"), S(23, "EZ28"), S(24, "EZ06"), S(25, "EZ33"),
                                           S(26, "EZ30"), S(27, "EZ32"), S(28, "EZ14"), S(29, "EZ32")};
constexpr SpellEffectPreload kSchool3[] = {S(30, "EZ14"), S(31, "EZ15"), S(32, "EZ16"), S(33, "EZ17"),
                                           S(34, "EZ18"), S(35, "EZ18"), S(36, "EZ09"), S(37, "EZ18"),
                                           S(38, "EZ19"), S(39, "EZ14")};
// Spells 40, 41, 44, 47 and 49 have no entry and request nothing. EZ35 stands under three spells,
// so a hero who knows just one of 43, 46 and 48 still gets it.
constexpr SpellEffectPreload kSchool4[] = {S(42, "EZ39"), S(43, "EZ35"), S(45, "EZ20"), S(46, "EZ35"),
                                           S(48, "EZ35")};
constexpr SpellEffectPreload kSchool5[] = {S(50, "EZ34"), S(51, "EZ36"), S(52, "EZ37"), S(53, "EZ34"),
                                           S(54, "EZ34"), S(55, "EZ34"), S(56, "EZ34"), S(57, "EZ34"),
                                           S(58, "EZ37"), S(59, "EZ35")};
constexpr SpellEffectPreload kSchool6[] = {S(60, "EZ00"), S(61, "EZ00"), S(62, "EZ19"), S(63, "EZ00"),
                                           S(64, "EZ34"), S(65, "EZ34"), S(66, "EZ00"), S(67, "EZ08"),
                                           S(68, "EZ00"), S(69, "EZ00")};
// Spells 75 and 78 have no entry.
constexpr SpellEffectPreload kSchool7[] = {S(70, "EZ20"), S(71, "EZ20"), S(72, "EZ39"), S(73, "EZ00"),
                                           S(74, "EZ20"), S(76, "EZ35"), S(77, "EZ40"), S(79, "EZ34")};

// The position is the school, which equals spell / 10: spell 45 is found in row 4. An entry placed
// in another school's row would depend on the wrong school level.
constexpr std::array<std::span<const SpellEffectPreload>, kSpellSchoolCount> kSchools = {
    kSchool0, kSchool1, kSchool2, kSchool3, kSchool4, kSchool5, kSchool6, kSchool7};

// Requested after the hero and before the local race's units, so these effects get their share of
// the budget ahead of both race lists.
constexpr SpritePreloadRequest kCommonRacePass[] = {
    E("IDLG"), E("IMAP"), E("EMS0"), E("EMS1"), E("EMS2"), E("EMS3"), E("EMS4"), E("EMS5"),
    E("EDTH"), E("EDT1"), E("EDT2"), E("EDB0"), E("EDB1"), E("EDB2"), E("ERIX"), E("ERNX"),
    E("EMDI"), E("EF01"), E("EF02"), E("EF03"), E("EZ12"), E("EMX0"), E("EMX1"), E("EMA0")};
// Requested last in the races pass, whatever the local race is.
constexpr SpritePreloadRequest kSharedBuildings[] = {B("BAE0"), B("BAE1"), B("BAE2"), B("BASH")};
constexpr SpritePreloadRequest kSpellSchool[] = {E("EZ04"), E("EZ03"), E("EZ10")};
// EMX0, EMX1 and EF01-EF03 also stand in the common list of the races pass, so the map pass asks
// for them again.
constexpr SpritePreloadRequest kCommonMapPass[] = {E("EMDP"), E("EMDG"), E("EMDS"), E("EMDD"), E("EMDR"),
                                                   E("EZDW"), E("EMX1"), E("EMX0"), E("EF01"), E("EF02"),
                                                   E("EF03"), E("EX01"), E("EMD4")};
// Image numbers for the graphics device, not sprite codes, which is why they carry no action mask.
constexpr int32_t kRacePassImages[] = {102, 321, 475, 392};

}  // namespace

std::span<const SpritePreloadRequest> RaceUnitPreloads(int race) {
    // The test covers both ends, so the -1 used for a missing local race gives an empty span and
    // not a read before the array.
    if (race < 0 || race >= kPreloadRaceCount) return {};
    return kRaceUnits[race];
}

std::span<const SpritePreloadRequest> RaceBuildingPreloads(int race) {
    if (race < 0 || race >= kPreloadRaceCount) return {};
    return kRaceBuildings[race];
}

std::span<const SpellEffectPreload> SchoolSpellEffects(int school) {
    // An empty span lets a caller loop over the result without a test of its own.
    if (school < 0 || school >= kSpellSchoolCount) return {};
    return kSchools[school];
}

uint32_t HeroSpriteForRace(int heroRace) {
    // Hero race 8 or -1 gives 0, which callers must treat as no sprite.
    if (heroRace < 0 || heroRace >= kPreloadHeroRaceCount) return 0;
    // The names are stored as text and turned into a code at the call, unlike the entries of the
    // request tables.
    return MakeFourCharCode(kHeroSprites[heroRace]);
}

// The array converts to a span that takes its length along, so adding an entry to the table needs
// no change here or in the callers.
std::span<const SpritePreloadRequest> CommonRacePassPreloads() { return kCommonRacePass; }
std::span<const SpritePreloadRequest> SharedBuildingPreloads() { return kSharedBuildings; }
std::span<const SpritePreloadRequest> SpellSchoolPreloads() { return kSpellSchool; }
std::span<const SpritePreloadRequest> CommonMapPassPreloads() { return kCommonMapPass; }
std::span<const int32_t> RacePassImages() { return kRacePassImages; }
