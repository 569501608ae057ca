#pragma once
// The object tests' small world with real units: a few unit types of known codes in the type
// table (put back afterwards), units built through the full constructor with a sprite of their
// code, and helpers for the side state the unit reads.

#include "heroes/data/PlayerHeroState.h"
#include "rules/GameDataTables.h"
#include "tests/world/ObjectWorldFixture.h"

#include <algorithm>
#include <vector>

namespace unittest {

using objecttest::Code;

class UnitWorldTest : public objecttest::ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        gUnitTypeCount = 4;
        Type(0, "AHSW", 30, kStanceEngage);      // swordsman
        Type(1, "AHGB", 20, kStanceKeepAway);    // a converter ('G'), a caster
        Type(2, "ACSH", 5, kStanceKeepAway);     // sheep
        Type(3, "AUSK", 25, kStanceEngage);      // undead
        Type(kHeroRow, "AHHX", 100, kStanceKeepAway);
    }
    static UnitType& Type(int16_t row, const char* code, int16_t hitPoints, int16_t stance) {
        UnitType& type = gUnitTypes[row];
        type = UnitType{};
        type.code = Code(code);
        type.hitPoints = hitPoints;
        type.defaultStance = stance;
        type.footprintWidth = 1;
        type.footprintHeight = 1;
        std::snprintf(type.name, sizeof type.name, "%s type", code);
        return type;
    }

    static UnitStats Stats(int16_t hitPoints = 10, int16_t maxHitPoints = 10) {
        UnitStats stats{};
        stats.hitPoints = hitPoints;
        stats.maxHitPoints = maxHitPoints;
        stats.populationCost = 1;
        return stats;
    }

    // A unit of the code through the full constructor, in its owner's list.
    Unit* Make(int16_t owner, const char* code, UnitStats stats = Stats(), int32_t id = kAllocateUnitId) {
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code(code), kSpriteKindUnit));
        MapSprite* sprite = mSprites.back().get();
        auto* unit = new Unit(stats, owner, sprite, id, 0, -1);
        sprite->SetOwner(unit);
        sprite->hitBox = SpriteBox{0, 0, 32, 24};
        if (unit->GetId() >= 0) EXPECT_TRUE(mManager->AddToPlayerList(unit));
        else mLoose.emplace_back(unit);
        return unit;
    }

    Unit* MakeHero(int16_t owner) {
        UnitStats stats = Stats(50, 50);
        stats.heroFlag = 1;
        stats.side = owner;
        Unit* hero = Make(owner, "AHHX", stats);
        gPlayerHeroes[owner] = hero;
        return hero;
    }

    static constexpr int16_t kHeroRow = 4;
    std::vector<std::unique_ptr<Unit>> mLoose;
};

}  // namespace unittest
