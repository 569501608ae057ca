/*
 * Applies a finished research to a side. ApplyResearch checks and records the code, then the
 * special cases run, followed by the upgrade rows and the flags. Some effects change the units and
 * buildings the side has now, while upgrades, sight bonuses, granted spells and flags are stored
 * per side. Random choices arrive with the call instead of being drawn from the shared generator,
 * and announcements, messages and the map reveal are for the local player only.
 */
#include "rules/Side.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/CostsHelpers.h"
#include "rules/GameDataTables.h"
#include "rules/ItemTextFormat.h"
#include "rules/ResearchEffectTables.h"
#include "rules/ResearchMessage.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/SpellTable.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <limits>

// One index serves both gUnitTypes and a side's row of gUnitUpgrades, so the two must have the
// same number of slots.
static_assert(kUnitUpgradeSlots == kUnitTypeSlots, "one upgrade per unit type slot");

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

constexpr int16_t kResearchDoneAnnouncement = 8;
constexpr int16_t kSpellGrantedAnnouncement = 9;
constexpr int32_t kSpellKnownText = 238;
constexpr int32_t kSpellNotUsableText = 237;
constexpr int32_t kNoHeroForSpellText = 239;
constexpr int kGameTextLength = 79;
constexpr int16_t kMessageBoxShow = 1;
constexpr int16_t kMessageBoxDuration = 7;
constexpr int16_t kResearchManaGain = 15;
constexpr int16_t kEngineeringPercent = 125;
constexpr int16_t kGrantedSpellStep = 10;
// As a target by code, this selects every unit type.
constexpr uint32_t kAllUnitTypes = 0xFFFFFFFFu;
constexpr uint32_t kMaskBits18And21 = (1u << 18) | (1u << 21);
constexpr uint8_t kSpecialAttackStrength = 5;
constexpr uint8_t kSpecialAttackDisease = 6;
constexpr int16_t kSpecialAttackReserve = 1;

// Stops at the ends of the 16-bit range, so that a large gain cannot wrap to a negative value.
int16_t Clamp16(int32_t value) {
    return static_cast<int16_t>(
        std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// An object without a sprite gives 0, so the comparisons with a named unit code fail for it.
uint32_t SpriteCode(const GameObject& object) {
    const MapSprite* sprite = object.GetSprite();
    return sprite != nullptr ? sprite->GetCode() : 0;
}

// Visits the side's objects of one kind in list order.
template <typename T, typename Visit>
void ForEachOwned(int16_t side, int16_t kind, Visit visit) {
    if (gObjects == nullptr) return;
    // The next object is fetched after visit returns, so visit must not delete the object or take
    // it off the side's list.
    for (GameObject* object = gObjects->FirstObjectOf(side); object != nullptr; object = object->GetNextOfPlayer()) {
        if (object->GetKind() != kind) continue;
        if (T* typed = dynamic_cast<T*>(object)) visit(*typed);
    }
}

// Calls visit with each four-character code of a list parted by spaces. A trailing space yields no
// extra code, and an empty list yields none.
template <typename Visit>
void ForEachCode(const char* text, Visit visit) {
    for (const char* p = text; *p != '\0';) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        visit(MakeFourCharCode(p));
        // Going one character at a time keeps a short last code from carrying p past the
        // terminator.
        for (int i = 0; i < 4 && *p != '\0'; ++i) ++p;
    }
}

// The walk cannot be stopped early, so found gathers the result over the whole list.
bool ListsCode(const char* text, uint32_t code) {
    bool found = false;
    ForEachCode(text, [&](uint32_t listed) { found = found || listed == code; });
    return found;
}

void ShowMainMessage(const char* text) {
    if (gWorldEffects == nullptr) return;
    gWorldEffects->SetMessageText(text, kMainMessageBox);
    gWorldEffects->ShowMessageBox(kMessageBoxShow, kMessageBoxDuration, -1, -1);
}

void RevealMap() {
    if (gScene != nullptr) gScene->MarkAllSpritesSeen();
    if (gFogOfWar != nullptr) {
        gFogOfWar->SetFog(false);
        gFogOfWar->SetShroud(false);
    }
    if (gMap != nullptr) gMap->RequestFullRedraw();
}

// Goes through all rows instead of stopping at the first match, because a code may have several:
// PKNI raises both the combat and the armor bonus of AHDX by 2.
void ApplyUpgradeRows(int16_t side, uint32_t code) {
    for (const ResearchUpgradeRow& row : kResearchUpgradeRows) {
        if (!ListsCode(row.research, code)) continue;
        if (row.unitTypes == nullptr) {
            // Mask and inversion together pick the types that have neither of the two bits.
            Side::UpgradeUnitStat(side, false, row.kind, row.amount, kMaskBits18And21, true, true);
            continue;
        }
        ForEachCode(row.unitTypes, [&](uint32_t unitCode) {
            Side::UpgradeUnitStat(side, false, row.kind, row.amount, unitCode, false, false);
        });
    }
}

void SetResearchFlag(int16_t side, uint32_t code) {
    for (const ResearchFlagRow& row : kResearchFlagRows) {
        if (row.research == code) gResearchFlags[row.flag][side] = 1;
    }
}

// Step 5 of a research: everything but the recording and the announcement.
void ApplyResearchEffect(int16_t side, uint32_t code, const ResearchRandomChoice& choice) {
    switch (code) {
    // The three sight researches add up: 2 from PRA0 and 1 each from PRA1 and PRA2 make 4.
    case C("PRA0"): gSightBonus[side] = Clamp16(gSightBonus[side] + 2); break;
    case C("PRA1"):
    case C("PRA2"): gSightBonus[side] = Clamp16(gSightBonus[side] + 1); break;
    case C("PTHA"):
        if (gComputerPlayer[side] != 0) Side::PrimeUnitsAtRandom(side, choice.seed);
        break;
    case C("PSPR"): Side::GrantRandomSpell(side, false, choice.spell); break;
    case C("PARR"): Side::GrantRandomSpell(side, true, choice.spell); break;
    case C("PLI0"):
    case C("PLI1"): Side::AddManaToUnits(side, kResearchManaGain, 0); break;
    case C("PSO0"):
    case C("PSO1"): Side::AddManaToUnits(side, kResearchManaGain, C("AKNX")); break;
    case C("PENG"): Side::ScaleBuildingHitPoints(side, kEngineeringPercent); break;
    case C("PRAB"): Side::GiveSpecialAttack(side); break;
    default: break;
    }
    // The tables are consulted for codes handled above as well: PRAB gives the special attack and
    // also sets its flag.
    ApplyUpgradeRows(side, code);
    SetResearchFlag(side, code);
}

}  // namespace

// Checks the side, the room in the done list and the present level before it changes anything, so
// a refused research leaves no trace.
void Side::ApplyResearch(int16_t side, uint32_t code, const ResearchRandomChoice& choice) {
    if (!IsValidSide(side)) return;
    if (gResearchCounts[side] >= kResearchDoneSlots) return;
    if (GetResearchLevel(side, code) != 0) return;

    // These two spell researches stay out of the done list and the tech count, so that they can be
    // granted again.
    const bool repeatable = code == C("PSPR") || code == C("PARR");
    if (!repeatable) {
        // A count below zero can only come from a damaged saved game; the list starts over then.
        const int slot = std::max<int>(gResearchCounts[side], 0);
        gResearchDone[side][slot] = code;
        gResearchCounts[side] = static_cast<int16_t>(slot + 1);
        AddTechCount(side, code);
    }

    const bool local = side == gLocalPlayer;
    // PFAR only changes what the local player sees; for another side it is recorded and counted,
    // nothing more.
    if (code == C("PFAR")) {
        if (local) RevealMap();
    } else {
        ApplyResearchEffect(side, code, choice);
        // GrantRandomSpell makes its own announcement, so the general one is skipped.
        if (repeatable) return;
    }

    if (!local) return;
    if (gScene != nullptr) gScene->PlayAnnouncement(kResearchDoneAnnouncement);
    // Upgrades show in the selected units' statistics, the mana gain in the hero box.
    gInterfaceHooks->InvalidatePanelArea(kPanelAreaSelection);
    gInterfaceHooks->InvalidatePanelArea(kPanelAreaHeroBox);
}

// Changes one bonus byte for each selected unit type. With capMode, amount is an upper limit, so a
// bonus of 7 with amount 5 becomes 5; otherwise it is added. target is a unit code or
// kAllUnitTypes, or an ability mask when byMask is set.
void Side::UpgradeUnitStat(int16_t side, bool capMode, int16_t kind, uint8_t amount, uint32_t target, bool byMask,
                           bool inverted) {
    if (!IsValidSide(side)) return;
    // The clamp keeps i inside the side's upgrade slots.
    const int types = std::clamp<int>(gUnitTypeCount, 0, kUnitUpgradeSlots);
    for (int i = 0; i < types; ++i) {
        const uint32_t code = gUnitTypes[i].code;
        // With inverted set, a type that shares a bit with target gives true != true and is passed
        // over; one that shares none gives false != true and is selected.
        const bool selected = byMask ? (((GetAbilityMask(code) & target) != 0) != inverted)
                                     : (code == target || target == kAllUnitTypes);
        if (!selected) continue;
        if (uint8_t* bonus = UnitUpgradeByte(gUnitUpgrades[side][i], kind)) {
            *bonus = capMode ? std::min(*bonus, amount) : static_cast<uint8_t>(*bonus + amount);
        }
        // Must follow the change of the byte, so that the units refresh their sight with the new
        // bonus in place.
        if (kind == kUpgradeRange) RefreshSightRanges(side, code);
        // A single code needs no further search, whereas a mask or kAllUnitTypes must see every
        // slot.
        if (!byMask && target != kAllUnitTypes) return;
    }
}

void Side::RefreshSightRanges(int16_t side, uint32_t unitCode) {
    ForEachOwned<Unit>(side, kObjectKindUnit, [&](Unit& unit) {
        if (SpriteCode(unit) == unitCode) unit.UpdateSightRange();
    });
}

// A unitCode of 0 takes in all the side's units; heroes and units without mana are left out either
// way.
void Side::AddManaToUnits(int16_t side, int16_t amount, uint32_t unitCode) {
    ForEachOwned<Unit>(side, kObjectKindUnit, [&](Unit& unit) {
        if (unit.IsHero() || unit.GetMaxMana() <= 0) return;
        if (unitCode != 0 && SpriteCode(unit) != unitCode) return;
        // Current and maximum mana rise together: 20 of 40 with a gain of 15 becomes 35 of 55.
        unit.SetMana(Clamp16(unit.GetMana() + amount), Clamp16(unit.GetMaxMana() + amount));
        gInterfaceHooks->ObjectChanged(PanelEvent::Changed, side, unit.GetId());
    });
}

// Scales current and maximum hit points alike, so a damaged building keeps about the same share.
// Fractions are dropped: at 125 percent, 90 becomes 112. Buildings that cannot be repaired are
// passed over.
void Side::ScaleBuildingHitPoints(int16_t side, int16_t percent) {
    ForEachOwned<Building>(side, kObjectKindBuilding, [&](Building& building) {
        if (!building.CanBeRepaired()) return;
        // Formed in 32 bits: a building above 262 hit points would wrap negative in 16.
        BuildingStats& stats = building.Stats();
        stats.hitPoints = Clamp16(int32_t{stats.hitPoints} * percent / 100);
        stats.maxHitPoints = Clamp16(int32_t{stats.maxHitPoints} * percent / 100);
    });
}

// Sets fixed values instead of adding to them, so a second call would only refill the reserve. It
// reaches just the AOCX units the side has now.
void Side::GiveSpecialAttack(int16_t side) {
    ForEachOwned<Unit>(side, kObjectKindUnit, [&](Unit& unit) {
        if (SpriteCode(unit) != C("AOCX")) return;
        UnitStats& stats = unit.Stats();
        stats.specialAttackStrength = kSpecialAttackStrength;
        stats.specialAttackKind = kSpecialAttackDisease;
        stats.specialAttackReserve = kSpecialAttackReserve;
    });
}

void Side::PrimeUnitsAtRandom(int16_t side, uint16_t seed) {
    // The shared generator's arithmetic on a state of the message's own, so every machine draws
    // the same coin for the same unit.
    uint32_t state = seed;
    // The coins follow the order of the side's list, so that order must also agree between
    // machines.
    ForEachOwned<Unit>(side, kObjectKindUnit, [&](Unit& unit) {
        // Units of other types return before the state advances and so do not shift the coins.
        if (SpriteCode(unit) != C("AMIX")) return;
        state = (state * 25173u + 13849u) & 0xFFFFu;
        // States up to 32767 give coin 0 and larger ones coin 1; the clamp matters only for 65535,
        // which would otherwise give 2. Seed 1 leads to state 39022 and coin 1, so that unit is
        // not primed.
        const int32_t coin = std::clamp<int32_t>(static_cast<int32_t>(state) * 2 / 65535 + 1, 1, 2) - 1;
        if (coin == 0) {
            unit.SetDamageFlag(1);
            unit.SetActionCounter(1);
        }
    });
}

// Adds a chosen spell to the side's granted spells. The announcement comes before the hero check,
// so the local player hears it even when no spell can be given.
void Side::GrantRandomSpell(int16_t side, bool advanced, int16_t spell) {
    if (!IsValidSide(side)) return;
    const bool local = side == gLocalPlayer;
    if (local && gScene != nullptr) gScene->PlayAnnouncement(kSpellGrantedAnnouncement);

    const Unit* hero = gPlayerHeroes[side];
    // A hero without hit points counts as no hero, and the grant is then lost instead of being
    // kept for later.
    if (hero == nullptr || hero->GetHitPoints() <= 0) {
        if (local) {
            char text[kGameTextLength + 1];
            ShowMainMessage(GetGameText(kNoHeroForSpellText, text, kGameTextLength));
        }
        return;
    }

    const auto& pool = advanced ? gAdvancedSpellResearchPool : gSpellResearchPool;
    // A zero in the chosen pool means the spell is not on offer there, so nothing is granted and
    // no message appears.
    if (spell < 0 || spell >= kGrantedSpellSlots || pool[static_cast<size_t>(spell)] == 0) return;
    // Repeated grants of one spell add up in steps of 10, up to the 16-bit limit.
    gGrantedSpells[side][spell] = Clamp16(gGrantedSpells[side][spell] + kGrantedSpellStep);

    if (!local) return;
    // The game text serves as a format, filled with the name of the spell's school and then the
    // spell's own name.
    char format[kGameTextLength + 1];
    GetGameText(IsCommandSlotAvailable(side, spell) ? kSpellKnownText : kSpellNotUsableText, format, kGameTextLength);
    // Room for the text and both names; the message box keeps what fits.
    char text[kGameTextLength + 2 * kSpellTextSize + 1];
    FormatItemText(text, sizeof text, format,
                   {SpellSchoolSingularName(SpellSchoolOf(spell)), gSpellTable[spell].name});
    ShowMainMessage(text);
}
