/*
 * Turns an ability key or number into a cast by one of the local player's units. UseUnitAbility
 * picks the ability's row, the caster is looked for in the selection and then in the view, and
 * CastFor takes the mana, sends the update and runs the spell. Four abilities have no caster of
 * their own: two run panel commands and two are paid with a resource through a building. Research,
 * building and caster lookups are also open to other code.
 */
#include "gameui/UnitAbilities.h"

#include "engine/core/FourCharCode.h"
#include "gameui/ControlPanelCommands.h"
#include "gameui/KeyMap.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/PaidSpellCasts.h"
#include "net/PlayerState.h"
#include "net/UnitManaMessage.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "scenario/GameTick.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Spell.h"
#include "world/Unit.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

// The casters an ability takes (the second code when none of the first is found) and the mana
// it costs; spell -1 marks the abilities that are not a unit's cast.
struct AbilityRow {
    const char* codes[2];
    int16_t mana;
    int16_t spell;
};

// Indexed by ability number, so the order is fixed: row 13 has to stay the one
// kInvisibilityAbility names, with cost 35 and spell 69. Rows 15, 16, 19 and 20 are placeholders,
// because UseUnitAbility returns before using them.
constexpr AbilityRow kAbilities[kUnitAbilityCount] = {
    {{"AHGW", nullptr}, 40, 7},  {{"AONX", "AWNX"}, 40, 39}, {{"AHGR", nullptr}, 40, 27}, {{"AENX", nullptr}, 50, 21},
    {{"AHGB", "AAHA"}, 40, 83},  {{"AKNX", nullptr}, 35, 30}, {{"AKNX", nullptr}, 45, 14}, {{"AKNX", nullptr}, 40, 19},
    {{"AENX", nullptr}, 25, 6},  {{"AONX", "AWNX"}, 50, 65}, {{"AHGB", nullptr}, 20, 15}, {{"AHGW", nullptr}, 30, 4},
    {{"AWJX", nullptr}, 20, 35}, {{"AKGX", "ASWM"}, 35, 69}, {{"AONX", nullptr}, 30, 29}, {{nullptr, nullptr}, 0, -1},
    {{nullptr, nullptr}, 0, -1}, {{"AEGX", nullptr}, 20, 84}, {{"AHGR", nullptr}, 30, 26}, {{nullptr, nullptr}, 0, -1},
    {{nullptr, nullptr}, 0, -1},
};

constexpr int16_t kInvisibilityAbility = 13;
constexpr int16_t kHeroSpellAbility = 19;
constexpr int16_t kPaidSpellAbility = 20;
// An announcement number; that it equals kPaidSpellAbility has no meaning.
constexpr int16_t kShortOfResource2 = 20;
constexpr int16_t kPaidResource = 2;

// An object without a sprite gets code 0, which matches no code made from four letters.
uint32_t SpriteCode(const GameObject& object) {
    return object.GetSprite() != nullptr ? object.GetSprite()->GetCode() : 0;
}

bool IsOwnLiving(const GameObject& object) {
    return object.GetOwner() == gLocalPlayer && object.GetState() != kObjectStateDead && !object.IsHidden();
}

// The own object of the kind and code that comes first by rows, then columns, of the cells given.
template <typename T>
T* FirstInCells(uint32_t code, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, int16_t mana) {
    if (gObjects == nullptr) return nullptr;
    T* best = nullptr;
    int64_t bestKey = std::numeric_limits<int64_t>::max();
    for (GameObject* object = gObjects->FirstObjectOf(gLocalPlayer); object != nullptr;
         object = object->GetNextOfPlayer()) {
        T* typed = ObjectCast<T>(object);
        if (typed == nullptr || !IsOwnLiving(*object) || SpriteCode(*object) != code) continue;
        // Only units are tested for mana; for buildings the argument has no effect.
        if constexpr (std::is_same_v<T, Unit>) {
            if (!typed->HasMana(mana)) continue;
        }
        // Needs no null check when a nonzero code is asked for, since the code match above already
        // implies a sprite.
        const MapSprite* sprite = object->GetSprite();
        const int32_t x = sprite->GetTileColumn();
        const int32_t y = sprite->GetTileRow();
        if (x < minX || x > maxX || y < minY || y > maxY) continue;
        // Puts the row above the column in one number, so a lower row number wins whatever the
        // column: row 9, column 200 gives 590024 and beats row 10, column 5 with 655365. On equal
        // cells the object met first stays.
        const int64_t key = static_cast<int64_t>(y) * 65536 + x;
        if (key < bestKey) {
            bestKey = key;
            best = typed;
        }
    }
    return best;
}

// The second code is tried only after the first has failed in both the selection and the view. For
// ability 1 an AONX in the view is therefore taken before a selected AWNX.
Unit* FindFirstOf(const AbilityRow& row) {
    for (const char* code : row.codes) {
        if (code == nullptr) continue;
        if (Unit* unit = FindAbilityUnit(MakeFourCharCode(code), row.mana)) return unit;
    }
    return nullptr;
}

bool RunSpell(Unit& caster, int16_t spell) {
    switch (spell) {
    case 7: return Spell::CastHealGroup(&caster, 1);
    case 39: return Spell::CastCallLightning(&caster, 1);
    case 27: return Spell::CastRingOfFire(&caster, 1);
    case 21: return Spell::CastRingOfIce(&caster, 1);
    case 83: return Spell::CastManaDrain(&caster);
    case 30: return Spell::CastPillarOfFire(&caster, 1);
    case 14: {
        // This spell is given a target cell, which is the caster's own; without a sprite it is
        // cell 0, 0.
        const MapSprite* sprite = caster.GetSprite();
        const int16_t x = sprite != nullptr ? sprite->GetTileColumn() : int16_t{0};
        const int16_t y = sprite != nullptr ? sprite->GetTileRow() : int16_t{0};
        return Spell::CastRaiseZombie(&caster, 0, x, y, -1);
    }
    case 19: return Spell::CastDarkstorm(&caster);
    case 6: return Spell::CastWhiteWard(&caster, 1);
    case 65: return Spell::CastLightDarkness(&caster);
    case 15: return Spell::CastPoisonCloud(&caster, 1);
    case 4: return Spell::CastCure(&caster, 1);
    case 35: return Spell::CastEntangle(&caster, 1);
    case 69: return Spell::CastInvisibility(&caster, 0);
    case 29: return Spell::CastBerserker(&caster, 0);
    case 84: return Spell::CastVolley(&caster, 1);
    case 26: return Spell::CastResistFire(&caster, 1);
    default: return false;
    }
}

// The caller has to check the mana first. It is spent and sent before the spell runs, and the
// spell's result is ignored, so the cost stands even when the cast returns false.
void CastFor(Unit& caster, const AbilityRow& row) {
    caster.SpendMana(row.mana);
    SendUnitManaUpdate(&caster);
    (void)RunSpell(caster, row.spell);
}

// The paid spells' price in resource 2 is held.
bool CanPay(int16_t price) {
    // The side is checked first because it indexes gSides.
    return IsValidSide(gLocalPlayer) && gSides[gLocalPlayer].resources[kPaidResource] >= price;
}

void ShortOfResource2() {
    if (gScene != nullptr) (void)gScene->PlayAnnouncement(kShortOfResource2);
}

// Every selected invisibility caster with the mana casts; true when any did.
bool CastInvisibilityOfSelection(const AbilityRow& row) {
    if (gObjects == nullptr) return false;
    bool any = false;
    // Both codes are converted without a null check, so the row passed in needs two, as ability
    // 13's has.
    const uint32_t first = MakeFourCharCode(row.codes[0]);
    const uint32_t second = MakeFourCharCode(row.codes[1]);
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || !IsOwnLiving(*unit)) continue;
        const uint32_t code = SpriteCode(*unit);
        // Each unit is tested against its own mana and pays for itself; those short of it are
        // passed over.
        if ((code != first && code != second) || !unit->HasMana(row.mana)) continue;
        CastFor(*unit, row);
        any = true;
    }
    return any;
}

}  // namespace

bool HasResearchDone(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return false;
    // The stored count is held to the array's size, so the search never runs past the side's
    // slots.
    const int count = std::clamp<int>(gResearchCounts[side], 0, kResearchDoneSlots);
    return std::find(gResearchDone[side], gResearchDone[side] + count, code) != gResearchDone[side] + count;
}

Unit* FindAbilityUnit(uint32_t code, int16_t mana) {
    if (gObjects == nullptr) return nullptr;
    // A selected unit wins wherever it stands on the map; the view is searched only when none
    // fits.
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(object);
        if (unit != nullptr && IsOwnLiving(*unit) && SpriteCode(*unit) == code && unit->HasMana(mana)) return unit;
    }
    if (gMap == nullptr) return nullptr;
    const int32_t x0 = gMap->ViewOriginX(0);
    const int32_t y0 = gMap->ViewOriginY(0);
    // The bounds are inclusive, hence the -1: an origin of 10 and a width of 20 cover columns 10
    // to 29.
    return FirstInCells<Unit>(code, x0, y0, x0 + gMap->ViewWidthInTiles() - 1, y0 + gMap->ViewHeightInTiles() - 1,
                              mana);
}

Building* FindOwnBuilding(uint32_t code, bool wholeMap) {
    if (gObjects == nullptr) return nullptr;
    for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr; object = object->GetNextSelected()) {
        Building* building = ObjectCast<Building>(object);
        if (building != nullptr && IsOwnLiving(*building) && SpriteCode(*building) == code) return building;
    }
    // Without a map there is no view to limit the search, so it covers everything, as for
    // wholeMap.
    if (wholeMap || gMap == nullptr) {
        constexpr int32_t kAny = std::numeric_limits<int16_t>::max();
        return FirstInCells<Building>(code, -kAny, -kAny, kAny, kAny, 0);
    }
    const int32_t x0 = gMap->ViewOriginX(0);
    const int32_t y0 = gMap->ViewOriginY(0);
    // The area reaches 4 cells past the view to the left, right and top, but not below. An origin
    // of 10 and a width of 20 give columns 6 to 33.
    return FirstInCells<Building>(code, x0 - 4, y0 - 4, x0 + gMap->ViewWidthInTiles() + 3,
                                  y0 + gMap->ViewHeightInTiles() - 1, 0);
}

bool UseUnitAbility(int16_t ability) {
    // The range test has to come before the row is taken from the table.
    if (gGameScreenActive == 0 || ability < 0 || ability >= kUnitAbilityCount) return false;
    const AbilityRow& row = kAbilities[ability];
    switch (ability) {
    case 15:
        CmdDwarvenBrew();
        return false;
    case 16:
        CmdPTHA();
        return false;
    case kHeroSpellAbility:
        // Missing research or a missing building ends this silently; only a lack of the resource
        // is announced. The result is false even after a cast, since no unit made it.
        if (HasResearchDone(static_cast<int16_t>(gLocalPlayer), MakeFourCharCode("PHOL"))) {
            if (Building* building = FindOwnBuilding(MakeFourCharCode("BPCA"), true)) {
                if (CanPay(kHeroSpellCastPrice)) {
                    (void)SendHeroSpellCast(building);
                } else {
                    ShortOfResource2();
                }
            }
        }
        return false;
    case kPaidSpellAbility:
        if (HasResearchDone(static_cast<int16_t>(gLocalPlayer), MakeFourCharCode("PELC"))) {
            if (Building* building = FindOwnBuilding(MakeFourCharCode("BPHE"), true)) {
                if (CanPay(kPaidSpellPrice)) {
                    (void)CastPaidSpell(building);
                } else {
                    ShortOfResource2();
                }
            }
        }
        return false;
    case kInvisibilityAbility:
        // Every able caster in the selection acts at once. If there is none, the general search
        // below can still find a single one in the view.
        if (CastInvisibilityOfSelection(row)) return true;
        break;
    default:
        break;
    }
    Unit* caster = FindFirstOf(row);
    if (caster == nullptr || !caster->HasMana(row.mana)) return false;
    CastFor(*caster, row);
    return true;
}

bool IsAbilityKey(int32_t key) {
    for (int16_t ability = 0; ability < kAbilityKeyCount; ++ability) {
        if (gAbilityKeys[ability] != key) continue;
        (void)UseUnitAbility(ability);
        // The key counts as handled even when the ability did nothing, and abilities further on
        // with the same key are not tried.
        return true;
    }
    return false;
}
