// Group commands: moves in formation at a common pace, attacks by the whole group (or by a
// selected tower), and patrols scattered a little per unit.

#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "rules/AbilityMask.h"
#include "rules/CostsHelpers.h"
#include "rules/FormationTable.h"
#include "rules/GameDataTables.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/PathGrid.h"
#include "world/Unit.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <vector>

namespace {

// A common pace is only kept below this speed.
constexpr int16_t kNoPaceSpeed = 50;
// Doubles as the speed argument of the unit orders when no common pace applies.
constexpr int16_t kNoGroupSpeed = -1;
constexpr int32_t kFacingCount = 8;
// Tower attack classes: bit 0 reaches ground targets, bit 1 fliers.
constexpr int16_t kTowerHitsGround = 1;
constexpr int16_t kTowerHitsAir = 2;

// The patrol scatter by position in the selection: one die, its sides and bonus.
struct Scatter {
    int16_t sides;
    int16_t bonus;
};

// With rolls from 1 to the number of sides, the bonus centres the result on zero: 3 and -2 give -1
// to 1, 5 and -3 give -2 to 2, 7 and -4 give -3 to 3. The first unit of the selection gets no
// scatter.
constexpr Scatter ScatterAt(int32_t position) {
    if (position == 0) return Scatter{0, 0};
    if (position <= 8) return Scatter{3, -2};
    if (position <= 21) return Scatter{5, -3};
    return Scatter{7, -4};
}

// The chain as it stands when the command is given: orders send messages, and the group's cells
// belong to the positions planned.
std::vector<GameObject*> ChainOf(GameObject* head) {
    std::vector<GameObject*> chain;
    for (GameObject* o = head; o != nullptr; o = o->GetNextSelected()) chain.push_back(o);
    return chain;
}

// The slowest current speed over the first limit objects of the chain, or -1 when none is
// slower than the no-pace speed.
int16_t GroupSpeed(const std::vector<GameObject*>& chain, size_t limit) {
    int16_t slowest = kNoPaceSpeed;
    for (size_t i = 0; i < chain.size() && i < limit; ++i) {
        // Objects that are not units do not slow the group. Speeds 40 and 60 give 40; speeds 50
        // and 60 leave the start value untouched and give -1.
        if (const Unit* unit = ObjectCast<Unit>(chain[i])) slowest = std::min(slowest, unit->GetSpeed(kCurrentValue));
    }
    return slowest == kNoPaceSpeed ? kNoGroupSpeed : slowest;
}

// The table offset turned to the facing; halves are arithmetic shifts, toward minus infinity.
FreeCell FacingCell(int32_t x, int32_t y, int32_t p, int32_t q, int32_t facing) {
    // The halves serve the odd facings, the diagonal turns. For p = 2, q = 4 and facing 1 they are
    // 1 and 2, so the cell is x - 1, y - 3. An odd negative offset such as -3 halves to -2, not
    // -1.
    const int32_t hp = p >> 1;
    const int32_t hq = q >> 1;
    int32_t cx = x;
    int32_t cy = y;
    switch (facing) {
        case 0: cx = x - p; cy = y - q; break;
        case 1: cx = x + hp - hq; cy = y - hq - hp; break;
        case 2: cx = x - q; cy = y + p; break;
        case 3: cx = x - hq - hp; cy = y + hq - hp; break;
        case 4: cx = x + p; cy = y + q; break;
        case 5: cx = x + hq - hp; cy = y + hp + hq; break;
        case 6: cx = x + q; cy = y - p; break;
        default: cx = x + hp + hq; cy = y + hp - hq; break;
    }
    return FreeCell{static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
}

// Whether the tower's attack class reaches the target.
bool TowerAccepts(int16_t attackClass, const GameObject* target) {
    // Units are judged by their airborne ability bit and buildings always count as ground;
    // anything else is refused.
    if (const Unit* unit = ObjectCast<Unit>(target)) {
        const bool flier = (unit->GetAbilityMask() & kAbilityAirborne) != 0;
        return ((attackClass & kTowerHitsGround) != 0 && !flier) || ((attackClass & kTowerHitsAir) != 0 && flier);
    }
    return target->GetKind() == kObjectKindBuilding && (attackClass & kTowerHitsGround) != 0;
}

}  // namespace

// The leader is the unit with the highest attack damage, and the earliest in the chain wins a tie.
// A group whose head is not a unit has no leader, even if units follow it.
Unit* ObjectManager::GetFormationLeader(GameObject* group) const {
    if (group == nullptr) group = mSelectionHead;
    if (ObjectCast<Unit>(group) == nullptr) return nullptr;
    Unit* leader = nullptr;
    for (GameObject* o = group; o != nullptr; o = o->GetNextSelected()) {
        Unit* unit = ObjectCast<Unit>(o);
        if (unit == nullptr) continue;
        if (leader == nullptr || unit->Stats().attack.damage > leader->Stats().attack.damage) leader = unit;
    }
    return leader;
}

GameObject* ObjectManager::GetNthInGroup(int32_t n, GameObject* group) const {
    if (group == nullptr) group = mSelectionHead;
    if (n < 0) return nullptr;
    GameObject* o = group;
    // Stops at the end of the chain, so a position past the last object gives null.
    for (int32_t i = 0; o != nullptr && i < n; ++i) o = o->GetNextSelected();
    return o;
}

void ObjectManager::SetSelectionFormation(uint8_t shape, uint8_t facing) {
    // The head decides for the whole selection: if it is not a unit, nothing is changed. Other
    // objects further down the chain are merely skipped.
    if (ObjectCast<Unit>(mSelectionHead) == nullptr) return;
    for (GameObject* o = mSelectionHead; o != nullptr; o = o->GetNextSelected()) {
        if (Unit* unit = ObjectCast<Unit>(o)) {
            unit->SetFormationShape(shape);
            unit->SetFormationFacing(facing);
        }
    }
}

// Fills the slots of the formation table in order, each time picking the best object not yet
// placed: longest range first, then lowest combat value. The caller must provide room for one cell
// per object in the group, up to kFormationMaxSize. On false nothing has been written to cells.
bool ObjectManager::PlanFormation(int32_t x, int32_t y, FreeCell* cells, int32_t shape, int32_t facing,
                                  GameObject* group) const {
    if (group == nullptr) group = mSelectionHead;
    if (cells == nullptr || ObjectCast<Unit>(group) == nullptr) return false;
    // The facing must be checked here, since FacingCell treats any value beyond 6 as its last
    // turn.
    if (shape < 0 || shape >= kFormationShapeCount || facing < 0 || facing >= kFacingCount) return false;
    const std::vector<GameObject*> chain = ChainOf(group);
    const int32_t n = static_cast<int32_t>(chain.size());
    // The table holds groups of up to 32; the selection's weight limit keeps groups inside it.
    if (n > kFormationMaxSize) return false;

    bool placed[kFormationMaxSize] = {};
    for (int32_t slot = 0; slot < n; ++slot) {
        int32_t pick = -1;
        for (int32_t i = 0; i < n; ++i) {
            if (placed[i]) continue;
            if (pick < 0) {
                pick = i;
                continue;
            }
            // Objects that are not units come last: they have neither range nor combat.
            const Unit* candidate = ObjectCast<Unit>(chain[static_cast<size_t>(i)]);
            const Unit* best = ObjectCast<Unit>(chain[static_cast<size_t>(pick)]);
            if (candidate == nullptr) continue;
            if (best == nullptr) {
                pick = i;
                continue;
            }
            const int16_t range = candidate->Stats().attack.range;
            const int16_t bestRange = best->Stats().attack.range;
            // With ranges 1, 5, 5 and combat values 2, 7, 3 along the chain, slot 0 goes to the
            // third unit, slot 1 to the second and slot 2 to the first. Full ties keep chain
            // order.
            if (range > bestRange || (range == bestRange && candidate->Stats().combat < best->Stats().combat)) pick = i;
        }
        placed[pick] = true;
        const FormationOffset offset = GetFormationOffset(shape, n, slot);
        // The cell is stored by the object's position in the chain, not by slot, so that MoveGroup
        // can give cells[i] to chain[i].
        cells[pick] = FacingCell(x, y, offset.dx, offset.dy, facing);
    }
    return true;
}

// Finds where the group stands, turns the formation toward the goal if needed, plans one cell per
// object and sends each unit to its own. No order goes out if the planning fails, for instance for
// a group above the table's size.
void ObjectManager::MoveGroup(int32_t x, int32_t y, bool keepPace, GameObject* group, QueuePlacement issue, bool firm) {
    const bool given = group != nullptr;
    if (!given) group = mSelectionHead;
    if (ObjectCast<Unit>(group) == nullptr) return;
    Unit* leader = GetFormationLeader(group);
    if (leader == nullptr) return;

    int32_t centreX = 0;
    int32_t centreY = 0;
    if (given) {
        // A group passed in is taken to stand where its leader stands; the player's selection uses
        // the average of all its members below.
        centreX = ObjectTileColumn(leader);
        centreY = ObjectTileRow(leader);
    } else {
        const int32_t count = GetSelectionCount();
        for (const GameObject* o = mSelectionHead; o != nullptr; o = o->GetNextSelected()) {
            centreX += ObjectTileColumn(o);
            centreY += ObjectTileRow(o);
        }
        // The head was found to be a unit, so count is at least 1. The division drops the
        // fraction: columns 10, 11 and 13 give 34 / 3 = 11.
        centreX /= count;
        centreY /= count;
    }

    const uint8_t shape = leader->Formation().shape;
    int32_t facing = leader->Formation().facing;
    int32_t turned = 0;
    if (ComputeFacingChange(x - centreX, y - centreY, shape, static_cast<uint8_t>(facing), turned)) {
        SetSelectionFormation(shape, static_cast<uint8_t>(turned));
        // The plan below has to use the new facing, or this move would still be laid out for the
        // old direction.
        facing = turned;
    }

    FreeCell cells[kFormationMaxSize] = {};
    if (!PlanFormation(x, y, cells, shape, facing, group)) return;

    // Must be walked from the same head as in PlanFormation, because the cells are matched to the
    // objects by index alone.
    const std::vector<GameObject*> chain = ChainOf(group);
    const int32_t selected = GetSelectionCount();
    const int16_t speed = keepPace && selected > 0 ? GroupSpeed(chain, static_cast<size_t>(selected)) : kNoGroupSpeed;
    const uint8_t mode = firm ? kOrderModeFixed : kOrderModeResumable;
    for (size_t i = 0; i < chain.size(); ++i) {
        // Other objects keep their planned cell but receive no order.
        if (Unit* unit = ObjectCast<Unit>(chain[i])) {
            (void)unit->OrderMove(cells[i].x, cells[i].y, speed, mode, false, issue, false);
        }
    }
}

// The head of the group decides how the command is read. A building at the head is the only one to
// act, by taking the target as its tower target; a unit at the head sends every unit of the chain
// to attack.
void ObjectManager::AttackWithGroup(GameObject* target, GameObject* group, bool keepPace, uint8_t mode, bool automatic,
                                    QueuePlacement issue) {
    if (group == nullptr) group = mSelectionHead;
    if (group == nullptr || target == nullptr) return;
    if (Building* tower = ObjectCast<Building>(group)) {
        const int16_t index = tower->Stats().typeIndex;
        // The type index is checked before it is used on the building table.
        if (index < 0 || index >= kBuildingTypeSlots) return;
        if (TowerAccepts(gBuildingTypes[index].attackTargets, target)) {
            tower->SetTowerTarget(target->GetId(), target->GetOwner());
        }
        return;
    }
    if (ObjectCast<Unit>(group) == nullptr) return;
    const std::vector<GameObject*> chain = ChainOf(group);
    const int16_t speed = keepPace ? GroupSpeed(chain, chain.size()) : kNoGroupSpeed;
    for (GameObject* o : chain) {
        if (Unit* unit = ObjectCast<Unit>(o)) (void)unit->OrderAttack(target, speed, mode, automatic, issue, false);
    }
}

// Gives each unit its own scattered copy of the route. True only says that the selection is headed
// by a unit; the result of the single orders is ignored.
bool ObjectManager::PatrolGroup(const uint32_t* waypoints, int32_t count) {
    if (ObjectCast<Unit>(mSelectionHead) == nullptr) return false;
    const std::vector<GameObject*> chain = ChainOf(mSelectionHead);
    // A null route or a count of zero or less becomes an empty route, which is still ordered for
    // each unit.
    const int32_t points = waypoints != nullptr && count > 0 ? count : 0;
    // One buffer serves all units in turn; each pass overwrites all its points before the order is
    // given.
    std::vector<uint32_t> own(static_cast<size_t>(points));
    const bool bounded = gPathGrid != nullptr && gPathGrid->IsCreated();
    for (size_t i = 0; i < chain.size(); ++i) {
        Unit* unit = ObjectCast<Unit>(chain[i]);
        if (unit == nullptr) continue;
        // Past the table's 32 positions the widest scatter holds.
        const Scatter scatter = ScatterAt(static_cast<int32_t>(std::min<size_t>(i, kFormationMaxSize - 1)));
        for (int32_t k = 0; k < points; ++k) {
            // Column and row are rolled separately and anew for each waypoint, so a unit's offset
            // changes along its route.
            int32_t px = CellX(waypoints[k]) + RollDice(1, scatter.sides, scatter.bonus);
            int32_t py = CellY(waypoints[k]) + RollDice(1, scatter.sides, scatter.bonus);
            // Paths run on the cells inside the map's border ring; a point scattered past them
            // would leave the unit without any patrol.
            if (bounded) {
                // A grid 64 wide allows columns 1 to 62. The inner max keeps the upper bound from
                // falling below 1 on a tiny grid, which std::clamp does not permit.
                px = std::clamp(px, 1, std::max(1, gPathGrid->Width() - 2));
                py = std::clamp(py, 1, std::max(1, gPathGrid->Height() - 2));
            }
            own[static_cast<size_t>(k)] = PackCell(px, py);
        }
        (void)unit->OrderPatrol(own.data(), points);
    }
    return true;
}
