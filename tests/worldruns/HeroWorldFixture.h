#pragma once
// The unit world for casting heroes: the dice seeded for the test, spells paid for, the dropped
// message count cleared, and player 0's hero and its pool given back afterwards.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/GameMessageDispatch.h"
#include "rules/TypeLookup.h"
#include "scenario/GameWorldState.h"
#include "tests/worldruns/UnitWorldFixture.h"
#include "world/PlayerHeroes.h"

namespace worldtest {

class HeroWorldFixture : public UnitWorldFixture {
protected:
    explicit HeroWorldFixture(int32_t seed) : mSeed(seed) {}

    void SetUp() override {
        UnitWorldFixture::SetUp();
        gRandomUnseeded = 0;
        SeedRandom(mSeed);
        ResetDroppedMessageCount();
    }

    // A hero of player 0 with a pool of mana that spells may be cast from.
    Unit* MakeHero(uint32_t cell) {
        const UnitType* row = FindUnitType(MakeFourCharCode("AHHX"));
        EXPECT_NE(row, nullptr);
        if (row == nullptr) return nullptr;
        Unit* hero = AddUnit(static_cast<int16_t>(row - gUnitTypes), 0, cell);
        hero->Stats().heroFlag = 1;
        gPlayerHeroes[0] = hero;
        PlayerHeroState& pool = gPlayerHeroStates[0];
        pool.maxMana = 1000;
        pool.mana = 1000;
        pool.commandRadius = 8;
        pool.heroDead = 0;
        return hero;
    }

    // Frames until the hero's cast order is spent; false when it never was (a cast animation
    // and its effect take well under two seconds).
    bool RunUntilCast(Unit* hero) {
        for (int frame = 0; frame < kCastFrameLimit; ++frame) {
            RunWorldFrame();
            if (hero->Cast().pending == 0 && hero->Orders().IsEmpty()) return true;
        }
        return false;
    }

private:
    static constexpr int kCastFrameLimit = 200;

    int32_t mSeed;
};

}  // namespace worldtest
