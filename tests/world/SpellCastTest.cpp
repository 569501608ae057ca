// Spell::Cast: what a cast costs (the table's cost, the abilities' own, the cheat, the floor at 0),
// the panel hearing of it, the failed cast's burst on every machine, the split between the
// machine that runs the caster and the others at the cast frame, and the army test of summons.

#include "heroes/data/PlayerHeroState.h"
#include "map/ParticleSprite.h"
#include "net/CastOrderMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/SpellEffectMessage.h"
#include "net/PlayerState.h"
#include "scenario/GameWorldState.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Spell.h"
#include "world/SpellCostTable.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

class ChangeLog : public InterfaceHooks {
public:
    void ObjectChanged(PanelEvent, int16_t side, int32_t objectId) override { changes.emplace_back(side, objectId); }
    std::vector<std::pair<int16_t, int32_t>> changes;
};

class AnnouncingScene : public Scene {
public:
    explicit AnnouncingScene(int32_t rows) : Scene(rows) {}
    bool PlayAnnouncement(int16_t type) override {
        announcements.push_back(type);
        return true;
    }
    std::vector<int16_t> announcements;
};

class SpellCastTest : public nettest::UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        mScene = std::make_unique<AnnouncingScene>(mHeight);
        gScene = mScene.get();
        SetInterfaceHooks(&mLog);
        gFreeSpellsCheat = 0;
        for (PlayerHeroState& state : gPlayerHeroStates) state.mana = 0;
        for (int p = 0; p < kSideCount; ++p) {
            gArmyCount[p] = 0;
            gArmyLimit[p] = 0;
        }
    }
    void TearDown() override {
        SetInterfaceHooks(nullptr);
        gFreeSpellsCheat = 0;
        for (PlayerHeroState& state : gPlayerHeroStates) state.mana = 0;
        UnitMessageWorld::TearDown();
    }

    AnnouncingScene& Announcer() { return *static_cast<AnnouncingScene*>(mScene.get()); }

    // The bursts filed in a scene row.
    int32_t BurstsInRow(int32_t row) const {
        int32_t count = 0;
        for (MapSprite* s = gScene->RowHead(row); s != nullptr; s = s->GetNextInRow()) {
            if (s->GetSpriteKind() == kSpriteKindParticle) ++count;
        }
        return count;
    }
    int32_t AllBursts() const {
        int32_t count = 0;
        for (int32_t row = 0; row < gScene->RowCount(); ++row) count += BurstsInRow(row);
        return count;
    }

    ChangeLog mLog;
};

int16_t TableCost(int16_t spell) { return SpellCostRowOf(spell)->manaCost; }

// A spell of the table that costs something, so that payments show.
int16_t PricedSpell() {
    for (int16_t spell = 0; spell < kSpellCount; ++spell) {
        if (TableCost(spell) > 10) return spell;
    }
    return 0;
}

TEST_F(SpellCastTest, ACastTakesItsCostFromTheOwnersPoolDownToNothing) {
    const int16_t spell = PricedSpell();
    const int16_t cost = TableCost(spell);
    ASSERT_GT(cost, 10);
    struct Case {
        const char* what;
        uint8_t cheat;
        int16_t pool;
        int16_t level;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {"paid in full", 0, 200, -1, static_cast<int16_t>(200 - cost)},
        {"exactly the cost", 0, cost, -1, 0},
        {"a pool of 3 ends at 0", 0, 3, -1, 0},
        {"an empty pool stays empty", 0, 0, -1, 0},
        {"the cheat keeps the pool, failed", 1, 50, -1, 50},
        {"the cheat keeps the pool, cast", 1, 50, 0, 50},
        {"a successful cast pays too", 0, 200, 1, static_cast<int16_t>(200 - cost)},
    };
    Unit* caster = Spawn(0, 3, 3);
    ASSERT_NE(caster, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gFreeSpellsCheat = c.cheat;
        gPlayerHeroStates[0].mana = c.pool;
        gPlayerHeroStates[1].mana = 77;
        const int16_t unitMana = caster->GetMana();
        mLog.changes.clear();
        (void)Spell::Cast(caster, spell, c.level, static_cast<const CastTarget*>(nullptr));
        EXPECT_EQ(gPlayerHeroStates[0].mana, c.expected);
        EXPECT_EQ(gPlayerHeroStates[1].mana, 77) << "another player's pool";
        EXPECT_EQ(caster->GetMana(), unitMana) << "a spell is paid from the pool, not the unit";
        ASSERT_FALSE(mLog.changes.empty()) << "the panel hears of every cast";
        EXPECT_EQ(mLog.changes.front(), std::make_pair(int16_t{0}, caster->GetId()));
    }
}

// The two abilities never index the 83-row table: they cost what their direct callers take, from
// the unit's own mana (a hero's from the pool); ids outside 0-84 cost and cast nothing.
TEST_F(SpellCastTest, TheAbilitiesCostTheirOwnAmountAndUnknownIdsNothing) {
    struct Case {
        int16_t spell;
        bool hero;
        int16_t unitMana;
        int16_t pool;
        int16_t expectedUnit;
        int16_t expectedPool;
        bool panelTold;
    };
    const std::vector<Case> cases = {
        {kSpellIdManaDrain, false, 100, 90, 60, 90, true},
        {kSpellIdVolley, false, 100, 90, 80, 90, true},
        {kSpellIdVolley, false, 15, 90, 0, 90, true},
        {kSpellIdManaDrain, true, 100, 90, 100, 50, true},
        {85, false, 100, 90, 100, 90, false},
        {-1, false, 100, 90, 100, 90, false},
        {30000, false, 100, 90, 100, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        Unit* caster = Spawn(0, 3, 3);
        ASSERT_NE(caster, nullptr);
        caster->Stats().heroFlag = c.hero ? 1 : 0;
        caster->SetMana(c.unitMana, 100);
        gPlayerHeroStates[0].mana = c.pool;
        mLog.changes.clear();
        (void)Spell::Cast(caster, c.spell, -1, static_cast<const CastTarget*>(nullptr));
        EXPECT_EQ(caster->GetMana(), c.expectedUnit);
        EXPECT_EQ(gPlayerHeroStates[0].mana, c.expectedPool);
        EXPECT_EQ(!mLog.changes.empty(), c.panelTold);
        caster->Stats().heroFlag = 0;
        FreeUnits();
    }
    EXPECT_EQ(Spell::ManaCostOf(kSpellIdManaDrain), 40);
    EXPECT_EQ(Spell::ManaCostOf(kSpellIdVolley), 20);
    EXPECT_EQ(Spell::ManaCostOf(82), TableCost(82));
    EXPECT_EQ(Spell::ManaCostOf(85), -1);
}

TEST_F(SpellCastTest, AFailedCastBurstsOneRowBelowTheCaster) {
    Unit* caster = Spawn(0, 6, 4);
    ASSERT_NE(caster, nullptr);
    ASSERT_EQ(AllBursts(), 0);
    gPlayerHeroStates[0].mana = 100;
    EXPECT_FALSE(Spell::Cast(caster, PricedSpell(), -1, static_cast<const CastTarget*>(nullptr)));
    EXPECT_EQ(AllBursts(), 1);
    EXPECT_EQ(BurstsInRow(caster->GetSprite()->GetTileRow() + 1), 1);
    MapSprite* burst = gScene->RowHead(caster->GetSprite()->GetTileRow() + 1);
    while (burst != nullptr && burst->GetSpriteKind() != kSpriteKindParticle) burst = burst->GetNextInRow();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetTileColumn(), caster->GetSprite()->GetTileColumn());

    // Without a scene nothing would own a burst: the cast is still paid.
    MapSprite* own = caster->GetSprite();
    Scene* scene = gScene;
    gScene = nullptr;
    gPlayerHeroStates[0].mana = 100;
    (void)Spell::Cast(caster, PricedSpell(), -1, static_cast<const CastTarget*>(nullptr));
    EXPECT_EQ(gPlayerHeroStates[0].mana, 100 - TableCost(PricedSpell()));
    gScene = scene;
    EXPECT_EQ(AllBursts(), 1);
    EXPECT_EQ(caster->GetSprite(), own);
}

// kCastOrderMessage queues the cast on every machine; at the cast frame only the machine that runs the
// caster casts a successful spell, while a failed one is paid and shown everywhere.
TEST_F(SpellCastTest, TheCastFrameCastsWhereTheCasterIsRunOrTheCastFailed) {
    struct Case {
        const char* what;
        int16_t player;
        int16_t level;
        bool paid;
        bool burst;
    };
    const std::vector<Case> cases = {
        {"own caster, failed", 0, -1, true, true},
        {"remote caster, failed", 1, -1, true, true},
        {"own caster, cast", 0, 0, true, false},
        {"remote caster, cast", 1, 0, false, false},
    };
    const int16_t spell = PricedSpell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* caster = Spawn(c.player, 8, 6);
        ASSERT_NE(caster, nullptr);
        gPlayerHeroStates[c.player].mana = 500;
        const int32_t burstsBefore = AllBursts();
        // The order as 280 leaves it; the cast frame is then called by hand (this world's
        // sprites have no cast frames, so their animation would reach it at once).
        UnitCast& pending = caster->Cast();
        pending.pending = 1;
        pending.spell = spell;
        pending.value = c.level;
        EXPECT_EQ(caster->Cast().pending, 1);
        EXPECT_EQ(caster->Cast().spell, spell);
        EXPECT_EQ(caster->Cast().value, c.level);
        caster->DoAction(7);
        EXPECT_EQ(caster->Cast().pending, 0);
        EXPECT_EQ(gPlayerHeroStates[c.player].mana, c.paid ? 500 - TableCost(spell) : 500);
        EXPECT_EQ(AllBursts() - burstsBefore, c.burst ? 1 : 0);
        // The order is spent: a second cast frame casts nothing.
        caster->DoAction(7);
        EXPECT_EQ(gPlayerHeroStates[c.player].mana, c.paid ? 500 - TableCost(spell) : 500);
        FreeUnits();
    }
}

// This world's sprites have no cast frames: the cast animation ends at once. The cast must
// still go off once and the order end, instead of the animation starting again without end.
TEST_F(SpellCastTest, ACastWithoutACastFrameCastsOnceAsItsAnimationEnds) {
    const int16_t spell = PricedSpell();
    Unit* caster = Spawn(gLocalPlayer, 8, 6);
    ASSERT_NE(caster, nullptr);
    gPlayerHeroStates[gLocalPlayer].mana = 500;
    CastOrderRecord order;
    order.spell = spell;
    order.player = gLocalPlayer;
    order.casterId = caster->GetId();
    order.level = -1;
    SendToAll(order);
    EXPECT_EQ(DroppedMessageCount(), 0);
    EXPECT_EQ(caster->Cast().pending, 0);
    EXPECT_EQ(gPlayerHeroStates[gLocalPlayer].mana, 500 - TableCost(spell));
    EXPECT_EQ(AllBursts(), 1);
    EXPECT_EQ(caster->Orders().Head(), nullptr);
    FreeUnits();
}

TEST_F(SpellCastTest, TheArmyTestCountsTheNewUnitsSizeAndAnnouncesForTheLocalPlayer) {
    const uint32_t walker = WalkerCode();
    gUnitTypes[pathtest::kWalker1].populationCost = 2;
    struct Case {
        int16_t player;
        int32_t count;
        int32_t limit;
        uint32_t code;
        bool allowed;
        bool announced;
    };
    const std::vector<Case> cases = {
        {0, 19, 20, walker, false, true},   // a unit of size 2 does not fit
        {1, 19, 20, walker, false, false},  // nor for another player, who hears nothing here
        {0, 18, 20, walker, true, false},   // it fits exactly
        {0, 19, 20, 0, true, false},        // code 0 takes one place
        {0, 20, 20, 0, false, true},
        {0, 0, 20, 0x5A5A5A5A, false, false},   // no type has the code: false, silently
        {7, 0, 20, 0, false, false},        // no such player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.count << "/" << c.limit << " " << c.code);
        if (IsValidSide(c.player)) {
            gArmyCount[c.player] = c.count;
            gArmyLimit[c.player] = c.limit;
        }
        Announcer().announcements.clear();
        EXPECT_EQ(Spell::CheckSummonLimit(c.player, c.code), c.allowed);
        if (c.announced) {
            EXPECT_EQ(Announcer().announcements, std::vector<int16_t>{2});
        } else {
            EXPECT_TRUE(Announcer().announcements.empty());
        }
    }
}

// The table from id to routine: every record a cast sends to the host carries the cast's id as
// its key (the abilities their own key, shared routines their first id's), so an id wired to a
// neighbour's routine shows. Ids whose
// routine sends nothing in this small world are not judged; most must send.
TEST_F(SpellCastTest, EveryIdReachesItsOwnRoutine) {
    NetSession session(kSkarnholdApplicationGuid);
    NetSession* saved = gNetSession;
    gNetSession = &session;
    // Not the host: the records go out, but nothing is created from them here.
    session.SetHost(false);
    struct Sent {
        std::vector<uint8_t> keys;
    } sent;
    session.SetOutgoingTap(
        [](void* context, const GameMessage& message) {
            if (message.header.type == kSpellEffectMessage && message.payload[3] != 0) {
                static_cast<Sent*>(context)->keys.push_back(message.payload[6]);
            }
        },
        &sent);
    gFreeSpellsCheat = 1;
    gArmyLimit[0] = 1000;
    // Sunshine heals through the two heal routines as well; 79 shares the Stone Golem's routine,
    // which keys its record 49.
    const std::map<int16_t, std::set<uint8_t>> alsoSends = {{9, {3, 7}}, {79, {49}}};
    int32_t judged = 0;
    for (int16_t spell = 0; spell < kSpellIdCount; ++spell) {
        SCOPED_TRACE(spell);
        Unit* caster = Spawn(0, 5, 5);
        ASSERT_NE(caster, nullptr);
        caster->SetMana(100, 100);
        const CastTarget target{-1, 0, 0, 7, 5, 0};
        sent.keys.clear();
        (void)Spell::Cast(caster, spell, 0, &target);
        const uint8_t own = spell >= kSpellIdManaDrain ? kAbilitySpellKey : static_cast<uint8_t>(spell);
        if (!sent.keys.empty()) ++judged;
        for (uint8_t key : sent.keys) {
            const auto also = alsoSends.find(spell);
            EXPECT_TRUE(key == own || (also != alsoSends.end() && also->second.count(key) != 0)) << int{key};
        }
        FreeUnits();
    }
    EXPECT_GT(judged, kSpellIdCount / 3);
    gNetSession = saved;
}

}  // namespace
