/*
 * Runs a unit's order queue: the head order is tested for being done, followed along its path,
 * carried out and then retired. StartNextOrder scans the queue until an order gets going, and
 * ExecuteOrder carries out the step held in mAction. When an animation step ends, OnStepFinished
 * continues the head order or moves on to the next one. Each order that ends passes through
 * FinishOrder, which releases what it held, before it leaves the queue or, for a patrol, goes to
 * the back. Units controlled elsewhere skip the queue and replay the sprite actions received for
 * them.
 */
#include "world/Unit.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/RemoveUnitMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/BuildingType.h"
#include "rules/GameDataTables.h"
#include "rules/RuleLookups.h"
#include "rules/TypeCodeTables.h"
#include "rules/UnitType.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/Quest.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Measured in tiles by Chebyshev, so a diagonal step counts as one.
constexpr int32_t kHiddenTargetDistance = 10;
constexpr int16_t kSoundWalk = 1;
constexpr int16_t kSoundFight = 2;
// These match the kinds IsKnownSpriteActionKind accepts. A kind added there also needs a case in
// ReplayNextSpriteAction, or its default branch clears both slots.
constexpr uint8_t kRemoteWalk = 1;
constexpr uint8_t kRemoteAttack = 2;
constexpr uint8_t kRemoteSpecial = 6;
// A merge removes its partners through the host, which broadcasts and credits the removal.
constexpr uint8_t kMergeRemovalFlags = kRemoveUnitBroadcast | kRemoveUnitRequest | kRemoveUnitCreditKill;

constexpr uint32_t kPickUpShip = MakeFourCharCode("ASFP");
constexpr uint32_t kMergedUnit = MakeFourCharCode("AEAX");
constexpr uint32_t kMergeEffect = MakeFourCharCode("EZ13");

// The longer of the two axis distances: from (2,3) to (5,10) the result is 7.
int32_t Chebyshev(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// Gives null for anything that is not a building and for a type index outside the table, so
// callers must handle null.
const BuildingType* BuildingTypeOf(const GameObject* object) {
    const Building* building = ObjectCast<Building>(object);
    if (building == nullptr) return nullptr;
    const int16_t index = building->Stats().typeIndex;
    return index >= 0 && index < kBuildingTypeSlots ? &gBuildingTypes[index] : nullptr;
}

const BuildingType* BuildingTypeByCode(uint32_t code) {
    for (const BuildingType& type : gBuildingTypes) {
        if (type.code == code) return &type;
    }
    return nullptr;
}

// The row a fighter aims at: a building's middle row, a unit's own.
int32_t AimRow(const GameObject* target) {
    // For a footprint 3 rows high this adds 1, for one 4 rows high also 1, and for 1 or 2 rows
    // nothing.
    const BuildingType* type = BuildingTypeOf(target);
    return ObjectTileRow(target) + (type != nullptr ? (type->footprintHeight - 1) / 2 : 0);
}

// Tools and tests give units sprites of other classes; those play nothing.
UnitSprite* AsUnitSprite(MapSprite* sprite) { return dynamic_cast<UnitSprite*>(sprite); }

}  // namespace

// Returns the direction to turn to before striking. For ships this is a side-on direction, chosen
// from the sprite's present facing, or from 0 without a sprite.
int16_t Unit::FightFacing(const GameObject* target) const {
    int16_t facing =
        DirectionBetween(ObjectTileColumn(this), ObjectTileRow(this), ObjectTileColumn(target), AimRow(target));
    const uint32_t code = GetCode();
    if (!IsShipCode(code)) return facing;
    // Ships fire from their side: the broadside nearest the way the hull already points.
    const int32_t current = mSprite != nullptr ? mSprite->facing : 0;
    // A turn of -6 equals +2 on the eight-way circle, and +6 equals -2. Both forms are listed
    // because the comparison below is a plain difference that does not wrap. With facing 7 and the
    // hull at 0, the candidates are 5, 9, 1 and 13; 1 wins at distance 1, while 5 would win if the
    // last two were left out.
    const int32_t candidates[4] = {facing - 2, facing + 2, facing - 6, facing + 6};
    int32_t best = candidates[0];
    for (int32_t candidate : candidates) {
        // The strict comparison keeps the earlier candidate on a tie.
        if (std::abs(candidate - current) < std::abs(best - current)) best = candidate;
    }
    // Candidates run below 0 and above 7. The remainder of a negative number is negative, so 8 is
    // added before the second remainder: -2 becomes 6.
    return static_cast<int16_t>(((best % 8) + 8) % 8);
}

// Takes the head order out of the front place. A patrol is kept and moved to the back, other
// orders are popped. True means a conversion has begun in place of the order, so the caller must
// not start another one.
bool Unit::RetireHeadOrder(OrderNode* head) {
    if (head->kind == kOrderPatrol) {
        // The node owns its search, so the old one is freed before the new leg is stored.
        delete head->search;
        head->search = PlanLeg(head->fromX, head->fromY, head->x, head->y);
        if (mPath != nullptr) mPath = nullptr;
        mOrders.RotateFront();
        return false;
    }
    // The kind is read before the pop, because head must not be used once it has left the queue.
    const bool approach = head->kind == kOrderApproachAndConvert;
    mOrders.PopFront();
    return approach && StartConversion(2);
}

// Returns true when an order, or the conversion that follows an approach, was started, and false
// when the unit has nothing to do.
bool Unit::StartNextOrder() {
    // A patrol whose every leg is done or blocked would rotate for ever; one round of the queue
    // without an action ends the scan and the unit idles with its legs kept.
    int32_t rotationsLeft = mOrders.Count();
    OrderNode* order = nullptr;
    while ((order = mOrders.Head()) != nullptr) {
        // An order starts with a fresh search. mPath is cleared along with it so that no path from
        // the previous order is followed.
        delete order->search;
        order->search = nullptr;
        mPath = nullptr;
        // An order may carry only its target's id; the pointer is looked up here, before the order
        // is tested or followed.
        if (IsRelinkedOrderKind(order->kind) && order->target == nullptr && order->targetId != -1 &&
            gObjects != nullptr) {
            order->target = gObjects->FindById(order->targetId);
        }
        const bool patrol = order->kind == kOrderPatrol;
        // An order that is already done and one that FollowPath cannot follow end the same way:
        // both are finished and retired, and the scan goes on.
        if (IsOrderDone(*order)) {
            StopLoopSound();
            (void)FinishOrder(order);
        } else if (FollowPath()) {
            break;
        } else {
            StopLoopSound();
            (void)FinishOrder(order);
        }
        if (RetireHeadOrder(order)) return true;
        // Only patrols count down, since other orders shrink the queue when popped. With two
        // patrol legs that both fail, the second rotation brings the count to 0 and ends the scan.
        if (patrol && --rotationsLeft <= 0) {
            order = nullptr;
            break;
        }
    }
    if (order == nullptr) {
        if (mState != kObjectStateDead) mState = kObjectStateIdle;
        return false;
    }
    (void)ExecuteOrder();
    // A visit has already set the unit idle and must stay so. The queue can be empty here because
    // ExecuteOrder pops an order that was refused.
    if (mAction.kind != kActionVisit && mState != kObjectStateDead && !mOrders.IsEmpty()) mState = kObjectStateBusy;
    mOrders.SetChanged(false);
    return true;
}

// Besides answering, this clears state for some kinds: the conversion flag, the pending cast and
// the returning flag. It is therefore not a free query to call at will.
bool Unit::IsOrderDone(OrderNode& order) {
    switch (order.kind) {
    case kOrderWait:
        return IsWaiting() && GetWaitTicks() == 0;
    case kOrderPatrol:
    case kOrderMove:
        return ObjectTileColumn(this) == order.x && ObjectTileRow(this) == order.y;
    case kOrderBuild: {
        if (gScene == nullptr) return false;
        const BuildingType* type = BuildingTypeByCode(static_cast<uint32_t>(order.targetId));
        // The opposite shift to AimRow: the order's row is moved back up to the row looked up for
        // the sprite. With a height of 3 and an order at row 20, row 19 is checked.
        const int32_t row = order.y - (type != nullptr ? (type->footprintHeight - 1) / 2 : 0);
        const MapSprite* sprite = gScene->SpriteAtTile(order.x, row);
        return sprite != nullptr && sprite->GetSpriteKind() == kSpriteKindBuilding &&
               sprite->GetCode() == static_cast<uint32_t>(order.targetId);
    }
    case kOrderAttack: {
        if (order.targetPlayer > kNeutralOwner) return false;
        GameObject* target = gObjects != nullptr ? gObjects->FindById(order.targetId, order.targetPlayer) : nullptr;
        if (target != nullptr) {
            // A hidden target ends the attack only once the unit is within range of it; farther
            // away the order goes on.
            if (target->IsHidden() && Chebyshev(ObjectTileColumn(this), ObjectTileRow(this), ObjectTileColumn(target),
                                                ObjectTileRow(target)) <= kHiddenTargetDistance) {
                return true;
            }
            if (const Unit* unit = ObjectCast<Unit>(target); unit != nullptr && unit->Special().invisible != 0) {
                return true;
            }
            // A computer player's unit drops an attack on an object of its own side.
            if (IsValidSide(mOwner) && gComputerPlayer[mOwner] != 0 && target->GetOwner() == mOwner) return true;
        }
        // Without a return point the attack ends when its target is gone, dead or out of hit
        // points.
        if (order.returnX < 0) {
            if (target == nullptr || target->GetState() == kObjectStateDead) return true;
            return target->GetHitPoints() <= 0;
        }
        // With a return point the target's death is not enough: the unit must be on that tile
        // while marked as returning. The mark is cleared so that it cannot end a later attack.
        if (ObjectTileColumn(this) == order.returnX && ObjectTileRow(this) == order.returnY &&
            mTargeting.returning != 0) {
            mTargeting.returning = 0;
            return true;
        }
        return false;
    }
    case kOrderConvert:
        if (mConversion.converting != 0 && gGameTimeMs > mConversion.end) mConversion.converting = 0;
        return mConversion.converting == 0;
    case kOrderCast:
        // A set started flag keeps the cast pending although the sprite is not yet in its cast
        // animation. Once neither holds, the cast is over.
        if ((mSprite == nullptr || mSprite->action != kUnitActionCast) && mCast.started == 0) mCast.pending = 0;
        return mCast.pending == 0;
    case kOrderMerge:
    case kOrderBuildOrRepair:
    case kOrderWork:
    case kOrderGarrison:
        return false;
    case kOrderVisit:
        return mVisited != 0;
    case kOrderBoard:
        return IsHidden();
    case kOrderPickUp:
        return mAction.kind == kOrderPickUp;
    case kOrderUnload:
        return order.targetId <= 0;
    default:
        // Kind 12 hands over to the conversion; no other kind has anything left to do.
        return true;
    }
}

// Carries out the step in mAction. It returns false only for a dead unit; a refused task still
// returns true, after the queue has moved on.
bool Unit::ExecuteOrder() {
    if (mState == kObjectStateDead) return false;
    mCast.started = 0;
    if (mAction.kind != kActionFight) mTargeting.fighting = 0;
    UnitSprite* sprite = AsUnitSprite(mSprite);
    bool started = true;
    switch (mAction.kind) {
    case 0:
        StopLoopSound();
        return true;
    case kActionWalk:
        if (sprite != nullptr) sprite->SendWalkStep(mAction.x, mAction.y);
        if (gOptions.unitMoveLoop == 1 && !IsLivestock()) PostUnitSoundEvent(mSprite, 1, kSoundWalk);
        break;
    case kActionPlace:
        started = PlaceBuilding(static_cast<uint32_t>(mAction.targetId), mAction.x, mAction.y);
        break;
    case kActionFight:
        if (mAction.target != nullptr && sprite != nullptr) sprite->SendAttack(FightFacing(mAction.target));
        // The fight sound is posted even when no target or unit sprite allowed an attack to be
        // sent.
        PostUnitSoundEvent(mSprite, 1, kSoundFight);
        break;
    case kActionConvert:
        if (sprite != nullptr) sprite->SendSpecialAnimationMessage();
        break;
    case kActionCast:
        if (sprite != nullptr) sprite->StartCastAnimation(sprite->facing);
        break;
    case kActionMerge:
        ExecuteMerge();
        break;
    case kActionVisit: {
        mVisited = 1;
        StopLoopSound();
        mState = kObjectStateIdle;
        // The building is taken from mAction and the order popped before the visit runs, so
        // Quest::Visit finds the queue already past this order.
        GameObject* building = mAction.target;
        (void)FinishOrder(mOrders.Head());
        mOrders.PopFront();
        Quest::Visit(this, building);
        break;
    }
    case kOrderBuildOrRepair:
        started = StartRepair(mOwner, mAction.targetId, mAction.x, mAction.y);
        break;
    case kOrderWork:
        started = StartWorkAt(mOwner, mAction.targetId, mAction.x, mAction.y);
        break;
    case kOrderBoard:
        started = StartBoard(mOwner, mAction.targetId);
        break;
    case kOrderGarrison:
        started = StartGarrison(mOwner, mAction.targetId, mAction.x, mAction.y);
        break;
    // The result is ignored, so unloading never counts as refused; the order ends through
    // IsOrderDone when targetId falls to 0 or below.
    case kOrderUnload:
        (void)StartUnload(0, -1);
        break;
    default:
        break;
    }
    if (!started) {
        // A task the world refused ends its order; the next one starts at once.
        StopLoopSound();
        (void)FinishOrder(mOrders.Head());
        mOrders.PopFront();
        // This can call back into ExecuteOrder. The nesting ends because each refusal has first
        // popped an order.
        if (!mOrders.IsEmpty()) (void)StartNextOrder();
    }
    return true;
}

// Asks the host to remove the partners and to spawn the merged unit on the action's tile; nothing
// is created here directly.
void Unit::ExecuteMerge() {
    // mCarriedCount is set once a partner is found, so running the step again does not send the
    // requests twice.
    if (mCarriedCount != 0 || gObjects == nullptr) return;
    for (int32_t partnerId : mMergePartners) {
        GameObject* partner = gObjects->FindById(partnerId, mOwner);
        if (partner == nullptr) continue;
        gInterfaceHooks->ObjectChanged(PanelEvent::Removed, mOwner, partner->GetId());
        SendRemoveUnitToHost(static_cast<int16_t>(partner->GetId()), mOwner, kMergeRemovalFlags);
        mCarriedCount = 1;
    }
    UnitSpawnRecord spawn = UnitSpawnRecord::Request(mOwner, kMergedUnit, mAction.x, mAction.y);
    spawn.effectCode = kMergeEffect;
    SendToHost(spawn);
    if (mOwner == gLocalPlayer) gInterfaceHooks->InvalidatePanel();
}

// Releases what an order held but leaves it in the queue, so callers must pop or retire it
// afterwards. Null is accepted because the queue may be empty.
bool Unit::FinishOrder(OrderNode* order) {
    if (order == nullptr) return true;
    switch (order->kind) {
    case kOrderWait:
        if (gObjects != nullptr) gObjects->RemoveWaitingUnit(this);
        break;
    case kOrderAttack:
    case kOrderVisit:
        mTarget = nullptr;
        mPath = nullptr;
        break;
    case kOrderPatrol:
    case kOrderMove:
        mPath = nullptr;
        break;
    case kOrderConvert:
        FinishConversionOrder();
        break;
    default:
        break;
    }
    return true;
}

// Moves the waiting action into the playing slot and starts it. False means an animation was
// started; true means nothing is left to play and both slots are empty.
bool Unit::ReplayNextSpriteAction() {
    SpriteAction* actions = mSpriteActions;
    UnitSprite* sprite = AsUnitSprite(mSprite);
    if (actions[1].kind == kSpriteActionEmpty || sprite == nullptr) {
        actions[0].kind = kSpriteActionEmpty;
        actions[1].kind = kSpriteActionEmpty;
        mRemoteStepActive = 0;
        return true;
    }
    actions[0] = actions[1];
    actions[1].kind = kSpriteActionEmpty;
    const SpriteAction& next = actions[0];
    switch (next.kind) {
    case kRemoteWalk:
        sprite->StartWalkStep(next.x, next.y, next.speed);
        return false;
    case kRemoteAttack:
        // The attack plays from the cell named in the message. If the sprite stands elsewhere, its
        // footprint is cleared before the tile changes, while the old position is still known.
        if (sprite->GetTileColumn() != next.x || sprite->GetTileRow() != next.y) {
            ClearFootprint();
            sprite->SetTile(next.x, next.y);
        }
        // Keeps the facing within 0-7: a received 9 becomes 1.
        sprite->facing = next.facing & 7;
        sprite->StartAttackAnimation(-1, next.speed);
        return false;
    case kRemoteSpecial:
        sprite->StartSpecialAnimation();
        return false;
    default:
        actions[0].kind = kSpriteActionEmpty;
        actions[1].kind = kSpriteActionEmpty;
        mRemoteStepActive = 0;
        return true;
    }
}

// Called when a step ends, to choose what follows. For a locally controlled unit the order
// matters: an empty queue is handled first, then mode 3, then a changed queue, and only then is
// the head order tested.
bool Unit::OnStepFinished(int32_t mode) {
    if (!IsObjectLocallyControlled(this)) return ReplayNextSpriteAction();
    if (mOrders.IsEmpty()) {
        if (mState != kObjectStateDead) mState = kObjectStateIdle;
        return true;
    }
    if (mode == 3) return true;
    // A changed queue is scanned afresh instead of continuing the old path; StartNextOrder clears
    // the mark once an order has started.
    if (mOrders.IsChanged()) {
        (void)StartNextOrder();
        return false;
    }
    OrderNode* head = mOrders.Head();
    if (!IsOrderDone(*head)) {
        // Targets of these orders may have moved since the path was planned, so it is aimed again
        // before the next step.
        if ((head->kind == kOrderAttack && head->search != nullptr) || head->kind == kOrderBoard) RetargetPath(*head);
        OrderNode* second = head->next;
        if (GetCode() == kPickUpShip && second != nullptr && second->kind == kOrderPickUp) RetargetPath(*second);
        if (ContinuePath()) {
            (void)ExecuteOrder();
            return false;
        }
    }
    // Reached when the head is done or its path cannot go on.
    StopLoopSound();
    (void)FinishOrder(head);
    if (RetireHeadOrder(head)) return false;
    return !StartNextOrder();
}
