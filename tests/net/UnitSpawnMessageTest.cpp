// Message 250: what a request carries, the host's answer to it, the unit a record with an id
// creates, and the fields its handler refuses (each dropped, counted, and nothing created).

#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/PlayerState.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitSpawnMessage.h"
#include "rules/RuleLookups.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/PlayerHeroes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(UnitSpawnRecordTest, ARequestCarriesNoIdAndEveryOptionalFieldOff) {
    const UnitSpawnRecord request = UnitSpawnRecord::Request(2, 0x41424344, 9, 4);
    // An id of -1 is what makes the record a request; zero would not do, since the ids of player 0
    // start there.
    EXPECT_EQ(request.id, -1);
    EXPECT_EQ(request.player, 2);
    EXPECT_EQ(request.code, 0x41424344u);
    EXPECT_EQ(request.tileX, 9);
    EXPECT_EQ(request.tileY, 4);
    EXPECT_EQ(request.workX, -1) << "no destination";
    EXPECT_EQ(request.workY, -1);
    EXPECT_EQ(request.effectCode, 0u);
    EXPECT_EQ(request.lifetimeMs, 0);
    EXPECT_EQ(request.uncounted, 0);
    EXPECT_EQ(request.stance, -1) << "the type's stance";
}

using UnitSpawnHandlerTest = nettest::UnitMessageWorld;

TEST_F(UnitSpawnHandlerTest, TheHostGivesARequestAnIdAndTheNearestFreeCell) {
    // The request names the rock: the unit stands on the nearest cell it can.
    Apply(UnitSpawnRecord::Request(1, WalkerCode(), 10, 4));
    EXPECT_EQ(DroppedMessageCount(), 0);
    ASSERT_EQ(UnitCount(), 1);
    GameObject* unit = mObjects.FirstObjectOf(1);
    // Each player owns a block of kIdsPerPlayer ids, and player 1's is the second block. The owner
    // can therefore be told from the id alone.
    EXPECT_GE(unit->GetId(), 1 * kIdsPerPlayer);
    EXPECT_LT(unit->GetId(), 2 * kIdsPerPlayer);
    EXPECT_EQ(mObjects.FindById(unit->GetId(), 1), unit);
    const int32_t x = unit->GetSprite()->tileX;
    const int32_t y = unit->GetSprite()->tileY;
    EXPECT_NE(CharAt(x, y), '#');
    // The larger of the two offsets is the distance in steps, diagonals included. Cell (10, 5) is
    // rock as well, so the unit must be on one of the seven other neighbours of (10, 4).
    EXPECT_LE(std::max(std::abs(x - 10), std::abs(y - 4)), 1);
    // The sprite's position alone is not enough: the path grid must also show the cell as taken,
    // or other units could be sent through it.
    EXPECT_TRUE(gPathGrid->IsCellOccupied(x, y, kGroundLayer, true, true, nullptr, nullptr));
}

TEST_F(UnitSpawnHandlerTest, ARecordWithAnIdCreatesTheUnitWithItsFields) {
    UnitSpawnRecord record = WithId(2, 4, 6);
    std::strcpy(record.name, "Brannoc");
    record.stance = 1;
    record.lifetimeMs = 5000;
    Apply(record);
    EXPECT_EQ(DroppedMessageCount(), 0);
    auto* unit = static_cast<Unit*>(mObjects.FindById(record.id, 2));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetSprite()->tileX, 4);
    EXPECT_EQ(unit->GetSprite()->tileY, 6);
    EXPECT_STREQ(unit->Stats().name, "Brannoc");
    EXPECT_EQ(unit->GetStance(), 1);
    // The record sets no hit points; 12 is what SetUp gave the walker type.
    EXPECT_EQ(unit->GetHitPoints(), 12);
    // The record carries a duration, which the handler turns into a moment on the game clock.
    EXPECT_EQ(unit->Special().expiryTime, gGameTimeMs + 5000);

    // The same id again names a unit that exists: refused.
    Apply(record);
    // The first Apply left the count at 0, so this one drop belongs to the repeated id, and the
    // unit already there stays the only one.
    EXPECT_EQ(DroppedMessageCount(), 1);
    EXPECT_EQ(UnitCount(), 1);
}

TEST_F(UnitSpawnHandlerTest, ASpawnTakesItsExperienceAndALivingHerosSummoningBonus) {
    gPlayerHeroStates[2] = PlayerHeroState{};
    gPlayerHeroStates[2].summoning = 60;
    // Taken from the rule lookup, so the cases below follow the table instead of repeating a
    // number from it.
    const int32_t bonus = StatLevelBonus(60);
    // With a bonus of 0 the cases with and without a hero would expect the same experience and
    // prove nothing.
    ASSERT_GT(bonus, 0);
    UnitStats heroStats{};
    heroStats.heroFlag = 1;
    heroStats.hitPoints = 50;
    heroStats.side = 2;
    // The hero takes the last id of player 2's block and is made directly, not through a message.
    // It has to outlive the FreeUnits call at the end of each case, because every case uses the
    // same object.
    auto* hero = new Unit(2 * kIdsPerPlayer + kIdsPerPlayer - 1, 2, heroStats);
    struct Case {
        int16_t experience;
        bool hero;
        int16_t heroHitPoints;
        int32_t expected;
    };
    // A summon cancels the bonus by sending its level bonus less the hero's.
    const Case cases[] = {{0, false, 50, 0},
                          {25, false, 50, 25},
                          {25, true, 50, 25 + bonus},
                          {static_cast<int16_t>(20 - bonus), true, 50, 20},
                          {25, true, 0, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.experience) + (c.hero ? " hero" : "") + " " + std::to_string(c.heroHitPoints));
        // The hero object exists in every case; only this entry decides whether the player has
        // one.
        gPlayerHeroes[2] = c.hero ? hero : nullptr;
        // With 0 hit points the entry is still set, yet the bonus must not be added: the last case
        // expects 25, not 25 + bonus.
        hero->Stats().hitPoints = c.heroHitPoints;
        UnitSpawnRecord record = WithId(2, 4, 6);
        record.experience = c.experience;
        Apply(record);
        auto* unit = static_cast<Unit*>(mObjects.FindById(record.id, 2));
        ASSERT_NE(unit, nullptr);
        // In the fourth case the record sends 20 - bonus and the handler adds the bonus back,
        // which leaves exactly 20.
        EXPECT_EQ(unit->GetExperience(), c.expected);
        // Empties cell (4, 6) for the next case's unit.
        FreeUnits();
    }
    // The entry is cleared before the hero is destroyed, so it never points at freed memory.
    gPlayerHeroes[2] = nullptr;
    gPlayerHeroStates[2] = PlayerHeroState{};
    mObjects.UnregisterId(hero->GetId());
    hero->Destroy(kDestroyFree);
}

// Each case starts from a valid record and spoils it in one place, so a drop can only come from
// that fault.
TEST_F(UnitSpawnHandlerTest, BadFieldsAreDroppedAndCounted) {
    struct Case {
        const char* what;
        bool idFault;  // only a record with an id can carry it
        std::function<void(UnitSpawnRecord&)> spoil;
    } cases[] = {
        {"player -1", false, [](UnitSpawnRecord& r) { r.player = -1; }},
        {"player 7", false, [](UnitSpawnRecord& r) { r.player = kSideCount; }},
        {"no such unit type", false, [](UnitSpawnRecord& r) { r.code = 0x58585858; }},
        {"code 0", false, [](UnitSpawnRecord& r) { r.code = 0; }},
        {"tile x negative", false, [](UnitSpawnRecord& r) { r.tileX = -1; }},
        {"tile y past the map", false,
         [](UnitSpawnRecord& r) { r.tileY = static_cast<int16_t>(gMap->HeightInTiles()); }},
        {"destination half set", false, [](UnitSpawnRecord& r) { r.workX = 3; }},
        {"destination past the map", false, [](UnitSpawnRecord& r) { r.workX = 3, r.workY = 30000; }},
        {"negative lifetime", false, [](UnitSpawnRecord& r) { r.lifetimeMs = -1; }},
        {"lifetime past an hour", false, [](UnitSpawnRecord& r) { r.lifetimeMs = kSpellEffectMaxDurationMs + 1; }},
        {"effect flag 2", false, [](UnitSpawnRecord& r) { r.effectAtCell = 2; }},
        {"uncounted flag 2", false, [](UnitSpawnRecord& r) { r.uncounted = 2; }},
        {"name without its end", false, [](UnitSpawnRecord& r) { std::memset(r.name, 'a', kUnitSpawnNameSize); }},
        {"id of another player", true, [](UnitSpawnRecord& r) { r.id = 3 * kIdsPerPlayer + 1; }},
        {"id below -1", true, [](UnitSpawnRecord& r) { r.id = -2; }},
        {"id past the table", true, [](UnitSpawnRecord& r) { r.id = kSideCount * kIdsPerPlayer + 5; }},
    };
    int32_t dropped = 0;
    for (const Case& c : cases) {
        UnitSpawnRecord record = WithId(1, 4, 6);
        c.spoil(record);
        Apply(record);
        // The count is never reset inside the loop, so dropped keeps the running total. Thirteen
        // faults are sent twice and three id faults once, which makes 29 drops at the end.
        EXPECT_EQ(DroppedMessageCount(), ++dropped) << c.what;
        // Setting the id to -1 would overwrite the fault and leave a valid request, which would
        // create a unit.
        if (c.idFault) continue;
        // The same fault in a request is refused before the host looks for an id or a cell.
        record.id = -1;
        Apply(record);
        EXPECT_EQ(DroppedMessageCount(), ++dropped) << c.what << " (request)";
    }
    // Nothing is freed between the cases, so a unit created by any of them would still be counted
    // here.
    EXPECT_EQ(UnitCount(), 0);
}

}  // namespace
