/*
 * Rebuilds the nine command buttons from area 0's state and the current selection, and runs the
 * action behind the one pressed. Refresh empties the slots and fills them for units, a building,
 * placing or formations; for units, slots 6-8 are filled by BuildAbilityButtons from the unit
 * codes, the local race and the research. Whether a button is enabled is decided during the
 * rebuild, so a change in resources, mana or research shows up only when the buttons are built
 * again. A press runs the stored action with its value, then reports the button's icon to the
 * event system. While the stance list is shown a press is read as a row value instead, and Refresh
 * closes that list.
 */
#include "gameui/ControlPanel.h"

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"
#include "engine/core/FourCharCode.h"
#include "gameui/ControlPanelCommands.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "gameui/PointerTarget.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Costs.h"
#include "rules/CostsHelpers.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystem.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/SpellBook.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Turns a four-character code into the integer form that GetCode returns, so codes are compared as
// numbers.
constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

// These four match the selection kinds, because RefreshControlPanel stores the result of
// GetSelectionKind in area 0 unchanged.
constexpr int16_t kStateNothing = 0;
constexpr int16_t kStateOneUnit = 3;
constexpr int16_t kStateSeveralUnits = 4;
constexpr int16_t kStateBuilding = 5;

// Abilities share slots 6, 7 and 8; a fourth candidate has nowhere to go and is dropped.
constexpr int16_t kFirstAbilityButton = 6;
constexpr int16_t kAbilityButtonCount = 3;

// The stance button's icon is what a choice from its list reports.
constexpr int16_t kStanceIcon = 21;
// Row values start far above the button positions 0-8, so the two cannot be confused. The stance
// is the row minus 100: row 103 is stance 3.
constexpr int16_t kFirstStanceRow = 100;
constexpr int16_t kLastStanceRow = 104;
constexpr int16_t kCancelStanceRow = 105;
constexpr int16_t kHighestStance = 4;

// Buildings of this race get no repair button.
constexpr int16_t kOrcRace = 5;
// The largest difference allowed between the outermost tile columns, and likewise the rows, of the
// four units.
constexpr int32_t kMergeSpread = 10;
constexpr int kMergeUnitCount = 4;

// Ability mask bits the sacrifice looks at.
constexpr uint32_t kSacrificeRequired = 1u << 16;
// Either one of these bits is enough to rule a unit out.
constexpr uint32_t kSacrificeBarred = (1u << 2) | (1u << 13);

// The unit ability buttons by the first selected unit's code, in the order they are offered. A
// row names one or two codes; the mana is asked of the selected units of the unit's own code.
struct AbilityButton {
    // The second code may be null and is tested before use; the first is set in each row.
    const char* codes[2];
    int16_t icon;
    // Handed to CmdUnitAbility as the button's value. Ability 0 is valid, which works because
    // SetButton replaces only negative values.
    int16_t ability;
    int16_t mana;
};

// Row order decides which slot an ability gets and which is lost when the slots run out. AKNX has
// three rows and fills slots 6-8 alone; if a convert button comes first, its last row (icon 67) is
// dropped.
constexpr AbilityButton kAbilityButtons[] = {
    {{"AHGW", nullptr}, 49, 11, 30}, {{"AHGW", nullptr}, 57, 0, 40}, {{"AHGR", nullptr}, 58, 18, 30},
    {{"AHGR", nullptr}, 59, 2, 40},  {{"AHGB", nullptr}, 60, 10, 20}, {{"AHGB", "AAHA"}, 53, 4, 40},
    {{"AENX", nullptr}, 52, 8, 25},  {{"AENX", nullptr}, 61, 3, 50},  {{"AONX", "AWNX"}, 62, 1, 40},
    {{"AONX", nullptr}, 63, 14, 30}, {{"AONX", "AWNX"}, 64, 9, 50},   {{"AEGX", nullptr}, 25, 17, 20},
    {{"AWJX", nullptr}, 12, 12, 20}, {{"AKNX", nullptr}, 65, 5, 35},  {{"AKNX", nullptr}, 66, 6, 45},
    {{"AKNX", nullptr}, 67, 7, 40},  {{"AKGX", "ASWM"}, 30, 13, 35},
};

// The undead morphs: from code, into code, the building the side needs and the resource paid.
struct MorphButton {
    // The resource number indexes both the side's stock and the cost table, so the two must keep
    // the same numbering.
    const char* from;
    const char* into;
    const char* building;
    int resource;
    int16_t icon;
    ButtonAction action;
};

// No unit has more than two morphs here (AUIX and AUJX have two, AUKX one), so they fit the three
// ability slots if at most one button precedes them.
const MorphButton kMorphButtons[] = {
    {"AUIX", "AUJX", "BPSM", 1, 46, CmdMorphAUJX}, {"AUIX", "AUKX", "BPBA", 2, 44, CmdMorphAUKX},
    {"AUKX", "AUXX", "BPDA", 2, 45, CmdMorphAUXX}, {"AUJX", "AULX", "BPDU", 1, 47, CmdMorphAULX},
    {"AUJX", "AUMX", "BPLI", 2, 48, CmdMorphAUMX},
};

int16_t LocalSide() { return static_cast<int16_t>(gLocalPlayer); }

// The -1 equals none of the race numbers tested in this code, so without a valid local side each
// "race == n" condition fails.
int16_t LocalRace() { return IsValidSide(gLocalPlayer) ? gSides[gLocalPlayer].race : int16_t{-1}; }

// An invalid side counts as having nothing, so a positive price is then never affordable.
int32_t LocalResource(int resource) { return IsValidSide(gLocalPlayer) ? gSides[gLocalPlayer].resources[resource] : 0; }

// Any level other than 0 counts as researched.
bool Researched(const char* code) { return Side::GetResearchLevel(LocalSide(), C(code)) != 0; }

// Strictly less, so there is room for at least one more unit: 49 of 50 passes, 50 of 50 does not.
bool ArmyHasRoom() { return IsValidSide(gLocalPlayer) && gArmyCount[gLocalPlayer] < gArmyLimit[gLocalPlayer]; }

bool IsNight() { return gWorldEffects != nullptr && gWorldEffects->IsNight(); }

bool IsWeatherActive() { return gWorldEffects != nullptr && gWorldEffects->IsWeatherActive(); }

// The kind of the game panel on the map; -1 when none is open.
int16_t OpenPanelKind() {
    // -1 lets callers test for an open panel with "kind >= 0".
    if (gMap == nullptr || gMap->Popup() == nullptr) return -1;
    return gMap->Popup()->PanelKind();
}

// The icon identifies the button, since the same command can sit in different slots depending on
// what was filled before it.
void ReportToEvents(int16_t icon) {
    if (gEventSystem != nullptr) gEventSystem->OnCommandButton(icon);
}

// --- the building tests: all false unless the first selected object is a local building ---

const Building* OwnSelectedBuilding() {
    // Only the first selected object is looked at, and a building of another player counts as
    // none.
    const Building* building = ObjectCast<Building>(FirstSelectedObject());
    return building != nullptr && building->GetOwner() == gLocalPlayer ? building : nullptr;
}

// An own building of the code without a worker inside.
bool OwnFreeBuildingIs(const char* code) {
    const Building* building = OwnSelectedBuilding();
    return building != nullptr && !building->IsWorkPending() && building->GetCode() == C(code);
}

bool IsOwnBPDUSelected() { return OwnFreeBuildingIs("BPDU"); }

bool IsOwnBAGRSelected() {
    const int16_t race = LocalRace();
    return (race == 2 || race == 8) && OwnFreeBuildingIs("BAGR");
}

// Decides whether the button is offered, not whether it works. Race 0 at BPMA and race 7 at BPIN
// see it disabled before PTRA is researched; other races see it only once they have the research.
bool CanTransmute() {
    const int16_t race = LocalRace();
    return (OwnFreeBuildingIs("BPMA") && (race == 0 || Researched("PTRA"))) ||
           (OwnFreeBuildingIs("BPIN") && (race == 7 || Researched("PTRA")));
}

// Race and building alone decide the offer; research and time of day are added where the button is
// set.
bool CanUsePROD() {
    const int16_t race = LocalRace();
    return (race == 0 || race == 6) && OwnFreeBuildingIs("BPCA");
}

bool CanUsePDKC() {
    if (LocalRace() != 2) return false;
    for (const char* code : {"BKP0", "BKP1", "BKP2", "BKP3", "BKP4"}) {
        if (OwnFreeBuildingIs(code)) return true;
    }
    return false;
}

// Races 6 and 7 see the button before the research, disabled; the others only after it.
bool CanUsePELC() {
    const int16_t race = LocalRace();
    return OwnFreeBuildingIs("BPHE") && (race == 6 || race == 7 || Researched("PELC"));
}

// This one goes to slot 8, so for races 0 and 6 a BPCA can show it beside the PROD button in slot
// 7.
bool CanUsePHOL() {
    const int16_t race = LocalRace();
    return OwnFreeBuildingIs("BPCA") && (race == 0 || race == 6 || Researched("PHOL"));
}

// --- the selection as the ability buttons see it ---

// A morph is barred for a unit inside a building or aboard a transport.
bool BarsMorphing(const Unit& unit) { return unit.IsHidden() || unit.IsAboard(); }

// Needs bit 16 and neither bit 2 nor bit 13. A hero or a unit aboard a transport is refused
// whatever its mask says.
bool IsEligibleForPSAC(const Unit& unit) {
    const uint32_t mask = unit.GetAbilityMask();
    return (mask & kSacrificeRequired) != 0 && (mask & kSacrificeBarred) == 0 && !unit.IsHero() && !unit.IsAboard();
}

// Races other than 3 and 4 have no eligible code, so WalkSelection clears boostEligible for them
// even when PFAN is researched.
bool IsBoostCode(uint32_t code, int16_t race) {
    if (race == 4) return code == C("AMIX");
    if (race == 3) return code == C("AMIX") || code == C("ABIX") || code == C("ABGX");
    return false;
}

// What one walk over the selection finds out. Flags that must hold for the whole selection start
// true and are cleared by the first object that fails; canConvert and blocked start false and are
// set by a single unit. An empty walk would leave the first group true, so the caller returns
// early when nothing is selected.
struct SelectionTraits {
    int32_t count = 0;
    bool sameType = true;
    bool canConvert = false;
    bool blocked = false;
    bool allSacrifice = true;
    bool allBrew = true;
    bool noneUnderPTHA = true;
    bool boostEligible = true;
};

SelectionTraits WalkSelection(GameObject* first) {
    SelectionTraits traits;
    const int16_t race = LocalRace();
    const Unit* firstUnit = ObjectCast<Unit>(first);
    const uint32_t firstCode = firstUnit != nullptr ? firstUnit->GetCode() : 0;
    for (GameObject* object = first; object != nullptr; object = object->GetNextSelected()) {
        ++traits.count;
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr) {
            // Only units take part in the unit abilities.
            traits.sameType = false;
            // One object that is not a unit takes these abilities from the whole selection. It
            // still counts in traits.count.
            traits.allSacrifice = traits.allBrew = traits.boostEligible = false;
            continue;
        }
        const uint32_t code = unit->GetCode();
        if (code != firstCode) traits.sameType = false;
        // One convertible unit is enough to offer the conversion to the group.
        if (unit->GetConversionParams(nullptr, nullptr)) traits.canConvert = true;
        if (BarsMorphing(*unit)) traits.blocked = true;
        if (!IsEligibleForPSAC(*unit)) traits.allSacrifice = false;
        if (unit->Special().canEmpower == 0) traits.allBrew = false;
        // A single flagged unit withdraws the PTHA button for the whole selection.
        if (unit->IsListFlagSet()) traits.noneUnderPTHA = false;
        if (unit->Boost().active != 0 || !IsBoostCode(code, race)) traits.boostEligible = false;
    }
    return traits;
}

// True for exactly four selected AEBX units, each with a sprite, whose bounding box spans at most
// 10 tiles each way. Columns 5 to 15 pass, 5 to 16 fail.
bool HasFourMergeUnits() {
    if (gObjects == nullptr || gObjects->GetSelectionCount() != kMergeUnitCount) return false;
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    bool any = false;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || unit->GetCode() != C("AEBX") || unit->GetSprite() == nullptr) return false;
        const int32_t x = unit->GetSprite()->GetTileColumn();
        const int32_t y = unit->GetSprite()->GetTileRow();
        // The first unit sets both ends of the range. Starting from the initial zeros would
        // stretch the box to tile 0 and fail units far from it.
        minX = any ? std::min(minX, x) : x;
        maxX = any ? std::max(maxX, x) : x;
        minY = any ? std::min(minY, y) : y;
        maxY = any ? std::max(maxY, y) : y;
        any = true;
    }
    return maxX - minX <= kMergeSpread && maxY - minY <= kMergeSpread;
}

// The side has the building and count times the morph's price in the resource.
bool CanAffordMorph(const MorphButton& morph, int32_t count) {
    if (!Side::HasBuilding(LocalSide(), C(morph.building))) return false;
    ResearchCost cost{};
    if (!GetCostForSide(C(morph.into), C(morph.from), LocalSide(), cost)) return false;
    // Three units at a price of 50 need 150, and having exactly 150 is enough. The product is
    // taken in 64 bits so a large selection cannot overflow it.
    return LocalResource(morph.resource) >= int64_t{count} * cost.costs[morph.resource];
}

}  // namespace

// Without reset the pressed button is kept, so a rebuild during a press does not drop it. Either
// way the stance list is closed, and the slots are emptied first so nothing of the previous set
// remains.
void ControlPanel::Refresh(bool reset) {
    if (reset) {
        mPressedButton = -1;
        mPressedLook = false;
    }
    if (mStanceList.shown) {
        mStanceList.shown = false;
        mStanceList.changed = true;
        InvalidateArea(0);
    }
    ClearButtons();
    const auto buildDefault = [this] {
        ClearButtons();
        SetButton(5, 28, SelectNextIdleWorker, true);
    };
    GameObject* first = FirstSelectedObject();
    const int16_t state = mAreaState[0];
    // This check also protects the cases below, which read the owner of the first object without
    // testing it for null.
    if ((state == kStateOneUnit || state == kStateSeveralUnits || state == kStateBuilding) && first == nullptr) {
        // The selection emptied under the set: back to the default one.
        SetAreaState(0, kStateNothing);
        buildDefault();
        InvalidateArea(0);
        return;
    }
    switch (state) {
    case kStateOneUnit:
    case kStateSeveralUnits:
        // A lone unit of another player shows nothing; a group shows its buttons whoever owns it.
        if (state == kStateOneUnit && first->GetOwner() != gLocalPlayer) break;
        SetButton(0, 1, CmdStop, true);
        if (state == kStateOneUnit) {
            SetButton(1, 2, CmdMove, true);
        } else {
            // Slot 1 is the only one of the first six that differs between a lone unit and a
            // group: the formation menu replaces the move command.
            SetButton(1, 18, CmdFormationMenu, true);
        }
        SetButton(2, 3, CmdAttack, true);
        SetButton(3, 4, CmdPatrol, true);
        SetButton(4, 5, CmdFollow, true);
        SetButton(5, kStanceIcon, CmdStance, true);
        (void)BuildAbilityButtons(state);
        break;
    case kStateBuilding: RefreshBuilding(); break;
    case kButtonsPlacing:
        // With the banner panel open the placing state leaves all nine slots empty.
        if (OpenPanelKind() != kPanelKindBanner) SetButton(0, 16, CmdBack, true);
        break;
    case kButtonsFormations:
        for (int16_t formation = 0; formation < 8; ++formation) {
            // Icons 34-41 go with formations 0-7, and the formation is also the button's value:
            // formation 3 has icon 37 in slot 3.
            SetButton(formation, static_cast<int16_t>(34 + formation), CmdChooseFormation, true, formation);
        }
        SetButton(8, 16, CmdBack, true);
        break;
    // Covers state 0 and any state not listed: a single button that selects the next idle worker.
    default: buildDefault(); break;
    }
    InvalidateArea(0);
}

// Each slot has its own conditions. Another player's building gets only the idle worker button in
// slot 5 and, while a panel other than the banner is open, the back button in slot 8.
void ControlPanel::RefreshBuilding() {
    const Building* building = ObjectCast<Building>(FirstSelectedObject());
    if (building == nullptr) return;
    const bool own = building->GetOwner() == gLocalPlayer;
    const bool workerInside = building->IsWorkPending();
    const bool workerSet = building->GetWorker() != nullptr;
    const bool progress = building->GetProgressPercent() > 0;
    const int16_t openKind = OpenPanelKind();
    const bool productionOpen = openKind == kPanelKindProduction;
    // The tower's ordered target stands for the building's running timer.
    const bool timer = building->HasTowerTarget();
    const bool converting = building->IsConverting();

    if (own && building->IsProductionBuilding()) {
        // The button stays visible but disabled while its panel is open or something is in
        // progress.
        SetButton(0, 7, OpenProductionPanel, !productionOpen && !progress);
    }
    if (own) {
        // Enabled as soon as one activity applies: a conversion, a worker inside, a tower target
        // or progress above 0 percent.
        SetButton(1, 1, CmdLeaveBuilding, converting || (workerInside && workerSet) || timer || progress);
        if (building->IsUnitProducer()) SetButton(2, 19, CmdRally, !workerInside);
        // Slot 3 serves two purposes: selecting the worker while one is inside, otherwise
        // attacking, which is enabled only with a tower target.
        if (workerInside) {
            SetButton(3, 27, CmdSelectWorker, workerSet);
        } else {
            SetButton(3, 3, CmdAttack, timer);
        }
        if (building->IsKeep()) SetButton(4, 6, CmdKeepConvert, !converting && !workerInside && !progress);
    }
    if (own && building->IsUnitProducer()) {
        SetButton(5, kStanceIcon, CmdStance, true);
    } else {
        SetButton(5, 28, SelectNextIdleWorker, true);
    }
    // The button keeps its place when repair is impossible, but with an empty action and disabled,
    // so the slot does not appear and vanish as hit points change.
    if (own && LocalRace() != kOrcRace) {
        const bool damaged = building->GetHitPoints() < building->GetMaxHitPoints(1);
        if (damaged && !workerInside && !productionOpen) {
            SetButton(6, 17, CmdRepair, true);
        } else {
            SetButton(6, 17, DoNothingAction, false);
        }
    }
    if (own) {
        // Slot 7 holds one special command, and the first match wins. A building with garrison
        // capacity shows the ungarrison button even if a later test would also match; with no crew
        // it is shown disabled.
        if (building->GetGarrisonCapacity(false) > 0) {
            SetButton(7, 32, CmdUngarrisonAll, building->GetCrew() > 0);
        } else if (IsOwnBPDUSelected()) {
            SetButton(7, 20, CmdBuyABBX, Researched("PSLH") && ArmyHasRoom());
        } else if (IsOwnBAGRSelected()) {
            SetButton(7, 14, CmdRaiseAUIX, ArmyHasRoom());
        } else if (CanTransmute()) {
            SetButton(7, 29, CmdTransmute, Researched("PTRA"));
        } else if (CanUsePROD()) {
            // Needs night or active weather besides the research, whereas PDKC below is barred at
            // night.
            SetButton(7, 9, CmdPROD, Researched("PROD") && (IsNight() || IsWeatherActive()));
        } else if (CanUsePDKC()) {
            SetButton(7, 23, CmdPDKC, Researched("PDKC") && !IsNight());
        } else if (CanUsePELC()) {
            SetButton(7, 24, CmdPELC, Researched("PELC"));
        }
    }
    // Going back takes slot 8 before PHOL, so PHOL appears only when no panel, or just the banner,
    // is open.
    if (openKind >= 0 && openKind != kPanelKindBanner) {
        SetButton(8, 16, CmdBack, true);
    } else if (CanUsePHOL()) {
        SetButton(8, 51, CmdPHOL, Researched("PHOL"));
    }
}

// Candidates are offered in a fixed order and take slots 6, 7 and 8 as they come, so the order of
// the add calls is their priority. A candidate that is offered but not enabled still uses up a
// slot.
int16_t ControlPanel::BuildAbilityButtons(int16_t kind) {
    // Emptied here as well as in Refresh, so a direct call leaves no ability of the previous
    // selection behind.
    for (int16_t position = kFirstAbilityButton; position < kButtonCount; ++position) {
        SetButton(position, 0, DoNothingAction, false);
    }
    GameObject* first = FirstSelectedObject();
    if (first == nullptr) return 0;
    const SelectionTraits traits = WalkSelection(first);
    const int32_t n = traits.count;
    const int16_t race = LocalRace();
    int16_t filled = 0;
    const auto add = [this, &filled](int16_t icon, ButtonAction action, bool enabled, int16_t value = -1) {
        if (filled >= kAbilityButtonCount) return;
        SetButton(static_cast<int16_t>(kFirstAbilityButton + filled), icon, action, enabled, value);
        ++filled;
    };
    // For brew and sacrifice the "right" decides whether the button is offered and "enabled"
    // whether it can be pressed. Race 1 is offered the brew before PDRU is researched, but
    // disabled.
    const bool brewRight = Researched("PDRU") || race == 1;
    // The price is 20 of resource 0 per selected object: six units need 120.
    const bool brewEnabled = Researched("PDRU") && LocalResource(0) >= int64_t{20} * n;
    const bool sacrificeRight = Researched("PSAC") || race == 8;
    // Here the price is 5 of resource 2 per selected object, so six units need 30.
    const bool sacrificeEnabled = Researched("PSAC") && LocalResource(2) >= int64_t{5} * n;

    // A mixed group gets only what does not depend on one shared code. A group of one type goes on
    // below and is handled through its first unit.
    if (kind == kStateSeveralUnits && !traits.sameType) {
        if (traits.canConvert) add(6, CmdConvert, true);
        if (brewRight && traits.allBrew) add(22, CmdDwarvenBrew, brewEnabled);
        if (sacrificeRight && traits.allSacrifice) add(26, CmdPSAC, sacrificeEnabled);
        if (traits.boostEligible) add(50, CmdPFAN, Researched("PFAN"));
        // The two rotations are offered as a pair, only while at least two slots are free; with
        // two slots taken just one of them would fit.
        if (filled <= 1) {
            add(42, CmdRotateFormationRight, true);
            add(43, CmdRotateFormationLeft, true);
        }
        return filled;
    }

    Unit* unit = ObjectCast<Unit>(first);
    if (unit == nullptr) return filled;
    const uint32_t code = unit->GetCode();
    if (traits.canConvert) add(6, CmdConvert, true);
    // The spell book and the building commands are for a lone unit, even when a whole group of one
    // type could build.
    if (n == 1) {
        // Passing null only asks whether there are spells. A hero without any still gets the
        // button, disabled.
        if (unit->IsHero()) add(8, CmdSpellBook, CollectHeroSpells(unit, nullptr));
        if (unit->GetBuildPower() > 0) {
            const bool mayBuild = GetSetupLevelOption(LocalSide()) > 0;
            add(31, CmdBuild, mayBuild);
            if (!unit->IsHero() && code != C("AWJX")) add(33, CmdBuildWalls, mayBuild);
        }
    }
    // One unit inside a building or aboard a transport removes the morphs for the whole group; the
    // price is checked for n units together.
    if (race == 2 && !traits.blocked) {
        for (const MorphButton& morph : kMorphButtons) {
            if (code == C(morph.from)) add(morph.icon, morph.action, CanAffordMorph(morph, n));
        }
    }
    // Only the first unit's load decides whether unloading is enabled.
    if ((unit->GetAbilityMask() & kAbilityTransport) != 0) add(32, CmdUnload, unit->GetCarriedCount() > 0);
    for (const AbilityButton& ability : kAbilityButtons) {
        const bool matches = code == C(ability.codes[0]) || (ability.codes[1] != nullptr && code == C(ability.codes[1]));
        // One selected unit of this code with enough mana enables the button, even if the others
        // lack it.
        if (matches) add(ability.icon, CmdUnitAbility, SelectionHasManaFor(code, ability.mana), ability.ability);
    }
    if (code == C("AUBX") && race == 2) add(10, CmdCorpseAbility, Researched("PZOM"));
    if ((Researched("PTHA") || race == 4) && code == C("AMIX") && traits.noneUnderPTHA) {
        add(54, CmdPTHA, Researched("PTHA"));
    }
    if (brewRight && traits.allBrew) add(22, CmdDwarvenBrew, brewEnabled);
    // Being offered takes both this and boostEligible, which excludes units already boosted and
    // codes the race does not allow.
    const bool boostRight = (code == C("AMIX") && (Researched("PFAN") || race == 4 || race == 3)) ||
                            ((code == C("ABIX") || code == C("ABGX")) && (Researched("PFAN") || race == 3));
    if (boostRight && traits.boostEligible) add(50, CmdPFAN, Researched("PFAN"));
    if (sacrificeRight && traits.allSacrifice) add(26, CmdPSAC, sacrificeEnabled);
    // Comes last, so it appears only if the candidates before it left a slot free.
    if (HasFourMergeUnits()) add(13, CmdPWSP, Researched("PWSP"));
    return filled;
}

// Returns false, with nothing run or reported, for a bad position, an empty slot or a disabled
// button. In list mode the value must be 100-105, so the gap row's -1 is refused.
bool ControlPanel::PressButtonAt(int16_t position) {
    if (mStanceList.shown) {
        // Positions are the list's row values here; they never index the buttons.
        if (position < kFirstStanceRow || position > kCancelStanceRow) return false;
        ApplyStanceChoice(position);
        // Choosing a stance and cancelling report the same icon, that of the button which opened
        // the list.
        ReportToEvents(kStanceIcon);
        return true;
    }
    if (position < 0 || position >= kButtonCount) return false;
    const Button button = mButtons[position];
    if (button.icon == 0 || !button.enabled || button.action == nullptr) return false;
    // The action may rebuild the buttons, so it runs from a copy.
    button.action(button.value);
    // Taken from the copy because after the action the slot may already hold another button.
    ReportToEvents(button.icon);
    return true;
}

// Skips the enabled test and ignores the stance list, unlike PressButtonAt. Icon 0 is refused
// because it marks empty slots and would match the first of them.
bool ControlPanel::PressButtonByIcon(int16_t icon) {
    if (icon == 0) return false;
    for (const Button& entry : mButtons) {
        if (entry.icon != icon) continue;
        // The action may refill mButtons while the loop still refers to it, so the entry is copied
        // first and the loop is left right after the call.
        const Button button = entry;
        if (button.action != nullptr) button.action(button.value);
        ReportToEvents(button.icon);
        return true;
    }
    return false;
}

// Looks for a stance shared by the selection to highlight: units with stances 2, 2 and 3 share
// none, so no row is marked. The buttons stay as they are beneath the list until the next Refresh
// hides it.
void ControlPanel::OpenStanceList() {
    int16_t common = -1;
    bool any = false;
    for (GameObject* object = FirstSelectedObject(); object != nullptr; object = object->GetNextSelected()) {
        int16_t stance = 0;
        const Building* building = ObjectCast<Building>(object);
        if (building != nullptr) {
            stance = building->GetCrew();
        } else if (const Unit* unit = ObjectCast<Unit>(object)) {
            stance = unit->GetStance();
        } else {
            // Objects that are neither buildings nor units have no say in the shared stance.
            continue;
        }
        if (!any) {
            common = stance;
            any = true;
        } else if (stance != common) {
            common = -1;
            break;
        }
        if (building != nullptr && stance >= 0 && stance <= kHighestStance) break;
    }
    mStanceList.shown = true;
    // Rows 0-4 are the stances 0-4; anything else highlights no row.
    mStanceList.highlighted = common >= 0 && common <= kHighestStance ? common : int16_t{-1};
    InvalidateArea(0);
}

// Row 102 sets stance 2. Row 105 skips that step but does the rest, so cancelling also closes the
// list and brings the buttons back.
void ControlPanel::ApplyStanceChoice(int16_t value) {
    if (value < kFirstStanceRow || value > kCancelStanceRow) return;
    if (value <= kLastStanceRow && gObjects != nullptr) {
        gObjects->SetSelectionStance(static_cast<int16_t>(value - kFirstStanceRow));
    }
    // The state must be set before Refresh, which picks the button set by it and also hides the
    // list.
    SetAreaState(0, GetSelectionKind());
    Refresh(true);
    InvalidateArea(0);
    InvalidateArea(3);
    PlayClickVoice();
}

// A negative value, the default, stores the position instead: SetButton(5, 28, ...) gives the
// button value 5. A position outside 0-8 is ignored.
void ControlPanel::SetButton(int16_t position, int16_t icon, ButtonAction action, bool enabled, int16_t value) {
    if (position < 0 || position >= kButtonCount) return;
    mButtons[position] = Button{icon, action, value < 0 ? position : value, enabled};
}

// An empty slot has icon 0, is disabled and has an action that does nothing, so PressButtonAt
// refuses it.
void ControlPanel::ClearButtons() {
    for (Button& button : mButtons) button = Button{};
}

void RefreshControlPanel(bool setKind) {
    if (gControlPanel == nullptr) return;
    if (setKind) gControlPanel->SetAreaState(0, GetSelectionKind());
    gControlPanel->Refresh(true);
}

// Area 0 keeps its state, for example the formations, unless it is a unit or building state and
// the selection is now empty.
void RefreshControlPanelButtons() {
    if (gControlPanel != nullptr) gControlPanel->Refresh(false);
}

bool SelectionHasManaFor(uint32_t code, int16_t mana) {
    if (gObjects == nullptr) return false;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit != nullptr && unit->GetCode() == code && unit->HasMana(mana)) return true;
    }
    return false;
}

// With a list, the answer comes from the contents just built. Without one nothing is built: the
// side needs a hero entry and the hero must be alive, and then one school with a success chance
// above 0 or one spell granted to the side is enough.
bool CollectHeroSpells(Unit* hero, SpellBookContents* list) {
    if (hero == nullptr) return false;
    const int16_t side = hero->GetOwner();
    if (!IsValidSide(side)) return false;
    if (list != nullptr) {
        SpellBook::BuildContents(side, hero->GetId(), *list);
        // School 0 is marked whenever any spell is.
        return list->schools[0] != 0;
    }
    if (gPlayerHeroes[side] == nullptr || hero->GetHitPoints() <= 0) return false;
    for (int16_t school = 0; school < kSpellSchoolCount; ++school) {
        if (hero->GetSpellSuccessChance(school) > 0) return true;
    }
    // Granted spells are kept per side, so they count even when the hero has no chance in any
    // school.
    return std::any_of(std::begin(gGrantedSpells[side]), std::end(gGrantedSpells[side]),
                       [](int16_t granted) { return granted != 0; });
}
