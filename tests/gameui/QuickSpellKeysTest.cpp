// F1-F8 cast the quick spells of the local hero: only a bound spell the side may use (or holds a
// casting bonus for), and only while the side has a hero; otherwise the key goes on unused. The
// hero stands in a small world; casts are read back from kCastOrderMessage.
#include "gameui/GameKeys.h"

#include "gameui/KeyMap.h"
#include "gameui/SelectionGroups.h"
#include "heroes/data/HeroRecord.h"
#include "scenario/GameTick.h"
#include "tests/world/SpellBookWorld.h"
#include "world/PlayerHeroes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Heal Self, a spell of school 1 cast on the caster without aiming.
constexpr int16_t kSpell = 3;

class QuickSpellKeysTest : public spellbooktest::SpellBookWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        SetUpCaster();
        if (HasFatalFailure()) return;
        std::memset(gCurrentHero.spellFlags, 0, sizeof gCurrentHero.spellFlags);
        SetDefaultKeyBindings();
        SelectionGroups::Reset();
        gGameScreenActive = 1;
    }
    void TearDown() override {
        TearDownCaster();
        UnitMessageWorld::TearDown();
    }
};

TEST_F(QuickSpellKeysTest, AnFKeyCastsItsSlotsSpellWhenTheSideMayUseIt) {
    EXPECT_FALSE(HandleGameKey(kKeyF1 + 2)) << "an empty slot";
    BindQuickSpell(2, kSpell);
    EXPECT_FALSE(HandleGameKey(kKeyF1 + 2)) << "a spell the hero does not know";
    EXPECT_TRUE(mOrders.empty());

    gSideSpellBonus[0][kSpell] = 1;
    EXPECT_TRUE(HandleGameKey(kKeyF1 + 2));
    ASSERT_EQ(mOrders.size(), 1u);
    EXPECT_EQ(mOrders[0].spell, kSpell);

    gPlayerHeroes[0] = nullptr;
    EXPECT_FALSE(HandleGameKey(kKeyF1 + 2)) << "no hero";
    EXPECT_EQ(mOrders.size(), 1u);
}

}  // namespace
