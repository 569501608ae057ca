// Message 280: the cast order it gives the caster on every machine, and the records its handler
// refuses (each dropped, counted, and no order given).

#include "net/CastOrderMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kSummonSkeleton = 13;   // aims at a cell
constexpr int16_t kRaiseChampion = 22;    // second value: the champion
constexpr int16_t kChangeWeather = 41;    // value: the weather
constexpr int16_t kElementalism = 42;     // second value: the element
constexpr int16_t kShield = 0;

using CastOrderHandlerTest = nettest::UnitMessageWorld;

GameMessage MessageOf(const CastOrderRecord& record) {
    GameMessage message = {};
    message.header.type = kCastOrderMessage;
    record.Encode(message.payload);
    return message;
}

TEST_F(CastOrderHandlerTest, TheOrderQueuesTheCastWithItsTargetOnTheCaster) {
    Unit* caster = Spawn(1, 4, 4);
    ASSERT_NE(caster, nullptr);
    CastOrderRecord order;
    order.spell = kRaiseChampion;
    order.player = 1;
    order.casterId = caster->GetId();
    order.level = 3;
    order.target = CastTarget{-1, 0, 0x42434445, 12, 7, 2};
    GameMessage message = MessageOf(order);
    message.payload[14] = 0x77;   // not read
    ExecuteGameMessage(&message);
    EXPECT_EQ(DroppedMessageCount(), 0);
    // This world's sprites have no cast frames: the queued cast starts, its animation ends at once
    // and the cast frame goes off with it, so the cast is spent and what it stored remains.
    const UnitCast& cast = caster->Cast();
    EXPECT_EQ(cast.pending, 0);
    EXPECT_EQ(cast.spell, kRaiseChampion);
    EXPECT_EQ(cast.value, 3);
    CastTarget stored{};
    std::memcpy(&stored, cast.target, sizeof stored);
    EXPECT_EQ(stored.value, 0x42434445);
    EXPECT_EQ(stored.x, 12);
    EXPECT_EQ(stored.y, 7);
    EXPECT_EQ(stored.second, 2);
    EXPECT_EQ(stored.reserved0, -1);
}

TEST_F(CastOrderHandlerTest, RefusedOrdersAreDroppedAndCounted) {
    Unit* caster = Spawn(0, 4, 4);
    Unit* other = Spawn(1, 8, 4);
    ASSERT_NE(caster, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* what;
        std::function<void(CastOrderRecord&)> damage;
    };
    const std::vector<Case> cases = {
        {"spell 85", [](CastOrderRecord& r) { r.spell = 85; }},
        {"spell -1", [](CastOrderRecord& r) { r.spell = -1; }},
        {"level -2", [](CastOrderRecord& r) { r.level = -2; }},
        {"level 4", [](CastOrderRecord& r) { r.level = 4; }},
        {"player 7", [](CastOrderRecord& r) { r.player = 7; }},
        {"player -1", [](CastOrderRecord& r) { r.player = -1; }},
        {"the caster belongs to another player", [](CastOrderRecord& r) { r.player = 1; }},
        {"an id nobody has", [](CastOrderRecord& r) { r.casterId = 1999; }},
        {"a negative id", [](CastOrderRecord& r) { r.casterId = -1; }},
        {"a cell spell off the map", [](CastOrderRecord& r) { r.spell = kSummonSkeleton; r.target.x = 20; }},
        {"a cell spell above the map", [](CastOrderRecord& r) { r.spell = kSummonSkeleton; r.target.y = -1; }},
        {"weather choice 4", [](CastOrderRecord& r) { r.spell = kChangeWeather; r.target.value = 4; }},
        {"weather choice -1", [](CastOrderRecord& r) { r.spell = kChangeWeather; r.target.value = -1; }},
        {"champion choice 4", [](CastOrderRecord& r) { r.spell = kRaiseChampion; r.target.second = 4; }},
        {"element choice 65536", [](CastOrderRecord& r) { r.spell = kElementalism; r.target.second = 65536; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastOrderRecord order;
        order.spell = kShield;
        order.player = 0;
        order.casterId = caster->GetId();
        order.level = 1;
        order.target.x = 5;
        order.target.y = 5;
        c.damage(order);
        ResetDroppedMessageCount();
        GameMessage message = MessageOf(order);
        ExecuteGameMessage(&message);
        EXPECT_EQ(DroppedMessageCount(), 1);
        EXPECT_EQ(caster->Cast().pending, 0);
        EXPECT_EQ(other->Cast().pending, 0);
        EXPECT_EQ(caster->Orders().Head(), nullptr);
    }

    // The same spells with what they need are taken: the cell on the map's last column and row,
    // the choices at both ends of their tables, and a spell aimed at nothing with any cell.
    const std::vector<std::function<void(CastOrderRecord&)>> good = {
        [](CastOrderRecord& r) { r.spell = kSummonSkeleton; r.target.x = 19; r.target.y = 9; },
        [](CastOrderRecord& r) { r.spell = kChangeWeather; r.target.value = 0; },
        [](CastOrderRecord& r) { r.spell = kRaiseChampion; r.target.second = 3; },
        [](CastOrderRecord& r) { r.spell = kShield; r.target.x = -5; r.target.y = 999; },
        [](CastOrderRecord& r) { r.spell = 84; r.level = -1; },
    };
    for (size_t i = 0; i < good.size(); ++i) {
        SCOPED_TRACE(i);
        FreeUnits();
        caster = Spawn(1, 4, 4);
        ASSERT_NE(caster, nullptr);
        CastOrderRecord order;
        order.player = 1;
        order.casterId = caster->GetId();
        order.level = 1;
        order.target.x = 5;
        order.target.y = 5;
        good[i](order);
        ResetDroppedMessageCount();
        GameMessage message = MessageOf(order);
        ExecuteGameMessage(&message);
        EXPECT_EQ(DroppedMessageCount(), 0);
        EXPECT_EQ(caster->Cast().spell, order.spell);
        EXPECT_EQ(caster->Cast().value, order.level);
    }
}

}  // namespace
