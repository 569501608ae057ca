// What the world tells the control panel of an object, and as what: a unit that dies or leaves
// play is gone, a hit changes it, and the fall or wound of a side's hero changes that side's hero
// box too.
// The units are made the way every machine makes them, on a host.

#include "engine/core/Options.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/NetSession.h"
#include "rules/ObjectRemoval.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/InterfaceHooks.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class NoticeLog : public InterfaceHooks {
public:
    void ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) override {
        notices.push_back({kind, side, objectId});
    }
    struct Notice {
        PanelEvent kind;
        int16_t side;
        int32_t id;
    };
    // The kinds told of one object, in order.
    std::vector<PanelEvent> KindsFor(int16_t side, int32_t id) const {
        std::vector<PanelEvent> kinds;
        for (const Notice& n : notices) {
            if (n.side == side && n.id == id) kinds.push_back(n.kind);
        }
        return kinds;
    }
    std::vector<Notice> notices;
};

class PanelNoticesTest : public nettest::UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        gOptions.bloodEffects = 0;
        gGameMode = 0;
        gGameOver = 0;
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        gCurrentHero = HeroRecord{};
        mSession.SetHost(true);
        gNetSession = &mSession;
        SetInterfaceHooks(&mLog);
    }
    void TearDown() override {
        SetInterfaceHooks(nullptr);
        gNetSession = nullptr;
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        gCurrentHero = HeroRecord{};
        UnitMessageWorld::TearDown();
    }

    Unit* SpawnHero(int16_t player, int32_t x, int32_t y) {
        Unit* hero = Spawn(player, x, y);
        hero->Stats().heroFlag = 1;
        gPlayerHeroes[player] = hero;
        gPlayerHeroStates[player].level = 2;
        return hero;
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    NoticeLog mLog;
};

TEST_F(PanelNoticesTest, EachSiteTellsThePanelWhatBecameOfTheObject) {
    using K = PanelEvent;
    const struct {
        const char* what;
        // Acts on the subject (of side 2, or the local hero) with an enemy of side 1 at hand.
        std::function<void(Unit* subject, Unit* enemy)> act;
        bool hero;
        std::vector<PanelEvent> expected;
    } cases[] = {
        {"a unit killed", [](Unit* s, Unit* e) { s->Die(e); }, false, {K::Removed}},
        {"a unit killed by nothing", [](Unit* s, Unit*) { s->Die(nullptr); }, false, {K::Removed}},
        {"a unit hit", [](Unit* s, Unit* e) { s->SetHitPoints(static_cast<int16_t>(s->GetHitPoints() - 3), e, 1); },
         false, {K::Changed}},
        {"a selected unit taken out of play",
         [](Unit* s, Unit*) {
             (void)s->Select(false);
             s->RemoveFromPlay(false);
         },
         false, {K::Changed, K::Changed, K::Removed}},
        {"a unit deleted", [](Unit* s, Unit*) { DestroyGameObject(s); }, false, {K::Removed}},
        {"the local hero's death", [](Unit* s, Unit* e) { s->Die(e); }, true, {K::HeroBox, K::Removed}},
        {"the local hero hit", [](Unit* s, Unit* e) { s->SetHitPoints(static_cast<int16_t>(s->GetHitPoints() - 3), e, 1); },
         true, {K::Changed, K::HeroBox}},
    };
    int32_t x = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* subject = c.hero ? SpawnHero(0, x, 2) : Spawn(2, x, 2);
        Unit* enemy = Spawn(1, x, 3);
        ASSERT_NE(subject, nullptr);
        ASSERT_NE(enemy, nullptr);
        const int16_t side = subject->GetOwner();
        const int32_t id = subject->GetId();
        mLog.notices.clear();
        c.act(subject, enemy);
        EXPECT_EQ(mLog.KindsFor(side, id), c.expected);
        x += 2;
    }
}

}  // namespace
