// The executor of the interface's commands: each type changes the selection or calls the order
// methods of the selected objects, which queue their orders and send their effects themselves.

#include "gameui/PlayerCommand.h"

#include "engine/core/GameClock.h"
#include "gameui/CommandState.h"
#include "gameui/ControlPanel.h"
#include "gameui/ControlPanelCommands.h"
#include "gameui/GamePanel.h"
#include "gameui/PointerTarget.h"
#include "gameui/WallPlacement.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/MapSprite.h"
#include "map/UnitSoundEvents.h"
#include "map/WorldEffects.h"
#include "net/CastOrderMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/SpellBook.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

namespace {

constexpr int16_t kOrderVoiceEvent = 5;
constexpr int16_t kFollowHighlight = 2;
// Length of the follow highlight, added to the game clock to get its end time.
constexpr int32_t kFollowHighlightMs = 250;
// A patrol holds the queued points, the click and the origin.
constexpr int kMaxPatrolPoints = kMaxWaypoints + 2;

// Which of its three forms a command is: plain, with Shift or with Alt.
enum class Variant { kPlain, kShift, kAlt };

// The one place where a command's form becomes the order methods' issue mode: Shift queues behind
// the present orders, Alt goes in front of them, for moves and attacks as for tasks.
QueuePlacement IssueFor(Variant variant) {
    switch (variant) {
        case Variant::kShift: return QueuePlacement::Append;
        case Variant::kAlt: return QueuePlacement::Front;
        case Variant::kPlain: break;
    }
    // The plain form ends up here and replaces the present orders.
    return QueuePlacement::Replace;
}

// Accepts null, so callers can pass Leader() directly even when nothing is selected.
void OrderVoice(const GameObject* object) {
    if (object != nullptr) PostUnitSoundEvent(object->GetSprite(), 1, kOrderVoiceEvent);
}

GameObject* Leader() { return gObjects != nullptr ? gObjects->GetSelectionLeader() : nullptr; }


void FlashOrderLines() {
    if (gWorldEffects != nullptr) gWorldEffects->FlashOrderLines();
}

// Callers run this before they check the command's object, so the preview goes away even when no
// order can be given.
void PreviewOff() {
    if (gMap == nullptr) return;
    (void)gMap->SetPlacementPreview(false, 0, 0, 0, nullptr);
    gMap->RequestFullRedraw();
}

// Puts y in the high 16 bits and x in the low 16: (5, 3) becomes 0x00030005. The casts to 16 bits
// keep the sign bits of a negative x from spilling into y's half.
uint32_t PackCell(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x);
}

// Conversions in progress stop before an Alt order takes the units elsewhere.
void CancelConversions() {
    for (GameObject* o = FirstSelectedObject(); o != nullptr; o = o->GetNextSelected()) {
        // The selection may hold objects that are not units; the cast gives null for those and
        // they are passed over.
        if (Unit* unit = ObjectCast<Unit>(o); unit != nullptr && unit->GetConversionProgress() != 0) {
            unit->CancelConversion();
        }
    }
}

void MoveSelection(const PlayerCommand& command, bool keepPace, Variant variant, bool flash) {
    if (gObjects == nullptr) return;
    // Only the Alt form needs this here: the new order goes in front of the others, and a running
    // conversion has to end before it is issued.
    if (variant == Variant::kAlt) CancelConversions();
    // The last argument makes the move firm; the attack move passes false in the same place.
    // keepPace is what separates the paced commands from the free ones.
    gObjects->MoveGroup(command.x, command.y, keepPace, nullptr, IssueFor(variant), true);
    OrderVoice(Leader());
    // Callers ask for the flash with the plain forms only.
    if (flash) FlashOrderLines();
}

void AttackWith(const PlayerCommand& command, Variant variant) {
    GameObject* leader = Leader();
    // Without a target, a leader or the object manager nothing happens at all: no voice is heard
    // and no conversion is stopped.
    if (command.object == nullptr || leader == nullptr || gObjects == nullptr) return;
    OrderVoice(leader);
    if (variant == Variant::kAlt) CancelConversions();
    gObjects->AttackWithGroup(command.object, nullptr, true, 0, false, IssueFor(variant));
}

// Builds the route as queued waypoints, then the click if there is one, then the origin. Two
// queued points and a click therefore give four points, the last being gWaypointOrigin. The tiles
// are packed into 32-bit cells for the order methods.
void Patrol(const PlayerCommand& command) {
    uint32_t points[kMaxPatrolPoints];
    TilePoint tiles[kMaxPatrolPoints];
    int count = 0;
    // The global count is forced into 0 to kMaxWaypoints, so that with the click and the origin
    // added the list still fits kMaxPatrolPoints.
    const int queued = gWaypointCount < 0 ? 0 : (gWaypointCount > kMaxWaypoints ? kMaxWaypoints : gWaypointCount);
    for (int i = 0; i < queued; ++i) tiles[count++] = gWaypoints[i];
    // A patrol started by releasing Shift has no click of its own.
    if (command.x >= 0) tiles[count++] = TilePoint{command.x, command.y};
    tiles[count++] = gWaypointOrigin;
    // A single destination equal to the origin leaves nowhere to walk, so no order is given.
    if (count == 2 && tiles[0].x == tiles[1].x && tiles[0].y == tiles[1].y) return;
    for (int i = 0; i < count; ++i) points[i] = PackCell(tiles[i].x, tiles[i].y);
    if (command.object != nullptr && gObjects != nullptr) {
        // The count of selected objects decides the path: several patrol as a group, while a
        // single one is ordered through command.object rather than through the leader.
        if (gObjects->GetSelectionCount() > 1) {
            (void)gObjects->PatrolGroup(points, count);
        } else if (Unit* unit = ObjectCast<Unit>(command.object)) {
            (void)unit->OrderPatrol(points, count);
        }
    }
    OrderVoice(Leader());
    // The queued points are used up, so the next patrol starts from an empty list.
    gWaypointCount = 0;
}

// Each selected unit stores the id of the followed object as its formation leader; objects that
// are not units are skipped. The voice comes from the selection's leader, the highlight appears on
// the object being followed.
void Follow(const PlayerCommand& command) {
    if (command.object == nullptr) return;
    for (GameObject* o = FirstSelectedObject(); o != nullptr; o = o->GetNextSelected()) {
        if (Unit* unit = ObjectCast<Unit>(o)) unit->SetFormationLeader(command.object->GetId());
    }
    OrderVoice(Leader());
    if (MapSprite* sprite = command.object->GetSprite()) {
        sprite->flashEffect = kFollowHighlight;
        // An absolute game time, not a duration: a follow given at 10000 ms ends its highlight at
        // 10250.
        sprite->flashEnd = gGameTimeMs + kFollowHighlightMs;
        sprite->Invalidate();
    }
}

// command.object is the builder and gCommandModeArg says what to build, so that global must still
// hold its value when the command runs.
void Build(const PlayerCommand& command, Variant variant) {
    if (variant == Variant::kPlain) {
        PreviewOff();
    } else if (gMap != nullptr) {
        // The preview stays for the next site.
        gMap->RequestFullRedraw();
    }
    if (Unit* unit = ObjectCast<Unit>(command.object)) {
        (void)unit->OrderBuild(gCommandModeArg, command.x, command.y, IssueFor(variant));
        OrderVoice(unit);
    }
    if (variant != Variant::kPlain) {
        // Shift and Alt raise both flags so that another site can follow. This happens even if
        // command.object was not a unit; the plain form leaves the flags as they are.
        gKeepBuildMode = 1;
        gKeepCommandMode = 1;
    }
}

void BuildWall(const PlayerCommand& command) {
    PreviewOff();
    Unit* unit = ObjectCast<Unit>(command.object);
    if (unit == nullptr) return;
    // Only the upper end needs a limit, to stay inside gWallGhost. A count of zero or less simply
    // skips the loop.
    const int16_t count = gWallSegmentCount > kMaxWallSegments ? kMaxWallSegments : gWallSegmentCount;
    // The first segment replaces the builder's orders, the rest queue behind it in ghost order.
    for (int16_t i = 0; i < count; ++i) {
        const WallSegment& segment = gWallGhost[i];
        (void)unit->OrderBuild(segment.code, segment.x, segment.y,
                               i == 0 ? QueuePlacement::Replace : QueuePlacement::Append);
    }
    OrderVoice(unit);
}

// Unlike the other orders, this one calls no method of the hero: it completes the order waiting in
// gPendingCast with the clicked cell and sends it as a message. The order's remaining fields go
// out as they stand, so they must be filled in before this command runs.
void CastHeroSpell(const PlayerCommand& command) {
    PreviewOff();
    const Unit* hero = ObjectCast<Unit>(command.object);
    if (hero == nullptr || !hero->IsHero()) return;
    gPendingCast.order.target.x = command.x;
    gPendingCast.order.target.y = command.y;
    SendToAll(gPendingCast.order);
}

void Repair(const PlayerCommand& command, Variant variant) {
    Unit* unit = ObjectCast<Unit>(command.object);
    // command.object does the repairing and command.target is repaired. The target is passed on as
    // owner and id, not as a pointer.
    if (unit != nullptr && command.target != nullptr) {
        (void)unit->OrderRepair(command.target->GetOwner(), command.target->GetId(), command.x, command.y,
                                IssueFor(variant));
        OrderVoice(unit);
    }
    // Outside the check above, so Shift and Alt keep the command mode even when no repair order
    // could be given.
    if (variant != Variant::kPlain) gKeepCommandMode = 1;
}

// Workers and garrisons: every selected unit that qualifies takes the order.
template <typename Qualifies, typename Order>
void OrderSelectedUnits(const PlayerCommand& command, Variant variant, Qualifies qualifies, Order order) {
    // Returns before the keep flag is touched, so a Shift or Alt command without a target does not
    // hold the command mode, in contrast to Repair.
    if (command.target == nullptr) return;
    for (GameObject* o = FirstSelectedObject(); o != nullptr; o = o->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(o);
        // Units that do not qualify keep their present orders. The leader's voice below does not
        // depend on whether any unit qualified.
        if (unit != nullptr && qualifies(*unit)) {
            (void)order(*unit, command.target->GetOwner(), command.target->GetId(), IssueFor(variant));
        }
    }
    OrderVoice(Leader());
    if (variant != Variant::kPlain) gKeepCommandMode = 1;
}

void Work(const PlayerCommand& command, Variant variant) {
    // Workers are units with build power that are not heroes, so a hero in a mixed selection is
    // left out.
    OrderSelectedUnits(
        command, variant, [](const Unit& unit) { return unit.GetBuildPower() != 0 && !unit.IsHero(); },
        [&command](Unit& unit, int16_t owner, int32_t id, QueuePlacement issue) {
            // The lambda adds the clicked cell, which the shared loop does not pass. Capturing
            // command by reference works because the loop finishes before this call returns.
            return unit.OrderWorkAt(owner, id, command.x, command.y, issue);
        });
}

void Garrison(const PlayerCommand& command, Variant variant) {
    // Uses the test for boarding a transport to decide who may garrison.
    OrderSelectedUnits(
        command, variant, [](const Unit& unit) { return unit.CanBoardTransport(); },
        [&command](Unit& unit, int16_t owner, int32_t id, QueuePlacement issue) {
            return unit.OrderGarrison(owner, id, command.x, command.y, issue);
        });
}

// The transport is ordered first because its pick-up order supplies the meeting point that each
// passenger's order needs. The variant applies to the passengers alone; OrderPickUp takes no
// placement.
void Board(const PlayerCommand& command, Variant variant) {
    Unit* transport = ObjectCast<Unit>(command.target);
    GameObject* first = FirstSelectedObject();
    if (transport == nullptr || first == nullptr) return;
    // Stays at -1, -1 unless OrderPickUp writes a meeting point, and is passed to the passengers
    // either way.
    int32_t meetX = -1;
    int32_t meetY = -1;
    (void)transport->OrderPickUp(first->GetOwner(), first->GetId(), &meetX, &meetY);
    for (GameObject* o = first; o != nullptr; o = o->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(o);
        // The transport may itself be part of the selection and must not be told to board itself.
        if (unit == nullptr || unit == transport) continue;
        // One of the two bits is enough to exclude a unit: airborne units and those marked as not
        // transportable stay behind.
        if ((unit->GetAbilityMask() & (kAbilityAirborne | kAbilityNoTransport)) != 0) continue;
        (void)unit->OrderBoard(transport->GetOwner(), transport->GetId(), IssueFor(variant), meetX, meetY);
    }
    OrderVoice(Leader());
}

void VisitSite(const PlayerCommand& command, Variant variant) {
    if (gQuestSetting == 0 || command.object == nullptr) return;
    const Building* site = ObjectCast<Building>(command.object);
    Unit* hero = LocalPlayerHero();
    // Only the local player's own hero may visit, and only while it leads the selection. The site
    // must be a building whose code counts as special.
    if (site == nullptr || !Building::IsSpecial(site->GetCode()) || hero == nullptr || Leader() != hero) return;
    OrderVoice(hero);
    (void)hero->OrderVisitHero(command.object, IssueFor(variant));
}

void OpenProduction(const PlayerCommand& command) {
    if (command.object == nullptr) return;
    (void)command.object->Select(true);
    if (gMap != nullptr && gMap->Popup() != nullptr) {
        // The object has been selected by now, even though a popup of another kind stops the panel
        // from opening. A production popup is closed and opened anew, so that it is built after
        // the selection has changed.
        if (gMap->Popup()->PanelKind() != kPanelKindProduction) return;
        gMap->ClosePopup();
    }
    OpenProductionPanel(0);
}

}  // namespace

// Splits each command type into a helper and its fixed arguments. kCommandMovePacedShift, for
// example, becomes MoveSelection with keepPace true and Variant::kShift, which IssueFor turns into
// QueuePlacement::Append. The result is false for every type, so it says nothing about whether an
// order was given.
bool ExecutePlayerCommand(const PlayerCommand& command) {
    ObjectManager* objects = gObjects;
    switch (command.type) {
        case kCommandSelect:
            if (command.object != nullptr) (void)command.object->Select(true);
            break;
        case kCommandToggleSelect:
            if (command.object != nullptr) (void)command.object->ToggleSelect(true);
            break;
        case kCommandSelectRect:
        case kCommandSelectRectBoarders:
        case kCommandSelectRectNonBoarders: {
            if (objects == nullptr) break;
            // The three commands share one call and differ only in the filter: everything,
            // boarders or non-boarders.
            const int32_t filter = command.type == kCommandSelectRect ? kSelectAll
                                   : command.type == kCommandSelectRectBoarders ? kSelectBoarders
                                                                                : kSelectNonBoarders;
            objects->SelectInRect(command.x, command.y, command.x2, command.y2, filter);
            break;
        }
        case kCommandAddRect:
        case kCommandAddRectBoarders:
        case kCommandAddRectNonBoarders: {
            if (objects == nullptr) break;
            // Same choice of filter as for the plain rectangle, but the result is added to the
            // selection.
            const int32_t filter = command.type == kCommandAddRect ? kSelectAll
                                   : command.type == kCommandAddRectBoarders ? kSelectBoarders
                                                                             : kSelectNonBoarders;
            objects->AddRectToSelection(command.x, command.y, command.x2, command.y2, filter);
            break;
        }
        case kCommandSelectType:
            // The type to match comes from a global rather than from the command, so it must be
            // set before this runs.
            if (objects != nullptr) objects->SelectTypeInRect(command.x, command.y, command.x2, command.y2, gDoubleClickTypeCode);
            break;
        case kCommandClearSelection:
            if (objects != nullptr) objects->ClearSelection();
            break;
        case kCommandMovePaced: MoveSelection(command, true, Variant::kPlain, true); break;
        case kCommandMovePacedShift: MoveSelection(command, true, Variant::kShift, false); break;
        case kCommandMovePacedAlt: MoveSelection(command, true, Variant::kAlt, false); break;
        case kCommandMoveFree: MoveSelection(command, false, Variant::kPlain, true); break;
        case kCommandMoveFreeShift: MoveSelection(command, false, Variant::kShift, false); break;
        case kCommandMoveFreeAlt: MoveSelection(command, false, Variant::kAlt, false); break;
        case kCommandAttackMove:
            if (objects == nullptr) break;
            // Not firm: the units fight what they meet on the way.
            objects->MoveGroup(command.x, command.y, true, nullptr, QueuePlacement::Replace, false);
            OrderVoice(Leader());
            FlashOrderLines();
            break;
        case kCommandAttack: AttackWith(command, Variant::kPlain); break;
        case kCommandAttackShift: AttackWith(command, Variant::kShift); break;
        case kCommandAttackAlt: AttackWith(command, Variant::kAlt); break;
        case kCommandRally:
            // Ignored for anything but a building; the lines flash only when a rally point was
            // set.
            if (Building* building = ObjectCast<Building>(command.object)) {
                building->SetRallyPoint(command.x, command.y);
                FlashOrderLines();
            }
            break;
        case kCommandPatrol: Patrol(command); break;
        case kCommandQueueWaypoint:
            // Points beyond kMaxWaypoints are dropped without notice. The queue is read and
            // emptied by Patrol.
            if (gWaypointCount >= 0 && gWaypointCount < kMaxWaypoints) {
                gWaypoints[gWaypointCount++] = TilePoint{command.x, command.y};
            }
            break;
        case kCommandFollow: Follow(command); break;
        case kCommandBuild: Build(command, Variant::kPlain); break;
        case kCommandBuildShift: Build(command, Variant::kShift); break;
        case kCommandBuildAlt: Build(command, Variant::kAlt); break;
        case kCommandBuildWall: BuildWall(command); break;
        case kCommandHeroSpell: CastHeroSpell(command); break;
        case kCommandRepair: Repair(command, Variant::kPlain); break;
        case kCommandRepairShift: Repair(command, Variant::kShift); break;
        case kCommandRepairAlt: Repair(command, Variant::kAlt); break;
        case kCommandWork: Work(command, Variant::kPlain); break;
        case kCommandWorkShift: Work(command, Variant::kShift); break;
        case kCommandWorkAlt: Work(command, Variant::kAlt); break;
        // Garrisoning and boarding have no Alt form here, so their orders either replace the
        // present ones or queue behind them.
        case kCommandGarrison: Garrison(command, Variant::kPlain); break;
        case kCommandGarrisonShift: Garrison(command, Variant::kShift); break;
        case kCommandBoard: Board(command, Variant::kPlain); break;
        case kCommandBoardShift: Board(command, Variant::kShift); break;
        case kCommandVisit: VisitSite(command, Variant::kPlain); break;
        case kCommandVisitShift: VisitSite(command, Variant::kShift); break;
        case kCommandVisitAlt: VisitSite(command, Variant::kAlt); break;
        case kCommandProductionPanel: OpenProduction(command); break;
        default:
            break;
    }
    return false;
}
