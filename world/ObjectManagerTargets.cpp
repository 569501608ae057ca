// Automatic target search of idle units and towers, its scoring, and the distance from a unit to
// the cells an object holds.

#include "engine/core/FourCharCode.h"
#include "map/FogOfWar.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/GameDataTables.h"
#include "rules/TypeCodeTables.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace {

// Searches a square of the path grid for the object a unit or tower should attack by itself, and
// measures how far a unit is from an object's cells. The search takes the searcher's damage and
// attack class first, then visits the occupied cells and scores each candidate: enemies by
// nearness and whom they fight, livestock by the searcher's hunger or hunt, armed neutral
// buildings by a fixed value. The highest score wins, and the first one found wins a tie. Search
// and measurement both rely on the occupants recorded in the grid, so an object that holds no cell
// is neither found nor measured.
constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

constexpr uint8_t kNoFloor = 255;
// Enemy scores start at 50, so this loses to them. Only an enemy under the unarmed penalty,
// without the bonus for fighting us, falls to 10 to 21 and no longer beats it.
constexpr uint8_t kNeutralBuildingScore = 21;
constexpr int32_t kNearBonusReach = 11;
constexpr int32_t kBaseScore = 50;
constexpr int32_t kFightsUsBonus = 30;
constexpr int32_t kUnarmedPenalty = 40;
// Stands for a distance when there is no cell to measure to; it is larger than any reach meant to
// be compared with it only as long as maps stay smaller.
constexpr int32_t kNoCellFound = 1000;
// Rubble codes begin with these two letters; nothing ever targets them.
constexpr uint32_t kRubblePrefix = C("BR");
constexpr uint32_t kPrefixMask = 0xFFFFu;
// Heal score cap before the +1.
constexpr int32_t kHealScoreCap = 200;

// Attack classes of the type words.
constexpr int16_t kAttackGround = 1;
constexpr int16_t kAttackGroundAndAirBuildingsOnGround = 2;
constexpr int16_t kAttackAll = 3;

// Searchers that eat or hunt livestock.
constexpr std::array<uint32_t, 5> kLivestockSearchers = {C("AMIX"), C("ABHX"), C("AMGX"), C("ASCA"), C("AOMX")};

// An object without a sprite has code 0.
uint32_t CodeOf(const GameObject* object) {
    return object->GetSprite() != nullptr ? object->GetSprite()->GetCode() : 0;
}

const UnitType* UnitTypeOf(const GameObject* object) {
    const Unit* unit = ObjectCast<Unit>(object);
    return unit != nullptr ? unit->Type() : nullptr;
}

const BuildingType* BuildingTypeOf(const GameObject* object) {
    const Building* building = ObjectCast<Building>(object);
    if (building == nullptr) return nullptr;
    const int16_t index = building->Stats().typeIndex;
    // A type index outside the table gives null instead of a pointer past its end.
    return index >= 0 && index < kBuildingTypeSlots ? &gBuildingTypes[index] : nullptr;
}

bool AlliedTo(int player, int other) { return IsAllyOf(player, other); }

// The livestock rule: a hurt eater heals on any head it may eat; hunters chase their prey.
// Returns the score, 0 when the searcher does not take this head.
uint8_t LivestockScore(const GameObject* searcher, uint32_t searcherCode, uint32_t preyCode) {
    const int32_t most = searcher->GetMaxHitPoints(kCurrentValue);
    const int32_t now = searcher->GetHitPoints();
    const bool hurt = most > now;
    // A quarter of the missing hit points, capped at 200, plus 1. With 60 of 100 left this is 10 +
    // 1 = 11; with 400 missing it is 101, more than the 91 an enemy can reach at most. The 1 keeps
    // a slightly hurt eater from scoring 0, and the cap keeps the sum within a byte.
    const uint8_t heal = static_cast<uint8_t>(std::min((most - now) >> 2, kHealScoreCap) + 1);
    if (searcherCode == C("AMIX")) return hurt && (preyCode == kLivestockSheep || preyCode == kLivestockCow) ? heal : 0;
    // These two take livestock of any code, while AMIX above is limited to sheep and cows.
    if (searcherCode == C("ABHX") || searcherCode == C("AMGX")) return hurt ? heal : 0;
    // Hunters do not need to be hurt. Their score of 1 lies below any score an enemy can get, so
    // prey is chosen only when nothing better is in the square.
    if (searcherCode == C("ASCA")) return preyCode == kLivestockCow ? 1 : 0;
    if (searcherCode == C("AOMX")) return preyCode == kLivestockSheep ? 1 : 0;
    return 0;
}

}  // namespace

// The side in player decides who is an enemy, while the searcher supplies the attack, the attack
// class and the question whether the local player owns it. Returns null if the searcher cannot
// attack or nothing qualifies.
GameObject* ObjectManager::FindBestTarget(int16_t player, int32_t x, int32_t y, int32_t radius, GameObject* searcher,
                                          uint8_t* scoreOut, uint8_t floor) const {
    if (searcher == nullptr || gPathGrid == nullptr) return nullptr;
    const bool local = searcher->GetOwner() == gLocalPlayer;
    const bool fogged = gFogOfWar != nullptr && (gFogOfWar->IsFogEnabled() || gFogOfWar->IsShroudEnabled());
    const bool tutorial = gGameMode == kGameModeTutorial;
    const uint32_t searcherCode = CodeOf(searcher);
    const bool special = std::find(kLivestockSearchers.begin(), kLivestockSearchers.end(), searcherCode) !=
                         kLivestockSearchers.end();
    const bool searcherIsBuilding = searcher->GetKind() == kObjectKindBuilding;

    AttackValues attack{};
    searcher->GetAttackValues(attack, kCurrentValue);
    // An object without damage never looks for a target.
    if (attack.damage <= 0) return nullptr;

    int16_t attackClass = 0;
    if (const UnitType* type = UnitTypeOf(searcher)) {
        attackClass = type->attackTargets;
    } else if (const BuildingType* type = BuildingTypeOf(searcher)) {
        attackClass = type->attackTargets;
    } else {
        return nullptr;
    }
    if (attackClass != kAttackGround && attackClass != kAttackAll && attackClass != kAttackGroundAndAirBuildingsOnGround) {
        return nullptr;
    }
    const bool air = attackClass != kAttackGround;
    // Class 2 reaches fliers, and on the ground only buildings.
    const bool airOnly = attackClass == kAttackGroundAndAirBuildingsOnGround;

    const bool computer = IsValidSide(player) && gComputerPlayer[player] != 0;
    GameObject* best = nullptr;
    uint8_t bestScore = floor == kNoFloor ? 0 : floor;

    // The square is cut to the grid, so a search near the edge covers fewer cells.
    const int32_t top = std::max(0, y - radius);
    // A grid not yet created has no cells to scan.
    const int32_t bottom = gPathGrid->IsCreated() ? std::min(gPathGrid->Height() - 1, y + radius) : top - 1;
    const int32_t left = std::max(0, x - radius);
    const int32_t right = std::min(gPathGrid->Width() - 1, x + radius);
    // Row by row, column by column, ground before air; only the cells the grid marks as holding an
    // occupant can hold a candidate, so only they are read.
    const uint8_t* groundMarks = gPathGrid->OccupantRuns(kGroundLayer);
    const uint8_t* airMarks = gPathGrid->OccupantRuns(kAirLayer);
    const int32_t runsPerRow = gPathGrid->OccupantRunsPerRow();
    const int32_t lastLayer = air ? kAirLayer : kGroundLayer;
    for (int32_t row = top; row <= bottom; ++row) {
        const size_t rowRuns = static_cast<size_t>(row) * runsPerRow;
        for (int32_t run = left >> kOccupantRunShift; run <= right >> kOccupantRunShift; ++run) {
            const int32_t runLeft = run << kOccupantRunShift;
            // The run's cells inside the square.
            uint32_t inside = 0xFFu;
            // For left = 10 and a run of eight cells starting at 8, the mask becomes 0xFC and
            // drops columns 8 and 9. For right = 12 the next line shifts by 8 + 7 - 12 = 3, and
            // 0x1F keeps columns 8 to 12.
            if (runLeft < left) inside &= 0xFFu << (left - runLeft);
            if (runLeft + kOccupantRunCells - 1 > right) inside &= 0xFFu >> (runLeft + kOccupantRunCells - 1 - right);
            const uint32_t marks[2] = {groundMarks[rowRuns + run] & inside,
                                       air ? airMarks[rowRuns + run] & inside : 0u};
            // Each round clears the lowest set bit, so the columns come in ascending order and
            // unmarked cells cost nothing.
            for (uint32_t either = marks[0] | marks[1]; either != 0; either &= either - 1) {
                const int32_t bit = std::countr_zero(either);
                const int32_t column = runLeft + bit;
                for (int32_t layer = kGroundLayer; layer <= lastLayer; ++layer) {
                    // The bit may come from the other layer alone.
                    if ((marks[layer] >> bit & 1u) == 0) continue;
                    const PathCell* cell = gPathGrid->CellAt(column, row, layer);
                    // The mark only narrows the search; the cell's own flag and occupant decide.
                    if (cell == nullptr || (cell->flags & kCellOccupied) == 0 || cell->occupant == nullptr) continue;
                    GameObject* o = cell->occupant;
                    const Unit* unit = ObjectCast<Unit>(o);
                    const Building* building = ObjectCast<Building>(o);
                    const bool isBuilding = building != nullptr;
                    const bool isUnit = unit != nullptr;

                    if (isBuilding) {
                        // Buildings of the local player do not pick other buildings by themselves.
                        if (local && searcherIsBuilding) continue;
                        // Under fog or shroud, the local player's units pass over buildings whose
                        // sprite has not been seen yet.
                        if (local && fogged && (o->GetSprite() == nullptr || o->GetSprite()->seen == 0)) continue;
                    } else if (layer == kGroundLayer && airOnly) {
                        continue;
                    }

                    const int16_t owner = o->GetOwner();
                    uint8_t score = 0;
                    if ((isUnit || isBuilding) && owner != player && owner != kNeutralOwner &&
                        o->GetState() != kObjectStateDead && !AlliedTo(player, owner)) {
                        // Computer sides skip this test and so find targets in cells that are not
                        // shown.
                        if (!computer && gFogOfWar != nullptr && !gFogOfWar->IsCellShown(column, row)) continue;
                        if (isUnit && (unit->IsHidden() || unit->Special().invisible != 0)) continue;
                        if (isBuilding && local && building->IsHeld()) continue;
                        score = ScoreTarget(searcher, o);
                        if (score == 0) continue;
                    } else if (special && isUnit && unit->IsLivestock()) {
                        score = LivestockScore(searcher, searcherCode, CodeOf(o));
                        if (score == 0) continue;
                    } else {
                        const BuildingType* type = BuildingTypeOf(o);
                        // Neutral buildings count only if they have damage of their own, and not
                        // in the tutorial.
                        if (isBuilding && owner == kNeutralOwner && owner != player && o->GetState() != kObjectStateDead &&
                            type != nullptr && type->attack.damage > 0 && !tutorial) {
                            if (best == nullptr || bestScore < kNeutralBuildingScore) {
                                best = o;
                                bestScore = kNeutralBuildingScore;
                            }
                        }
                        // This branch has recorded its candidate itself; the comparison below
                        // would see a score of 0.
                        continue;
                    }

                    // An object covering several cells is met once per cell, but its equal score
                    // does not replace anything. Among equals the topmost row wins, then the
                    // leftmost column.
                    if (best == nullptr || score > bestScore) {
                        best = o;
                        bestScore = score;
                    }
                }
            }
        }
    }

    if (scoreOut != nullptr) *scoreOut = best != nullptr ? bestScore : 0;
    return best;
}

// Starts at 50 and adds up to 11 for nearness and 30 if the target is fighting our side. A target
// 4 tiles away that attacks us gets 50 + 7 + 30 = 87. Null objects and rubble give 0, which
// FindBestTarget reads as no target.
uint8_t ObjectManager::ScoreTarget(const GameObject* searcher, const GameObject* target) {
    if (searcher == nullptr || target == nullptr) return 0;
    if ((CodeOf(target) & kPrefixMask) == kRubblePrefix) return 0;
    const MapSprite* from = searcher->GetSprite();
    const MapSprite* to = target->GetSprite();
    int32_t score = kBaseScore;
    if (from != nullptr && to != nullptr) {
        // The larger of the column and row distances, so a diagonal step counts as one tile.
        const int32_t d = std::max(std::abs(from->GetTileColumn() - to->GetTileColumn()),
                                   std::abs(from->GetTileRow() - to->GetTileRow()));
        if (d <= kNearBonusReach) score += kNearBonusReach - d;
    }
    const GameObject* fought = nullptr;
    if (const Unit* unit = ObjectCast<Unit>(target)) {
        fought = unit->GetTarget();
        // A unit earns the bonus by fighting anyone allied to the searcher's owner; a tower below
        // only by firing at that very owner.
        if (fought != nullptr && AlliedTo(fought->GetOwner(), searcher->GetOwner())) score += kFightsUsBonus;
    } else if (const Building* building = ObjectCast<Building>(target)) {
        fought = building->GetTowerTarget();
        if (fought != nullptr && fought->GetOwner() == searcher->GetOwner()) score += kFightsUsBonus;
    }
    if (fought != nullptr) {
        AttackValues attack{};
        target->GetAttackValues(attack, kCurrentValue);
        // Applies only to a target that has a target of its own yet deals no damage.
        if (attack.damage <= 0) score -= kUnarmedPenalty;
    }
    // The sum lies between 10 and 91, so it fits a byte and cannot be mistaken for the 0 of a
    // rejected target.
    return static_cast<uint8_t>(score);
}

// Measures to the nearest cell the object really holds in the grid, not to its sprite. Null
// arguments give -1; a missing sprite, grid, type or held cell gives kNoCellFound.
int32_t ObjectManager::GetDistanceToObject(const GameObject* unit, const GameObject* object) {
    if (unit == nullptr || object == nullptr) return -1;
    const MapSprite* from = unit->GetSprite();
    const MapSprite* at = object->GetSprite();
    if (from == nullptr || at == nullptr || gPathGrid == nullptr) return kNoCellFound;
    int32_t width = 0;
    int32_t height = 0;
    int32_t top = 0;
    int32_t layer = kGroundLayer;
    if (const BuildingType* type = BuildingTypeOf(object)) {
        width = type->footprintWidth;
        height = type->footprintHeight;
        top = at->GetTileRow();
    } else if (const UnitType* type = UnitTypeOf(object)) {
        // As the unit takes its cells: a type without a footprint holds its own cell.
        width = std::max<int32_t>(1, type->footprintWidth);
        height = std::max<int32_t>(1, type->footprintHeight);
        // A unit's footprint ends at the sprite's row, while a building's starts there. With
        // height 3 and row 20, a building covers rows 20 to 22 and a unit rows 18 to 20.
        top = at->GetTileRow() - height + 1;
        if (type->movementClass == kMoveFly) layer = kAirLayer;
    } else {
        return kNoCellFound;
    }
    // An odd width is centred on the sprite's column; an even one has its extra column on the
    // right. For column 10, width 3 covers 9 to 11 and width 4 covers 9 to 12.
    const int32_t left = at->GetTileColumn() - (width - 1) / 2;
    const int32_t cx = from->GetTileColumn();
    const int32_t cy = from->GetTileRow();
    int32_t nearest = kNoCellFound;
    for (int32_t row = top; row < top + height; ++row) {
        for (int32_t column = left; column < left + width; ++column) {
            const PathCell* cell = gPathGrid->CellAt(column, row, layer);
            // Cells of the rectangle that are off the grid, empty or held by something else are
            // not part of the object and do not count.
            if (cell == nullptr || (cell->flags & kCellOccupied) == 0 || cell->occupant != object) continue;
            nearest = std::min(nearest, std::max(std::abs(cx - column), std::abs(cy - row)));
        }
    }
    return nearest;
}
