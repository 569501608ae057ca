// A battle on the kit's small map through the real frame path: five archers of player 0 shoot a
// group of five melee units of player 1, who charge them, until one side is dead. Along the way
// hit points fall, arrows fly, blood bursts show and the dead leave the id table; at the end the
// survivors all belong to one side. The field after the battle, with the remains of the fallen,
// is kept as build/artifacts/battle.bmp.

#include "engine/core/GameClock.h"
#include "tests/worldruns/UnitWorldFixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace worldtest {
namespace {

constexpr int kSideSize = 5;
// Two minutes of game time; the fight takes a fraction of it.
constexpr int kFrameLimit = 4800;

struct Fighter {
    int32_t id;
    int16_t player;
    int16_t maxHitPoints;
};

class BattleTest : public UnitWorldFixture {
protected:
    void SetUp() override {
        UnitWorldFixture::SetUp();
        gRandomUnseeded = 0;
        SeedRandom(1717);
        gOptions.bloodEffects = 1;
    }

    // The first one-cell walker that attacks ground targets, ranged or in melee.
    static int16_t FindType(bool ranged) {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& t = gUnitTypes[i];
            if (t.movementClass != kMoveWalk || t.footprintWidth > 1 || t.footprintHeight > 1) continue;
            if (t.attackTargets != 1 && t.attackTargets != 3) continue;
            if (ranged ? t.attack.range > 1 : t.attack.range == 0 && t.attack.damage > 0) return i;
        }
        return -1;
    }

    // The fighter's unit while the id table holds it and it has not died.
    Unit* Living(const Fighter& f) const {
        Unit* unit = mObjects.FindUnit(f.id, f.player);
        if (unit == nullptr || unit->GetState() == kObjectStateDead || unit->GetHitPoints() <= 0) return nullptr;
        return unit;
    }

    // Every idle living fighter is ordered against the nearest living enemy, as a player would.
    void OrderAttacks(const std::vector<Fighter>& fighters) {
        for (const Fighter& f : fighters) {
            Unit* unit = Living(f);
            if (unit == nullptr || !unit->Orders().IsEmpty()) continue;
            Unit* best = nullptr;
            int32_t bestDistance = 1 << 30;
            for (const Fighter& e : fighters) {
                Unit* enemy = e.player != f.player ? Living(e) : nullptr;
                if (enemy == nullptr) continue;
                const int32_t d = std::max(std::abs(enemy->GetSprite()->tileX - unit->GetSprite()->tileX),
                                           std::abs(enemy->GetSprite()->tileY - unit->GetSprite()->tileY));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = enemy;
                }
            }
            if (best != nullptr) (void)unit->OrderAttack(best, -1, 0, false, QueuePlacement::Replace, false);
        }
    }

    int CountKind(uint8_t kind) const {
        int n = 0;
        for (int32_t row = 0; row < mScene->RowCount(); ++row) {
            for (MapSprite* s = mScene->RowHead(row); s != nullptr; s = s->rowNext) n += s->kind == kind ? 1 : 0;
        }
        return n;
    }

};

TEST_F(BattleTest, ArchersShootAMeleeGroupUntilOneSideIsDead) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    const int16_t archerType = FindType(true);
    const int16_t meleeType = FindType(false);
    ASSERT_GE(archerType, 0);
    ASSERT_GE(meleeType, 0);

    const FreeCell centre = mObjects.FindFreeCell(32, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(centre.x, -1);
    const std::vector<uint32_t> open = ReachableFrom(PackCell(centre.x, centre.y));
    const std::vector<uint32_t> west = NearestCells(open, centre.x - 6, centre.y, kSideSize);
    std::vector<uint32_t> rest;
    for (uint32_t c : open) {
        if (std::find(west.begin(), west.end(), c) == west.end()) rest.push_back(c);
    }
    const std::vector<uint32_t> east = NearestCells(rest, centre.x + 6, centre.y, kSideSize);
    ASSERT_EQ(west.size(), static_cast<size_t>(kSideSize));
    ASSERT_EQ(east.size(), static_cast<size_t>(kSideSize));

    std::vector<Fighter> fighters;
    for (uint32_t cell : west) {
        Unit* u = AddUnit(archerType, 0, cell);
        fighters.push_back({u->GetId(), 0, u->Stats().maxHitPoints});
    }
    for (uint32_t cell : east) {
        Unit* u = AddUnit(meleeType, 1, cell);
        fighters.push_back({u->GetId(), 1, u->Stats().maxHitPoints});
    }
    for (const Fighter& f : fighters) ASSERT_NE(Living(f), nullptr) << f.id;
    mObjects.ResetUpdateTimers(gGameTimeMs);
    mMap->PlaceView(centre.x - mMap->ViewWidthInTiles() / 2, centre.y - mMap->ViewHeightInTiles() / 2);

    int frame = 0;
    bool hurt = false;
    int missilesSeen = 0;
    int burstsSeen = 0;
    std::set<int32_t> dead;
    auto sideAlive = [&](int16_t player) {
        for (const Fighter& f : fighters) {
            if (f.player == player && Living(f) != nullptr) return true;
        }
        return false;
    };
    for (; frame < kFrameLimit && sideAlive(0) && sideAlive(1); ++frame) {
        if (frame % 20 == 0) OrderAttacks(fighters);
        RunWorldFrame();
        missilesSeen = std::max(missilesSeen, CountKind(kSpriteKindMissile));
        burstsSeen = std::max(burstsSeen, CountKind(kSpriteKindParticle));
        for (const Fighter& f : fighters) {
            const Unit* unit = Living(f);
            if (unit == nullptr) {
                dead.insert(f.id);
                continue;
            }
            ASSERT_EQ(dead.count(f.id), 0u) << "a dead unit came back: " << f.id;
            ASSERT_LE(unit->GetHitPoints(), f.maxHitPoints);
            hurt = hurt || unit->GetHitPoints() < f.maxHitPoints;
        }
    }
    EXPECT_LT(frame, kFrameLimit) << "the battle ended";
    EXPECT_TRUE(hurt) << "blows landed";
    EXPECT_GT(missilesSeen, 0) << "arrows flew";
    EXPECT_GT(burstsSeen, 0) << "blood showed";
    EXPECT_NE(sideAlive(0), sideAlive(1)) << "exactly one side stands";
    EXPECT_GE(dead.size(), static_cast<size_t>(kSideSize));

    // Let the fallen finish dying: their sprites end and the objects leave the id table.
    for (int i = 0; i < 200; ++i) RunWorldFrame();
    int leftTable = 0;
    for (const Fighter& f : fighters) {
        if (dead.count(f.id) != 0 && mObjects.FindById(f.id, f.player) == nullptr) ++leftTable;
    }
    EXPECT_EQ(leftTable, static_cast<int>(dead.size())) << "every dead unit left the id table";
    WriteArtifact("battle.bmp");
}

}  // namespace
}  // namespace worldtest
