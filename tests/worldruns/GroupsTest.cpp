// Group behaviour through the real frame path on a fake clock, this machine hosting its own
// session as player 0. A mixed group walks in formation toward an enemy group with a move that
// lets it fight, and the units' own target search starts the fight when they meet; the field in
// the middle of the fight is kept as build/artifacts/groups.bmp. On the kit scenario the hero
// walks to the quest site, takes the quest that completes at once and is rewarded, and the site
// rests. Cast from the spell book, the hero summons a skeleton beside itself and heals a wounded
// soldier.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/FormationTable.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"
#include "tests/worldruns/HeroWorldFixture.h"
#include "tests/worldruns/KitSkirmish.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/PlayerHeroes.h"
#include "world/Quest.h"
#include "world/QuestRecord.h"
#include "world/QuestSlot.h"
#include "world/Spell.h"
#include "world/SpellBook.h"
#include "world/SpellCostTable.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace worldtest {
namespace {

constexpr int16_t kRaiseSkeleton = 13;
constexpr int16_t kHealGroup = 7;
// Facing 6 turns the formation's front toward +x.
constexpr uint8_t kFacingEast = 6;
constexpr int kFramesPerSecond = 1000 / kFrameMs;
constexpr int kFightFrameLimit = 4800;
constexpr int kWalkFrameLimit = 4000;

// The screens' side of a quest visit: what the offer panel would have been opened with.
class OfferHooks : public InterfaceHooks {
public:
    MapPopup* CreateQuestOfferPanel(int16_t mode, const QuestRecord& quest, Building* site) override {
        ++opened;
        this->mode = mode;
        this->quest = quest;
        this->site = site;
        return nullptr;
    }
    void QuestCompleted(int16_t, int32_t giverId) override {
        ++completed;
        completedGiver = giverId;
    }

    int opened = 0;
    int completed = 0;
    int32_t completedGiver = -1;
    int16_t mode = -1;
    QuestRecord quest{};
    Building* site = nullptr;
};

class GroupsTest : public HeroWorldFixture {
protected:
    GroupsTest() : HeroWorldFixture(2207) {}

    void SetUp() override {
        HeroWorldFixture::SetUp();
        // Units think (search for targets) only while the game runs.
        gGameRunState = kGameRunRunning;
        gGameOver = 0;
        ClearQuestSlots();
        SetInterfaceHooks(&mHooks);
    }
    void TearDown() override {
        SetInterfaceHooks(nullptr);
        while (GameObject* head = mObjects.GetFirstSelected()) mObjects.RemoveFromSelection(head);
        ClearQuestSlots();
        HeroWorldFixture::TearDown();
    }

    // The first one-cell walker that attacks ground targets, ranged or in melee.
    static int16_t FindFighter(bool ranged) {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& t = gUnitTypes[i];
            if (t.movementClass != kMoveWalk || t.footprintWidth > 1 || t.footprintHeight > 1) continue;
            if (t.attackTargets != 1 && t.attackTargets != 3) continue;
            if (ranged ? t.attack.range > 1 : t.attack.range == 0 && t.attack.damage > 0 && t.hitPoints >= 20) return i;
        }
        return -1;
    }

    static bool Alive(const GameObject* o) {
        return o != nullptr && o->GetState() != kObjectStateDead && o->GetHitPoints() > 0;
    }

    // The unit while the id table holds it and it lives.
    Unit* Living(int32_t id, int16_t player) const {
        Unit* unit = mObjects.FindUnit(id, player);
        return Alive(unit) ? unit : nullptr;
    }

    std::vector<Unit*> UnitsOf(int16_t player, uint32_t code) const {
        std::vector<Unit*> found;
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            Unit* unit = ObjectCast<Unit>(o);
            if (unit == nullptr || !Alive(unit)) continue;
            if (code == 0 || unit->GetCode() == code) found.push_back(unit);
        }
        return found;
    }

    int CountItems() const {
        int n = 0;
        for (GameObject* o = mObjects.FirstObjectOf(kNeutralSide); o != nullptr; o = o->GetNextOfPlayer()) {
            n += o->GetKind() == kObjectKindItem ? 1 : 0;
        }
        return n;
    }

    // Pixels of the view box round the tile that differ between two frames of the same view.
    int32_t ChangedAround(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after, int32_t tileX,
                          int32_t tileY) const {
        int32_t vx = 0;
        int32_t vy = 0;
        mMap->TileToViewPixel(tileX, tileY, &vx, &vy);
        const int32_t w = mMap->ViewWidthInPixels();
        const int32_t h = mMap->ViewHeightInPixels();
        int32_t changed = 0;
        for (int32_t y = std::max(0, vy - 32); y < std::min(h, vy + 64); ++y) {
            for (int32_t x = std::max(0, vx - 32); x < std::min(w, vx + 64); ++x) {
                const size_t at = static_cast<size_t>(y * w + x);
                changed += before[at] != after[at] ? 1 : 0;
            }
        }
        return changed;
    }

    OfferHooks mHooks;
    Skirmish mSkirmish;
};

// Three archers and three soldiers of player 0 in a block formation are sent onto five enemy
// soldiers standing fourteen cells east. The move turns the block toward them, the archers take
// the back row and the soldiers the front; on the way the units' own searches find the enemy and
// put automatic attacks in front of the move, both sides bleed and units die.
TEST_F(GroupsTest, AGroupInFormationMeetsAnEnemyGroupAndFightsWithoutFurtherOrders) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    // A skirmish against a computer side, which this machine thinks and fights for as the host.
    gComputerPlayer[1] = 1;
    LoadMapWithPaths(path);
    const int16_t archerType = FindFighter(true);
    const int16_t soldierType = FindFighter(false);
    ASSERT_GE(archerType, 0);
    ASSERT_GE(soldierType, 0);

    const FreeCell centre = mObjects.FindFreeCell(32, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(centre.x, -1);
    std::vector<uint32_t> open = ReachableFrom(PackCell(centre.x, centre.y));
    auto take = [&](int32_t x, int32_t y, size_t n) {
        std::vector<uint32_t> cells = NearestCells(open, x, y, n);
        for (uint32_t c : cells) open.erase(std::find(open.begin(), open.end(), c));
        return cells;
    };
    const std::vector<uint32_t> west = take(centre.x - 7, centre.y, 6);
    const std::vector<uint32_t> east = take(centre.x + 7, centre.y, 5);
    ASSERT_EQ(west.size(), 6u);
    ASSERT_EQ(east.size(), 5u);

    // The empty field under the view the fight is seen in, to find the fighters' sprites against.
    mMap->PlaceView(centre.x - mMap->ViewWidthInTiles() / 2, centre.y - mMap->ViewHeightInTiles() / 2);
    for (int i = 0; i < 4; ++i) RunFrame();
    const std::vector<uint16_t> emptyField = ViewPixels(true);

    // Chain order mixes the kinds, so the slots come from the planner's ranking, not the order.
    std::vector<Unit*> group;
    for (size_t i = 0; i < west.size(); ++i) {
        Unit* unit = AddUnit(i % 2 == 0 ? archerType : soldierType, 0, west[i]);
        unit->SetFormationShape(kFormationBlock);
        unit->SetFormationFacing(4);
        group.push_back(unit);
    }
    std::vector<Unit*> enemies;
    for (uint32_t cell : east) enemies.push_back(AddUnit(soldierType, 1, cell));
    struct Fighter {
        int32_t id;
        int16_t player;
        int16_t full;
    };
    std::vector<Fighter> fighters;
    for (Unit* u : group) fighters.push_back({u->GetId(), 0, u->GetHitPoints()});
    for (Unit* u : enemies) fighters.push_back({u->GetId(), 1, u->GetHitPoints()});

    mObjects.ResetUpdateTimers(gGameTimeMs);
    int32_t enemyX = 0;
    int32_t enemyY = 0;
    for (uint32_t c : east) {
        enemyX += CellX(c);
        enemyY += CellY(c);
    }
    enemyX /= static_cast<int32_t>(east.size());
    enemyY /= static_cast<int32_t>(east.size());

    for (auto it = group.rbegin(); it != group.rend(); ++it) mObjects.AddToSelection(*it);
    ASSERT_EQ(mObjects.GetFirstSelected(), group.front());
    mObjects.MoveGroup(enemyX, enemyY, true, nullptr, QueuePlacement::Replace, false);

    // The slots: the block turned east, each unit sent to the cell the planner gives its place.
    const Unit* leader = mObjects.GetFormationLeader(nullptr);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->Formation().facing, kFacingEast) << "the block turned toward the enemy";
    FreeCell planned[kFormationMaxSize] = {};
    ASSERT_TRUE(mObjects.PlanFormation(enemyX, enemyY, planned, kFormationBlock, kFacingEast, nullptr));
    while (GameObject* head = mObjects.GetFirstSelected()) mObjects.RemoveFromSelection(head);
    std::set<std::pair<int, int>> goals;
    int32_t archerFront = -1000;
    int32_t soldierBack = 1000;
    for (size_t i = 0; i < group.size(); ++i) {
        const OrderNode* head = group[i]->Orders().Head();
        ASSERT_NE(head, nullptr) << i;
        EXPECT_EQ(head->kind, kOrderMove);
        EXPECT_EQ(head->mode, kOrderModeResumable) << "a move that lets the unit fight";
        EXPECT_EQ(head->x, planned[i].x) << i;
        EXPECT_EQ(head->y, planned[i].y) << i;
        EXPECT_LE(std::max(std::abs(head->x - enemyX), std::abs(head->y - enemyY)), 2) << "round the target";
        goals.insert({head->x, head->y});
        if (group[i]->Stats().attack.range > 1) {
            archerFront = std::max<int32_t>(archerFront, head->x);
        } else {
            soldierBack = std::min<int32_t>(soldierBack, head->x);
        }
    }
    EXPECT_EQ(goals.size(), group.size()) << "one cell each";
    EXPECT_LT(archerFront, soldierBack) << "archers behind the soldiers, the front toward the enemy";

    int frame = 0;
    int firstDeath = -1;
    bool autoAttack = false;
    std::set<int16_t> bled;
    std::vector<uint16_t> fightFrame;
    // Where each living fighter stood in the kept frame.
    std::vector<std::pair<int16_t, uint32_t>> shown;
    auto sideAlive = [&](int16_t player) {
        return std::any_of(fighters.begin(), fighters.end(),
                           [&](const Fighter& f) { return f.player == player && Living(f.id, f.player) != nullptr; });
    };
    for (; frame < kFightFrameLimit && sideAlive(0) && sideAlive(1); ++frame) {
        // The thinking pass of the machine that thinks for both sides, once a second.
        if (frame % kFramesPerSecond == 0) {
            mObjects.ThinkAll(0);
            mObjects.ThinkAll(1);
        }
        RunWorldFrame();
        for (const Fighter& f : fighters) {
            const Unit* unit = Living(f.id, f.player);
            if (unit == nullptr) {
                if (firstDeath < 0) firstDeath = frame;
                continue;
            }
            if (unit->GetHitPoints() < f.full) bled.insert(f.player);
            const OrderNode* head = unit->Orders().Head();
            // The search's attack goes in front of the move, which waits behind it.
            if (f.player == 0 && head != nullptr && head->kind == kOrderAttack && head->autoIssued != 0 &&
                head->next != nullptr && head->next->kind == kOrderMove) {
                autoAttack = true;
            }
        }
        // The frame after the first death, while both sides still fight, is the one kept.
        if (firstDeath >= 0 && fightFrame.empty() && sideAlive(0) && sideAlive(1)) {
            fightFrame = ViewPixels(true);
            for (const Fighter& f : fighters) {
                if (const Unit* unit = Living(f.id, f.player)) shown.push_back({f.player, CellOf(unit)});
            }
            WriteArtifact("groups.bmp");
        }
    }
    EXPECT_TRUE(autoAttack) << "the group's own searches attacked";
    EXPECT_EQ(bled, (std::set<int16_t>{0, 1})) << "both sides lost hit points";
    ASSERT_GE(firstDeath, 0) << "a unit died within " << frame << " frames";
    EXPECT_EQ(DroppedMessageCount(), 0);
    ASSERT_FALSE(fightFrame.empty());

    // The kept frame shows the fighters of both sides: each living one's sprite changed the
    // field where it stood.
    std::set<int16_t> seenSides;
    for (const auto& [player, cell] : shown) {
        const int32_t changed = ChangedAround(emptyField, fightFrame, CellX(cell), CellY(cell));
        EXPECT_GT(changed, 60) << "player " << player << " at " << CellX(cell) << "," << CellY(cell);
        if (changed > 60) seenSides.insert(player);
    }
    EXPECT_EQ(seenSides, (std::set<int16_t>{0, 1})) << "both sides on the picture";
}

// The kit scenario as a skirmish starts it: player 0's hero walks to the quest site in the middle
// of the map. In the tutorial's mode the site gives the first quest of its file (the dice are drawn
// all the same), which asks for gold the side already has, so the offer panel opens
// in the mode that completes at once; accepted and completed as the panel does, the host grants
// it, the gold is paid, the rewards arrive and the site rests and offers nothing more.
TEST_F(GroupsTest, AHeroVisitsTheQuestSiteTakesTheQuestAndIsRewarded) {
    if (KitScenario("KitScenario64.SCN").empty()) GTEST_SKIP() << "the kit's data folder is not built";
    ASSERT_GE(mArchives.OpenArchive("English\\Quest.xcr", false, true), 0);
    if (!mArchives.HasEntry("Quest.xcr", "BZPY.qst")) GTEST_SKIP() << "the kit holds no quests for its site yet";
    mSkirmish.Start([](int p) { return p; });
    BuildScenarioWorld(64);
    ASSERT_EQ(LoadScenarioFile("KitScenario64", 0, 0), kScenarioLoaded);
    FlushPendingCreations();
    PathSearch::BuildTerrainCache();

    Building* site = nullptr;
    for (GameObject* o = mObjects.FirstObjectOf(kNeutralSide); o != nullptr; o = o->GetNextOfPlayer()) {
        Building* building = ObjectCast<Building>(o);
        if (building != nullptr && building->GetSprite()->code == MakeFourCharCode("BZPY")) {
            site = building;
        }
    }
    ASSERT_NE(site, nullptr) << "the quest site";
    Unit* hero = JoinLocalHeroAtStart();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(UnitsOf(0, MakeFourCharCode("AHHX")).size(), 1u);
    // Room under the side's limits, which its buildings would grant, for the gifts to land.
    for (int r = 0; r < kResourceCount; ++r) gResourceLimits[0].amounts[r] = 5000;
    gSides[0].resources[0] = 1000;
    // The tutorial's rule: the site gives its file's first quest, whatever the pick rolls.
    gGameMode = kGameModeTutorial;
    mObjects.ResetUpdateTimers(gGameTimeMs);

    ASSERT_TRUE(hero->OrderVisitHero(site, QueuePlacement::Replace));
    int frame = 0;
    for (; frame < kWalkFrameLimit && mHooks.opened == 0; ++frame) RunWorldFrame();
    ASSERT_EQ(mHooks.opened, 1) << "the hero reached the site within " << frame << " frames";
    ASSERT_TRUE(Alive(hero));
    EXPECT_EQ(mHooks.site, site);
    const QuestRecord quest = mHooks.quest;
    EXPECT_EQ(quest.goalType, kQuestGoalResource);
    EXPECT_EQ(quest.goalCode[0], 'G');
    ASSERT_GT(quest.goalAmount, 0);
    ASSERT_LE(quest.goalAmount, 1000) << "a small amount of gold";
    EXPECT_EQ(mHooks.mode, kQuestModeCompletesAtOnce);
    EXPECT_TRUE(site->IsQuestPresent());

    std::array<int16_t, kResourceCount> before{};
    std::copy(std::begin(gSides[0].resources), std::end(gSides[0].resources), before.begin());
    const size_t unitsBefore = UnitsOf(0, 0).size();
    const int itemsBefore = CountItems();

    // The panel's accept in this mode: take the quest, then complete it.
    ASSERT_TRUE(Quest::Accept(hero, site, quest, false));
    ASSERT_EQ(QuestSlotOf(0)->used, 1) << "the side holds the quest";
    EXPECT_TRUE(QuestSlotOf(0)->HoldsGiver(site->GetOwner(), site->GetId()));
    Quest::Complete(hero);
    for (int i = 0; i < 20; ++i) RunWorldFrame();
    FlushPendingCreations();
    for (int i = 0; i < 4; ++i) RunWorldFrame();

    EXPECT_EQ(QuestSlotOf(0)->used, 0) << "the quest left the slot";
    EXPECT_EQ(mHooks.completed, 1);
    EXPECT_EQ(mHooks.completedGiver, site->GetId());
    for (int r = 0; r < kResourceCount; ++r) {
        const int32_t paid = r == 0 ? quest.goalAmount : 0;
        const int32_t gift = quest.giveResources != 0 && r < 4 ? quest.resourceGift[r] : 0;
        EXPECT_EQ(gSides[0].resources[r], before[static_cast<size_t>(r)] - paid + gift) << "resource " << r;
    }
    const size_t madeUnits = (quest.giveUnits != 0 ? static_cast<size_t>(quest.unitCount) : 0) +
                             (quest.giveNamedUnit != 0 ? 1 : 0);
    EXPECT_EQ(UnitsOf(0, 0).size(), unitsBefore + madeUnits) << "the units given";
    EXPECT_EQ(CountItems(), itemsBefore + (quest.giveItem != 0 ? 1 : 0)) << "the item pile laid";
    EXPECT_TRUE(site->IsQuestTaken()) << "the site rests";
    EXPECT_FALSE(site->IsQuestPresent());
    EXPECT_EQ(DroppedMessageCount(), 0);

    // A resting site offers nothing to a second visit.
    EXPECT_FALSE(Quest::Visit(hero, site));
    EXPECT_EQ(mHooks.opened, 1);
}

// The spell book's cast path for the hero: a summon aimed at once comes up beside the hero, and a
// spell without an aim heals the wounded soldier next to it; each is paid at its cast frame. A
// hero without the mana is refused and sends nothing.
TEST_F(GroupsTest, TheHeroCastsASummonAndAHealFromTheSpellBook) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    const int16_t soldierType = FindFighter(false);
    ASSERT_GE(soldierType, 0);
    const uint32_t skeleton = MakeFourCharCode("AUIX");
    ASSERT_NE(FindUnitType(skeleton), nullptr);
    const FreeCell centre = mObjects.FindFreeCell(32, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(centre.x, -1);
    const std::vector<uint32_t> open = ReachableFrom(PackCell(centre.x, centre.y));
    ASSERT_GT(open.size(), 20u);
    Unit* hero = MakeHero(open[0]);
    ASSERT_NE(hero, nullptr);
    const int32_t hx = CellX(open[0]);
    const int32_t hy = CellY(open[0]);
    Unit* soldier = AddUnit(soldierType, 0, NearestCells(std::vector<uint32_t>(open.begin() + 1, open.end()), hx - 1, hy, 1).front());
    const int16_t soldierFull = soldier->GetMaxHitPoints(kCurrentValue);
    soldier->Stats().hitPoints = static_cast<int16_t>(soldierFull / 2);
    // A sure roll at the lowest power, so the cast's level is known.
    gNextSpellBonus[0] = 100;
    gSpellPower[0] = 0;
    mObjects.ResetUpdateTimers(gGameTimeMs);
    mMap->PlaceView(hx - mMap->ViewWidthInTiles() / 2, hy - mMap->ViewHeightInTiles() / 2);
    for (int i = 0; i < 4; ++i) RunWorldFrame();
    PlayerHeroState& pool = gPlayerHeroStates[0];

    // The summon: its cell is found at once, beside the hero.
    const size_t skeletonsBefore = UnitsOf(0, skeleton).size();
    gArmyLimit[0] = gArmyCount[0] + 20;
    int32_t expectedMana = pool.mana;
    ASSERT_TRUE(SpellBook::CastWithChoice(hero, kRaiseSkeleton, nullptr));
    EXPECT_EQ(gPendingCast.order.spell, kRaiseSkeleton);
    EXPECT_EQ(gPendingCast.order.level, 0) << "a successful roll at power 0";
    EXPECT_LE(std::max(std::abs(gPendingCast.order.target.x - hx), std::abs(gPendingCast.order.target.y - hy)), 3);
    EXPECT_EQ(hero->Cast().pending, 1) << "the order waits for the cast frame";
    EXPECT_EQ(pool.mana, expectedMana) << "paid at the cast frame, not before";
    ASSERT_TRUE(RunUntilCast(hero));
    expectedMana -= SpellCostRowOf(kRaiseSkeleton)->manaCost;
    EXPECT_EQ(pool.mana, expectedMana);
    for (int i = 0; i < 20; ++i) RunWorldFrame();
    const std::vector<Unit*> skeletons = UnitsOf(0, skeleton);
    ASSERT_EQ(skeletons.size(), skeletonsBefore + 1) << "one skeleton rose";
    const uint32_t raised = CellOf(skeletons.back());
    EXPECT_LE(std::max(std::abs(CellX(raised) - hx), std::abs(CellY(raised) - hy)), 4) << "beside the hero";

    // The heal needs no aim: it goes out at once and heals the hero's wounded soldier.
    const int16_t wounded = soldier->GetHitPoints();
    ASSERT_TRUE(SpellBook::CastWithChoice(hero, kHealGroup, nullptr));
    ASSERT_TRUE(RunUntilCast(hero));
    expectedMana -= SpellCostRowOf(kHealGroup)->manaCost;
    EXPECT_EQ(pool.mana, expectedMana);
    for (int i = 0; i < 10; ++i) RunWorldFrame();
    EXPECT_GT(soldier->GetHitPoints(), wounded) << "healed";
    EXPECT_LE(soldier->GetHitPoints(), soldierFull);

    // Without the mana the book refuses and no order goes out.
    pool.mana = static_cast<int16_t>(SpellCostRowOf(kHealGroup)->manaCost - 1);
    EXPECT_FALSE(SpellBook::CastWithChoice(hero, kHealGroup, nullptr));
    EXPECT_EQ(hero->Cast().pending, 0);
    EXPECT_TRUE(hero->Orders().IsEmpty());
    EXPECT_EQ(DroppedMessageCount(), 0);
}

}  // namespace
}  // namespace worldtest
