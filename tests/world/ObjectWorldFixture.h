#pragma once
// A small world for the object tests: a fresh object manager, an offline session (host unless a
// test says otherwise), two active sides with player 0 local, a fake platform clock, the game
// clock at 0, and a panel hook that records the selection panel's states. Units and buildings
// are test classes whose selection and update bodies behave as the unit and building code will;
// each gets a sprite of its code. It starts from a new game's state, and every registered global
// is put back when the test ends.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "tests/map/MapTestSupport.h"
#include "tests/rules/HeroSkillSlots.h"
#include "tests/support/ScopedGameState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace objecttest {

inline uint32_t Code(const char* text) { return MakeFourCharCode(text); }

// Selects itself inside a rectangle of map pixels around its hit box, and refuses a toggle that
// would pass the weight limit, as units do.
class TestUnit : public Unit {
public:
    TestUnit(int32_t id, int16_t owner, const UnitStats& stats) : Unit(id, owner, stats) {}

    bool SelectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
        if (IsSelected() || GetState() == kObjectStateDead || mSprite == nullptr) return false;
        const SpriteBox& box = mSprite->hitBox;
        if (x1 < box.x || y1 < box.y || box.x + box.w < x0 || box.y + box.h < y0) return false;
        return JoinSelection();
    }
    bool Select(bool) override {
        if (gObjects == nullptr) return false;
        gObjects->ClearSelection();
        return JoinSelection();
    }
    bool ToggleSelect(bool) override {
        if (IsSelected() || gObjects == nullptr) return false;
        if (gObjects->GetSelectionWeight() + Stats().populationCost > kSelectionWeightLimit) return false;
        return JoinSelection();
    }
    bool Deselect() override {
        if (!IsSelected()) return false;
        SetSelected(false);
        gObjects->RemoveFromSelection(this);
        return true;
    }
    bool Update(int32_t now) override {
        updates.push_back(now);
        if (leaveOnUpdate) gObjects->RemoveFromPlayerList(this);
        return true;
    }
    bool Think() override {
        ++thoughts;
        return true;
    }
    bool OnStepFinished(int32_t mode) override {
        stepModes.push_back(mode);
        return true;
    }
    void SetHitPoints(int16_t hitPoints, GameObject*, int32_t) override { Stats().hitPoints = hitPoints; }

    int16_t GetCommandRadius(int16_t mode) const override {
        return commandRadius >= 0 ? commandRadius : Unit::GetCommandRadius(mode);
    }
    void WanderLivestock() override { ++wanders; }
    void OccupyCells(int32_t) override { ++occupations; }

    std::vector<int32_t> updates;
    std::vector<int32_t> stepModes;
    int thoughts = 0;
    int wanders = 0;
    int occupations = 0;
    int16_t commandRadius = -1;
    bool leaveOnUpdate = false;

private:
    bool JoinSelection() {
        SetSelected(true);
        gObjects->AddToSelection(this);
        return true;
    }
};

// Earns fixed rates with fixed caps, and records what the manager handed it.
class TestBuilding : public Building {
public:
    TestBuilding(int32_t id, int16_t owner, const BuildingStats& stats) : Building(id, owner, stats) {}

    void ProduceResources(int16_t* rates, int16_t* caps, bool apply, int16_t multiplier,
                          const uint8_t* atLimit) override {
        for (int r = 0; r < kResourceCount; ++r) {
            rates[r] = ownRates[r];
            caps[r] = ownCaps[r];
            seenAtLimit[r] = atLimit[r];
        }
        seenApply = apply;
        seenMultiplier = multiplier;
    }
    int16_t GetPopulationContribution() const override { return population; }
    bool Update(int32_t now) override {
        updates.push_back(now);
        return true;
    }

    int16_t ownRates[kResourceCount] = {};
    int16_t ownCaps[kResourceCount] = {};
    uint8_t seenAtLimit[kResourceCount] = {};
    bool seenApply = false;
    int16_t seenMultiplier = 0;
    int16_t population = 0;
    std::vector<int32_t> updates;
};

class PanelLog : public InterfaceHooks {
public:
    void SetPanelAreaState(int16_t area, int16_t state) override { states.emplace_back(area, state); }
    // The state the selection area (3) was last given; -1 when none.
    int16_t LastSelectionState() const {
        for (auto it = states.rbegin(); it != states.rend(); ++it) {
            if (it->first == 3) return it->second;
        }
        return -1;
    }
    std::vector<std::pair<int16_t, int16_t>> states;
};

class ObjectWorldTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        // A world built for play: the editor's world runs every player locally.
        gInGame = 1;
        mManager = std::make_unique<ObjectManager>();
        gObjects = mManager.get();
        mSession = std::make_unique<NetSession>(kSkarnholdApplicationGuid);
        gNetSession = mSession.get();
        heroskills::ClearAll();
        gSides[0].active = 1;
        gSides[1].active = 1;
        SetPlatformClock(&mClock);
        SetGameTime(0);
        SetInterfaceHooks(&mPanel);
        ResetDroppedMessageCount();
    }

    void TearDown() override {
        mManager->DeleteAll();
        mSprites.clear();
        gObjects = nullptr;
        mManager.reset();
        gNetSession = nullptr;
        mSession.reset();
        SetInterfaceHooks(nullptr);
        SetPlatformClock(nullptr);
    }

    MapSprite* SpriteFor(GameObject& object, uint32_t code, uint8_t kind) {
        mSprites.push_back(std::make_unique<maptest::TestSprite>(code, kind));
        MapSprite* sprite = mSprites.back().get();
        sprite->SetOwner(&object);
        object.SetSprite(sprite);
        return sprite;
    }

    // A unit of the owner's next id, in its list, its sprite at the tile with a 32x24 hit box.
    TestUnit* AddUnit(int16_t owner, int16_t size = 1, const char* code = "AHSW", int16_t x = 0, int16_t y = 0) {
        UnitStats stats{};
        stats.hitPoints = 10;
        stats.populationCost = size;
        auto* unit = new TestUnit(mManager->AllocateId(owner), owner, stats);
        MapSprite* sprite = SpriteFor(*unit, Code(code), kSpriteKindUnit);
        sprite->tileX = x;
        sprite->tileY = y;
        sprite->hitBox = SpriteBox{static_cast<int16_t>(x * 32), static_cast<int16_t>(y * 24), 32, 24};
        EXPECT_TRUE(mManager->AddToPlayerList(unit));
        return unit;
    }

    TestBuilding* AddBuilding(int16_t owner, const char* code = "BBAR") {
        BuildingStats stats{};
        stats.hitPoints = 100;
        auto* building = new TestBuilding(mManager->AllocateId(owner), owner, stats);
        SpriteFor(*building, Code(code), kSpriteKindBuilding);
        EXPECT_TRUE(mManager->AddToPlayerList(building));
        return building;
    }

    std::vector<GameObject*> ListOf(int player) const {
        std::vector<GameObject*> out;
        for (GameObject* o = mManager->FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) out.push_back(o);
        return out;
    }

    std::vector<GameObject*> Selection() const {
        std::vector<GameObject*> out;
        for (GameObject* o = mManager->GetFirstSelected(); o != nullptr; o = o->GetNextSelected()) out.push_back(o);
        return out;
    }

    std::unique_ptr<ObjectManager> mManager;
    std::unique_ptr<NetSession> mSession;
    std::vector<std::unique_ptr<MapSprite>> mSprites;
    FakeClock mClock;
    PanelLog mPanel;
};

}  // namespace objecttest
