// Steps and blows that would move a unit where it cannot stand: a step message of a unit this
// machine runs must be to a free neighbouring cell, and an attack message puts the attacker on
// the sender's cell only where its footprint fits. Either way the unit keeps holding a cell.

#include "net/AttackStartMessage.h"
#include "net/UnitStepMessage.h"
#include "tests/net/UnitMessageWorld.h"

#include <gtest/gtest.h>

namespace {

using UnitMessageCellsTest = nettest::UnitMessageWorld;

bool HoldsItsCell(const Unit* unit) {
    const MapSprite* sprite = unit->GetSprite();
    const PathCell* cell = gPathGrid->CellAt(sprite->tileX, sprite->tileY, kGroundLayer);
    return cell != nullptr && cell->occupant == unit;
}

void Step(const Unit* unit, int32_t x, int32_t y) {
    GameMessage message = {};
    message.header.type = kUnitStepMessage;
    MakeUnitStepRecord(unit->GetOwner(), 10, unit->GetId(), x, y).Encode(message.payload);
    ExecuteGameMessage(&message);
}

TEST_F(UnitMessageCellsTest, AStepOfThisMachinesUnitIsToAFreeNeighbour) {
    struct Case {
        const char* what;
        int32_t x;
        int32_t y;
        bool taken;
    } cases[] = {
        {"east", 5, 3, true},
        {"north-west", 3, 2, true},
        {"two cells", 6, 3, false},
        {"across the map", 18, 9, false},
        {"onto the other unit", 4, 4, false},
    };
    for (const Case& c : cases) {
        Unit* walker = Spawn(0, 4, 3);
        Unit* other = Spawn(0, 4, 4);
        ASSERT_NE(walker, nullptr);
        ASSERT_NE(other, nullptr);
        ResetDroppedMessageCount();
        Step(walker, c.x, c.y);
        EXPECT_EQ(DroppedMessageCount(), c.taken ? 0 : 1) << c.what;
        if (!c.taken) {
            EXPECT_EQ(walker->GetSprite()->tileX, 4) << c.what;
            EXPECT_EQ(walker->GetSprite()->tileY, 3) << c.what;
        }
        EXPECT_TRUE(HoldsItsCell(walker)) << c.what;
        EXPECT_TRUE(HoldsItsCell(other)) << c.what;
        FreeUnits();
    }
}

TEST_F(UnitMessageCellsTest, AnotherMachinesUnitMayHaveSkippedSteps) {
    Unit* remote = Spawn(1, 4, 3);
    ASSERT_NE(remote, nullptr);
    Step(remote, 7, 3);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(UnitMessageCellsTest, AnAttackerIsPutOnTheSendersCellOnlyWhereItFits) {
    // Two attackers: a second blow of one would wait for the first one's animation.
    Unit* attacker = Spawn(1, 4, 3);
    Unit* second = Spawn(1, 4, 6);
    Unit* target = Spawn(0, 8, 3);
    Unit* blocker = Spawn(0, 6, 3);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(blocker, nullptr);
    auto attack = [&](const Unit* from, int32_t x, int32_t y) {
        AttackStartRecord r;
        r.attackerId = static_cast<uint16_t>(from->GetId() & kAttackIdMask);
        r.targetId = static_cast<uint16_t>(target->GetId() & kAttackIdMask);
        r.attackerPlayer = 1;
        r.targetPlayer = 0;
        r.attackerTileX = static_cast<uint8_t>(x);
        r.attackerTileY = static_cast<uint8_t>(y);
        r.targetTileX = 8;
        r.targetTileY = 3;
        r.roll = 50;
        r.facing = 2;
        GameMessage message = {};
        message.header.type = kAttackStartMessage;
        r.Encode(message.payload);
        ExecuteGameMessage(&message);
    };
    attack(attacker, 6, 3);
    EXPECT_EQ(attacker->GetSprite()->tileX, 4) << "the blocker's cell is not the attacker's";
    EXPECT_TRUE(HoldsItsCell(attacker));
    EXPECT_TRUE(HoldsItsCell(blocker));
    attack(second, 7, 3);
    EXPECT_EQ(second->GetSprite()->tileX, 7);
    EXPECT_EQ(second->GetSprite()->tileY, 3);
    EXPECT_TRUE(HoldsItsCell(second));
    EXPECT_EQ(DroppedMessageCount(), 0);
}

}  // namespace
