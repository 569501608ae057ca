// Spells on the kit's small map through the real frame path, on a single machine that hosts its
// own session: player 0's hero is given cast orders as kCastOrderMessage, plays its cast animation, and
// at the cast frame pays and sends each effect as kSpellEffectMessage, which the host part completes and
// every machine applies. The hero raises a skeleton at a cell, heals a wounded footman beside it
// and rings itself with fire among three enemies. The field with the summoned skeleton and the
// burned enemies is kept as build/artifacts/spells.bmp.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/CastOrderMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/SpellEffectMessage.h"
#include "rules/TypeLookup.h"
#include "scenario/GameWorldState.h"
#include "tests/worldruns/HeroWorldFixture.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Spell.h"
#include "world/SpellCostTable.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace worldtest {
namespace {

constexpr int16_t kRaiseSkeleton = 13;
constexpr int16_t kHealGroup = 7;
constexpr int16_t kRingOfFire = 27;

class SpellsTest : public HeroWorldFixture {
protected:
    SpellsTest() : HeroWorldFixture(2020) {}

    static int16_t FindMelee() {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& t = gUnitTypes[i];
            if (t.movementClass != kMoveWalk || t.footprintWidth > 1 || t.footprintHeight > 1) continue;
            if (t.attack.range == 0 && t.attack.damage > 0 && t.hitPoints >= 20) return i;
        }
        return -1;
    }

    // The order as the spell book sends it: to every player, executed here at once.
    void OrderCast(Unit* hero, int16_t spell, int16_t x, int16_t y) {
        CastOrderRecord order;
        order.spell = spell;
        order.player = hero->GetOwner();
        order.casterId = hero->GetId();
        order.level = 0;
        order.target.x = x;
        order.target.y = y;
        SendToAll(order);
    }

    std::vector<Unit*> UnitsOf(int16_t player, uint32_t code) const {
        std::vector<Unit*> found;
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            Unit* unit = ObjectCast<Unit>(o);
            if (unit == nullptr || unit->GetState() == kObjectStateDead) continue;
            if (code == 0 || unit->GetCode() == code) found.push_back(unit);
        }
        return found;
    }
};

TEST_F(SpellsTest, AHeroSummonsHealsAndBurnsThroughCastOrders) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    // Hero types sit in the slots after the standard ones.
    const UnitType* heroRow = FindUnitType(MakeFourCharCode("AHHX"));
    ASSERT_NE(heroRow, nullptr);
    const auto heroType = static_cast<int16_t>(heroRow - gUnitTypes);
    const int16_t meleeType = FindMelee();
    const uint32_t skeleton = MakeFourCharCode("AUIX");
    ASSERT_GE(heroType, 0);
    ASSERT_GE(meleeType, 0);
    ASSERT_NE(FindUnitType(skeleton), nullptr) << "the kit has the raised skeleton";

    const FreeCell centre = mObjects.FindFreeCell(32, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(centre.x, -1);
    const std::vector<uint32_t> open = ReachableFrom(PackCell(centre.x, centre.y));
    ASSERT_GT(open.size(), 40u);

    // The hero in the middle, a wounded footman beside it, three enemies three cells east.
    Unit* hero = MakeHero(open[0]);
    ASSERT_NE(hero, nullptr);
    PlayerHeroState& pool = gPlayerHeroStates[0];
    std::vector<uint32_t> taken{open[0]};
    auto nearest = [&](int32_t x, int32_t y) {
        std::vector<uint32_t> rest;
        for (uint32_t c : open) {
            if (std::find(taken.begin(), taken.end(), c) == taken.end()) rest.push_back(c);
        }
        const uint32_t cell = NearestCells(rest, x, y, 1).front();
        taken.push_back(cell);
        return cell;
    };
    const int32_t hx = CellX(open[0]);
    const int32_t hy = CellY(open[0]);
    Unit* footman = AddUnit(meleeType, 0, nearest(hx - 1, hy));
    std::vector<Unit*> enemies;
    for (int32_t dy : {-1, 0, 1}) enemies.push_back(AddUnit(meleeType, 1, nearest(hx + 3, hy + dy)));
    const uint32_t summonCell = nearest(hx, hy + 3);
    std::vector<int16_t> enemyFull;
    for (Unit* e : enemies) enemyFull.push_back(e->GetHitPoints());
    const int16_t footmanFull = footman->GetMaxHitPoints(kCurrentValue);
    footman->Stats().hitPoints = static_cast<int16_t>(footmanFull / 2);
    // What travels: each cast's record goes to the host, which sends it on to every player.
    struct Traffic {
        int32_t toHost = 0;
        int32_t broadcast = 0;
        int32_t orders = 0;
    } traffic;
    mSession.SetOutgoingTap(
        [](void* context, const GameMessage& message) {
            auto* t = static_cast<Traffic*>(context);
            if (message.header.type == kCastOrderMessage) ++t->orders;
            if (message.header.type != kSpellEffectMessage) return;
            ++(message.payload[3] != 0 ? t->toHost : t->broadcast);
        },
        &traffic);
    mObjects.ResetUpdateTimers(gGameTimeMs);
    mMap->PlaceView(hx - mMap->ViewWidthInTiles() / 2, hy - mMap->ViewHeightInTiles() / 2);
    for (int i = 0; i < 4; ++i) RunWorldFrame();
    int32_t expectedMana = pool.mana;

    // 1. Raise Skeleton at a cell below the hero.
    const size_t skeletonsBefore = UnitsOf(0, skeleton).size();
    OrderCast(hero, kRaiseSkeleton, static_cast<int16_t>(CellX(summonCell)), static_cast<int16_t>(CellY(summonCell)));
    EXPECT_EQ(DroppedMessageCount(), 0);
    ASSERT_EQ(hero->Cast().pending, 1) << "the order waits for the cast frame";
    ASSERT_TRUE(RunUntilCast(hero));
    expectedMana -= SpellCostRowOf(kRaiseSkeleton)->manaCost;
    EXPECT_EQ(pool.mana, std::max(expectedMana, 0));
    for (int i = 0; i < 20; ++i) RunWorldFrame();
    const std::vector<Unit*> skeletons = UnitsOf(0, skeleton);
    ASSERT_EQ(skeletons.size(), skeletonsBefore + 1) << "one skeleton rose";
    const MapSprite* raised = skeletons.back()->GetSprite();
    ASSERT_NE(raised, nullptr);
    EXPECT_LE(std::max(std::abs(raised->tileX - CellX(summonCell)), std::abs(raised->tileY - CellY(summonCell))), 2)
        << "near the cell aimed at";

    // 2. Heal Group: the wounded footman in the hero's command radius gains hit points.
    const int16_t woundedHitPoints = footman->GetHitPoints();
    OrderCast(hero, kHealGroup, 0, 0);
    ASSERT_TRUE(RunUntilCast(hero));
    expectedMana -= SpellCostRowOf(kHealGroup)->manaCost;
    EXPECT_EQ(pool.mana, std::max(expectedMana, 0));
    for (int i = 0; i < 10; ++i) RunWorldFrame();
    EXPECT_GT(footman->GetHitPoints(), woundedHitPoints) << "healed";
    EXPECT_LE(footman->GetHitPoints(), footmanFull);

    // 3. Ring of Fire: every enemy within its ring is burned or dead, the friends untouched.
    const int16_t footmanBefore = footman->GetHitPoints();
    OrderCast(hero, kRingOfFire, 0, 0);
    ASSERT_TRUE(RunUntilCast(hero));
    expectedMana -= SpellCostRowOf(kRingOfFire)->manaCost;
    EXPECT_EQ(pool.mana, std::max(expectedMana, 0));
    for (int i = 0; i < 6; ++i) RunWorldFrame();
    for (size_t i = 0; i < enemies.size(); ++i) {
        GameObject* object = mObjects.FindById(enemies[i]->GetId(), 1);
        if (object == nullptr || object->GetState() == kObjectStateDead) continue;
        EXPECT_LT(object->GetHitPoints(), enemyFull[i]) << "enemy " << i << " burned";
    }
    EXPECT_GE(footman->GetHitPoints(), footmanBefore) << "the ring spares friends";
    EXPECT_EQ(DroppedMessageCount(), 0);
    EXPECT_EQ(traffic.orders, 3);
    EXPECT_EQ(traffic.toHost, 3) << "one record per cast";
    EXPECT_EQ(traffic.broadcast, 3) << "each passed on by the host";
    mSession.SetOutgoingTap(nullptr, nullptr);
    WriteArtifact("spells.bmp");
}

}  // namespace
}  // namespace worldtest
