// Construction and destruction, leaving the world, selection, formation, names and boarding.

#include "world/Unit.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Alliances.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t kMinSearchRadius = 8;
constexpr int16_t kPanelStateNone = 0;
constexpr int16_t kPanelStateOne = 3;
constexpr int16_t kPanelStateSeveral = 4;
constexpr int16_t kSelectVoice = 4;
constexpr uint32_t kUnnamedPictureCode = MakeFourCharCode("AADR");
constexpr uint32_t kNoBoardingCode = MakeFourCharCode("AAEY");

// The id handed to the base, which would take a serial for -1; a unit without an id is given 0
// there and -1 afterwards.
int32_t ConstructionId(int32_t id, int16_t player) {
    if (id == kNoUnitId) return 0;
    if (id == kAllocateUnitId) return gObjects != nullptr ? gObjects->AllocateId(player) : -1;
    return id;
}

// The first of the standard and hero rows with the sprite's code; 0 when none has it.
int16_t TypeIndexOfCode(uint32_t code) {
    // Capped at the table's size, so the scan stays inside gUnitTypes whatever gUnitTypeCount
    // says.
    const int32_t rows = std::min<int32_t>(kUnitTypeSlots, gUnitTypeCount + 8);
    for (int32_t i = 0; i < rows; ++i) {
        if (gUnitTypes[i].code == code) return static_cast<int16_t>(i);
    }
    return 0;
}

void TellPanel(const Unit& unit, PanelEvent kind) {
    gInterfaceHooks->ObjectChanged(kind, unit.GetOwner(), unit.GetId());
}

void SetSelectionAreas(int16_t state) {
    gInterfaceHooks->SetPanelAreaState(kPanelAreaSelection, state);
    gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, state);
    gInterfaceHooks->InvalidatePanelArea(kPanelAreaSelection);
    gInterfaceHooks->InvalidatePanelArea(kPanelAreaCommands);
}

void Invalidate(MapSprite* sprite) {
    if (sprite != nullptr) sprite->Invalidate();
}

}  // namespace

Unit::Unit(const UnitStats& stats, int16_t player, MapSprite* sprite, int32_t id, uint8_t retinueMember,
           int16_t retinueIndex)
    : GameObject(player, sprite, ConstructionId(id, player)), mStats(stats) {
    // Must come before the registration below: the base was given 0 for such a unit, and the test
    // mId >= 0 would enter it in the id table as unit 0.
    if (id == kNoUnitId) mId = -1;
    if (gObjects != nullptr && mId >= 0 && !IsLoadingSavedGame()) gObjects->RegisterObject(this);
    InitRecord(sprite, retinueMember, retinueIndex);
    if (sprite != nullptr) mTypeIndex = TypeIndexOfCode(sprite->GetCode());
}

Unit::Unit(int32_t id, int16_t owner, const UnitStats& stats) : GameObject(owner, nullptr, id), mStats(stats) {
    if (gObjects != nullptr && mId >= 0 && !IsLoadingSavedGame()) gObjects->RegisterObject(this);
    InitRecord(nullptr, 0, -1);
    // Set after InitRecord, which without a sprite leaves the index alone; a row outside the table
    // keeps the default 0.
    if (stats.typeIndex >= 0 && stats.typeIndex < kUnitTypeSlots) mTypeIndex = stats.typeIndex;
}

// Sets up what both constructors share, in an order that matters: the type row comes first because
// the stance, the emblem and UpdateSightRange depend on it. Without a sprite no row is looked up,
// and a unit that is no hero starts with the keep-away stance.
void Unit::InitRecord(MapSprite* sprite, uint8_t retinueMember, int16_t retinueIndex) {
    mKind = kObjectKindUnit;
    mState = kObjectStateIdle;
    mStats.activeFlag = 1;   // eligible for veteran status until a named picture says otherwise
    mRetinueMember = retinueMember;
    mRetinueIndex = retinueIndex;
    for (int16_t& passenger : mPassengers) passenger = -1;

    const UnitType* type = nullptr;
    if (sprite != nullptr) {
        mTypeIndex = TypeIndexOfCode(sprite->GetCode());
        type = &gUnitTypes[mTypeIndex];
    }
    mStance = IsHero() ? kStanceEngageAndReturn : (type != nullptr ? type->defaultStance : kStanceKeepAway);

    RefreshAbilityMask();
    const uint32_t code = GetCode();
    mConverter = FourCharCodeChar(code, 2) == 'G' ? 1 : 0;

    if (sprite != nullptr) {
        DecodeAnimationClass(mStats.animationClass, sprite->sight, sprite->sightShape, sprite->visionValue,
                             sprite->visionFlag);
        sprite->SetEmblem(IsHero() || type == nullptr ? int16_t{0} : type->overlayEffect);
    }
    UpdateSightRange();
    InitSpecial();
    for (SpriteAction& action : mSpriteActions) action.kind = kSpriteActionEmpty;

    if (mStats.namedFlag != 0 && mStats.name[0] != '\0' && !IsHero() && gArchives != nullptr) {
        // Room for the longest name, the four characters of ".bmp" and the terminator. The
        // precision in the format stops at the field's end, since a full name has no terminator.
        char entry[kUnitStatsNameSize + 8];
        std::snprintf(entry, sizeof entry, "%.*s.bmp", kUnitStatsNameSize, mStats.name);
        if (gArchives->HasEntry("GamePicts.xcr", entry)) {
            mOwnPicture = 1;
            mStats.activeFlag = 0;
        }
    }
    if (code == kUnnamedPictureCode) mStats.activeFlag = 0;
    mStats.level = std::min(mStats.level, kMaxUnitLevel);
    mWaitTicks = -1;
}

// The unit owns its boost sprite and deletes it, unlike the sprites of its timed effects, which
// the list only tells to finish. The list's nodes are freed by the member's own destructor.
Unit::~Unit() {
    ClearHeldCells();
    if (mBoost.effectSprite != nullptr) {
        delete mBoost.effectSprite;
        mBoost.effectSprite = nullptr;
    }
}

void Unit::Remove() {
    ClearFootprint();
    PostUnitSoundEvent(mSprite, 0, -1);
    mOrders.Clear();
    // The side indexes both hero tables, so it is checked first; clearing the entries keeps the
    // side from pointing at a removed hero.
    if (IsHero() && IsValidSide(mStats.side)) {
        gPlayerHeroes[mStats.side] = nullptr;
        gPlayerHeroIds[mStats.side] = -1;
    }
    // A hidden unit may be working inside a building; buildings hold no workers yet.
    GameObject::Remove();
}

// Selection goes first, so the panel hears Changed from Deselect and then Removed. The kill is
// credited before the state turns dead.
void Unit::RemoveFromPlay(bool creditKill) {
    if (IsSelected()) {
        (void)Deselect();
        TellPanel(*this, PanelEvent::Removed);
    }
    if (creditKill) CreditKill(nullptr);
    if (mSprite != nullptr) mSprite->seen = 0;
    EnterContainer();
    mState = kObjectStateDead;
    ClearFootprint();
    if (mSprite != nullptr && gScene != nullptr) gScene->AddToActiveList(mSprite);
}

// A hero passes before the other tests, even dead or hidden. Others need hit points, an owner that
// is not neutral and a nonzero entry in the viewing player's alliance row; both sides are checked
// before they index that table.
bool Unit::IsTargetable(int16_t viewingPlayer) const {
    if (IsHero()) return true;
    if (GetHitPoints() <= 0 || mState == kObjectStateDead || mOwner == kNeutralOwner) return false;
    if (!IsValidSide(viewingPlayer) || !IsValidSide(mOwner) || gAlliances[viewingPlayer][mOwner] == 0) return false;
    if ((mAbilityMask & kAbilityTransport) != 0 || IsHidden()) return false;
    return true;
}

// --- selection ---

bool Unit::Select(bool playVoice) {
    if (mState == kObjectStateDead) return false;
    // A unit that is already the whole selection is left alone, without voice or redraw; one
    // selected within a group goes on and becomes the only one.
    if (IsSelected() && GetNextSelected() == nullptr && GetPrevSelected() == nullptr) return false;
    if (gObjects == nullptr) return false;
    gObjects->ClearSelection();
    SetSelected(true);
    gObjects->AddToSelection(this);
    Invalidate(mSprite);
    SetSelectionAreas(kPanelStateOne);
    if (playVoice && mOwner == gLocalPlayer) PostUnitSoundEvent(mSprite, 1, kSelectVoice);
    TellPanel(*this, PanelEvent::Changed);
    return true;
}

bool Unit::ToggleSelect(bool playVoice) {
    if (mState == kObjectStateDead || gObjects == nullptr) return false;
    if (IsSelected()) {
        const int32_t before = gObjects->GetSelectionCount();
        SetSelected(false);
        gObjects->RemoveFromSelection(this);
        Invalidate(mSprite);
        const int32_t after = gObjects->GetSelectionCount();
        if (after == 0) {
            SetSelectionAreas(kPanelStateNone);
        } else if (before >= 2) {
            // Going from 3 to 2 keeps the panel state for several; going from 2 to 1 gives the
            // state for one.
            SetSelectionAreas(after == 1 ? kPanelStateOne : kPanelStateSeveral);
        } else {
            gInterfaceHooks->InvalidatePanelArea(kPanelAreaSelection);
            gInterfaceHooks->InvalidatePanelArea(kPanelAreaCommands);
        }
    } else {
        // The first selected object decides: a building is deselected, and another owner's
        // selection is cleared. This comes before the weight test, so only what stays counts
        // against the limit.
        if (GameObject* first = gObjects->GetFirstSelected()) {
            if (first->GetKind() == kObjectKindBuilding) {
                (void)first->Deselect();
            } else if (first->GetOwner() != mOwner) {
                gObjects->ClearSelection();
            }
        }
        if (mStats.populationCost + gObjects->GetSelectionWeight() > kSelectionWeightLimit) return false;
        SetSelected(true);
        gObjects->AddToSelection(this);
        Invalidate(mSprite);
        SetSelectionAreas(kPanelStateSeveral);
        if (playVoice && mOwner == gLocalPlayer) PostUnitSoundEvent(mSprite, 1, kSelectVoice);
    }
    TellPanel(*this, PanelEvent::Changed);
    return true;
}

// Selects when the rectangle and the hit box meet, shared edges included: a box with x 10 and w 5
// is hit from x0 15 but not from 16. The corners must come ordered, x0 <= x1 and y0 <= y1.
bool Unit::SelectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (IsSelected() || mState == kObjectStateDead || mSprite == nullptr || gObjects == nullptr) return false;
    const SpriteBox& box = mSprite->hitBox;
    if (x1 < box.x || y1 < box.y || box.x + box.w < x0 || box.y + box.h < y0) return false;
    SetSelected(true);
    gObjects->AddToSelection(this);
    Invalidate(mSprite);
    TellPanel(*this, PanelEvent::Changed);
    return true;
}

// The result is false in both cases, so it does not tell whether the unit was selected. When one
// object remains, it is given Select without voice.
bool Unit::Deselect() {
    if (!IsSelected()) return false;
    Invalidate(mSprite);
    SetSelected(false);
    if (gObjects != nullptr) {
        gObjects->RemoveFromSelection(this);
        // No unit talk videos play yet, so there is none to close here.
        if (gObjects->GetSelectionCount() == 1) (void)gObjects->GetFirstSelected()->Select(false);
    }
    TellPanel(*this, PanelEvent::Changed);
    return false;
}

bool Unit::DeselectIfSelected() {
    if (IsSelected()) (void)Deselect();
    return true;
}

// --- formation ---

void Unit::SetFormationLeader(int32_t id) {
    if (id == mId) return;
    mFormation.hasLeader = 1;
    mFormation.leaderId = id;
}

bool Unit::IsFormationLeaderSelected() const {
    if (mOwner != gLocalPlayer || mFormation.hasLeader == 0 || gObjects == nullptr) return false;
    for (GameObject* o = gObjects->GetFirstSelected(); o != nullptr; o = o->GetNextSelected()) {
        if (o->GetId() == mFormation.leaderId) return true;
    }
    return false;
}

void Unit::RotateFormationRight() { mFormation.facing = static_cast<uint8_t>((mFormation.facing + 1) % 8); }

// Facing 0 is handled apart, because 0 - 1 cast to a byte would give 255 instead of 7.
void Unit::RotateFormationLeft() {
    mFormation.facing = mFormation.facing == 0 ? uint8_t{7} : static_cast<uint8_t>(mFormation.facing - 1);
}

// --- names, type and boarding ---

const UnitType* Unit::Type() const {
    // SetTypeIndex stores any value, so the range is tested at each lookup.
    if (mTypeIndex < 0 || mTypeIndex >= kUnitTypeSlots) return nullptr;
    return &gUnitTypes[mTypeIndex];
}

uint32_t Unit::GetCode() const { return mSprite != nullptr ? mSprite->GetCode() : 0; }

bool Unit::IsIllusion() const {
    // The bound keeps the comparison inside a name that fills its field without a terminator.
    return std::strncmp(mStats.name, kIllusionName, kUnitStatsNameSize) == 0;
}

// The result may point to one static buffer shared by all units: the next call can overwrite it,
// so a caller that needs two names must copy the first.
const char* Unit::GetDisplayName() const {
    const bool ownName = mStats.namedFlag != 0 && mStats.name[0] != '\0';
    if (ownName && (gGameMode != kGameModeTutorial || IsHero())) {
        // The stored name may fill its whole field without a terminator.
        static char name[kUnitStatsNameSize + 1];
        std::memcpy(name, mStats.name, kUnitStatsNameSize);
        name[kUnitStatsNameSize] = '\0';
        return name;
    }
    const UnitType* type = Type();
    return type != nullptr ? type->name : "";
}

// The worker test skips heroes, whose build skill is 10 and would otherwise shut them out. A unit
// without a type row skips only the footprint test.
bool Unit::CanBoardTransport() const {
    const UnitType* type = Type();
    if (type != nullptr && type->footprintWidth > 1) return false;
    if (mStats.populationCost > 1 || (mAbilityMask & kAbilityAirborne) != 0) return false;
    if (!IsHero() && GetBuildSkill() != 0) return false;
    if (IsLivestock() || mSpecial.noBoarding != 0) return false;
    return GetCode() != kNoBoardingCode;
}

// --- values kept here until their own code reaches them ---

void Unit::UpdateSightRange() {
    // An index outside the upgrade table gives no bonus. Range 3 with bonus 2 makes 6, raised to
    // 8; range 9 with bonus 2 makes 12.
    const int16_t index = mTypeIndex;
    int32_t bonus = 0;
    if (IsValidSide(mOwner) && index >= 0 && index < kUnitUpgradeSlots) bonus = gUnitUpgrades[mOwner][index].range;
    mTargeting.searchRadius = static_cast<int16_t>(std::max<int32_t>(kMinSearchRadius, bonus + mStats.attack.range + 1));
}

// Tests the value before the decrement: from 3 the calls give false, false, true. An idle -1 gives
// false and goes on down.
bool Unit::CountDownWait() {
    const int16_t before = mWaitTicks;
    mWaitTicks = static_cast<int16_t>(mWaitTicks - 1);
    return before == 1;
}

// The list entry and both wait fields are cleared before anything else, so a dead unit leaves the
// list too, and a wait begun from OnStepFinished is not wiped afterwards.
void Unit::StopWaiting(bool resume) {
    if (gObjects != nullptr) gObjects->RemoveWaitingUnit(this);
    mWaiting = 0;
    mWaitTicks = -1;
    if (mState == kObjectStateDead) return;
    if (resume) {
        PostUnitSoundEvent(mSprite, 1, -1);
        (void)OnStepFinished(0);
    } else {
        mState = kObjectStateIdle;
    }
}

void Unit::ResetNetSequences() {
    mHitPointSequence = 0;
    mConditionsTime = 0;
}

