/*
 * Picks the missile sprite code for an attack in four stages: the early rules, the AKNX case that
 * depends on its side's research, the late rules, and last a default by damage kind. The first
 * stage that matches decides, so an attacker whose rule names another kind falls through. An AMIX
 * shows EMM3 with kind 4 but EMC0 with kind 1.
 */
#include "rules/MissileEffect.h"

#include "engine/core/FourCharCode.h"
#include "rules/Side.h"
#include "rules/TypeCodeTables.h"

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

struct MissileRule {
    uint32_t attacker;
    int16_t kind;   // -1: any kind
    uint32_t missile;
};

// Attackers with a missile of their own; the first matching rule wins.
constexpr MissileRule kEarlyRules[] = {
    {C("AMIX"), 4, C("EMM3")}, {C("AEGX"), 0, C("EMA1")}, {C("ABIX"), 0, C("EMA3")},
    {C("AOMX"), 1, C("EMC0")}, {C("ADNX"), 0, C("EMA4")}, {C("AHGR"), 4, C("EMM2")},
    {C("AHGW"), 4, C("EMM2")}, {C("AHGB"), 4, C("EMM2")}, {C("AEAX"), 4, C("EMM1")},
};
constexpr MissileRule kLateRules[] = {
    {C("ASCA"), 1, C("EMC1")}, {C("ADMX"), 0, C("EMA5")}, {C("BPCA"), -1, C("EMM2")},
    {C("AADR"), -1, C("EMF1")}, {C("AOXX"), 4, C("EMM5")},
};

template <size_t N>
bool MatchRule(const MissileRule (&rules)[N], uint32_t attacker, int16_t kind, uint32_t& missile) {
    for (const MissileRule& rule : rules) {
        // A negative rule kind matches every damage kind, so BPCA gets EMM2 whatever the kind.
        // missile stays untouched when no rule matches.
        if (rule.attacker == attacker && (rule.kind < 0 || rule.kind == kind)) {
            missile = rule.missile;
            return true;
        }
    }
    return false;
}

}  // namespace

uint32_t GetMissileEffectCode(const AttackValues& attack, uint32_t attackerCode, int16_t side) {
    const int16_t kind = attack.damageKind;
    uint32_t missile = 0;
    if (MatchRule(kEarlyRules, attackerCode, kind, missile)) return missile;
    if (attackerCode == C("AKNX") && kind == 4) {
        // A negative side skips the research lookup and shows EMM1, as a side without PDAR does.
        return (side >= 0 && Side::GetResearchLevel(side, C("PDAR")) != 0) ? C("EMM4") : C("EMM1");
    }
    if (MatchRule(kLateRules, attackerCode, kind, missile)) return missile;
    switch (kind) {
        case 0: return IsHeroUnitCode(attackerCode) ? C("EMA1") : C("EMA0");
        case 1: return C("EMC0");
        case 2: return C("EMA0");
        case 3: return C("EMF0");
        case 4: return C("EMM0");
        case 6: return C("EMA2");
        // Kind 5 and values outside 0 to 6 end here.
        default: return C("EMA0");
    }
}
