/*
 * Fills the constant tables of what a worker may place. Each code is packed from its text at
 * compile time, and the T overloads set a tier's count from the number of texts given, so count
 * and list cannot drift apart.
 */
#include "world/UnitStatisticsTables.h"

#include "engine/core/FourCharCode.h"

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

// Zeros pad the unused places: T("BPLI") gives count 1 and codes {BPLI, 0, 0, 0}, so readers stop
// at count.
constexpr BuildTier T(const char* a) { return {1, {C(a), 0, 0, 0}}; }
constexpr BuildTier T(const char* a, const char* b) { return {2, {C(a), C(b), 0, 0}}; }
constexpr BuildTier T(const char* a, const char* b, const char* c) { return {3, {C(a), C(b), C(c), 0}}; }
constexpr BuildTier T(const char* a, const char* b, const char* c, const char* d) {
    return {4, {C(a), C(b), C(c), C(d)}};
}

}  // namespace

// At level 2, race 0 gets tiers 0 and 1: six codes, BKP0 to BPMA.
const std::array<std::array<BuildTier, kBuildTierCount>, kRaceCount> kBuildTiers = {{
    {{T("BKP0", "BABA", "BPSM"), T("BPSB", "BPAC", "BPMA"), T("BAE0", "BPCA"), T("BPLI")}},
    {{T("BKP0", "BABA", "BPSM"), T("BPAC", "BPMA", "BWT0"), T("BPIN", "BAE0"), T("BPLI")}},
    {{T("BKP0", "BPTO", "BPSM", "BAGR"), T("BPBA"), T("BAE0", "BPDA", "BPDU"), T("BPLI")}},
    {{T("BKH0", "BPAR", "BPST"), T("BPCO", "BPMA"), T("BAE0", "BPDA"), T("BPHG")}},
    {{T("BKH0", "BPAR", "BPST", "BPSM"), T("BPCO"), T("BAE0", "BPDA", "BPIN"), T("BPHG")}},
    {{T("BKH0", "BPAR", "BPST"), T("BPCV", "BPOH"), T("BAE0", "BPDU"), T("BPHG", "BWTP")}},
    {{T("BKT0", "BATL", "BPHE"), T("BPAC", "BPMA"), T("BAE0", "BPDS", "BPCA"), T("BPMP")}},
    {{T("BKT0", "BATL", "BPHE", "BPST"), T("BPAC"), T("BAE0", "BPIN"), T("BPWT", "BPMP")}},
    {{T("BKT0", "BATL", "BAGR", "BPTO"), T("BPAC"), T("BAE0", "BPDU", "BPDA"), T("BPMP")}},
}};

const std::array<uint32_t, kRaceGroupCount> kTowerCodes = {C("BWTC"), C("BWTR"), C("BWTM")};

// Race 4 takes row 4 mod 3 = 1, the BWN pieces, but tower 4 / 3 = 1, BWTR.
const std::array<std::array<uint32_t, kWallPieceCount>, kRaceGroupCount> kWallCodes = {{
    {C("BWG0"), C("BWG1"), C("BWG2")},
    {C("BWN0"), C("BWN1"), C("BWN2")},
    {C("BWE0"), C("BWE1"), C("BWE2")},
}};

const uint32_t kGateCode = C("BWRA");
