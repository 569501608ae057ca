// Conversion by units: the duration and radius by hero skill, research, code and game mode; the
// start with its hold slot and held marks; progress; a conversion cut short; the end through the
// host's owner change (260, then 323); and the hold table with its "SGCL" chunk.

#include "engine/core/LittleEndian.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/BuildingOwnerSyncMessage.h"
#include "net/GameMessageDispatch.h"
#include "engine/core/GameText.h"
#include "rules/RuleLookups.h"
#include "tests/world/BuildingWorkFixture.h"
#include "world/UnitHoldTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using buildingwork::kMineRow;
using objecttest::Code;

// These slots start after the soldier's slot 0, so the type defined by the base fixture stays in
// place.
constexpr int16_t kConverterSlot = 1;
constexpr int16_t kFastConverterSlot = 2;
constexpr int16_t kQuickSlot = 3;
constexpr int16_t kHeroSlot = 4;

// Stands in for the interface and keeps the cells of the requested minimap flashes in call order,
// so a test can check both their place and their number.
class Flashes : public objecttest::PanelLog {
public:
    void FlashMinimap(int32_t x, int32_t y) override { cells.push_back({x, y}); }
    std::vector<std::vector<int32_t>> cells;
};

// Adds a scene, world effects and a flash log to the building world. Mines must stand on the scene
// to be found by a conversion, and side 0 plays the local player.
class ConversionTest : public buildingwork::BuildingWorkTest {
protected:
    void SetUp() override {
        BuildingWorkTest::SetUp();
        DefineType(kConverterSlot, "AHGB");
        DefineType(kFastConverterSlot, "AWGX");
        DefineType(kQuickSlot, "AAPH");
        DefineType(kHeroSlot, "AHHX");
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        SetInterfaceHooks(&mFlashes);
        // The hold table is reached through static calls and outlives a test, so it is emptied
        // both before and after each one.
        UnitHoldTable::Clear();
    }
    // The globals are cleared before the objects they point to are destroyed. The scene object
    // itself goes last, after the base teardown, when gScene is already null.
    void TearDown() override {
        UnitHoldTable::Clear();
        SetInterfaceHooks(nullptr);
        gWorldEffects = nullptr;
        mEffects.reset();
        gScene = nullptr;
        gComputerPlayer[0] = 0;
        BuildingWorkTest::TearDown();
        mScene.reset();
    }

    // A unit built the way the world builds one, so that its code decides whether it converts.
    Unit* Converter(int16_t owner, const char* code, int16_t x = 10, int16_t y = 20) {
        UnitStats stats{};
        stats.hitPoints = 20;
        stats.maxHitPoints = 20;
        stats.populationCost = 1;
        // Only the hero code gets the hero flag and its side. Such a unit also becomes the owner's
        // entry in gPlayerHeroes, replacing an earlier one.
        if (std::strcmp(code, "AHHX") == 0) {
            stats.heroFlag = 1;
            stats.side = owner;
        }
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code(code), kSpriteKindUnit));
        MapSprite* sprite = mSprites.back().get();
        sprite->tileX = x;
        sprite->tileY = y;
        auto* unit = new Unit(stats, owner, sprite, kAllocateUnitId, 0, -1);
        sprite->SetOwner(unit);
        EXPECT_TRUE(mManager->AddToPlayerList(unit));
        if (stats.heroFlag != 0) gPlayerHeroes[owner] = unit;
        return unit;
    }

    // Writes the skill and command radius into the side's hero record, then puts a hero at (2, 2),
    // away from the converters' usual cell.
    void Hero(int16_t owner, int16_t conversion, int16_t commandRadius) {
        gPlayerHeroStates[owner].conversion = conversion;
        gPlayerHeroStates[owner].commandRadius = commandRadius;
        (void)Converter(owner, "AHHX", 2, 2);
    }

    // A mine of the owner on the scene at (x, y): conversion takes producers and resource sites.
    Building* Mine(int16_t owner, int16_t x, int16_t y = 20) {
        // Unlike the base fixture's Make, this gives the building its type row and a sprite of the
        // building kind, and enters the sprite in a scene row.
        BuildingStats stats{};
        stats.hitPoints = 200;
        stats.maxHitPoints = 200;
        stats.typeIndex = kMineRow;
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code("BRGM"), kSpriteKindBuilding));
        MapSprite* sprite = mSprites.back().get();
        sprite->tileX = x;
        sprite->tileY = y;
        auto* building = new Building(stats, owner, sprite, -1);
        sprite->SetOwner(building);
        EXPECT_TRUE(mManager->AddToPlayerList(building));
        mScene->InsertInRow(sprite);
        return building;
    }

    // A null radius pointer is accepted when only the seconds are wanted. The start value of -1
    // shows up in a comparison if nothing was written.
    static int32_t Seconds(const Unit& unit) {
        int32_t seconds = -1;
        EXPECT_TRUE(unit.GetConversionParams(&seconds, nullptr));
        return seconds;
    }

    // Adds up the inUse values, which are 0 or 1, and so counts the slots of all holders and not
    // just one unit's.
    int32_t UsedSlots() const {
        int32_t used = 0;
        for (int i = 0; i < kUnitHoldSlots; ++i) used += UnitHoldTable::Slot(i).inUse;
        return used;
    }

    std::unique_ptr<Scene> mScene;
    std::unique_ptr<WorldEffects> mEffects;
    Flashes mFlashes;
};

TEST_F(ConversionTest, DurationAndRadiusFollowSkillResearchCodeAndMode) {
    struct Case {
        const char* name;
        const char* code;
        int16_t heroSkill;  // -1: no hero on the map
        bool research;
        int16_t mode;
        int32_t seconds;
        int16_t radius;
    };
    // Hero skill takes off one second for each point above 10, down to 20 seconds: 45 - (20 - 10)
    // = 35. Research, the faster code and the tutorial then each keep three quarters, rounded down
    // every time, so "everything" runs 35, 26, 19, 14. The floor of 20 applies before these cuts,
    // which is why 14 is possible.
    const Case cases[] = {
        {"plain converter", "AHGB", -1, false, kGameModeSkirmish, 45, 4},
        {"hero skill 10 is not enough", "AHGB", 10, false, kGameModeSkirmish, 45, 4},
        {"hero skill 11", "AHGB", 11, false, kGameModeSkirmish, 44, 4},
        {"hero skill 20", "AHGB", 20, false, kGameModeSkirmish, 35, 4},
        {"never below 20", "AHGB", 40, false, kGameModeSkirmish, 20, 4},
        {"research", "AHGB", -1, true, kGameModeSkirmish, 33, 4},
        {"the faster code", "AWGX", -1, false, kGameModeSkirmish, 33, 4},
        {"faster code with research", "AWGX", -1, true, kGameModeSkirmish, 24, 4},
        {"tutorial, skill 20", "AHGB", 20, false, kGameModeTutorial, 26, 4},
        {"everything", "AWGX", 20, true, kGameModeTutorial, 14, 4},
        {"quick code ignores the rest", "AAPH", 20, true, kGameModeTutorial, 45, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameMode = c.mode;
        // Research and the hero entry are cleared in each pass, or a bonus from an earlier case
        // would shorten the later ones. The earlier hero unit itself stays in the list, but is no
        // longer the side's hero.
        gResearchCounts[0] = 0;
        if (c.research) Research(0, "PHOC");
        gPlayerHeroes[0] = nullptr;
        if (c.heroSkill >= 0) Hero(0, c.heroSkill, 12);
        Unit* unit = Converter(0, c.code);
        int32_t seconds = -1;
        int16_t radius = -1;
        ASSERT_TRUE(unit->GetConversionParams(&seconds, &radius));
        EXPECT_EQ(seconds, c.seconds);
        // The hero's command radius of 12 does not reach other converters: they keep a radius of
        // 4.
        EXPECT_EQ(radius, c.radius);
    }
    // Both result pointers may be null, which turns the call into a plain question whether the
    // unit converts.
    EXPECT_FALSE(Converter(0, "AHSW")->GetConversionParams(nullptr, nullptr)) << "not a converter";
}

TEST_F(ConversionTest, AHeroConvertsByItsSkillAndCommandRadius) {
    struct Case {
        int16_t skill;
        int16_t commandRadius;
        bool research;
        int32_t seconds;
        int16_t radius;
    };
    // The hero's seconds come from the recovery table: 45 at 6 and below, 22 at 20, 12 at 30.
    const Case cases[] = {
        {0, 8, false, 45, 8}, {20, 12, false, 22, 12}, {30, 25, false, 12, 19}, {20, 19, true, 16, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skill) + " " + std::to_string(c.commandRadius));
        gResearchCounts[0] = 0;
        if (c.research) Research(0, "PHOC");
        Hero(0, c.skill, c.commandRadius);
        int32_t seconds = -1;
        int16_t radius = -1;
        ASSERT_TRUE(gPlayerHeroes[0]->GetConversionParams(&seconds, &radius));
        EXPECT_EQ(seconds, c.seconds);
        EXPECT_EQ(radius, c.radius);
        // Checks the written numbers against the table function too, so a change to the table
        // cannot pass unnoticed.
        EXPECT_EQ(seconds, c.research ? StatRecoveryIntervalHigh(c.skill) * 3 / 4 : StatRecoveryIntervalHigh(c.skill));
    }
    // A hero record whose unit has died: the defaults, research still counted.
    Unit* hero = gPlayerHeroes[0];
    // The last case left the research on and the skill at 20. Dead, the hero falls back to 45
    // seconds, cut to 45 x 3 / 4 = 33, and its skill no longer counts.
    hero->SetState(kObjectStateDead);
    EXPECT_EQ(Seconds(*hero), 33);
}

TEST_F(ConversionTest, ComputerPlayersReachThreeCellsFurther) {
    // The mine's nearest column is 17: seven cells from the converter at column 10.
    Building* mine = Mine(1, 18);
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer);
        // The flag adds 3 to the radius of 4, which just reaches the seven cells. In the first
        // pass the start is refused, so the radius stays 0 and the mine is left unmarked for the
        // second.
        gComputerPlayer[0] = computer ? 1 : 0;
        Unit* unit = Converter(0, "AHGB");
        EXPECT_EQ(unit->StartConversion(Unit::kConvertNow), computer);
        EXPECT_EQ(unit->Conversion().radius, computer ? 7 : 0);
        EXPECT_EQ(mine->IsHeld(), computer);
    }
}

TEST_F(ConversionTest, StartingHoldsTheBuildingsInRangeAndQueuesTheOrder) {
    // Two mines are in range and may be taken, one of another side and one neutral. The
    // converter's own mine is in range but must be left out, and the last one is too far away.
    Building* near = Mine(1, 12);
    Building* neutral = Mine(kNeutralSide, 13, 22);
    Building* own = Mine(0, 11, 19);
    Building* far = Mine(1, 30);
    Unit* unit = Converter(0, "AHGB");
    // A queued move gives the start something to replace, which the order count of 1 then proves.
    ASSERT_TRUE(unit->OrderMove(40, 40, -1, kOrderModeFixed, false, QueuePlacement::Replace, false));
    SetGameTime(10000);
    ASSERT_TRUE(unit->StartConversion(Unit::kConvertNow));

    ASSERT_EQ(unit->Orders().Count(), 1) << "the move is replaced";
    const OrderNode& order = *unit->Orders().Head();
    EXPECT_EQ(order.kind, kOrderConvert);
    // The convert order reuses the general fields: x carries the radius, y the seconds, and
    // targetId the end time, 10000 + 45 x 1000 = 55000.
    EXPECT_EQ(order.x, 4);
    EXPECT_EQ(order.y, 45);
    EXPECT_EQ(order.targetId, 55000);
    EXPECT_EQ(unit->Conversion().converting, 1);
    EXPECT_EQ(unit->Conversion().start, 10000);
    EXPECT_EQ(unit->Conversion().end, 55000);
    EXPECT_EQ(unit->GetConversionProgress(), 1) << "started this instant";
    SetGameTime(32500);
    // 22500 of 45000 milliseconds have passed, which is 50 percent. Before that the value is at
    // least 1, and past the end it stays at 100.
    EXPECT_EQ(unit->GetConversionProgress(), 50);
    SetGameTime(60000);
    EXPECT_EQ(unit->GetConversionProgress(), 100);

    EXPECT_TRUE(near->IsHeld());
    EXPECT_TRUE(neutral->IsHeld());
    EXPECT_FALSE(own->IsHeld());
    EXPECT_FALSE(far->IsHeld());
    ASSERT_EQ(UsedSlots(), 1);
    // The slot copies the holder's id, owner, cell and radius. Its two buildings are the enemy and
    // the neutral mine.
    const UnitHoldSlot& slot = UnitHoldTable::Slot(0);
    EXPECT_EQ(slot.holderId, unit->GetId());
    EXPECT_EQ(slot.holderOwner, 0);
    EXPECT_EQ(slot.holderX, 10);
    EXPECT_EQ(slot.holderY, 20);
    EXPECT_EQ(slot.radius, 4);
    ASSERT_EQ(slot.count, 2);
    EXPECT_TRUE(UnitHoldTable::IsTypeHeld(Code("BRGM")));
    EXPECT_FALSE(UnitHoldTable::IsTypeHeld(Code("BBAR")));

    // A repeated start reports success but must not take a second slot, as each slot would hold
    // the same buildings again. Asking to go in front of a running conversion is refused.
    EXPECT_TRUE(unit->StartConversion(Unit::kConvertNow)) << "already converting: no change";
    EXPECT_EQ(UsedSlots(), 1);
    EXPECT_FALSE(unit->StartConversion(Unit::kConvertFirst)) << "in front of a conversion";
}

TEST_F(ConversionTest, ModesAndRefusals) {
    (void)Mine(1, 12);
    // Appending waits behind the queue; the approach order then converts where the unit stands.
    Unit* walker = Converter(0, "AHGB");
    OrderNode here;
    here.kind = kOrderMove;
    here.x = 10;
    here.y = 20;
    ASSERT_TRUE(walker->Orders().PushBack(here));
    // The unit is made busy on a move to its own cell, so the request has an order to wait behind.
    // Nothing converts until that move is taken off the queue.
    walker->SetState(kObjectStateBusy);
    ASSERT_TRUE(walker->StartConversion(Unit::kConvertAfterQueue));
    ASSERT_EQ(walker->Orders().Count(), 2);
    EXPECT_EQ(walker->Orders().Tail()->kind, kOrderApproachAndConvert);
    EXPECT_EQ(walker->Conversion().converting, 0);
    // One call drops the finished move, reaches the approach order and turns it into a conversion,
    // because a mine is already in range of the unit's cell.
    EXPECT_TRUE(walker->StartNextOrder());
    ASSERT_EQ(walker->Orders().Count(), 1);
    EXPECT_EQ(walker->Orders().Head()->kind, kOrderConvert);
    EXPECT_EQ(walker->Conversion().converting, 1);
    EXPECT_EQ(walker->Action().kind, kActionConvert);

    // Mode 1 on an empty queue converts at once.
    Unit* idle = Converter(0, "AHGB", 11, 21);
    ASSERT_TRUE(idle->StartConversion(Unit::kConvertAfterQueue));
    EXPECT_EQ(idle->Orders().Head()->kind, kOrderConvert);

    // Hidden or not, this unit has the mine in range, so being hidden is the only ground for the
    // refusal. The refusals in this group must show no message box.
    Unit* hidden = Converter(0, "AHGB");
    hidden->SetHidden(true);
    EXPECT_FALSE(hidden->StartConversion(Unit::kConvertNow));
    EXPECT_FALSE(Converter(0, "AHSW")->StartConversion(Unit::kConvertNow)) << "not a converter";
    EXPECT_FALSE(Converter(0, "AHGB")->StartConversion(3)) << "no such mode";
    EXPECT_FALSE(mEffects->IsMessageBoxShown());

    // Nothing in range: another player is not told, the local player is (two units of 18 frames).
    EXPECT_FALSE(Converter(1, "AHGB", 50, 50)->StartConversion(Unit::kConvertNow));
    EXPECT_FALSE(mEffects->IsMessageBoxShown());
    Unit* alone = Converter(0, "AHGB", 50, 50);
    EXPECT_FALSE(alone->StartConversion(Unit::kConvertNow));
    EXPECT_TRUE(alone->Orders().IsEmpty());
    EXPECT_TRUE(mEffects->IsMessageBoxShown());
    EXPECT_EQ(mEffects->MainBoxPosition(), 0);
    EXPECT_EQ(mEffects->MessageFramesLeft(), 2 * kMessageBoxFramesPerUnit);
    // The message is game text 65, cut to the length the box can hold.
    EXPECT_EQ(std::string(mEffects->MessageText()), std::string(GetGameText(65)).substr(0, kMessageBoxTextLength));
}

TEST_F(ConversionTest, OnlyTheLocalPlayerHoldsAndAFullTableHoldsNothing) {
    // The mine belongs to side 2, so side 1 has something to convert. Its conversion starts, but
    // it takes no slot and sets no mark on this machine.
    Building* mine = Mine(2, 12);
    Unit* remote = Converter(1, "AHGB");
    ASSERT_TRUE(remote->StartConversion(Unit::kConvertNow));
    EXPECT_EQ(UsedSlots(), 0);
    EXPECT_FALSE(mine->IsHeld());

    UnitHoldSlot other;
    other.holderId = 9999;
    // Fills every slot with records of a foreign holder, so that the local unit's own store must
    // fail.
    for (int i = 0; i < kUnitHoldSlots; ++i) ASSERT_TRUE(UnitHoldTable::Store(other));
    Unit* local = Converter(0, "AHGB");
    EXPECT_TRUE(local->StartConversion(Unit::kConvertNow)) << "the conversion runs without holding";
    EXPECT_EQ(local->Conversion().converting, 1);
    // A mark is let go through the slot that lists the building, so a building is marked only if a
    // slot was obtained.
    EXPECT_FALSE(mine->IsHeld()) << "no slot would ever let the mark go";
}

TEST_F(ConversionTest, ACutShortConversionHoldsNothingAfterTheNextCheck) {
    struct Case {
        const char* name;
        void (*cut)(Unit&);
    };
    // Both ways of stopping must leave the unit alive: the hit takes 3 of its 20 hit points, and
    // the cast order puts another order in place of the conversion.
    const Case cases[] = {
        {"hit", [](Unit& unit) { unit.ApplyDamage(nullptr, 3); }},
        {"cast order", [](Unit& unit) { EXPECT_TRUE(unit.OrderCastSpell(12, -1, nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitHoldTable::Clear();
        Building* mine = Mine(1, 12);
        Unit* unit = Converter(0, "AHGB");
        SetGameTime(1000);
        ASSERT_TRUE(unit->StartConversion(Unit::kConvertNow));
        ASSERT_TRUE(mine->IsHeld());
        SetGameTime(2000);
        c.cut(*unit);
        // The unit's own state and queue are cleared at once, while the slot and the mark are
        // checked only after CheckHolders, which frees the slots of holders that no longer
        // convert.
        EXPECT_EQ(unit->Conversion().converting, 0);
        EXPECT_EQ(unit->Orders().FindKind(kOrderConvert), nullptr);
        EXPECT_EQ(mine->GetOwner(), 1) << "nothing handed over";
        UnitHoldTable::CheckHolders();
        EXPECT_EQ(UsedSlots(), 0);
        EXPECT_FALSE(mine->IsHeld());
        // Takes this mine off the scene so that the next case finds only its own mine in range.
        mScene->RemoveFromRow(mine->GetSprite());
    }
}

TEST_F(ConversionTest, TheEndHandsTheBuildingsOverThroughTheHost) {
    Building* near = Mine(1, 12);
    Building* neutral = Mine(kNeutralSide, 9, 18);
    Building* far = Mine(1, 30);
    Unit* unit = Converter(0, "AHGB");
    SetGameTime(1000);
    // Begins at 1000 and lasts 45 seconds, so the end time is 46000.
    ASSERT_TRUE(unit->StartConversion(Unit::kConvertNow));
    // The animation ends before the time is over: the conversion goes on.
    SetGameTime(46000);
    EXPECT_FALSE(unit->OnStepFinished(0));
    EXPECT_EQ(unit->Conversion().converting, 1);
    EXPECT_EQ(near->GetOwner(), 1);

    // The time must be past the end, not equal to it: at 46000 the unit goes on, and one
    // millisecond later the same call hands the buildings over.
    SetGameTime(46001);
    (void)unit->OnStepFinished(0);
    EXPECT_EQ(unit->Conversion().converting, 0);
    EXPECT_TRUE(unit->Orders().IsEmpty());
    EXPECT_EQ(near->GetOwner(), 0);
    EXPECT_EQ(neutral->GetOwner(), 0);
    EXPECT_EQ(far->GetOwner(), 1);
    // Changing the owner also moves the building between the sides' lists, so it is looked up
    // under side 0.
    EXPECT_EQ(mManager->FindById(near->GetId(), 0), near) << "in the new owner's list";
    EXPECT_FALSE(near->IsHeld());
    EXPECT_EQ(UsedSlots(), 0);
    // Two buildings change hands, but the minimap flashes once, at the converter's cell.
    EXPECT_EQ(mFlashes.cells, (std::vector<std::vector<int32_t>>{{10, 20}}));
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// The 323 handler refuses what names no building or no side, and leaves a building as it is.
TEST_F(ConversionTest, OwnerSyncDropsWhatItCannotApply) {
    Building* mine = Mine(1, 12);
    Unit* unit = Converter(0, "AHGB");
    struct Case {
        int32_t id;
        int16_t owner;
    };
    // The first two owners lie outside the sides. The unit's id exists but names no building,
    // 14000 is one past the highest id, and -5 is below the range.
    const Case cases[] = {{mine->GetId(), 7}, {mine->GetId(), -1}, {unit->GetId(), 0}, {14000, 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.owner));
        // The count is reset for each case, so a result of 1 means that this very message was
        // dropped.
        ResetDroppedMessageCount();
        SendBuildingOwnerSync(c.id, c.owner);
        EXPECT_EQ(DroppedMessageCount(), 1);
        EXPECT_EQ(mine->GetOwner(), 1);
    }
}

// --- the hold table and its chunk ---

UnitHoldSlot Record(int32_t holder, int16_t owner, std::initializer_list<int32_t> ids) {
    UnitHoldSlot record;
    // A reserved byte other than zero lets the round trip show that it is kept and not rewritten
    // as 0.
    record.reserved = 0x3C;
    for (int32_t id : ids) {
        // The count serves as the next free index and grows last, so ids and owners stay in step.
        // A slot has room for 16 ids.
        record.buildingIds[record.count] = id;
        record.buildingOwners[record.count] = 1;
        ++record.count;
    }
    record.holderId = holder;
    record.holderOwner = owner;
    record.holderX = 12;
    record.holderY = 200;
    record.radius = 32;
    return record;
}

TEST_F(ConversionTest, ReleaseFreesEveryOneOfTheHoldersSlots) {
    Building* a = Mine(1, 12);
    Building* b = Mine(1, 14);
    Building* c = Mine(1, 16);
    a->SetHeld(true);
    b->SetHeld(true);
    c->SetHeld(true);
    // Holder 500 of side 0 has two slots and both must go. Id 4321 names no building and must not
    // stop the release of the others.
    ASSERT_TRUE(UnitHoldTable::Store(Record(500, 0, {a->GetId()})));
    ASSERT_TRUE(UnitHoldTable::Store(Record(500, 2, {c->GetId()})));
    ASSERT_TRUE(UnitHoldTable::Store(Record(500, 0, {b->GetId(), 4321})));
    UnitHoldTable::Release(500, 0);
    EXPECT_FALSE(a->IsHeld());
    EXPECT_FALSE(b->IsHeld());
    EXPECT_TRUE(c->IsHeld()) << "another owner's holder of the same id";
    EXPECT_EQ(UsedSlots(), 1);
    // A building that changed hands is no longer found under its stored owner.
    c->ChangeOwner(3);
    UnitHoldTable::Release(500, 2);
    EXPECT_TRUE(c->IsHeld());
    EXPECT_FALSE(UnitHoldTable::IsTypeHeld(Code("BRGM")));

    // A holder that is gone loses its slot at the next check.
    a->SetHeld(true);
    // No unit has the id 777, so the check must free the slot and also clear the mark set by hand
    // above.
    ASSERT_TRUE(UnitHoldTable::Store(Record(777, 0, {a->GetId()})));
    UnitHoldTable::CheckHolders();
    EXPECT_EQ(UsedSlots(), 0);
    EXPECT_FALSE(a->IsHeld());
}

std::vector<uint8_t> SavedChunk() {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    EXPECT_TRUE(UnitHoldTable::Save(file));
    // The file starts empty, so the position after saving is the chunk's size. The rewind is also
    // required between writing and reading the same stream.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

TEST_F(ConversionTest, TheHoldChunkRoundTripsAndADamagedOneChangesNothing) {
    ASSERT_TRUE(UnitHoldTable::Store(Record(700, 2, {2001, 2002, 2003})));
    // This record sits on the accepted limits: id 0 is valid, 8 buildings are the most a slot may
    // list, 13999 is the highest id and 6 the highest owner.
    ASSERT_TRUE(UnitHoldTable::Store(Record(13999, 6, {0, 1, 2, 3, 4, 5, 6, 7})));
    const std::vector<uint8_t> chunk = SavedChunk();
    // A tag of 4 bytes, a size of 4 bytes and a body of 1120 bytes, which is ten slots of 112. The
    // stored size counts the tag and itself.
    ASSERT_EQ(chunk.size(), 1128u);
    EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 4), "SGCL");
    EXPECT_EQ(LoadU32(chunk.data() + 4), 1128u);
    const uint8_t* body = chunk.data() + 8;
    // Slot 1 as stored: in use, reserved byte, count, ids, owners, holder, cell and radius.
    const uint8_t* slot = body + 112;
    EXPECT_EQ(slot[0], 1);
    EXPECT_EQ(slot[1], 0x3C);
    EXPECT_EQ(LoadI16(slot + 2), 8);
    // The 16 ids of four bytes start at 4 and the 16 owners of two bytes at 68, so the last used
    // entries lie at 4 + 28 and 68 + 14.
    EXPECT_EQ(LoadI32(slot + 4 + 4 * 7), 7);
    EXPECT_EQ(LoadI16(slot + 68 + 2 * 7), 1);
    EXPECT_EQ(LoadI32(slot + 100), 13999);
    EXPECT_EQ(LoadI16(slot + 104), 6);
    EXPECT_EQ(LoadI16(slot + 106), 12);
    EXPECT_EQ(LoadI16(slot + 108), 200);
    EXPECT_EQ(LoadI16(slot + 110), 32);

    UnitHoldTable::Clear();
    // LoadBody takes the bytes after the 8 header bytes, so the copy starts at the body.
    std::vector<uint8_t> good(body, body + kUnitHoldChunkBodySize);
    ASSERT_TRUE(UnitHoldTable::LoadBody(good.data(), good.size()));
    EXPECT_EQ(SavedChunk(), chunk) << "written again the same";

    struct Damage {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Offsets count from the body's start: 0 to 111 is slot 0, 112 to 223 is slot 1, and 224 is
    // the in-use byte of slot 2. Numbers are stored low byte first, so B0 36 reads 0x36B0 = 14000,
    // and 0, 1 reads 256, one past the last cell.
    const Damage damages[] = {
        {"in-use byte 2", 224, {2}},
        {"held count 9", 114, {9, 0}},
        {"held count -1", 2, {0xFF, 0xFF}},
        {"held count past its 16 ids", 2, {17, 0}},
        {"held id past the table", 4 + 8, {0xB0, 0x36, 0, 0}},
        {"held id negative", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"held owner 7", 68 + 4, {7, 0}},
        {"holder id negative", 100, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"holder owner 9", 104, {9, 0}},
        {"holder cell off the map", 108, {0, 1}},
        {"radius negative", 110, {0xFF, 0xFF}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + d.offset, d.bytes.data(), d.bytes.size());
        UnitHoldTable::Clear();
        // A live record is stored before each load, so a load that cleared or partly filled the
        // table before refusing would be seen.
        ASSERT_TRUE(UnitHoldTable::Store(Record(42, 0, {1})));
        EXPECT_FALSE(UnitHoldTable::LoadBody(bad.data(), bad.size()));
        EXPECT_EQ(UsedSlots(), 1) << "the table as it was";
        EXPECT_EQ(UnitHoldTable::Slot(0).holderId, 42);
    }
    EXPECT_FALSE(UnitHoldTable::LoadBody(good.data(), good.size() - 1)) << "short";
    // A free slot's other bytes are never read: damage there loads.
    std::vector<uint8_t> freeSlot = good;
    // Only slots 0 and 1 are used. This overwrites slot 2 from its second byte on and leaves its
    // in-use byte at 0.
    std::memset(freeSlot.data() + 2 * 112 + 1, 0xEE, 111);
    EXPECT_TRUE(UnitHoldTable::LoadBody(freeSlot.data(), freeSlot.size()));

    // Through the file: a short read fails and changes nothing.
    UnitHoldTable::Clear();
    ASSERT_TRUE(UnitHoldTable::Store(Record(42, 0, {1})));
    FILE* shortFile = std::tmpfile();
    ASSERT_NE(shortFile, nullptr);
    // One hundred bytes end inside slot 0, far short of the 1120 a body needs.
    ASSERT_EQ(std::fwrite(good.data(), 1, 100, shortFile), 100u);
    std::rewind(shortFile);
    EXPECT_FALSE(UnitHoldTable::Load(shortFile));
    std::fclose(shortFile);
    EXPECT_EQ(UnitHoldTable::Slot(0).holderId, 42);
}

}  // namespace
