// Walking the head order's path one cell at a time: the action each step takes, waiting when
// the way is blocked, re-planning toward a target that moved, and the two slots through which a
// unit that another machine runs receives its steps, blows and special animations.

#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "map/UnitSoundEvents.h"
#include "rules/Alliances.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "rules/UnitType.h"
#include "scenario/GameWorldState.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// StartWaiting takes these tick counts. This shortest one is used when the search answers with the
// unit's own cell, and StartWaiting also puts it in place of a count whose low byte is 255.
constexpr int16_t kWaitOwnCell = 5;
constexpr int16_t kWaitBoarding = 20;
constexpr int16_t kWaitNoCell = 50;
constexpr int16_t kWaitPickUpBlocked = 100;
// As a byte, -1 reads 255. BlocksPathOf takes -1 in mWaitTicks to mean that no wait is running, so
// StartWaiting must not store it as a length.
constexpr uint8_t kWaitTicksByteMinusOne = 255;
// Compared on each axis separately, so a builder may stand anywhere in the 7 by 7 square around
// the order's cell.
constexpr int32_t kBuildReach = 3;
// Sides run by the computer board and pick up from twice the distance allowed to the others.
constexpr int32_t kComputerBoardReach = 8;
constexpr int32_t kBoardReach = 4;
// Stands in for the hunter's own damage value, so the later test for damage below 1 cannot turn
// the hunter away from its prey.
constexpr int16_t kHunterDamage = 100;

constexpr uint32_t kHunterSheep = MakeFourCharCode("AOMX");
constexpr uint32_t kHunterCow = MakeFourCharCode("ASCA");
constexpr uint32_t kHunterBoth = MakeFourCharCode("AMIX");
constexpr uint32_t kLongBow = MakeFourCharCode("ADNX");

// Answers 0 for a null object or one without a sprite, so callers can compare codes without
// testing for either first.
uint32_t CodeOf(const GameObject* object) {
    return object != nullptr && object->GetSprite() != nullptr ? object->GetSprite()->GetCode() : 0;
}

// What NextStep answered.
enum class Step { None, Wait, Blocked, Walk };

// The blocked marker is tested before the cell comparison because it travels in the same value as
// a packed cell and must not be taken for a place to walk to.
Step Classify(const std::optional<uint32_t>& next, uint32_t own) {
    if (!next.has_value()) return Step::None;
    if (*next == kTargetInTheWay) return Step::Blocked;
    if (*next == own) return Step::Wait;
    return Step::Walk;
}

}  // namespace

// --- actions ---

namespace {

// Turns one answered cell into the walk action. The waiting flag is cleared here because the unit
// may be coming straight out of a wait, and the target pointer is emptied so the step does not
// carry the previous action's target.
void SetWalk(Unit& unit, const OrderNode& order, uint32_t cell) {
    unit.SetWaiting(false);
    OrderNode& action = unit.Action();
    action.kind = kActionWalk;
    action.x = static_cast<int16_t>(CellX(cell));
    action.y = static_cast<int16_t>(CellY(cell));
    action.mode = order.mode;
    action.autoIssued = order.autoIssued;
    action.target = nullptr;
}

// Fills in only what each action takes from its order. Cell and target fields keep their previous
// contents, so a caller whose action needs them has to set them afterwards.
void SetAction(Unit& unit, const OrderNode& order, int16_t kind) {
    OrderNode& action = unit.Action();
    action.kind = kind;
    action.mode = order.mode;
    action.autoIssued = order.autoIssued;
}

// Livestock hunters use their special shot on their prey: damage 100, range 0.
bool IsHunterOnPrey(uint32_t hunter, uint32_t prey, bool followPath) {
    // followPath is the fresh flag of StepTowardTarget: true when called from FollowPath, false
    // from ContinuePath. Two of the three hunters accept different prey depending on it.
    if (hunter == kHunterSheep) return prey == kLivestockSheep || (!followPath && prey == kLivestockCow);
    if (hunter == kHunterCow) return prey == kLivestockCow;
    if (hunter == kHunterBoth) return followPath && (prey == kLivestockCow || prey == kLivestockSheep);
    return false;
}

// Ranges 12 to 14 give a minimum of 6, ranges from 15 up give 8, and shorter ranges or other unit
// codes give 0. A hunter shooting its prey arrives here with range 0 and so has no minimum.
int32_t MinimumRange(uint32_t code, int32_t range) {
    if ((code == kHunterCow || code == kLongBow) && range >= 12) return range < 15 ? 6 : 8;
    return 0;
}

}  // namespace

// Fights whatever stands on the path without touching the order, so the head order is still there
// to go on with afterwards. Answers false when there is no path or the search names no blocker,
// and the action is then unchanged.
bool Unit::AttackBlocker(const OrderNode& order) {
    GameObject* blocker = mPath != nullptr ? mPath->GetBlocker() : nullptr;
    if (blocker == nullptr) return false;
    SetAction(*this, order, kActionFight);
    mAction.target = blocker;
    mAction.targetId = blocker->GetId();
    mAction.targetPlayer = blocker->GetOwner();
    return true;
}

// Plans from the unit's present cell. On success the order holds the search and mPath is a second
// pointer to the same object; the order's earlier search is deleted first. On failure the new
// search is deleted and mPath becomes null, while order.search is left for the caller to deal
// with.
PathSearch* Unit::PlanFreshPath(OrderNode& order, int32_t toX, int32_t toY, GameObject* ignored, bool avoidUnits) {
    auto* search = new PathSearch(this);
    search->SetTargetObject(ignored);
    if (!search->FindPath(PackCell(ObjectTileColumn(this), ObjectTileRow(this)), PackCell(toX, toY), nullptr, nullptr,
                          avoidUnits, 0)) {
        delete search;
        mPath = nullptr;
        return nullptr;
    }
    if (order.search != search) delete order.search;
    order.search = search;
    mPath = search;
    return search;
}

// The order's pointer is cleared before the delete because it is usually the same object as mPath.
// With both null, the next step toward a target or transport plans a new path.
void Unit::DropPath(OrderNode& order) {
    if (order.search == mPath) order.search = nullptr;
    delete mPath;
    mPath = nullptr;
}

// Chooses the action for the head order from a fresh start: moves are planned anew and targets are
// taken as just issued. ContinuePath is the counterpart for later steps and reuses the path. False
// means the order cannot be carried on, for instance because no path was found.
bool Unit::FollowPath() {
    OrderNode* head = mOrders.Head();
    if (head == nullptr) return false;
    OrderNode& order = *head;
    const uint32_t own = PackCell(ObjectTileColumn(this), ObjectTileRow(this));
    switch (order.kind) {
    case kOrderPatrol:
    case kOrderMove: {
        // A patrol leg arrives with a search planned between its waypoints. Planning again from
        // the cell the unit really stands on replaces that search, and PlanFreshPath deletes the
        // old one.
        if (PlanFreshPath(order, order.x, order.y, nullptr, false) == nullptr) return false;
        return TakePathStep(order, own);
    }
    case kOrderBuild:
        // No path is planned for building. A unit more than three cells off on either axis fails
        // here, so it has to be brought near by another order first.
        if (std::abs(ObjectTileColumn(this) - order.x) > kBuildReach ||
            std::abs(ObjectTileRow(this) - order.y) > kBuildReach) {
            return false;
        }
        SetAction(*this, order, kActionPlace);
        mAction.x = order.x;
        mAction.y = order.y;
        mAction.targetId = order.targetId;
        return true;
    case kOrderAttack:
        return StepTowardTarget(order, true);
    case kOrderConvert:
        SetAction(*this, order, kActionConvert);
        mAction.x = order.x;
        mAction.y = order.y;
        mAction.targetId = order.targetId;
        return true;
    case kOrderCast:
        SetAction(*this, order, kActionCast);
        mAction.targetId = order.targetId;
        return true;
    case kOrderMerge:
        // The walk goes straight to the meeting cell, without a search.
        SetWalk(*this, order, PackCell(order.x, order.y));
        return true;
    case kOrderVisit:
        return StepTowardBuilding(order, true);
    case kOrderBuildOrRepair:
    case kOrderWork:
    case kOrderGarrison:
        // These three orders use their own kind as the kind of the action, so the order and action
        // numbers must stay the same for them.
        SetAction(*this, order, order.kind);
        mAction.x = order.x;
        mAction.y = order.y;
        mAction.fromX = order.fromX;
        mAction.fromY = order.fromY;
        mAction.targetId = order.targetId;
        return true;
    case kOrderBoard:
    case kOrderPickUp:
        return StepTowardTransport(order, true);
    case kOrderUnload:
        SetAction(*this, order, kOrderUnload);
        // The target id serves as a flag for unloading: 1 from here, then back to 0 in both action
        // and order once ContinuePath runs.
        mAction.targetId = 1;
        return true;
    default:
        return true;
    }
}

// Needs mPath to be set, which both callers ensure. A path without a next step answers false, as
// does a blocked one with no blocker to fight; otherwise the action is a wait, a fight or a walk
// of one cell.
bool Unit::TakePathStep(OrderNode& order, uint32_t own) {
    const std::optional<uint32_t> next = mPath->NextStep(true);
    switch (Classify(next, own)) {
    case Step::None:
        return false;
    case Step::Wait:
        StartWaiting(kWaitOwnCell);
        return true;
    case Step::Blocked:
        return AttackBlocker(order);
    case Step::Walk:
        SetWalk(*this, order, *next);
        return true;
    }
    return false;
}

bool Unit::ContinuePath() {
    OrderNode* head = mOrders.Head();
    if (head == nullptr) return false;
    OrderNode& order = *head;
    const uint32_t own = PackCell(ObjectTileColumn(this), ObjectTileRow(this));
    switch (order.kind) {
    case kOrderPatrol:
    case kOrderMove: {
        // The existing path is kept from step to step; planning happens only when there is none.
        if (mPath == nullptr) {
            if (PlanFreshPath(order, order.x, order.y, nullptr, false) == nullptr) {
                order.search = nullptr;
                return false;
            }
        }
        return TakePathStep(order, own);
    }
    case kOrderAttack:
        return StepTowardTarget(order, false);
    case kOrderMerge: {
        // The unit whose id the order names is the one that waits at the meeting cell. The others
        // keep walking there through FollowPath.
        if (order.targetId != mId) return FollowPath();
        // Slot 0 of the partners is passed over. All the others must be found before anything else
        // is done, and the second loop relies on this when it uses gObjects and each partner
        // without a null test.
        for (int i = 1; i < kMergePartnerCount; ++i) {
            GameObject* partner = gObjects != nullptr ? gObjects->FindById(mMergePartners[i], mOwner) : nullptr;
            if (partner == nullptr) return false;
        }
        bool allThere = true;
        for (int i = 1; i < kMergePartnerCount; ++i) {
            GameObject* partner = gObjects->FindById(mMergePartners[i], mOwner);
            if (ObjectTileColumn(partner) != order.x || ObjectTileRow(partner) != order.y) allThere = false;
        }
        if (allThere) {
            SetAction(*this, order, kActionMerge);
            mAction.x = order.x;
            mAction.y = order.y;
        } else {
            // A wait of 0 ticks is set by hand instead of through StartWaiting, which leaves the
            // state, the animation and the list of waiting units alone while the partners arrive.
            mAction.kind = kActionWait;
            mWaitTicks = 0;
            mWaiting = 1;
        }
        return true;
    }
    case kOrderVisit:
        return StepTowardBuilding(order, false);
    case kOrderBoard:
    case kOrderPickUp:
        return StepTowardTransport(order, false);
    case kOrderUnload:
        mAction.targetId = 0;
        order.targetId = 0;
        return true;
    default:
        return true;
    }
}

// The first step uses the pointer in the order; later ones look the target up by id and player, so
// one that is no longer found ends with false. The unit then fights if the distance suits, or else
// takes one step along the order's path.
bool Unit::StepTowardTarget(OrderNode& order, bool fresh) {
    GameObject* target = fresh ? order.target
                               : (gObjects != nullptr ? gObjects->FindById(order.targetId, order.targetPlayer) : nullptr);
    if (target == nullptr) return false;
    const int32_t tx = ObjectTileColumn(target);
    const int32_t ty = ObjectTileRow(target);
    if (fresh) {
        mTarget = target;
        // The category picks the blow's sound and burst: the type's impact, 3 for buildings.
        (void)GetTargetCategory();
        // The from cell records where the target stood when the path was planned. RetargetPath
        // measures the target's movement against it.
        order.fromX = order.x = static_cast<int16_t>(tx);
        order.fromY = order.y = static_cast<int16_t>(ty);
    }
    const int32_t d = ObjectManager::GetDistanceToObject(this, target);
    if (d < 0) return false;
    AttackValues values{};
    GetAttackValues(values, kCurrentValue);
    int32_t damage = values.damage;
    int32_t range = values.range;
    if (IsHunterOnPrey(GetCode(), CodeOf(target), fresh)) {
        damage = kHunterDamage;
        range = 0;
    }
    if (damage < 1) return false;
    const int32_t minimum = MinimumRange(GetCode(), range);
    // With kLongBow and range 12 the minimum is 6, so the unit fights at distances 6 to 13. At 5
    // it is too close and goes on to the path code below, just as it does at 14.
    if (d <= range + 1 && d >= minimum) {
        SetAction(*this, order, kActionFight);
        mAction.target = target;
        mAction.targetId = target->GetId();
        mAction.targetPlayer = target->GetOwner();
        if (!fresh) {
            mAction.x = static_cast<int16_t>(tx);
            mAction.y = static_cast<int16_t>(ty);
        }
        return true;
    }
    // The order's own search is taken up again, so an order that was pushed aside goes on with its
    // path. The target is handed to a new search so that the object standing on the goal cell is
    // known to it.
    mPath = order.search;
    if (mPath == nullptr) {
        order.fromX = order.x = static_cast<int16_t>(tx);
        order.fromY = order.y = static_cast<int16_t>(ty);
        if (PlanFreshPath(order, tx, ty, target, false) == nullptr) return false;
    }
    const uint32_t own = PackCell(ObjectTileColumn(this), ObjectTileRow(this));
    const std::optional<uint32_t> next = mPath->NextStep(true);
    switch (Classify(next, own)) {
    case Step::None:
        // The search gave up: wait, then plan afresh.
        DropPath(order);
        StartWaiting(kWaitNoCell);
        return true;
    case Step::Wait:
        StartWaiting(kWaitOwnCell);
        return true;
    case Step::Blocked:
        return AttackBlocker(order);
    case Step::Walk:
        SetWalk(*this, order, *next);
        return true;
    }
    return false;
}

// Works like StepTowardTarget, but arrival means a distance of at most 1 and ends in a visit
// action rather than a fight.
bool Unit::StepTowardBuilding(OrderNode& order, bool fresh) {
    GameObject* building = fresh ? order.target
                                 : (gObjects != nullptr ? gObjects->FindById(order.targetId, order.targetPlayer) : nullptr);
    if (building == nullptr) return false;
    if (fresh) {
        order.fromX = order.x = static_cast<int16_t>(ObjectTileColumn(building));
        order.fromY = order.y = static_cast<int16_t>(ObjectTileRow(building));
        mTarget = building;
    }
    const int32_t d = ObjectManager::GetDistanceToObject(this, building);
    if (d < 0) return false;
    auto visit = [&]() {
        SetAction(*this, order, kActionVisit);
        mAction.target = building;
        mAction.targetId = building->GetId();
        mAction.targetPlayer = building->GetOwner();
        return true;
    };
    if (d <= 1) return visit();
    // Planning happens only on the first step of an order that brings no search, and this one asks
    // for units to be avoided. A later step takes the order's path or, failing that, the current
    // one, and gives up if both are missing.
    if (fresh && order.search == nullptr) {
        if (PlanFreshPath(order, order.x, order.y, building, true) == nullptr) return false;
    } else {
        mPath = order.search != nullptr ? order.search : mPath;
    }
    if (mPath == nullptr) return false;
    const uint32_t own = PackCell(ObjectTileColumn(this), ObjectTileRow(this));
    const std::optional<uint32_t> next = mPath->NextStep(true);
    switch (Classify(next, own)) {
    case Step::None:
        return fresh;
    case Step::Wait:
        StartWaiting(kWaitOwnCell);
        return true;
    case Step::Blocked:
        // The path leads to the building's own cell, so being blocked by that building means the
        // unit has arrived.
        if (mPath->GetBlocker() == building) return visit();
        return AttackBlocker(order);
    case Step::Walk:
        SetWalk(*this, order, *next);
        return true;
    }
    return false;
}

bool Unit::StepTowardTransport(OrderNode& order, bool fresh) {
    const bool pickUp = order.kind == kOrderPickUp;
    GameObject* other = gObjects != nullptr ? gObjects->FindById(order.targetId, order.targetPlayer) : nullptr;
    if (other == nullptr && order.target != nullptr) other = order.target;
    if (other == nullptr) return false;
    order.fromX = static_cast<int16_t>(ObjectTileColumn(other));
    order.fromY = static_cast<int16_t>(ObjectTileRow(other));
    const int32_t d = ObjectManager::GetDistanceToObject(this, other);
    // The side is checked first because it indexes the table of computer players.
    const bool computer = IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0;
    if (d >= 0 && d <= (computer ? kComputerBoardReach : kBoardReach)) {
        SetAction(*this, order, order.kind);
        mAction.target = other;
        mAction.targetId = other->GetId();
        mAction.targetPlayer = other->GetOwner();
        return true;
    }
    mPath = order.search;
    if (mPath == nullptr && PlanFreshPath(order, order.fromX, order.fromY, other, false) == nullptr) return false;
    const uint32_t own = PackCell(ObjectTileColumn(this), ObjectTileRow(this));
    const std::optional<uint32_t> next = mPath->NextStep(true);
    switch (Classify(next, own)) {
    case Step::None:
        // A pick-up already under way keeps its search and asks it again after the wait. In the
        // other cases the search is dropped, so the next call plans a new one.
        if (!pickUp || fresh) DropPath(order);
        StartWaiting(kWaitBoarding);
        return true;
    case Step::Wait:
        StartWaiting(pickUp && fresh ? kWaitOwnCell : kWaitBoarding);
        return true;
    case Step::Blocked:
        // A unit on its way to a pick-up does not fight what is in its way. It drops the path,
        // waits 100 ticks and then plans again, whereas a boarding unit attacks the blocker.
        if (pickUp) {
            DropPath(order);
            StartWaiting(kWaitPickUpBlocked);
            return true;
        }
        if (AttackBlocker(order)) return true;
        if (!fresh) StartWaiting(kWaitNoCell);
        return false;
    case Step::Walk:
        SetWalk(*this, order, *next);
        return true;
    }
    return false;
}

void Unit::RetargetPath(OrderNode& order) {
    GameObject* target = gObjects != nullptr ? gObjects->FindById(order.targetId, order.targetPlayer) : nullptr;
    if (target == nullptr) return;
    const int32_t tx = ObjectTileColumn(target);
    const int32_t ty = ObjectTileRow(target);
    const int32_t near = std::max(std::abs(ObjectTileColumn(this) - tx), std::abs(ObjectTileRow(this) - ty));
    const int32_t moved = std::max(std::abs(order.fromX - tx), std::abs(order.fromY - ty));
    // The allowed drift grows with distance, one cell for every full eight. At 24 cells the target
    // may move 3 before the path changes, and a move of 4 retargets it; closer than 8 cells a
    // single cell is enough.
    if ((near >> 3) >= moved) return;
    order.fromX = order.x = static_cast<int16_t>(tx);
    order.fromY = order.y = static_cast<int16_t>(ty);
    if (mPath == nullptr) {
        mPath = new PathSearch(this);
        if (order.search != nullptr && order.search != mPath) delete order.search;
        // The order must hold the new search too, since later steps fetch the path from the order
        // and it is through the order that the search gets replaced and deleted.
        order.search = mPath;
    }
    (void)mPath->Retarget(tx, ty);
}

// --- waiting ---

void Unit::StartWaiting(int32_t ticks) {
    mWaiting = 1;
    // A dead unit must stay dead, so only a living one becomes busy.
    if (mState != kObjectStateDead) mState = kObjectStateBusy;
    if (mSprite != nullptr) mSprite->StopAnimation();
    if (gObjects != nullptr) gObjects->AddWaitingUnit(this);
    // For example, -1 has the low byte 255 and is stored as 5, while 20 is stored unchanged.
    mWaitTicks = static_cast<int16_t>(static_cast<uint8_t>(ticks) == kWaitTicksByteMinusOne ? kWaitOwnCell : ticks);
    mAction.kind = kActionWait;
    PostUnitSoundEvent(mSprite, 0, -1);
}

// --- the remote slots ---

void Unit::SetPendingSpriteAction(int32_t slot, const SpriteAction& record) {
    if (slot < 0 || slot > 1) return;
    mSpriteActions[slot] = record;
}

// Slot 0 holds the step being played and slot 1 the one to follow. While a step is active, each
// further record overwrites slot 1, so only the latest is kept, and the answer is false. A true
// answer means the record went into slot 0 and is now active.
bool Unit::QueueRemoteSpriteAction(const SpriteAction& record) {
    if (mRemoteStepActive != 0) {
        SetPendingSpriteAction(1, record);
        return false;
    }
    SetPendingSpriteAction(0, record);
    mRemoteStepActive = 1;
    return true;
}

// Answers false only for a unit that can be expected to clear the way: alive, of the same side or
// an ally, walking a path under a patrol, move or attack order, and neither fighting nor waiting.
// Everything else counts as an obstacle.
bool Unit::BlocksPathOf(int16_t player) const {
    if (mState == kObjectStateDead || GetHitPoints() <= 0) return true;
    const OrderNode* head = mOrders.Head();
    if (head == nullptr || mPath == nullptr) return true;
    if (player != mOwner && !IsAllyOf(player, mOwner)) return true;
    if (head->kind != kOrderPatrol && head->kind != kOrderMove && head->kind != kOrderAttack) return true;
    if (mPath->GetWalkState() == 0) return true;
    if (mAction.kind == kActionFight || mWaitTicks != -1) return true;
    return false;
}
