// The object manager's lists, its staggered once-a-second pass, the waiting list, the aura pool
// and distance table, the references it drops when an object goes, a departing player, and the
// counts the interface shows.

#include "rules/ResearchState.h"
#include "rules/Resources.h"
#include "rules/AbilityMask.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using objecttest::Code;
using objecttest::ObjectWorldTest;
using objecttest::TestBuilding;
using objecttest::TestUnit;

TEST_F(ObjectWorldTest, ListsKeepArrivalOrderAndFollowTheOwner) {
    TestUnit* a = AddUnit(0);
    TestUnit* b = AddUnit(0);
    TestUnit* c = AddUnit(1);
    EXPECT_TRUE(mManager->AddToPlayerList(a)) << "already there: nothing happens";
    EXPECT_EQ(ListOf(0), (std::vector<GameObject*>{a, b}));

    // A change of owner: the object leaves the list it is still linked into for the new one's tail.
    a->SetOwner(1);
    // SetOwner alone does not move the object between lists; this call unlinks it from player 0
    // and appends it behind c.
    EXPECT_TRUE(mManager->AddToPlayerList(a));
    EXPECT_EQ(ListOf(0), (std::vector<GameObject*>{b}));
    EXPECT_EQ(ListOf(1), (std::vector<GameObject*>{c, a}));

    mManager->RemoveFromPlayerList(c);
    EXPECT_FALSE(c->IsInPlayerList());
    EXPECT_EQ(ListOf(1), (std::vector<GameObject*>{a}));
    // Removing an object that is in no list must leave the lists as they are.
    mManager->RemoveFromPlayerList(c);
    c->SetOwner(7);
    EXPECT_FALSE(mManager->AddToPlayerList(c)) << "no list for an owner outside 0-6";
    EXPECT_FALSE(mManager->AddToPlayerList(nullptr));
    // No list holds c any longer, so the test destroys it itself.
    c->Destroy(kDestroyFree);
    EXPECT_EQ(mManager->FirstObjectOf(7), nullptr);
}

TEST_F(ObjectWorldTest, UpdateTimersAreStaggeredOverTheSecond) {
    // Player p is due at now + (p + 1) × 1000 / 7, rounded down: 142 ms for player 0, 285 for
    // player 1 and the full 1000 for player 6. The seven passes are thus spread over one second.
    mManager->ResetUpdateTimers(10000);
    const int32_t expected[kSideCount] = {10142, 10285, 10428, 10571, 10714, 10857, 11000};
    for (int p = 0; p < kSideCount; ++p) EXPECT_EQ(mManager->UpdateDue(p), expected[p]) << p;
    // A time of 0 is a special case: every player is due at 0, with no stagger.
    mManager->ResetUpdateTimers(0);
    for (int p = 0; p < kSideCount; ++p) EXPECT_EQ(mManager->UpdateDue(p), 0) << p;
}

TEST_F(ObjectWorldTest, ALatePassRunsOnceAndKeepsTheStagger) {
    TestUnit* first = AddUnit(0);
    TestUnit* leaving = AddUnit(0);
    TestUnit* last = AddUnit(0);
    TestUnit* other = AddUnit(1);
    // This unit unlinks itself in the middle of the pass. The walk must still reach the unit
    // behind it, which the check on last below shows.
    leaving->leaveOnUpdate = true;
    mManager->ResetUpdateTimers(10000);

    mManager->UpdatePlayers(10100);
    EXPECT_TRUE(first->updates.empty()) << "not due yet";
    // Almost three seconds late, yet each object is updated once and is given the current time,
    // not the time it was due.
    mManager->UpdatePlayers(13000);
    EXPECT_EQ(first->updates, (std::vector<int32_t>{13000}));
    EXPECT_EQ(leaving->updates, (std::vector<int32_t>{13000}));
    EXPECT_EQ(last->updates, (std::vector<int32_t>{13000})) << "an object may leave its list during its update";
    EXPECT_EQ(other->updates, (std::vector<int32_t>{13000}));
    EXPECT_EQ(mManager->UpdateDue(0), 11142) << "due + 1000, not now + 1000";
    EXPECT_EQ(mManager->UpdateDue(6), 12000);
    // The recount sees the list after the updates, so the unit that left is not counted.
    EXPECT_EQ(gArmyCount[0], 2) << "the pass recounts the player";

    // Late passes catch up one second per call.
    mManager->UpdatePlayers(13000);
    // Player 0's due time goes from 11142 to 12142 and then to 13142 in these two calls. The next
    // call at 13000 therefore finds nothing due.
    mManager->UpdatePlayers(13000);
    EXPECT_EQ(first->updates.size(), 3u);
    mManager->UpdatePlayers(13000);
    EXPECT_EQ(first->updates.size(), 3u);
    EXPECT_EQ(mManager->UpdateDue(0), 13142);
    leaving->Destroy(kDestroyFree);
}

// Each wake call takes one tick from every waiting unit's count. A unit whose count reaches zero
// leaves the list, and resumes its order unless it is dead.
TEST_F(ObjectWorldTest, WaitingUnitsWakeWhenTheirCountRunsOut) {
    TestUnit* slow = AddUnit(0);
    TestUnit* quick = AddUnit(0);
    TestUnit* dead = AddUnit(0);
    slow->SetWaiting(true);
    slow->SetWaitTicks(3);
    quick->SetWaiting(true);
    quick->SetWaitTicks(1);
    dead->SetWaiting(true);
    dead->SetWaitTicks(1);
    dead->SetState(kObjectStateDead);
    // slow is passed twice on purpose. A second entry would make its count drop by two per call
    // and wake it too early.
    for (TestUnit* u : {slow, quick, dead, slow}) mManager->AddWaitingUnit(u);
    EXPECT_TRUE(mManager->IsUnitWaiting(slow));

    mManager->WakeWaitingUnits();
    EXPECT_FALSE(mManager->IsUnitWaiting(quick));
    EXPECT_FALSE(quick->IsWaiting());
    // -1 marks that no wait is running, as distinct from a count that has just reached 0.
    EXPECT_EQ(quick->GetWaitTicks(), -1);
    EXPECT_EQ(quick->stepModes, (std::vector<int32_t>{0})) << "a woken unit resumes its order";
    EXPECT_FALSE(mManager->IsUnitWaiting(dead));
    EXPECT_TRUE(dead->stepModes.empty()) << "a dead unit does not resume";
    EXPECT_TRUE(mManager->IsUnitWaiting(slow));
    EXPECT_EQ(slow->GetWaitTicks(), 2);

    // These two calls take slow from 2 to 0, three calls in all for its count of 3.
    mManager->WakeWaitingUnits();
    mManager->WakeWaitingUnits();
    EXPECT_FALSE(mManager->IsUnitWaiting(slow));
    EXPECT_EQ(slow->stepModes.size(), 1u) << "added twice, woken once";

    quick->SetState(kObjectStateBusy);
    // The unit is busy and no longer on the waiting list, and it still ends up idle.
    quick->StopWaiting(false);
    EXPECT_EQ(quick->GetState(), kObjectStateIdle) << "a unit that gives up waiting idles";
}

TEST_F(ObjectWorldTest, TheAuraPoolHandsOutTheFirstFreeNode) {
    std::vector<AuraNode*> nodes;
    for (int i = 0; i < kAuraPoolSize; ++i) {
        AuraNode* node = mManager->AllocAuraNode();
        ASSERT_NE(node, nullptr) << i;
        nodes.push_back(node);
    }
    EXPECT_EQ(mManager->AllocAuraNode(), nullptr);
    // The higher node is freed first. Getting node 5 back before node 70 shows that the search
    // starts at the front of the pool, whatever the order of freeing.
    mManager->FreeAuraNode(nodes[70]);
    mManager->FreeAuraNode(nodes[5]);
    EXPECT_EQ(mManager->AllocAuraNode(), nodes[5]);
    EXPECT_EQ(mManager->AllocAuraNode(), nodes[70]);
    // Clearing frees the nodes still handed out as well, so pointers kept from before no longer
    // own their node.
    mManager->ClearAuraPool();
    EXPECT_EQ(mManager->AllocAuraNode(), nodes[0]);
}

TEST_F(ObjectWorldTest, DistanceTableIsTheTruncatedRoot) {
    for (int i = 0; i < kDistanceTableSide; ++i) {
        for (int j = 0; j < kDistanceTableSide; ++j) {
            // Adding 0.0 turns the integer sum into a double before the root is taken.
            EXPECT_EQ(mManager->Distance(i, j), static_cast<int16_t>(std::floor(std::sqrt(i * i + j * j + 0.0))))
                << i << "," << j;
        }
    }
    EXPECT_EQ(mManager->Distance(3, 4), 5);
    // 19² + 19² = 722, whose root is about 26.87, cut to 26. This is the largest value in the
    // table.
    EXPECT_EQ(mManager->Distance(19, 19), 26);
}

// The victim is referred to from orders, the current action, the target, the hit object and the
// waiting list. Each place holding a raw pointer has to drop it, or it would outlive the object.
TEST_F(ObjectWorldTest, AGoneObjectIsForgottenEverywhere) {
    TestUnit* victim = AddUnit(1);
    TestUnit* hunter = AddUnit(0);
    TestBuilding* tower = AddBuilding(0);
    // An order names its target twice, by id and by pointer, and the two are treated differently
    // when the target goes.
    OrderNode attack;
    attack.kind = kOrderAttack;
    attack.targetId = victim->GetId();
    attack.target = victim;
    ASSERT_TRUE(hunter->Orders().PushBack(attack));
    ASSERT_TRUE(tower->Orders().PushBack(attack));
    hunter->Action().target = victim;
    hunter->SetTarget(victim);
    hunter->SetHitObject(victim);
    victim->SetWaiting(true);
    mManager->AddWaitingUnit(victim);

    mManager->RemoveReferences(victim);
    EXPECT_EQ(hunter->Orders().Head()->target, nullptr);
    // Only the pointer is cleared; the order stays queued and keeps the id.
    EXPECT_EQ(hunter->Orders().Head()->targetId, victim->GetId());
    EXPECT_EQ(tower->Orders().Head()->target, nullptr);
    EXPECT_EQ(hunter->Action().target, nullptr);
    EXPECT_EQ(hunter->GetTarget(), nullptr);
    EXPECT_EQ(hunter->GetHitObject(), nullptr);
    EXPECT_FALSE(mManager->IsUnitWaiting(victim));
    EXPECT_EQ(mManager->FindById(victim->GetId()), nullptr);
}

TEST_F(ObjectWorldTest, PassengersAndGarrisonsCloseTheGap) {
    TestUnit* transport = AddUnit(0);
    transport->SetAbilityMask(kAbilityTransport);
    TestUnit* notTransport = AddUnit(0);
    std::vector<TestUnit*> riders;
    for (int i = 0; i < 3; ++i) {
        riders.push_back(AddUnit(0));
        riders.back()->SetAboard(true);
        // Passengers are kept as 16-bit ids, not pointers, so a removed rider has to be found by
        // its id. Both units get the same list, and only the ability mask tells them apart.
        transport->Passengers()[i] = static_cast<int16_t>(riders.back()->GetId());
        notTransport->Passengers()[i] = static_cast<int16_t>(riders.back()->GetId());
    }
    transport->CarriedCount() = 3;
    notTransport->CarriedCount() = 3;

    // The rider in slot 0 goes, so the other two move down to slots 0 and 1 and the count falls
    // from 3 to 2. The used slots must stay contiguous, since the count says how many to read.
    mManager->RemoveReferences(riders[0]);
    EXPECT_EQ(transport->CarriedCount(), 2);
    EXPECT_EQ(transport->Passengers()[0], riders[1]->GetId());
    EXPECT_EQ(transport->Passengers()[1], riders[2]->GetId());
    EXPECT_EQ(notTransport->CarriedCount(), 3) << "only transports carry passengers";

    TestBuilding* tower = AddBuilding(0, "BWT0");
    TestBuilding* barracks = AddBuilding(0, "BBAR");
    TestUnit* guard = AddUnit(0);
    TestUnit* second = AddUnit(0);
    guard->SetVisited(true);
    // Both buildings get identical crews, so any difference after the removal comes from the
    // building type alone.
    for (TestBuilding* b : {tower, barracks}) {
        b->Garrison()[0] = static_cast<int16_t>(guard->GetId());
        b->Garrison()[1] = static_cast<int16_t>(second->GetId());
        b->Crew() = 2;
    }
    mManager->RemoveReferences(guard);
    // The second guard moves from slot 1 to slot 0, just as passengers do.
    EXPECT_EQ(tower->Crew(), 1);
    EXPECT_EQ(tower->Garrison()[0], second->GetId());
    EXPECT_EQ(barracks->Crew(), 2) << "a building without garrison places keeps its word";
}

TEST_F(ObjectWorldTest, ADepartingPlayersObjectsAreTakenOutOfPlayAndStayListed) {
    TestUnit* soldier = AddUnit(1);
    TestUnit* scout = AddUnit(1);
    TestBuilding* farm = AddBuilding(1);
    TestUnit* bystander = AddUnit(0);
    // The scout is selected so that the departure has to take it out of the selection too.
    ASSERT_TRUE(scout->Select(false));

    // Units and buildings part ways here: units become dead and hidden but remain in their owner's
    // list, while the building changes owner and so changes lists.
    mManager->RemovePlayer(1);
    EXPECT_EQ(gPlayerRemoved[1], 1);
    EXPECT_EQ(gPlayerRemoved[0], 0);
    for (TestUnit* u : {soldier, scout}) {
        EXPECT_EQ(u->GetState(), kObjectStateDead);
        EXPECT_TRUE(u->IsHidden());
    }
    EXPECT_FALSE(scout->IsSelected());
    EXPECT_EQ(bystander->GetState(), kObjectStateIdle);
    // The host's owner message, executed here at once, hands the building to the neutral side.
    EXPECT_EQ(farm->GetOwner(), kNeutralOwner);
    EXPECT_EQ(ListOf(1), (std::vector<GameObject*>{soldier, scout}));
    EXPECT_EQ(ListOf(kNeutralOwner), (std::vector<GameObject*>{farm}));
    // Shows that the owner message was handled and not thrown away.
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(ObjectWorldTest, ArmyCountsGroupsLivestockAndHalves) {
    // Starting both at -1 shows that the call writes its results even when they are zero.
    int32_t army = -1, limit = -1;
    mManager->CountPlayerForces(0, army, limit);
    EXPECT_EQ(army, 0);
    EXPECT_EQ(limit, 0) << "no keep, hero or building: 2 - 2";

    for (int i = 0; i < 5; ++i) AddUnit(0, 1, "ACSH");
    mManager->CountPlayerForces(0, army, limit);
    // Five head make 5 / 4 = 1.25, which rounds up to 2.
    EXPECT_EQ(army, 2) << "five head of livestock count in quarters, rounded up";

    for (int i = 0; i < 3; ++i) AddUnit(0, 1, "AABA");
    for (int i = 0; i < 5; ++i) AddUnit(0, 1, "AHBX");
    AddUnit(0, 2, "AHKN");
    AddUnit(0, 4, "ADRG");
    // A unit with a population of 0 adds nothing to the army.
    AddUnit(0, 0, "AHSW");
    // This unit and the next two each have a population of 3 but must not count: one is dead by
    // its state, one has no hit points, and one is a hero.
    TestUnit* dead = AddUnit(0, 3);
    dead->SetState(kObjectStateDead);
    TestUnit* wounded = AddUnit(0, 3);
    wounded->Stats().hitPoints = 0;
    TestUnit* hero = AddUnit(0, 3);
    hero->Stats().heroFlag = 1;
    mManager->CountPlayerForces(0, army, limit);
    // In the order added: five livestock make 2, three AABA make 2, five AHBX make 2, the AHKN
    // adds its 2 and the ADRG its 4, giving 12.
    EXPECT_EQ(army, 2 + 2 + 2 + 2 + 4);
}

TEST_F(ObjectWorldTest, PopulationLimitAddsBuildingsHeroKeepAndComputerLevel) {
    struct Case {
        const char* what;
        const char* keep;        // nullptr: none
        int16_t buildings;
        int16_t heroRadius;      // -1: no hero
        bool heroAlive;
        uint8_t computer;
        int16_t level;
        int32_t limit;
    };
    // The keep's last digit plus one is its level, so BKP0 is level 1 and gives 5, and BKD4 is
    // level 5 and gives 30. The fixed 2 is then taken off. A computer player adds twice its level:
    // 10 - 2 + 6 = 14. The total is cut at 999.
    const Case cases[] = {
        {"keep level 1", "BKP0", 0, -1, true, 0, 0, 5 - 2},
        {"keep level 5", "BKD4", 0, -1, true, 0, 0, 30 - 2},
        {"buildings", nullptr, 12, -1, true, 0, 0, 12 + 0},
        {"a hero of radius 24", nullptr, 0, 24, true, 0, 0, 14},
        {"a hero of radius 16", nullptr, 0, 16, true, 0, 0, 8},
        {"a dead hero", nullptr, 0, 24, false, 0, 0, 0},
        {"a computer player of level 3", "BKP1", 0, -1, true, 1, 3, 10 - 2 + 6},
        {"the cap", nullptr, 1500, -1, true, 0, 0, 999},
    };
    for (const Case& c : cases) {
        // Each case must start from an empty world, or the keeps and buildings of earlier cases
        // would add to the limit.
        mManager->DeleteAll();
        // The hero pointer is global and DeleteAll has just dropped the object it named, so it is
        // cleared before the next count can follow it.
        gPlayerHeroes[0] = nullptr;
        gComputerPlayer[0] = c.computer;
        gSides[0].computerPlayerSetting = c.level;
        if (c.keep != nullptr) AddBuilding(0, c.keep);
        if (c.buildings != 0) AddBuilding(0)->population = c.buildings;
        if (c.heroRadius >= 0) {
            TestUnit* hero = AddUnit(0);
            hero->Stats().heroFlag = 1;
            hero->commandRadius = c.heroRadius;
            if (!c.heroAlive) hero->Stats().hitPoints = 0;
            // The hero flag on the unit is not the whole setup; the player's hero is also recorded
            // in this global.
            gPlayerHeroes[0] = hero;
        }
        int32_t army = 0, limit = 0;
        mManager->CountPlayerForces(0, army, limit);
        EXPECT_EQ(limit, c.limit) << c.what;
    }
    // Resets the global flag, so that later tests don't count player 0 as a computer player.
    gComputerPlayer[0] = 0;
}

TEST_F(ObjectWorldTest, RecountReportsOnlyChanges) {
    AddUnit(0, 2);
    EXPECT_TRUE(mManager->RecountPlayer(0));
    EXPECT_EQ(gArmyCount[0], 2);
    // Nothing changed since the last recount, so the answer is false.
    EXPECT_FALSE(mManager->RecountPlayer(0));
    AddBuilding(0, "BKP0");
    // The army is still 2, but the keep raises the limit to 5 - 2 = 3, and a change in either
    // number is enough.
    EXPECT_TRUE(mManager->RecountPlayer(0));
    EXPECT_EQ(gArmyLimit[0], 3);
}

TEST_F(ObjectWorldTest, StrongestKeepReadsTheLevelDigit) {
    EXPECT_EQ(mManager->GetStrongestKeep(0), 0);
    AddBuilding(0, "BKP1");
    // Begins like a keep but has no digit at the end, so it must not raise the level.
    AddBuilding(0, "BKXZ");
    // Ends in a digit but is no keep. Were it counted, the answer would be 5 instead of 2.
    AddBuilding(0, "BAK4");
    EXPECT_EQ(mManager->GetStrongestKeep(0), 2);
    AddBuilding(0, "BKD3");
    EXPECT_EQ(mManager->GetStrongestKeep(0), 4);
    EXPECT_TRUE(mManager->PlayerHasBuildingType(0, Code("BKD3")));
    EXPECT_FALSE(mManager->PlayerHasBuildingType(1, Code("BKD3")));
}

TEST_F(ObjectWorldTest, ResourceRatesSumObjectsAndAddResearchAndSkill) {
    TestBuilding* mine = AddBuilding(0);
    TestBuilding* mill = AddBuilding(0);
    mine->ownRates[0] = 5;
    mine->ownRates[2] = 3;
    mine->ownCaps[0] = 1500;
    mill->ownRates[0] = 2;
    mill->ownCaps[3] = 1200;
    for (int16_t& limit : gResourceLimits[0].amounts) limit = 1000;
    // Stock 0 is exactly at its limit of 1000, stock 2 is one below, and stock 3 is above.
    // Reaching the limit already counts as being at it.
    gSides[0].resources[0] = 1000;
    gSides[0].resources[2] = 999;
    gSides[0].resources[3] = 2000;

    ResourceAmounts rates{}, caps{};
    // The last two arguments are passed on to every object, as the seenApply and seenMultiplier
    // checks show. The multiplier of 2 does not double the sums: 5 + 2 gives 7.
    EXPECT_EQ(mManager->SumResourceRates(0, rates, caps, 1, 2), 0);
    EXPECT_EQ(rates.amounts[0], 7);
    EXPECT_EQ(rates.amounts[1], 0);
    EXPECT_EQ(rates.amounts[2], 3);
    // A cap is the larger of the player's limit and what a building offers: 1500 for resource 0
    // and 1200 for resource 3, while resource 1 keeps the plain 1000.
    EXPECT_EQ(caps.amounts[0], 1500);
    EXPECT_EQ(caps.amounts[1], 1000);
    EXPECT_EQ(caps.amounts[3], 1200);
    // At-limit flags in resource order 0, 1, 3, 2 against the limits of 1000.
    EXPECT_EQ(std::vector<uint8_t>(mine->seenAtLimit, mine->seenAtLimit + 4), (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_TRUE(mine->seenApply);
    EXPECT_EQ(mine->seenMultiplier, 2);

    gResearchDone[0][0] = Code("PIB1");
    // The count says how many entries of the research list are valid, so it has to be set along
    // with the entry.
    gResearchCounts[0] = 1;
    gSideSkillFlags[3][0] = 1;
    // The same arrays are passed again and the old sums don't carry over: resource 0 comes to 11,
    // not 18.
    EXPECT_EQ(mManager->SumResourceRates(0, rates, caps, 0, 1), 2);
    // 7 from the buildings, 2 from the research and 2 from the skill. Resource 2 gets only the
    // research's 2, so the skill acts on resource 0 alone here.
    EXPECT_EQ(rates.amounts[0], 7 + 2 + 2);
    EXPECT_EQ(rates.amounts[1], 0) << "the research adds only to resources earned";
    EXPECT_EQ(rates.amounts[2], 3 + 2);
    // The stocks have not changed, but with the apply argument at 0 no resource is reported as at
    // its limit.
    EXPECT_EQ(std::vector<uint8_t>(mine->seenAtLimit, mine->seenAtLimit + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The research list is global state, so it is emptied again for the tests that follow.
    gResearchCounts[0] = 0;
    gResearchDone[0][0] = 0;
}

TEST_F(ObjectWorldTest, PassesReachEveryObjectOfTheirPlayerOnly) {
    TestUnit* sheep = AddUnit(6, 1, "ACSH");
    TestUnit* wolf = AddUnit(6, 1, "ACWF");
    TestUnit* ownSheep = AddUnit(0, 1, "ACSH");
    TestUnit* mine = AddUnit(0);
    // Two conditions must both hold for a unit to wander: it belongs to player 6 and its type is
    // livestock. The wolf fails the second and player 0's sheep the first.
    mManager->MoveLivestock();
    EXPECT_EQ(sheep->wanders, 1);
    EXPECT_EQ(wolf->wanders, 0);
    EXPECT_EQ(ownSheep->wanders, 0) << "only the neutral herds wander";
    mManager->ThinkAll(0);
    EXPECT_EQ(mine->thoughts, 1);
    EXPECT_EQ(sheep->thoughts, 0);
    mManager->ReoccupyAllCells();
    // Unlike the two passes above, this one covers all players, and it reaches each object exactly
    // once.
    for (TestUnit* u : {sheep, wolf, ownSheep, mine}) EXPECT_EQ(u->occupations, 1);
}

TEST_F(ObjectWorldTest, HeroListRecordsTheLocalPlayersHeroes) {
    AddUnit(0);
    TestUnit* hero = AddUnit(0);
    hero->Stats().heroFlag = 1;
    // A hero of another player, which must not appear in the list.
    AddUnit(1)->Stats().heroFlag = 1;
    uint8_t records[24];
    // The buffer has room for two records of 12 bytes. The fill pattern shows whether anything is
    // written past the first.
    std::memset(records, 0xAA, sizeof records);
    ASSERT_EQ(mManager->ListHeroes(records), 1);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(records, records + 12), expected);
    EXPECT_EQ(records[12], 0xAA);
}

TEST_F(ObjectWorldTest, DeleteAllEmptiesTheListsAndForgetsTheirObjects) {
    TestUnit* unit = AddUnit(0);
    // The id is noted now because the checks after DeleteAll must not go through the unit any
    // more.
    const int32_t id = unit->GetId();
    ASSERT_TRUE(unit->Select(false));
    // The unit is selected and waiting as well as listed, so DeleteAll meets an object that is
    // still referred to elsewhere.
    mManager->AddWaitingUnit(unit);
    AddBuilding(3);
    mManager->DeleteAll();
    for (int p = 0; p < kSideCount; ++p) EXPECT_EQ(mManager->FirstObjectOf(p), nullptr);
    EXPECT_EQ(mManager->GetFirstSelected(), nullptr);
    EXPECT_EQ(mManager->FindById(id), nullptr);
    EXPECT_EQ(mManager->IdEntry(id).inUse, 1) << "the ids stay taken";
    // The counter is not reset either, so a new object can't take the id of a deleted one.
    EXPECT_EQ(mManager->AllocateId(0), id + 1);
}

}  // namespace
