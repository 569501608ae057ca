/*
 * Builds order nodes for moves, attacks, patrols, hero visits and spells and places them in the
 * unit's queue. Manual orders replace the queue, go in front or are appended, while automatic ones
 * yield to a fixed head, go in front of a resumable one and take the place of a replaceable one. A
 * head that is thrown away goes through FinishOrder while it is still in the queue, and an idle
 * unit is then started on its next order. Think is the source of most automatic orders: it follows
 * a leader, looks for targets and keeps the last one in mTargeting.
 */
#include "world/Unit.h"

#include "audio/world/SceneSound.h"
#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/UnitSoundEvents.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/RuleLookups.h"
#include "rules/TerrainMoveCost.h"
#include "rules/UnitType.h"
#include "scenario/GameRunState.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Fear alone among the condition bits makes a unit keep away instead of fighting.
constexpr int16_t kAuraFear = 2;
// A follower within this many cells of its leader, or with an order ending that close to it, is
// left where it is by Think.
constexpr int32_t kFollowDistance = 2;
// From this distance on, Think skips the search for targets so that the follower catches up first.
constexpr int32_t kFarBehindLeader = 20;
// Two hops of four cells make a flight of at most eight cells in KeepAway.
constexpr int32_t kKeepAwayHopCells = 4;
constexpr int32_t kKeepAwayHops = 2;
constexpr int16_t kPassableMoveCost = 100;
constexpr int32_t kRandomRunAttempts = 100;
// Handed to FindBestTarget for the first of two searches, made when the unit has a return point.
// The last or only search passes 255 instead.
constexpr uint8_t kFirstSearchFloor = 20;
constexpr uint8_t kNoSearchFloor = 255;
constexpr int16_t kSpellReplySound = 0;
// Attack classes of the unit type: 0 never attacks, 1 not fliers, 2 only fliers and amphibians.
constexpr int16_t kAttackNone = 0;
constexpr int16_t kAttackGroundOnly = 1;
constexpr int16_t kAttackAirOnly = 2;

// Added to the direction that leads away from the enemy: straight away first, then ever further to
// either side, and right back toward the enemy as the last choice.
constexpr int32_t kKeepAwayOffsets[8] = {0, 1, -1, 2, -2, 3, -3, 4};

// The larger of the two axis distances, so a diagonal step counts as one: from (0,0) to (3,5) is
// 5.
int32_t Chebyshev(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// An automatic order in the queue is never the same as the new one, even with equal cells, so a
// player's order takes its place. The return point is not compared.
bool IsSameMove(const OrderNode* order, const OrderNode& node) {
    return order != nullptr && order->kind == kOrderMove && order->x == node.x && order->y == node.y &&
           order->groupSpeed == node.groupSpeed && order->autoIssued == 0 && order->mode == node.mode;
}

// SetReturnPoint writes -1 when there is none, so testing x alone is enough.
bool HasReturnPoint(const OrderNode* order) { return order != nullptr && order->returnX >= 0; }

// Footprints are treated as squares of the longer side, and a unit without a type counts as one
// cell.
int32_t FootprintSize(const UnitType* type) {
    if (type == nullptr) return 1;
    return std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight));
}

}  // namespace

void Unit::StopLoopSound() { PostUnitSoundEvent(mSprite, 0, -1); }

// Think recognises the missing target by the player value, and the kind goes back to 0 because
// FindBestTarget is handed its address on each search.
void Unit::ForgetAutoTarget() {
    mTargeting.lastTargetPlayer = kNoTargetPlayer;
    mTargeting.lastTargetId = -1;
    mTargeting.lastTargetKind = 0;
}

// When the leader is selected as well, the order is taken to be for the whole group and the
// formation stays together.
void Unit::StopFollowingUnlessLeaderSelected() {
    if (!IsFormationLeaderSelected()) ClearFormationLeader();
}

// Three cases: no return point gives -1 on both axes, kNoReturnCell means the cell the unit stands
// on now, and anything else is a packed cell to be split.
void Unit::SetReturnPoint(OrderNode& node, bool hasReturnPoint, int32_t returnPoint) const {
    if (!hasReturnPoint) {
        node.returnX = -1;
        node.returnY = -1;
    } else if (returnPoint == kNoReturnCell) {
        node.returnX = static_cast<int16_t>(ObjectTileColumn(this));
        node.returnY = static_cast<int16_t>(ObjectTileRow(this));
    } else {
        node.returnX = static_cast<int16_t>(CellX(static_cast<uint32_t>(returnPoint)));
        node.returnY = static_cast<int16_t>(CellY(static_cast<uint32_t>(returnPoint)));
    }
}

// Unlike PlanFreshPath this touches neither mPath nor an order, and it can start from a cell other
// than the unit's own. The caller owns the search it returns.
PathSearch* Unit::PlanLeg(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    auto* search = new PathSearch(this);
    if (!search->FindPath(PackCell(fromX, fromY), PackCell(toX, toY), nullptr, nullptr, false, 0)) {
        delete search;
        return nullptr;
    }
    return search;
}

// Answers false only when an automatic move meets a fixed head. A true answer does not promise a
// new node: a repeated move or an automatic move to the unit's own cell may add none.
bool Unit::OrderMove(int32_t x, int32_t y, int16_t groupSpeed, uint8_t mode, bool automatic, QueuePlacement issue,
                     bool hasReturnPoint, int32_t returnPoint) {
    // With fear as the only condition bit, a player's move is downgraded to an automatic,
    // replaceable one. It can then no longer displace a fixed head, such as a flight ordered by
    // KeepAway.
    if (mStats.conditionFlags == kAuraFear && !automatic) {
        automatic = true;
        mode = kOrderModeReplaceable;
    }
    OrderNode node;
    node.kind = kOrderMove;
    node.x = static_cast<int16_t>(x);
    node.y = static_cast<int16_t>(y);
    node.groupSpeed = groupSpeed;
    node.mode = mode;
    node.autoIssued = automatic ? 1 : 0;
    SetReturnPoint(node, hasReturnPoint, returnPoint);
    // An automatic move to the cell the unit is on adds nothing to a queue that already has a
    // head, but it still ends a replaceable head.
    const bool ownCell = x == ObjectTileColumn(this) && y == ObjectTileRow(this);

    OrderNode* head = mOrders.Head();
    if (head == nullptr) {
        if (!automatic && mOwner == gLocalPlayer) StopFollowingUnlessLeaderSelected();
        StopLoopSound();
        (void)mOrders.PushBack(node);
    } else if (automatic) {
        if (head->mode == kOrderModeFixed) return false;
        // A resumable head, such as a patrol leg, stays in the queue behind the new move and is
        // taken up again after it.
        if (head->mode == kOrderModeResumable) {
            if (!ownCell) {
                StopLoopSound();
                (void)mOrders.PushFront(node);
                mOrders.SetChanged(true);
            }
        } else {
            StopLoopSound();
            (void)FinishOrder(head);
            mOrders.PopFront();
            if (!ownCell) (void)mOrders.PushFront(node);
        }
    } else {
        StopFollowingUnlessLeaderSelected();
        const bool sameAsHead = IsSameMove(head, node);
        if (issue == QueuePlacement::Replace) {
            if (sameAsHead) {
                // Repeating the current move keeps the head and the path it already has; only the
                // orders behind it are dropped.
                mOrders.ClearAfterFirst();
            } else {
                // The kind is read now because Clear removes the node that head points to.
                const bool wasAttack = head->kind == kOrderAttack;
                (void)FinishOrder(head);
                mOrders.Clear();
                (void)mOrders.PushBack(node);
                ForgetAutoTarget();
                // Without this the unit would keep its state from the broken-off attack, and the
                // test for idle at the end would not start the move.
                if (wasAttack) mState = kObjectStateIdle;
            }
        } else if (issue == QueuePlacement::Front) {
            if (!sameAsHead) {
                StopLoopSound();
                (void)mOrders.PushFront(node);
                mOrders.SetChanged(true);
                ForgetAutoTarget();
            }
        } else if (!IsSameMove(mOrders.Tail(), node)) {
            (void)mOrders.PushBack(node);
        }
    }
    if (IsWaiting()) StopWaiting(true);
    if (mState == kObjectStateIdle) (void)StartNextOrder();
    return true;
}

// True does not mean that an attack was queued: a target this unit type cannot hit, or the unit
// itself, is quietly ignored. False is kept for a null target and for an automatic attack that
// meets a fixed head.
bool Unit::OrderAttack(GameObject* target, int16_t groupSpeed, uint8_t mode, bool automatic, QueuePlacement issue,
                       bool hasReturnPoint, int32_t returnPoint) {
    if (target == nullptr) return false;
    const UnitType* type = Type();
    const int16_t attackClass = type != nullptr ? type->attackTargets : kAttackNone;
    if (attackClass == kAttackNone) return true;
    // An object that is not a unit can be attacked only if it is a building.
    if (const Unit* targetUnit = ObjectCast<Unit>(target)) {
        const UnitType* targetType = targetUnit->Type();
        const int32_t movement = targetType != nullptr ? targetType->movementClass : 0;
        if (attackClass == kAttackGroundOnly && movement == kMoveFly) return true;
        if (attackClass == kAttackAirOnly && (movement == 0 || movement == 2)) return true;
    } else if (target->GetKind() != kObjectKindBuilding) {
        return true;
    }
    // A unit in fear runs from the target it was told to attack, and this holds for the player's
    // orders too.
    if (mStats.conditionFlags == kAuraFear) {
        KeepAway(target);
        return true;
    }
    if (target == this) return true;

    OrderNode node;
    node.kind = kOrderAttack;
    node.targetPlayer = target->GetOwner();
    node.targetId = target->GetId();
    node.target = target;
    node.groupSpeed = groupSpeed;
    node.mode = mode;
    node.autoIssued = automatic ? 1 : 0;
    SetReturnPoint(node, hasReturnPoint, returnPoint);

    OrderNode* head = mOrders.Head();
    if (head == nullptr) {
        if (!automatic && mOwner == gLocalPlayer) StopFollowingUnlessLeaderSelected();
        StopLoopSound();
        (void)mOrders.PushBack(node);
    } else if (automatic) {
        // The older return point wins. A unit that left (10,10) and meets a new enemy at (15,12)
        // will still go back to (10,10), so a chain of targets cannot draw it further and further
        // from its post.
        if (hasReturnPoint && HasReturnPoint(head)) {
            node.returnX = head->returnX;
            node.returnY = head->returnY;
        }
        if (head->mode == kOrderModeFixed) return false;
        StopLoopSound();
        // A replaceable head is finished and removed, while a resumable one waits behind the
        // attack.
        if (head->mode != kOrderModeResumable) {
            (void)FinishOrder(head);
            mOrders.PopFront();
        }
        (void)mOrders.PushFront(node);
        mOrders.SetChanged(true);
        if (IsWaiting()) StopWaiting(true);
    } else if (issue == QueuePlacement::Replace) {
        StopFollowingUnlessLeaderSelected();
        StopLoopSound();
        (void)FinishOrder(head);
        mOrders.Clear();
        (void)mOrders.PushBack(node);
        if (IsWaiting()) StopWaiting(true);
        ForgetAutoTarget();
    } else if (issue == QueuePlacement::Front) {
        StopFollowingUnlessLeaderSelected();
        StopLoopSound();
        (void)mOrders.PushFront(node);
        mOrders.SetChanged(true);
        if (IsWaiting()) StopWaiting(true);
        ForgetAutoTarget();
    } else {
        (void)mOrders.PushBack(node);
    }
    if (mState == kObjectStateIdle) (void)StartNextOrder();
    return true;
}

// The legs are all planned before the queue is touched, so a patrol with one unreachable leg
// answers false and leaves the current orders as they were.
bool Unit::OrderPatrol(const uint32_t* waypoints, int32_t count) {
    if (waypoints == nullptr || count <= 0) return false;
    std::vector<OrderNode> legs;
    legs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t to = waypoints[i];
        // Each leg starts at the waypoint before it, and the first one at the last, which closes
        // the loop. With three waypoints, i = 0 gives (0 + 2) % 3 = 2.
        const uint32_t from = waypoints[(i + count - 1) % count];
        OrderNode leg;
        leg.kind = kOrderPatrol;
        leg.x = static_cast<int16_t>(CellX(to));
        leg.y = static_cast<int16_t>(CellY(to));
        leg.fromX = static_cast<int16_t>(CellX(from));
        leg.fromY = static_cast<int16_t>(CellY(from));
        // Being resumable lets automatic attacks and moves go in front of a leg without ending the
        // patrol.
        leg.mode = kOrderModeResumable;
        leg.search = PlanLeg(leg.fromX, leg.fromY, leg.x, leg.y);
        if (leg.search == nullptr) {
            // Copies of a node share the search pointer and do not free it, so the searches of the
            // legs built so far are deleted by hand.
            for (OrderNode& built : legs) delete built.search;
            return false;
        }
        legs.push_back(leg);
    }
    if (IsWaiting()) StopWaiting(false);
    if (!mOrders.IsEmpty()) {
        (void)FinishOrder(mOrders.Head());
        mOrders.Clear();
        StopLoopSound();
    }
    for (OrderNode& leg : legs) {
        // The queue takes the search with the copy; a refused node keeps none.
        if (!mOrders.PushBack(leg)) delete leg.search;
    }
    if (mState == kObjectStateIdle) (void)StartNextOrder();
    return true;
}

// For heroes only. With placement in front, the visit is pushed first and then a move to the
// building's cell before it, so the hero walks up and visits afterwards.
bool Unit::OrderVisitHero(GameObject* building, QueuePlacement issue) {
    if (!IsHero() || building == nullptr) return false;
    OrderNode* head = mOrders.Head();
    // Ordering the same visit again changes nothing, so the path already under way and mVisited
    // are kept.
    if (head != nullptr && head->kind == kOrderVisit && head->targetId == building->GetId()) return true;
    mVisited = 0;
    OrderNode node;
    node.kind = kOrderVisit;
    node.x = static_cast<int16_t>(ObjectTileColumn(building));
    node.y = static_cast<int16_t>(ObjectTileRow(building));
    node.targetPlayer = building->GetOwner();
    node.targetId = building->GetId();
    node.target = building;
    node.mode = kOrderModeFixed;
    if (head == nullptr || issue == QueuePlacement::Replace) {
        StopLoopSound();
        // This branch is also taken with an empty queue, hence the test of head before finishing
        // it.
        if (head != nullptr) (void)FinishOrder(head);
        mOrders.Clear();
        (void)mOrders.PushBack(node);
        if (mState == kObjectStateIdle) (void)StartNextOrder();
    } else if (issue == QueuePlacement::Append) {
        (void)mOrders.PushBack(node);
    } else {
        (void)mOrders.PushFront(node);
        (void)OrderMove(node.x, node.y, -1, kOrderModeFixed, false, QueuePlacement::Front, false);
    }
    return true;
}

// The spell goes in front of the queue whatever the head's mode and is started at once, without
// the test for idle that the other orders make. Earlier orders stay behind it.
bool Unit::OrderCastSpell(int16_t spell, int16_t value, const uint8_t* target) {
    if (IsHidden()) return false;
    OrderNode* head = mOrders.Head();
    // The same spell at the head counts as already ordered. Its value and target are not updated.
    if (head != nullptr && head->kind == kOrderCast && head->targetId == spell) return true;
    if (mOwner == gLocalPlayer) PlayUnitSpellSound(kSpellReplySound);
    OrderNode node;
    node.kind = kOrderCast;
    node.targetId = spell;
    node.mode = kOrderModeFixed;
    // The node carries only the spell number; value and target are kept in mCast. A second cast
    // therefore overwrites those of one still in the queue.
    mCast.pending = 1;
    mCast.started = 1;
    mCast.spell = spell;
    mCast.value = value;
    // The caller must supply kCastTargetSize bytes. With a null target the earlier contents stay
    // in place.
    if (target != nullptr) std::memcpy(mCast.target, target, kCastTargetSize);
    StopLoopSound();
    // Casting breaks off a conversion in progress. Its order may be anywhere in the queue, so it
    // is looked up by kind and not assumed to be the head.
    if (mConversion.converting != 0) {
        OrderNode* conversion = mOrders.FindKind(kOrderConvert);
        if (conversion != nullptr) {
            (void)FinishOrder(conversion);
            mOrders.Remove(conversion);
        }
    }
    (void)mOrders.PushFront(node);
    (void)StartNextOrder();
    return true;
}

// Acts as a player's move that replaces the queue. The third argument is ignored, and the answer
// is false whether or not the order was taken.
bool Unit::MoveTo(int32_t x, int32_t y, int32_t) {
    (void)OrderMove(x, y, -1, kOrderModeFixed, false, QueuePlacement::Replace, false);
    return false;
}

// Follows the leader first, then looks for a target and acts on it according to the stance. False
// means that a search was made and found nothing; true covers the rest, including the cases where
// the unit does not think at all.
bool Unit::Think() {
    if (gGameRunState != kGameRunRunning || mOwner < 0 || mOwner > 5 || gObjects == nullptr) return true;
    const int32_t ownX = ObjectTileColumn(this);
    const int32_t ownY = ObjectTileRow(this);

    Unit* leader = nullptr;
    if (HasFormationLeader()) {
        leader = gObjects->FindUnit(GetFormationLeaderId(), mOwner);
        if (leader == nullptr) {
            // A leader that can no longer be found is forgotten, and the unit goes on thinking for
            // itself in the same call.
            ClearFormationLeader();
        } else {
            const int32_t leaderX = ObjectTileColumn(leader);
            const int32_t leaderY = ObjectTileRow(leader);
            const int32_t d = Chebyshev(ownX, ownY, leaderX, leaderY);
            OrderNode* head = mOrders.Head();
            if (d > kFollowDistance) {
                // A new move is given only when the present order would not end near the leader.
                // With the leader at (20,20), an order to (19,21) is close enough and its path is
                // kept.
                if (head == nullptr || Chebyshev(head->x, head->y, leaderX, leaderY) > kFollowDistance) {
                    (void)OrderMove(leaderX, leaderY, -1, kOrderModeReplaceable, true, QueuePlacement::Replace, false);
                }
            } else if (head != nullptr && head->kind == kOrderMove) {
                (void)FinishOrder(head);
                mOrders.PopFront();
                StopLoopSound();
            }
            if (d >= kFarBehindLeader) return true;
        }
    }

    GameObject* remembered = nullptr;
    // Looked up before the search, because ForgetAutoTarget below clears the id when nothing is
    // found and the decision to walk back needs to know whether the old target still exists.
    if (mTargeting.lastTargetPlayer != kNoTargetPlayer) {
        remembered = gObjects->FindById(mTargeting.lastTargetId, mTargeting.lastTargetPlayer);
    }
    if (mState == kObjectStateDead) return true;
    const OrderNode* head = mOrders.Head();
    // A busy unit with a fixed order is not disturbed by targets. This is what lets a player's
    // move or a flight run to its end.
    if (mState != kObjectStateIdle && head != nullptr && (head->mode == kOrderModeFixed || head->mode > 2)) {
        return true;
    }

    // A follower looks for enemies around its leader and not around itself, so the group fights in
    // one place.
    const int32_t refX = leader != nullptr ? ObjectTileColumn(leader) : ownX;
    const int32_t refY = leader != nullptr ? ObjectTileRow(leader) : ownY;
    // The head may be replaced by the orders below, so its return point is kept here.
    const bool hasReturn = HasReturnPoint(head);
    const int16_t returnX = hasReturn ? head->returnX : -1;
    const int16_t returnY = hasReturn ? head->returnY : -1;
    const int16_t radius = mTargeting.searchRadius;
    GameObject* found = nullptr;
    // With a return point the unit searches around its reference cell first, and only if that
    // finds nothing around the place it is to go back to.
    if (hasReturn) {
        found = gObjects->FindBestTarget(mOwner, refX, refY, radius, this, &mTargeting.lastTargetKind,
                                         kFirstSearchFloor);
        if (found == nullptr) {
            found = gObjects->FindBestTarget(mOwner, returnX, returnY, radius, this, &mTargeting.lastTargetKind,
                                             kNoSearchFloor);
        }
    } else {
        found = gObjects->FindBestTarget(mOwner, refX, refY, radius, this, &mTargeting.lastTargetKind,
                                         kNoSearchFloor);
    }

    // The unit is already attacking this target. Issuing the order again would finish the head and
    // lose its path.
    if (found != nullptr && head != nullptr && head->kind == kOrderAttack &&
        (head->target == found || (head->targetId == found->GetId() && head->targetPlayer == found->GetOwner()))) {
        return true;
    }

    if (found == nullptr) {
        ForgetAutoTarget();
        if (mStance == kStanceRoam && mState == kObjectStateIdle && gMap != nullptr) {
            // One die of 40 less 20 gives -19 to 20 on each axis. The draws come from the
            // generator the machines share, so their number and order must not change.
            const int32_t dx = RollDice(1, 40, -20);
            const int32_t dy = RollDice(1, 40, -20);
            // Clamping keeps the goal on the map: from x = 5 a draw of -19 gives -14, which
            // becomes 0.
            const int32_t x = std::clamp(ownX + dx, 0, gMap->WidthInTiles() - 1);
            const int32_t y = std::clamp(ownY + dy, 0, gMap->HeightInTiles() - 1);
            const UnitType* type = Type();
            const FreeCell cell = gObjects->FindFreeCell(x, y, type != nullptr ? type->movementClass : 0, nullptr, 0,
                                                         0, nullptr, FootprintSize(type));
            // A negative x means that no free cell was found, and the unit stays idle.
            if (cell.x >= 0) {
                (void)OrderMove(cell.x, cell.y, -1, kOrderModeReplaceable, true, QueuePlacement::Replace, false);
            }
        }
        // The last target still exists but is no longer chosen, so the unit walks back. The return
        // point is passed along again, so that an enemy met on the way does not make it forget its
        // post.
        if (remembered != nullptr && hasReturn) {
            mTargeting.returning = 1;
            (void)OrderMove(returnX, returnY, -1, kOrderModeReplaceable, true, QueuePlacement::Replace, true,
                            static_cast<int32_t>(PackCell(returnX, returnY)));
        }
        return false;
    }

    mTargeting.lastTargetPlayer = static_cast<uint8_t>(found->GetOwner());
    mTargeting.lastTargetId = found->GetId();
    mTargeting.returning = 0;
    switch (mStance) {
    case kStanceKeepAway:
        KeepAway(found);
        return true;
    case kStanceEngage: {
        AttackValues values{};
        GetAttackValues(values, kCurrentValue);
        // An engaging unit does not give chase. With range 5, an enemy up to 6 cells from the
        // reference cell is attacked and one at 7 is left alone, though it stays remembered.
        if (Chebyshev(refX, refY, ObjectTileColumn(found), ObjectTileRow(found)) > values.range + 1) return true;
        [[fallthrough]];
    }
    // The first attack makes the unit's present cell the return point; later ones hand on the
    // point already set.
    case kStanceEngageAndReturn:
        (void)OrderAttack(found, -1, kOrderModeReplaceable, true, QueuePlacement::Replace, true,
                          hasReturn ? static_cast<int32_t>(PackCell(returnX, returnY)) : kNoReturnCell);
        return true;
    default:
        (void)OrderAttack(found, -1, kOrderModeReplaceable, true, QueuePlacement::Replace, false);
        return true;
    }
}

// Finds a cell in up to two hops away from the enemy and orders one automatic move there. Nothing
// happens if the enemy belongs to an ally or no hop is possible.
void Unit::KeepAway(GameObject* enemy) {
    if (gGameRunState < kGameRunRunning || enemy == nullptr || gMap == nullptr || gPathGrid == nullptr) return;
    if (IsAllyOf(mOwner, enemy->GetOwner())) return;
    const UnitType* type = Type();
    const int32_t movementClass = type != nullptr ? type->movementClass : 0;
    const int32_t layer = movementClass == kMoveFly ? kAirLayer : kGroundLayer;
    const int32_t direction =
        DirectionBetween(ObjectTileColumn(enemy), ObjectTileRow(enemy), ObjectTileColumn(this), ObjectTileRow(this));
    int32_t x = ObjectTileColumn(this);
    int32_t y = ObjectTileRow(this);
    int32_t hops = 0;
    for (int32_t hop = 0; hop < kKeepAwayHops; ++hop) {
        bool moved = false;
        for (int32_t offset : kKeepAwayOffsets) {
            // In C++ the remainder of a negative number is negative, so 8 is added before the
            // second one. Direction 1 with offset -3 gives -2 and then 6.
            const int32_t d = ((direction + offset) % 8 + 8) % 8;
            // Only the cell where the hop lands is tested; the ground between is left to the path
            // search of the move.
            const int32_t nx = x + kKeepAwayHopCells * kDirectionX[d];
            const int32_t ny = y + kKeepAwayHopCells * kDirectionY[d];
            if (nx < 0 || ny < 0 || nx >= gMap->WidthInTiles() || ny >= gMap->HeightInTiles()) continue;
            // The ground kind the path search reads (the border ring and beyond count as border), not
            // the piece's class: the class says land or water, the kind says rock.
            if (GetTerrainMoveCost(movementClass, PathSearch::GetTerrainKind(nx, ny)) > kPassableMoveCost) continue;
            if (gPathGrid->IsCellOccupied(nx, ny, layer, true, true, nullptr, nullptr)) continue;
            x = nx;
            y = ny;
            moved = true;
            break;
        }
        // If the second hop finds no cell, the result of the first is still used.
        if (!moved) break;
        ++hops;
    }
    // The move is fixed so that Think does not break it off for the next target, and being
    // automatic it is itself refused while an earlier fixed order is at the head.
    if (hops > 0) (void)OrderMove(x, y, -1, kOrderModeFixed, true, QueuePlacement::Replace, false);
}

// Tries up to 100 cells and orders a move to the first where the unit's footprint can stand. The
// answer is true once such a cell is found, whatever OrderMove says to it.
bool Unit::RunToRandomCell() {
    if (gMap == nullptr || gPathGrid == nullptr) return false;
    const UnitType* type = Type();
    const int32_t movementClass = type != nullptr ? type->movementClass : 0;
    const int32_t size = FootprintSize(type);
    int32_t x = ObjectTileColumn(this);
    int32_t y = ObjectTileRow(this);
    for (int32_t attempt = 0; attempt < kRandomRunAttempts; ++attempt) {
        // The directions come out as 0 to 7 and the distances below as 5 to 10 cells.
        const int32_t direction = RollDice(1, 8, -1);
        const int32_t d = RollDice(1, 6, 4);
        // Each attempt goes on from the cell the last one reached, so repeated failures carry the
        // search further away from the unit.
        x += d * kDirectionX[direction & 7];
        y += d * kDirectionY[direction & 7];
        // Leaves out the outermost ring of the map: with a width of 64, x stays within 1 to 62.
        x = std::clamp(x, 1, gMap->WidthInTiles() - 2);
        y = std::clamp(y, 1, gMap->HeightInTiles() - 2);
        OccupantList occupants;
        if (gPathGrid->CanStandAt(x, y, size, movementClass, occupants, this, nullptr)) {
            (void)OrderMove(x, y, -1, kOrderModeReplaceable, true, QueuePlacement::Replace, false);
            return true;
        }
    }
    return false;
}
