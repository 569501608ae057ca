#pragma once
// The world fixture with units: this machine is the host of its own session and plays player 0,
// units are placed with their sprites (the scene owns the sprite, the object manager the unit),
// and the open cells a walker reaches are found by a breadth-first search of the path grid.

#include "map/UnitSprite.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/UnitStats.h"
#include "tests/worldruns/WorldFixture.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace worldtest {

class UnitWorldFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gNetSession = &mSession;
        // The detour throttle is shared by every search and outlives a test's fake clock.
        PathSearch::ResetDetourThrottle();
    }
    void TearDown() override {
        gNetSession = nullptr;
        WorldFixture::TearDown();
    }

    // A unit of the player with its unit sprite, standing on the cell.
    Unit* AddUnit(int16_t type, int16_t player, uint32_t cell) {
        const uint32_t code = gUnitTypes[type].code;
        UnitStats stats{};
        RefreshUnitStatsFromType(code, stats);
        auto* sprite = new UnitSprite(code, 0, 4, 0, -1);
        auto* unit = new Unit(stats, player, sprite, kAllocateUnitId, 0, -1);
        sprite->PlaceAtTile(CellX(cell), CellY(cell), unit);
        unit->OccupyCells(0);
        return unit;
    }

    // The open cells a walker reaches from the cell, nearest first.
    std::vector<uint32_t> ReachableFrom(uint32_t from) const {
        const int32_t w = mMap->WidthInTiles();
        const int32_t h = mMap->HeightInTiles();
        std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
        std::vector<uint32_t> found;
        std::deque<uint32_t> todo{from};
        seen[static_cast<size_t>(CellY(from) * w + CellX(from))] = 1;
        while (!todo.empty()) {
            const uint32_t cell = todo.front();
            todo.pop_front();
            found.push_back(cell);
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t x = CellX(cell) + dx;
                    const int32_t y = CellY(cell) + dy;
                    if (x < 1 || y < 1 || x > w - 2 || y > h - 2 || seen[static_cast<size_t>(y * w + x)] != 0) continue;
                    if (!gPathGrid->IsCellOpen(x, y, 1, kMoveWalk)) continue;
                    seen[static_cast<size_t>(y * w + x)] = 1;
                    todo.push_back(PackCell(x, y));
                }
            }
        }
        return found;
    }

    // The n cells of the list nearest to (x, y).
    static std::vector<uint32_t> NearestCells(std::vector<uint32_t> cells, int32_t x, int32_t y, size_t n) {
        auto distance = [&](uint32_t c) { return std::max(std::abs(CellX(c) - x), std::abs(CellY(c) - y)); };
        std::stable_sort(cells.begin(), cells.end(), [&](uint32_t a, uint32_t b) { return distance(a) < distance(b); });
        cells.resize(std::min(n, cells.size()));
        return cells;
    }

    static uint32_t CellOf(const Unit* unit) { return PackCell(unit->GetSprite()->tileX, unit->GetSprite()->tileY); }

    NetSession mSession{gNetApplicationGuid};
};

}  // namespace worldtest
