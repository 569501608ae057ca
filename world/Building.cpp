/*
 * Builds a building from its statistics and sprite, and handles its selection, its removal, its
 * hit-point limits and the test of whether it counts as present. Many decisions hang on the
 * letters of the sprite's four-character code, which is 0 without a sprite, so they come out
 * differently before a sprite is attached. The constructor enters the building in gObjects, and
 * Remove gives back its footprint and its owner's counts before the base class finishes the
 * removal.
 */
#include "world/Building.h"

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "map/UnitSoundEvents.h"
#include "rules/GameDataTables.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/MapFeature.h"
#include "world/ObjectManager.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kBashCode = MakeFourCharCode("BASH");
constexpr uint32_t kCharacterCodes[] = {MakeFourCharCode("BPHE"), MakeFourCharCode("BPCA")};
constexpr int32_t kNoId = -2;

constexpr int16_t kPanelStateBuilding = 5;
constexpr int16_t kSelectVoice = 4;

// kNoId passes the base untouched (its -1 would take a serial) and becomes -1 afterwards.
int32_t ResolveId(int16_t player, int32_t id) {
    if (id == -1) return gObjects != nullptr ? gObjects->AllocateId(player) : -1;
    return id;
}

// Gives 0 both for a match in the first row and for no match, so a caller cannot tell the two
// apart. The count is clamped to keep the search inside the table.
int16_t FirstTypeRowOf(uint32_t code) {
    const int16_t count = std::clamp<int16_t>(gBuildingTypeCount, 0, kBuildingTypeSlots);
    for (int16_t row = 0; row < count; ++row) {
        if (gBuildingTypes[row].code == code) return row;
    }
    return 0;
}

char Letter(uint32_t code, int index) { return FourCharCodeChar(code, index); }

}  // namespace

Building::Building(const BuildingStats& stats, int16_t player, MapSprite* sprite, int32_t id)
    : GameObject(player, sprite, ResolveId(player, id)), mStats(stats) {
    mKind = kObjectKindBuilding;
    mState = kObjectStateInactive;
    // The base constructor has seen the marker by now, so it can become the ordinary -1; the test
    // for mId >= 0 then keeps this building out of the id table.
    if (mId == kNoId) mId = -1;
    if (gObjects != nullptr && mId >= 0 && !IsLoadingSavedGame()) gObjects->RegisterObject(this);

    // These setters write into the copied statistics, so they wipe any production state that came
    // in with stats.
    SetProductCode(0);
    SetRallyCell(-1, -1);
    SetLimitWarned(false);
    SetProductPaused(false);
    for (SpriteAction& action : mSpriteActions) action.kind = kSpriteActionEmpty;

    mTypeIndex = sprite != nullptr ? FirstTypeRowOf(sprite->GetCode()) : std::max<int16_t>(mStats.typeIndex, 0);
    mSpecialSite = IsSpecial(GetCode()) ? 1 : 0;
    mShotInterval = ShotIntervalFor(mStats.rateOfFire);
    mCrew = 0;
    // The crew word is a stance only for a producer without garrison room. A garrison tower must
    // start at 0, because there the same word counts units.
    if (IsUnitProducer() && GetGarrisonCapacity(false) == 0) mCrew = kOwnDefaultStance;

    const uint32_t code = GetCode();
    for (uint32_t character : kCharacterCodes) {
        if (code == character) mSpecialFlag = 1;
    }
    if (sprite != nullptr) {
        DecodeAnimationClass(mStats.animationClass, sprite->sight, sprite->sightShape, sprite->visionValue,
                             sprite->visionFlag);
    }
}

Building::Building(int32_t id, int16_t owner, const BuildingStats& stats) : Building(stats, owner, nullptr, id) {}

Building::~Building() {
    delete[] mQuest;
    mQuest = nullptr;
}

uint32_t Building::GetCode() const { return mSprite != nullptr ? mSprite->GetCode() : 0; }

void Building::GetStatsName(char (&out)[kCharacterNameSize + 1]) const {
    // The name starts in the second flag byte, so it is read from the record's bytes.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&mStats);
    std::memcpy(out, bytes + offsetof(BuildingStats, flags) + 1, kCharacterNameSize);
    out[kCharacterNameSize] = '\0';
}

bool Building::Select(bool playVoice) {
    // Refusing before ClearSelection leaves the current selection intact when the call fails.
    if (mState == kObjectStateDead || gObjects == nullptr) return false;
    gObjects->ClearSelection();
    SetSelected(true);
    gObjects->AddToSelection(this);
    if (mSprite != nullptr) mSprite->Invalidate();
    gInterfaceHooks->SetPanelAreaState(kPanelAreaSelection, kPanelStateBuilding);
    gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, kPanelStateBuilding);
    if (playVoice) PostUnitSoundEvent(mSprite, 1, kSelectVoice);
    return true;
}

bool Building::Deselect() { return MapFeature::DeselectObject(*this); }

void Building::Remove() {
    ClearFootprint();
    // A building with work still pending skips both count removals.
    if (!mWorkPending) {
        const uint32_t code = GetCode();
        const char level = Letter(code, 3);
        // The fourth letter decides which count is lowered: BAE1 ends in '1' and goes to
        // RemoveBuilding, while BAE0 and BAGR go to RemoveTechCount.
        if (level >= '1' && level <= '4') {
            Side::RemoveBuilding(mOwner, code);
        } else {
            Side::RemoveTechCount(mOwner, code);
        }
    }
    mOrders.Clear();
    GameObject::Remove();
}

int16_t Building::GetMaxHitPoints(int16_t mode) const {
    // A named building is not compared with its type row, so mode 2 gives 0 here.
    if (IsNamed()) return mode == 0 || mode == 1 ? mStats.maxHitPoints : int16_t{0};
    // With 500 in the type row and 650 in the statistics, mode 0 gives 500, mode 1 gives 650 and
    // mode 2 the difference, 150. A type index outside the table makes the base 0, and mode 2 then
    // returns the whole maximum.
    const int16_t base =
        mTypeIndex >= 0 && mTypeIndex < kBuildingTypeSlots ? gBuildingTypes[mTypeIndex].hitPoints : int16_t{0};
    switch (mode) {
    case 0: return base;
    case 1: return mStats.maxHitPoints;
    case 2: return static_cast<int16_t>(mStats.maxHitPoints - base);
    default: return 0;
    }
}

void Building::GetDefense(DefenseRows& out, int16_t) const { out = mStats.defense; }

// The tests run from general to specific and the first that applies decides: neutral owner, second
// letter, the codes that count for every viewer, then the list for the viewer's race.
bool Building::IsActive(int16_t viewingPlayer) const {
    if (mOwner == kNeutralOwner) return false;
    const uint32_t code = GetCode();
    const char second = Letter(code, 1);
    const char third = Letter(code, 2);
    if (second == 'K') return true;
    if (second == 'R') return false;
    if (second == 'W') {
        if (third == 'N' || third == 'E' || third == 'G') return false;
        return code != MakeFourCharCode("BWRA");
    }
    for (const char* always : {"BAE0", "BAE1", "BAE2"}) {
        if (code == MakeFourCharCode(always)) return true;
    }
    // Rows are indexed by the race of the viewing player, not of the owner: BAGR counts for races
    // 2 and 8 only. A null ends a shorter row; row 5 fills all five places, so there the loop ends
    // with the array.
    static constexpr const char* kPresent[9][5] = {
        {"BABA", "BPLI", "BPSB", "BPSM", nullptr}, {"BABA", "BPSM", nullptr},
        {"BAGR", "BPTO", nullptr},                 {"BPAR", nullptr},
        {"BPAR", "BPCO", "BPHG", "BPSM", nullptr}, {"BPAR", "BPCV", "BPDU", "BPHG", "BPST"},
        {"BATL", "BPMP", nullptr},                 {"BATL", "BPMP", "BPWT", nullptr},
        {"BAGR", "BATL", "BPMP", "BPTO", nullptr},
    };
    // The player is checked before indexing gSides and the race before indexing kPresent; a value
    // out of range means not present.
    if (viewingPlayer < 0 || viewingPlayer >= kSideCount) return false;
    const int16_t race = gSides[viewingPlayer].race;
    if (race < 0 || race > 8) return false;
    for (const char* present : kPresent[race]) {
        if (present == nullptr) break;
        if (code == MakeFourCharCode(present)) return true;
    }
    return false;
}

void Building::ResetNetSequences() {
    mHitPointSequence = 0;
    mDamageSequence = 0;
}

bool Building::YieldsResources() const {
    for (int r = 0; r < kBuildingResourceCount; ++r) {
        if (GetRate(r) > 0) return true;
    }
    return false;
}

// YieldsResources is virtual, so overriding it changes this answer as well.
bool Building::CanBeRepaired() const { return GetCode() != kBashCode && !YieldsResources(); }
