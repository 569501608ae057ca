#pragma once
// The message handler world with a caster: player 0's hero with 500 mana, spells paid for, no
// granted spells, next-spell bonus or pending cast, and the dice drawn from the seed a test
// sets; the cast orders (kCastOrderMessage) the session sends are read back into mOrders.

#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/CastOrderMessage.h"
#include "net/GameMessage.h"
#include "rules/ResearchState.h"
#include "scenario/GameWorldState.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/PlayerHeroes.h"
#include "world/SpellBook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace spellbooktest {

class SpellBookWorld : public nettest::UnitMessageWorld {
protected:
    // Between UnitMessageWorld's set-up and the test's own; a failed spawn is a fatal failure the
    // caller checks for.
    void SetUpCaster() {
        gRandomUnseeded = 0;
        gFreeSpellsCheat = 0;
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        std::memset(gGrantedSpells, 0, sizeof gGrantedSpells);
        mHero = Spawn(0, 8, 6);
        ASSERT_NE(mHero, nullptr);
        mHero->Stats().heroFlag = 1;
        gPlayerHeroes[0] = mHero;
        gPlayerHeroStates[0].mana = 500;
        gPlayerHeroStates[0].maxMana = 500;
        for (int p = 0; p < kSideCount; ++p) gNextSpellBonus[p] = 0;
        gPendingCast = PendingCast{};
        gNetSession = &mSession;
        mSession.SetOutgoingTap(&SpellBookWorld::Record, this);
    }
    void TearDownCaster() {
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        for (int p = 0; p < kSideCount; ++p) gNextSpellBonus[p] = 0;
    }

    static void Record(void* context, const GameMessage& message) {
        if (message.header.type != kCastOrderMessage) return;
        static_cast<SpellBookWorld*>(context)->mOrders.push_back(CastOrderRecord::Decode(message.payload));
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    Unit* mHero = nullptr;
    std::vector<CastOrderRecord> mOrders;

private:
};

}  // namespace spellbooktest
