#pragma once
// A world for the unit value tests: the object world of ObjectWorldFixture, unit types the test
// fills, each side's hero record, research written straight into the done lists, and world
// effects whose day, night and weather a test sets. Every global it touches is put back.

#include "heroes/data/PlayerHeroState.h"
#include "map/WorldEffects.h"
#include "rules/GameDataTables.h"
#include "rules/HeroAffinity.h"
#include "rules/ResearchState.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <cstring>
#include <vector>

namespace unitvalues {

using objecttest::Code;

class UnitValuesTest : public objecttest::ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        for (UnitType& type : gUnitTypes) type = UnitType{};
        std::memset(gUnitUpgrades, 0, sizeof gUnitUpgrades);
        std::memset(gPlayerHeroStates, 0, sizeof gPlayerHeroStates);
        std::memset(gResearchCounts, 0, sizeof gResearchCounts);
        ResetHeroAffinity();
        gFreeSpellsCheat = 0;
        gGameMode = kGameModeSkirmish;
        // Neither day nor night and no weather; a stopped rain would still fall while it fades.
        mWorldEffects = WorldEffects{};
    }

    void TearDown() override {
        gWorldEffects = nullptr;
        ObjectWorldTest::TearDown();
        std::memset(gUnitUpgrades, 0, sizeof gUnitUpgrades);
        std::memset(gPlayerHeroStates, 0, sizeof gPlayerHeroStates);
        std::memset(gResearchCounts, 0, sizeof gResearchCounts);
        ResetHeroAffinity();
        gFreeSpellsCheat = 0;
        gGameMode = kGameModeMainMenu;
    }

public:
    // Type slot `slot` with the code and base combat and speed (the word the records call armor).
    UnitType& DefineType(int16_t slot, const char* code, int16_t combat = 10, int16_t speed = 10) {
        UnitType& type = gUnitTypes[slot];
        type = UnitType{};
        type.code = Code(code);
        type.combat = combat;
        type.armor = speed;
        type.footprintWidth = 1;
        type.footprintHeight = 1;
        return type;
    }

    // A unit of the slot's type with the type's combat and speed, race bits as given, its sprite
    // at the tile.
    objecttest::TestUnit* MakeUnit(int16_t owner, int16_t slot, uint32_t raceBits = 0, int16_t x = 10,
                                   int16_t y = 10) {
        const UnitType& type = gUnitTypes[slot];
        UnitStats stats{};
        stats.typeIndex = slot;
        stats.combat = type.combat;
        stats.armor = type.armor;
        stats.hitPoints = 20;
        stats.maxHitPoints = 20;
        stats.populationCost = 1;
        auto* unit = new objecttest::TestUnit(mManager->AllocateId(owner), owner, stats);
        MapSprite* sprite = SpriteFor(*unit, type.code, kSpriteKindUnit);
        sprite->tileX = x;
        sprite->tileY = y;
        unit->SetAbilityMask(raceBits);
        EXPECT_TRUE(mManager->AddToPlayerList(unit));
        return unit;
    }

    // The side's hero on the map, of the slot's type.
    objecttest::TestUnit* MakeHero(int16_t owner, int16_t slot, uint32_t raceBits = 0) {
        objecttest::TestUnit* hero = MakeUnit(owner, slot, raceBits, 0, 0);
        hero->Stats().heroFlag = 1;
        gPlayerHeroes[owner] = hero;
        return hero;
    }

    static void Research(int16_t side, const char* code) {
        gResearchDone[side][gResearchCounts[side]++] = Code(code);
    }

    static void AddEffect(Unit& unit, int16_t kind, int32_t strength, int32_t v0 = 0, int32_t v1 = 0, int32_t v2 = 0) {
        (void)unit.TimedEffects().Add(TimedEffectData{kind, strength, {v0, v1, v2, 0}}, 1000000, &unit, nullptr, -1);
    }

    WorldEffects& UseWorldEffects() {
        gWorldEffects = &mWorldEffects;
        return mWorldEffects;
    }

    WorldEffects mWorldEffects;
};

}  // namespace unitvalues
