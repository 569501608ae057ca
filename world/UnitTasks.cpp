// A unit's task orders as a player or computer player issues them: lay down a building, build or
// repair one, join a work crew, garrison a tower, board a transport, fetch a unit by transport.
// They only change the local order queue; the arrival operations send what all machines apply.

#include "world/Unit.h"

#include "ai/world/SectorMap.h"
#include "map/MapSprite.h"
#include "rules/BuildingType.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "scenario/GameWorldState.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Within three rows of the bottom edge a build order on the own cell shifts up, not down.
constexpr int32_t kBottomRows = 3;

bool IsComputerSide(int16_t player) { return IsValidSide(player) && gComputerPlayer[player] != 0; }

// The from cell starts equal to the target cell; OrderBoard overwrites it when the two must
// differ.
OrderNode TaskNode(int16_t kind, int16_t owner, int32_t targetId, int32_t x, int32_t y) {
    OrderNode node;
    node.kind = kind;
    node.targetPlayer = owner;
    node.targetId = targetId;
    node.fromX = node.x = static_cast<int16_t>(x);
    node.fromY = node.y = static_cast<int16_t>(y);
    node.mode = kOrderModeFixed;
    return node;
}

}  // namespace

// Queues a walk followed by the build order. x is the footprint's middle column and y its top row;
// the unit is sent to the middle row. A 4 by 3 building at (10, 20) reserves columns 9 to 12 from
// row 20 and sends the unit to (10, 21).
bool Unit::OrderBuild(uint32_t code, int32_t x, int32_t y, QueuePlacement mode) {
    const BuildingType* type = FindBuildingType(code);
    if (type == nullptr) return false;
    const int32_t w = std::max<int32_t>(1, type->footprintWidth);
    const int32_t h = std::max<int32_t>(1, type->footprintHeight);
    int32_t tx = x;
    int32_t ty = y + ((h - 1) >> 1);
    // Without a sector map the area counts as reserved. A failed reservation stops computer
    // players only; a human player's order goes on.
    const bool reserved = gSectorMap == nullptr || gSectorMap->OccupyArea(x - ((w - 1) >> 1), y, w, h);
    if (!reserved && IsComputerSide(mOwner)) return false;
    if (mOrders.IsEmpty()) mode = QueuePlacement::Replace;
    switch (mode) {
    case QueuePlacement::Replace: {
        // The walk needs a cell other than the one the unit stands on, and the build order takes
        // the shifted row too. With height 64, row 60 becomes 61, while row 61 becomes 60.
        if (tx == ObjectTileColumn(this) && ty == ObjectTileRow(this)) {
            const int32_t height = gPathGrid != nullptr ? gPathGrid->Height() : 0;
            ty += ty >= height - kBottomRows ? -1 : 1;
        }
        (void)OrderMove(tx, ty, -1, kOrderModeFixed, false, QueuePlacement::Replace, false);
        (void)mOrders.PushBack(TaskNode(kOrderBuild, mOwner, static_cast<int32_t>(code), tx, ty));
        break;
    }
    case QueuePlacement::Append:
        (void)OrderMove(tx, ty, -1, kOrderModeFixed, false, QueuePlacement::Append, false);
        (void)mOrders.PushBack(TaskNode(kOrderBuild, mOwner, static_cast<int32_t>(code), tx, ty));
        break;
    // Both go before the head, so they are pushed in reverse: the build first, then the walk that
    // must precede it.
    case QueuePlacement::Front:
        (void)mOrders.PushFront(TaskNode(kOrderBuild, mOwner, static_cast<int32_t>(code), tx, ty));
        (void)OrderMove(tx, ty, -1, kOrderModeFixed, false, QueuePlacement::Front, false);
        break;
    default:
        break;
    }
    return true;
}

// Looks for a free cell near (x, y) that suits this unit's movement class and size. The outputs
// are written even on failure, then with a negative column, so callers must test the result first.
bool Unit::FindTaskCell(int32_t x, int32_t y, int16_t& cellX, int16_t& cellY) const {
    if (gObjects == nullptr) return false;
    const UnitType* type = Type();
    const int32_t movement = type != nullptr ? type->movementClass : 0;
    // The longer side counts, so a 2 by 3 unit asks for size 3; without a type it is 1.
    const int32_t size =
        type != nullptr ? std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight)) : 1;
    const FreeCell own{static_cast<int16_t>(ObjectTileColumn(this)), static_cast<int16_t>(ObjectTileRow(this))};
    const FreeCell cell = gObjects->FindFreeCell(x, y, movement, nullptr, 0, 1, &own, size);
    cellX = cell.x;
    cellY = cell.y;
    return cell.x >= 0;
}

// Common end of the task orders: puts a walk to the node's cell ahead of the node itself.
// stopFirst clears the queue and walks by MoveTo instead of a queued move. With allowFront false,
// a Front request on a filled queue returns true and leaves the queue as it was.
bool Unit::IssueTaskAt(OrderNode node, QueuePlacement mode, bool stopFirst, bool allowFront) {
    const int32_t cx = node.x;
    const int32_t cy = node.y;
    // A unit already on the cell gets no walk under Replace.
    const bool elsewhere = cx != ObjectTileColumn(this) || cy != ObjectTileRow(this);
    if (mOrders.IsEmpty()) mode = QueuePlacement::Replace;
    if (mode == QueuePlacement::Replace) {
        bool moved = false;
        if (stopFirst) {
            // A repair drops whatever the unit was doing before it walks.
            if (!mOrders.IsEmpty()) {
                // The head must be finished while it is still in the queue; after Clear there
                // would be no head to hand over.
                StopLoopSound();
                (void)FinishOrder(mOrders.Head());
                mOrders.Clear();
            }
            if (elsewhere) {
                (void)MoveTo(cx, cy, 1);
                moved = true;
            }
        } else if (elsewhere) {
            (void)OrderMove(cx, cy, -1, kOrderModeFixed, false, QueuePlacement::Replace, false);
            moved = true;
        }
        (void)mOrders.PushBack(node);
        // With no walk under way nothing else sets the queue going here, so an idle or waiting
        // unit starts it now and need not wait for the next Update.
        if (!moved && (mState == kObjectStateIdle || IsWaiting())) (void)StartNextOrder();
        return true;
    }
    if (mode == QueuePlacement::Append) {
        (void)OrderMove(cx, cy, -1, kOrderModeFixed, false, QueuePlacement::Append, false);
        (void)mOrders.PushBack(node);
        return true;
    }
    if (mode == QueuePlacement::Front && allowFront) {
        (void)mOrders.PushFront(node);
        (void)OrderMove(cx, cy, -1, kOrderModeFixed, false, QueuePlacement::Front, false);
    }
    return true;
}

// Fails without touching the queue if no free cell is found near the place. It is the one task
// here that passes stopFirst.
bool Unit::OrderRepair(int16_t player, int32_t buildingId, int32_t x, int32_t y, QueuePlacement mode) {
    (void)player;
    int16_t cx = -1;
    int16_t cy = -1;
    if (!FindTaskCell(x, y, cx, cy)) return false;
    return IssueTaskAt(TaskNode(kOrderBuildOrRepair, mOwner, buildingId, cx, cy), mode, true, true);
}

bool Unit::OrderWorkAt(int16_t player, int32_t buildingId, int32_t x, int32_t y, QueuePlacement mode) {
    (void)player;
    int16_t cx = -1;
    int16_t cy = -1;
    if (!FindTaskCell(x, y, cx, cy)) return false;
    return IssueTaskAt(TaskNode(kOrderWork, mOwner, buildingId, cx, cy), mode, false, true);
}

bool Unit::OrderGarrison(int16_t player, int32_t towerId, int32_t x, int32_t y, QueuePlacement mode) {
    (void)player;
    int16_t cx = -1;
    int16_t cy = -1;
    if (!FindTaskCell(x, y, cx, cy)) return false;
    return IssueTaskAt(TaskNode(kOrderGarrison, mOwner, towerId, cx, cy), mode, false, false);
}

// A negative x or y means the transport's own tile is the meeting place; otherwise the search
// starts at the given cell. The transport is looked up under player, while the order carries this
// unit's own side.
bool Unit::OrderBoard(int16_t player, int32_t transportId, QueuePlacement mode, int32_t x, int32_t y) {
    GameObject* transport = gObjects != nullptr ? gObjects->FindById(transportId, player) : nullptr;
    if (transport == nullptr) return false;
    const bool own = x < 0 || y < 0;
    const int32_t sx = own ? ObjectTileColumn(transport) : x;
    const int32_t sy = own ? ObjectTileRow(transport) : y;
    int16_t cx = -1;
    int16_t cy = -1;
    if (!FindTaskCell(sx, sy, cx, cy)) return false;
    OrderNode node = TaskNode(kOrderBoard, mOwner, transportId, cx, cy);
    node.target = transport;
    // Settled before the tests below, so that an Append or Front on an empty queue is handled as
    // Replace.
    if (mOrders.IsEmpty()) mode = QueuePlacement::Replace;
    // Keeps the place asked for beside the free cell found: asked for (12, 8) with (13, 8) free,
    // the node holds from (12, 8) and target (13, 8).
    if (mode == QueuePlacement::Append && !own) {
        node.fromX = static_cast<int16_t>(x);
        node.fromY = static_cast<int16_t>(y);
    }
    if (mode != QueuePlacement::Replace && mode != QueuePlacement::Append) return true;
    return IssueTaskAt(node, mode, false, false);
}

// Run on the transport: sends it to a free cell near the unit to fetch, replacing its orders, and
// returns that cell through the optional pointers. They stay unwritten when the unit or a cell is
// not found.
bool Unit::OrderPickUp(int16_t player, int32_t unitId, int32_t* outX, int32_t* outY) {
    GameObject* fetched = gObjects != nullptr ? gObjects->FindById(unitId, player) : nullptr;
    if (fetched == nullptr) return false;
    int16_t cx = -1;
    int16_t cy = -1;
    if (!FindTaskCell(ObjectTileColumn(fetched), ObjectTileRow(fetched), cx, cy)) return false;
    if (outX != nullptr) *outX = cx;
    if (outY != nullptr) *outY = cy;
    (void)IssueTaskAt(TaskNode(kOrderPickUp, mOwner, unitId, cx, cy), QueuePlacement::Replace, false, false);
    // Boarders of this transport that head for another place meet it at the new cell instead.
    for (GameObject* object = gObjects->FirstObjectOf(mOwner); object != nullptr; object = object->GetNextOfPlayer()) {
        Unit* boarder = ObjectCast<Unit>(object);
        if (boarder == nullptr || object == fetched || object->IsHidden() || object->GetHitPoints() <= 0) continue;
        OrderNode* board = boarder->Orders().FindKind(kOrderBoard);
        // Only boarders bound for this very transport are redirected.
        if (board == nullptr || board->targetId != mId) continue;
        // One cell off in either direction is near enough: with the new cell at (20, 20), a
        // boarder bound for (21, 19) keeps its order and one bound for (22, 20) is changed.
        if (std::abs(board->x - cx) <= 1 && std::abs(board->y - cy) <= 1) continue;
        board->fromX = board->x = cx;
        board->fromY = board->y = cy;
        // A boarder already waiting would otherwise go on waiting with its changed order.
        if (boarder->IsWaiting()) boarder->StopWaiting(true);
    }
    return true;
}
