/*
 * Turns lists of four-character codes, written as text, into constant arrays while compiling. Each
 * list goes through ParseCodeList with its count from the header, and the static asserts compare
 * the same count with CountCodeList, so adding or dropping a code without changing the count stops
 * the build. The two functions at the end search such arrays for a code.
 */
#include "rules/TypeCodeTables.h"

#include "engine/core/FourCharCode.h"

#include <algorithm>

namespace {

// Adjacent literals are joined without a separator, so the space that ends each row but the last
// is needed: without it AAAR and AADE would run together as AAARAADE.
constexpr char kStandardUnitList[] =
    "AEIX AKIX AEDX AEBX AKMX AECX AEMX AKCX AHBX AHCX AHDX AHIX AAPE AHMX AUIX AULX ADIX ADJX AEAX AAAR "
    "AADE AAIM AAEA AUBX ACSH AAEF AUGX ACCO AAHA AASP ADBX ADMX AUKX AOMX ADSX ADNX AUXX AUJX AWJX ACGO "
    "ADGX AUMX AADR AWMX ASWM AHGR AHGW AAEY ABIX AMGX AWNX AOCX AOBX AOSX AOIX AHGB ABBX ASFC ABGX ABCX "
    "AMIX AABA ASBA ASCA AOJX AOGX AONX AAEG AAEE ASFM ASFP ASWC ASWP AARI AENX AAPH AEGX AWIX AWCX AEXX "
    "AWGX AKNX AKGX AKJX AOXX AAEW";
constexpr char kHeroUnitList[] = "AHHX ADHX AEHX AWHX AKHX ABHX AUHX AOHX";
// Same eight codes as kHeroUnitList in another order, so a hero's slot is not its sprite entry:
// AHHX is slot 86 + 0 = 86 but sprite entry 86 + 1 = 87.
constexpr char kHeroSpriteList[] = "AEHX AHHX ADHX AUHX ABHX AOHX AWHX AKHX";
constexpr char kBuildingList[] =
    "BKT0 BKT1 BKT2 BKT3 BKT4 BKP0 BKP1 BKP2 BKP3 BKP4 BKH0 BKH1 BKH2 BKH3 BKH4 BRG0 BRG1 BRG2 BABA BPAR "
    "BPCA BPAC BPDA BPST BZPY BPIN BPLI BPSB BPSM BMBP BPMA BMSH BRC0 BRC1 BRC2 BPHG BPTO BWT0 BATL BWBR "
    "BPDU BAGR BRM0 BRM1 BRM2 BPMP BMCP BPOH BRS0 BRS1 BRS2 BWRA BASH BAE0 BAE1 BAE2 BPHE BWTP BWGC BWGS "
    "BWGI BWTC BWG0 BWG1 BZMA BPBA BPCO BPCV BPDS BPWT BWG2 BWN0 BWN1 BWN2 BWE0 BWE1 BWE2 BWTR BWTM BMFL";
constexpr char kFeatureList[] =
    "FPB0 FPB1 FPB2 FPB3 FPB4 FPB5 FPB6 FPB7 FPB8 FPM0 FPM1 FPM2 FPM3 FPM4 FPM5 FPM6 FPM7 FPM8 FPP0 FPP1 "
    "FPP2 FPP3 FPP4 FPD0 FPD1 FPD2 FPD3 FPD4 FPD5 FPS0 FPS1 FPS2 FPS3 FPS4 FPS5 FPS6 FPF0 FPF1 FPF2 FSO0 "
    "FMS0 FMS1 FSC0 FSC1 FST0 FML0 FML1 FRB0 FRS0 FRS1 FRS2 FSH0 FSH1 FMB0 FMB1 FRB1 FRB2 FRB3 FRM0 FRM1 "
    "FRM2 FRM3 FRS3 FRP0 FRP1 FRP2 FRP3 FST1 FST2 FST3 FSW0 FSW1 FSH2 FSR0 FSR1 FSR2 FSR3 FSR4 FSR5 FSR6 "
    "FSR7 FSR8 FMG0 FPW0 FPW1 FSO1 FSW2 FPW2 FPW3 FSA0 FSA1 FSA2 FSA3 FSC2 FSF0 FSF1 FSF2 FSF3 FSF4 FSF5 "
    "FSF6 FSF7 FMW0 FMW1 FMD0 FSR9 FSRA FSS0 FMM0 FMM1 FMF0 FMF1 FMF2 FMF3 FMD1 FMD2 FSH3 FSH4 FSH5";
constexpr char kMissileList[] = "EMA0 EMA1 EMM0 EMM1 EMF0 EMA2 EMC0 EMM2 EMM3 EMA4 EMC1 EMA3 EMA5 EMM4 EMF1 EMM5";
// The digits in a code do not give its position: EZ24 is entry 56, while EZ23 comes later as entry
// 64. Sorting the list would move entries.
constexpr char kEffectList[] =
    "EPGR ERIX ERNX EBLD EDTH EMS0 EMS1 EMDP EMDC EMDT EF01 EX01 EZ00 EZ01 EZ02 EMDS EMDZ EZ03 EZ04 EMDI "
    "ETX0 ETX1 ETX2 ETX3 EZ05 EZ06 EZ07 EZ08 EZ09 EF02 EF03 EZ10 EZ11 EZ12 EZ13 EDB0 EDB1 EDB2 EDT1 ECM0 "
    "EDT2 EMDR EMDF EMDD EMDQ EZ14 EZ15 EZ16 EZ17 EZ18 EMD4 EWTH EZ19 EZ20 EZ21 EZ22 EZ24 EZ25 EZ26 EZ27 "
    "EMS2 EMS3 EMS4 EMS5 EZ23 EF04 EZ28 EMDG EMDL EMDM EMDO EZ29 EZ30 EZ31 EZ32 EZ33 EZ34 EZ35 EZ36 EZ37 "
    "EZ38 EMDX EMX0 EMX1 EZ39 EZ40 EMDA EMRL ESHD EZ41 EZDW EZDV EZDD EFB0 EFB1 EFB2 EFB3 EFB4 EFB5 EFB6 "
    "EFB7 EZ42 EZ43 EZ44 EMDV";
constexpr char kItemList[] = "IDLG IMAP";

// These checks catch a wrong number of codes, but not two codes that changed places.
static_assert(CountCodeList(kStandardUnitList) == kStandardUnitTypeCount);
static_assert(CountCodeList(kHeroUnitList) == kHeroTypeCount);
static_assert(CountCodeList(kHeroSpriteList) == kHeroTypeCount);
static_assert(CountCodeList(kBuildingList) == kBuildingTypeCount);
static_assert(CountCodeList(kFeatureList) == kFeatureTypeCount);
static_assert(CountCodeList(kMissileList) == kMissileCodeCount);
static_assert(CountCodeList(kEffectList) == kEffectSpriteCount);
static_assert(CountCodeList(kItemList) == kItemSpriteCount);

}  // namespace

// The extern declarations in the header give these arrays external linkage; without that include,
// a constexpr array at this level would be private to this source file.
constexpr std::array<uint32_t, kStandardUnitTypeCount> kStandardUnitCodes =
    ParseCodeList<kStandardUnitTypeCount>(kStandardUnitList);
constexpr std::array<uint32_t, kHeroTypeCount> kHeroUnitCodes = ParseCodeList<kHeroTypeCount>(kHeroUnitList);
constexpr std::array<uint32_t, kHeroTypeCount> kHeroSpriteCodes = ParseCodeList<kHeroTypeCount>(kHeroSpriteList);
constexpr std::array<uint32_t, kBuildingTypeCount> kBuildingCodes = ParseCodeList<kBuildingTypeCount>(kBuildingList);
constexpr std::array<uint32_t, kFeatureTypeCount> kFeatureCodes = ParseCodeList<kFeatureTypeCount>(kFeatureList);
constexpr std::array<uint32_t, kMissileCodeCount> kMissileSpriteCodes = ParseCodeList<kMissileCodeCount>(kMissileList);
constexpr std::array<uint32_t, kEffectSpriteCount> kEffectSpriteCodes = ParseCodeList<kEffectSpriteCount>(kEffectList);
constexpr std::array<uint32_t, kItemSpriteCount> kItemSpriteCodes = ParseCodeList<kItemSpriteCount>(kItemList);

bool IsHeroUnitCode(uint32_t code) {
    return std::find(kHeroUnitCodes.begin(), kHeroUnitCodes.end(), code) != kHeroUnitCodes.end();
}

// The ships are scattered over the standard slots (44, 57 and 69 to 72), and ASBA and ASCA share
// their first two letters without being ships, so the codes are listed one by one.
bool IsShipCode(uint32_t code) {
    static constexpr std::array<uint32_t, 6> kShipCodes = {
        MakeFourCharCode("ASFC"), MakeFourCharCode("ASWC"), MakeFourCharCode("ASFM"),
        MakeFourCharCode("ASWM"), MakeFourCharCode("ASFP"), MakeFourCharCode("ASWP"),
    };
    return std::find(kShipCodes.begin(), kShipCodes.end(), code) != kShipCodes.end();
}
