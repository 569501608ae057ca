/*
 * Chooses where sides start on a generated map and fills the map with neutral content.
 * PlaceRandomNeutrals drives it: it gives each active player side a start through
 * ChooseStartPosition, resets the events to the standard one, and on the host machine alone places
 * buildings, creatures and treasures, then closes the progress screen. Creatures and treasures go
 * out as messages. Sides must be handled in rising order, because a start is scored against the
 * starts already stored in gSides for lower numbers.
 */
#include "scenario/StartPositions.h"

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/ScreenEffects.h"
#include "heroes/data/ItemRecord.h"
#include "map/Map.h"
#include "net/BuildingCreationMessage.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/UnitCreationMessage.h"
#include "rules/FreeCellNear.h"
#include "rules/Items.h"
#include "rules/SideRecord.h"
#include "rules/UnitStats.h"
#include "scenario/EventSystemRecords.h"
#include "scenario/GameSession.h"
#include "scenario/RandomMapDice.h"
#include "scenario/SessionHooks.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int32_t kCreatureProbes = 20;
// Where an item record keeps the tile it lies on.
constexpr int kItemMapXAt = 132;
constexpr int kItemMapYAt = 136;
constexpr int16_t kPileFacings[4] = {0, 2, 1, 3};
constexpr int16_t kChestFacing = 4;
constexpr int16_t kFirstPileItem = 14;

int32_t Roll(bool mapDice, int32_t count, int32_t sides, int32_t bonus) {
    if (mapDice) return RollMapDice(count, sides, bonus);
    return RollDice(static_cast<int16_t>(count), static_cast<int16_t>(sides), bonus);
}

bool IsClosedGround(int32_t kind) { return kind == 3 || kind == 10 || kind == 6; }

// Whether a probed start cell qualifies; the height tests drop out as the probes of a try mount
// so that a hilly map still finds cells.
bool StartCellQualifies(int32_t x, int32_t y, int32_t probe) {
    // Arms of 8 cells stay on the map because the caller keeps a margin of 10: with width 64, x
    // runs from 11 to 54, so the arms reach columns 3 to 62.
    const int32_t cross[5][2] = {{x, y}, {x + 8, y}, {x - 8, y}, {x, y + 8}, {x, y - 8}};
    for (const auto& cell : cross) {
        if (gPathGrid != nullptr && gPathGrid->IsCellOccupied(cell[0], cell[1], kGroundLayer, true, true, nullptr,
                                                              nullptr)) {
            return false;
        }
        if (IsClosedGround(gMap->TerrainTypeAt(cell[0], cell[1]))) return false;
    }
    // Probes 0 to 248 need height 0 at nine points, 249 to 498 at the centre and four arms, and
    // from 499 on height is ignored. Occupied cells and closed ground rule a cell out at each
    // probe.
    if (probe < 499) {
        const int32_t near[5][2] = {{x, y}, {x + 7, y}, {x, y + 7}, {x - 7, y}, {x, y - 7}};
        for (const auto& cell : near) {
            if (gMap->TerrainHeightAt(cell[0], cell[1]) != 0) return false;
        }
    }
    if (probe < 249) {
        const int32_t corners[4][2] = {{x + 7, y + 7}, {x + 7, y - 7}, {x - 7, y + 7}, {x - 7, y - 7}};
        for (const auto& cell : corners) {
            if (gMap->TerrainHeightAt(cell[0], cell[1]) != 0) return false;
        }
    }
    return true;
}

// Manhattan distance in 64 bits and limited, since a start cell may come from a file.
int32_t Distance(int32_t x, int32_t y, int32_t ox, int32_t oy) {
    // The difference of two 32-bit coordinates can need 33 bits, hence the widening first; the
    // limit of 1048576 lets the result go back into 32 bits.
    const int64_t d = std::llabs(int64_t{x} - ox) + std::llabs(int64_t{y} - oy);
    return static_cast<int32_t>(std::min<int64_t>(d, 1 << 20));
}

void ResetEventTableToStandard() {
    EventRecord record = MakeStandardEventRecord();
    record.condition = MakeDefaultEventCondition();
    gEventTable[0] = record;
    gEventCount = 1;
}

void PlaceCreatureGroups(int32_t width, int32_t height) {
    if (gRandomMapDensity == 0) return;
    const int32_t roll = RollDice(1, 5, -3);
    const int32_t groups = CreatureGroupCount(gRandomMapDensity, roll, gRandomMapSize);
    // From here on gRandomMapDensity holds the number of groups instead of the density, so the
    // density must be set anew before another map is filled.
    gRandomMapDensity = groups;
    for (int32_t group = 0; group < groups; ++group) {
        // A group that fails all 20 probes is left out, which bounds the work on a crowded map.
        for (int32_t probe = 0; probe < kCreatureProbes; ++probe) {
            const int32_t x = RollDice(1, static_cast<int16_t>(width - 4), 2);
            const int32_t y = RollDice(1, static_cast<int16_t>(height - 4), 2);
            int32_t cx = -1;
            int32_t cy = -1;
            if (!FindFreeCellNear(x, y, cx, cy, 0, 1)) continue;
            int32_t water = 0;
            const int32_t around[4][2] = {{cx + 8, cy}, {cx, cy + 8}, {cx - 8, cy}, {cx, cy - 8}};
            for (const auto& cell : around) {
                if (gMap != nullptr && gMap->TerrainTypeAt(cell[0], cell[1]) == 3) ++water;
            }
            if (water >= 2) continue;
            const uint32_t code = CreatureCodeForRoll(RollDice(1, 10, 0));
            UnitStats stats{};
            if (InitUnitStats(kNeutralSide, code, stats)) {
                int32_t px = 0;
                int32_t py = 0;
                Map::TileToPixelCenter(cx, cy, &px, &py);
                SendCreateUnitMessage(code, kNeutralSide, px, py, stats, false, 0, -1, 0);
                if (gPathGrid != nullptr) gPathGrid->MarkBlocked(cx, cy, 2, 2);
            }
            // Reached also when InitUnitStats fails, so a code without statistics uses up its
            // group instead of drawing another.
            break;
        }
    }
}

int32_t TreasureCount() {
    // Size 64 gives 0 or 1 treasures, 128 up to 2, 192 up to 4 and 256 up to 6; another size gives
    // 2 without touching the dice.
    switch (gRandomMapSize) {
    case 64: return RollDice(1, 2, -1);
    case 128: return RollDice(1, 3, -1);
    case 192: return RollDice(1, 5, -1);
    case 256: return RollDice(1, 7, -1);
    default: return 2;
    }
}

bool TreasureTileFits(int32_t x, int32_t y) {
    // Without a map each tile fits, but with a map and no path grid none does, since there is no
    // cell to ask.
    if (gMap == nullptr) return true;
    if (gMap->TerrainHeightAt(x, y) != 0) return false;
    const int32_t kind = gMap->TerrainTypeAt(x, y);
    if (kind == 3 || kind == 5) return false;
    const PathCell* cell = gPathGrid != nullptr ? gPathGrid->CellAt(x, y, kGroundLayer) : nullptr;
    return cell != nullptr && (cell->flags & kCellOccupied) == 0;
}

// Draws until a tile fits, at most kTreasureDrawLimit times: the bound is a count of draws, so
// every machine would give up at the same one.
bool DrawTreasureTile(int32_t& x, int32_t& y) {
    // Two dice of half the size crowd the draws toward the middle: size 128 gives 1 to 127, with
    // 64 the most likely, and column 0 is never drawn.
    const int16_t half = static_cast<int16_t>(gRandomMapSize / 2);
    for (int32_t draw = 0; draw < kTreasureDrawLimit; ++draw) {
        x = RollDice(2, half, -1);
        y = RollDice(2, half, -1);
        if (TreasureTileFits(x, y)) return true;
    }
    return false;
}

void PlaceTreasures() {
    const int32_t count = TreasureCount();
    for (int32_t t = 0; t < count; ++t) {
        int32_t x = 0;
        int32_t y = 0;
        if (!DrawTreasureTile(x, y)) continue;
        const bool pile = RollDice(1, 4, 0) <= 3;
        const int32_t id = gObjects != nullptr ? gObjects->AllocateId(kNeutralSide) : -1;
        if (pile) {
            const int32_t r = std::clamp(RollDice(1, 4, -1), 0, 3);
            const int32_t amount = RollDice(1, 300, 100);
            // Tested after the rolls, so a missing id uses up the same dice as a placed pile.
            if (id < 0) continue;
            MapItemCreateRecord record;
            record.tileX = x;
            record.tileY = y;
            record.id = id;
            record.detailed = 1;
            // The roll r chooses both item and facing, so kPileFacings must stay in step with
            // items 14 to 17: r = 1 makes item 15 with facing 2. The amount is 101 to 400.
            record.valueA = static_cast<int16_t>(kFirstPileItem + r);
            record.valueB = static_cast<int16_t>(amount);
            record.facing = kPileFacings[r];
            record.frame = 0;
            record.state = 0;
            SendToAll(record);
            continue;
        }
        const int16_t items = static_cast<int16_t>(RollDice(1, 2, 0));
        for (int16_t i = 0; i < items; ++i) {
            ItemRecordMessageRecord message;
            GenerateRandomItem(message.item, false);
            StoreI32(reinterpret_cast<uint8_t*>(&message.item) + kItemMapXAt, x);
            StoreI32(reinterpret_cast<uint8_t*>(&message.item) + kItemMapYAt, y);
            if (id < 0) continue;
            // The chest goes out once, ahead of the first item, because each item message names
            // the chest's id as its holder.
            if (i == 0) {
                MapItemCreateRecord chest;
                chest.tileX = x;
                chest.tileY = y;
                chest.id = id;
                chest.detailed = 0;
                chest.facing = kChestFacing;
                chest.frame = 0;
                chest.state = 0;
                SendToAll(chest);
            }
            message.serial = -1;
            message.slot = i;
            message.holderId = id;
            message.toMapItem = 1;
            message.keepSerial = 0;
            message.amount = items;
            message.holderPlayer = 0;
            message.toHero = 0;
            SendToAll(message);
            MapItemAmountRecord amount;
            // Sent after each item with the full total, not a running count: two items send 2 both
            // times.
            amount.id = id;
            amount.amount = items;
            SendToAll(amount);
        }
    }
}

}  // namespace

uint32_t ChooseStartPosition(int16_t count, int16_t useMapDice) {
    if (gMap == nullptr) {
        // Without a map nothing can be chosen, and count is read as a side number whose stored
        // start is returned.
        if (!IsValidSide(count)) return 0;
        return PackCell(gSides[count].startX, gSides[count].startY);
    }
    const bool mapDice = useMapDice != 0;
    const int32_t width = gMap->WidthInTiles();
    const int32_t height = gMap->HeightInTiles();
    const int32_t halfW = width >> 1;
    const int32_t halfH = height >> 1;
    // Too small a map for the probes' 10-cell margins: its centre.
    if (width <= 20 || height <= 20) return PackCell(halfW, halfH);
    // Here count is how many sides, from 0 up, to score against; the limit keeps the loop below
    // inside gSides.
    const int32_t sides = std::clamp<int32_t>(count, 0, kSideCount);
    // Any try that qualifies beats none, even below the crowded-start penalties.
    int32_t best = std::numeric_limits<int32_t>::min();
    bool chosen = false;
    uint32_t cell = PackCell(halfW, halfH);
    for (int32_t attempt = 0; attempt < kStartTries; ++attempt) {
        int32_t x = 0;
        int32_t y = 0;
        bool found = false;
        for (int32_t probe = 0; probe < kStartProbesPerTry && !found; ++probe) {
            x = Roll(mapDice, 1, width - 20, 10);
            y = Roll(mapDice, 1, height - 20, 10);
            found = StartCellQualifies(x, y, probe);
        }
        if (!found) continue;
        // A roll of 1 to 19 replaces the distance from the centre with a flat halfH, so the edge
        // is not favoured in each try. On a 128 by 128 map, cell (20, 30) scores 34 + 44 = 78 by
        // distance and 64 by the flat value.
        int32_t score = Roll(mapDice, 1, 100, 0) < 20 ? halfH : std::abs(halfH - y) + std::abs(halfW - x);
        for (int32_t s = 0; s < sides; ++s) {
            if (gSides[s].active == 0) continue;
            score += StartDistanceScore(Distance(x, y, gSides[s].startX, gSides[s].startY));
        }
        // Ties keep the earlier try. If no try qualifies, cell still holds the centre.
        if (!chosen || score > best) {
            best = score;
            chosen = true;
            cell = PackCell(x, y);
        }
    }
    return cell;
}

// Passing the side as the count scores side 2 against sides 0 and 1 only, and side 0 against
// nobody.
uint32_t ChooseMapStartPosition(int16_t side) { return ChooseStartPosition(side, 1); }

bool PlaceRandomNeutrals() {
    for (int side = 0; side < kSideCount; ++side) {
        if (gSides[side].active == 0) continue;
        gSides[side].chooseStart = 1;
        // Active sides above the players get the choose flag but keep their stored start.
        if (side >= kPlayerSideCount) continue;
        const uint32_t cell = ChooseMapStartPosition(static_cast<int16_t>(side));
        gSides[side].startX = static_cast<int32_t>(cell & 0xffff);
        gSides[side].startY = static_cast<int32_t>(cell >> 16);
    }
    gSides[kNeutralSide].colour = kNeutralSide;
    if (gObjects != nullptr) gObjects->ReoccupyAllCells();
    ResetEventTableToStandard();

    // Only the host rolls for creatures and treasures; the results travel as messages.
    if (IsHostMachine() && gMap != nullptr) {
        const int32_t width = gMap->WidthInTiles();
        const int32_t height = gMap->HeightInTiles();
        MarkPendingBuildingSites();
        PlaceResourceSites(gRandomMapOption);
        PlaceSpecialSites();
        PlaceSideWatchtowers();
        PlaceCreatureGroups(width, height);
        PlaceTreasures();
    }

    SessionHooks& hooks = GetSessionHooks();
    FadeScreenOut(6, 1);
    if (gGraphics != nullptr) gGraphics->ShowHoldPicture(kHoldPicture);
    if (gObjects != nullptr) gObjects->ReoccupyAllCells();
    hooks.CloseDialog(kRandomMapProgressDialog);
    gRandomMapProgress = 0;
    hooks.SetCursorShape(1);
    return true;
}
