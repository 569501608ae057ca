#pragma once
// A small played world for the pointer tests: an open 64 x 64 map with its path grid, a scene
// whose rows hold every object's sprite (one tile hit boxes, all seen), player 0 local, player 2
// its ally, player 1 the enemy, and a fog that can hide or shroud single tiles. It holds a
// worker, two soldiers, a building site, a resource site, a tower, a production building, a
// trainer, a transport, livestock, an enemy, an ally, the hero and a special site.

#include "engine/core/Options.h"
#include "gameui/CommandState.h"
#include "gameui/GameScreen.h"
#include "gameui/PlayerCommand.h"
#include "gameui/WallPlacement.h"
#include "map/FogOfWar.h"
#include "map/Scene.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "scenario/GameTick.h"
#include "scenario/GameWorldState.h"
#include "tests/world/PathTestWorld.h"
#include "world/PlayerHeroes.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace mousetest {

using pathtest::kArcher1;
using pathtest::kFlier1;
using pathtest::kWalker1;

// Fog and shroud over single tiles; every other tile is explored and in sight.
class TileFog : public FogOfWar {
public:
    TileFog() : FogOfWar(true, true, 64, 64) {}
    bool IsTileVisible(int32_t x, int32_t y) const override {
        return fogged.count({x, y}) == 0 && unexplored.count({x, y}) == 0;
    }
    bool IsTileExplored(int32_t x, int32_t y) const override { return unexplored.count({x, y}) == 0; }
    std::set<std::pair<int32_t, int32_t>> fogged;
    std::set<std::pair<int32_t, int32_t>> unexplored;
};

struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// The middle of a tile on the screen (the view starts at tile 0, 0).
inline ScreenPoint At(int32_t tileX, int32_t tileY) { return {tileX * 32 + 16, tileY * 24 + 12}; }

class MouseWorld : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        BuildWorld(std::vector<std::string>(64, std::string(64, '.')));
        gLocalPlayer = 0;
        for (int p = 0; p < 3; ++p) gSides[p].active = 1;
        std::memset(gAlliances, 0, sizeof gAlliances);
        for (int p = 0; p < kSideCount; ++p) gAlliances[p][p] = 1;
        gAlliances[0][2] = gAlliances[2][0] = 1;
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        mSession = std::make_unique<NetSession>(kSkarnholdApplicationGuid);
        mSession->SetHost(false);
        gNetSession = mSession.get();
        mSession->SetOutgoingTap(&MouseWorld::Tap, this);
        gPanelTop = 450;
        gOptions.mouseCommandStyle = 1;
        gQuestSetting = 1;
        gUnitTypes[kWalker1].attackTargets = 1;
        gUnitTypes[kWalker1].attack.damage = 5;
        gUnitTypes[kArcher1].abilities[0].kind = 50;  // build skill
        gUnitTypes[kArcher1].abilities[0].value = 5;
        // What the worker may lay down, in slots the fixture's own buildings leave alone.
        gBuildingTypeCount = 20;
        int16_t slot = 12;
        for (const char* code : {"BPSM", "BWG0", "BWG1", "BWG2"}) {
            gBuildingTypes[slot] = BuildingType{};
            gBuildingTypes[slot].code = MakeFourCharCode(code);
            gBuildingTypes[slot].footprintWidth = 1;
            gBuildingTypes[slot].footprintHeight = 1;
            ++slot;
        }

        worker = Add(kArcher1, 0, 2, 2);
        soldier = Add(kWalker1, 0, 4, 2);
        soldier2 = Add(kWalker1, 0, 6, 2);
        transport = Add(kWalker1, 0, 2, 6);
        transport->SetAbilityMask(kAbilityTransport);
        sheep = Add(kWalker1, 0, 4, 6, "ACSH");
        enemy = Add(kWalker1, 1, 16, 2);
        enemyFlier = Add(kFlier1, 1, 18, 2);
        enemyFlier->SetAbilityMask(kAbilityAirborne);
        ally = Add(kWalker1, 2, 16, 6);
        hero = Add(kWalker1, 0, 2, 10);
        hero->Stats().heroFlag = 1;
        gPlayerHeroes[0] = hero;
        site = Place(0, 8, 6, "BPAC");
        site->SetWorkPending(true);
        farm = Place(0, 10, 6, "BRG1");
        farm->SetRate(0, 5);
        tower = Place(0, 12, 6, "BWTC");
        workshop = Place(0, 8, 10, "BPAC");
        barracks = Place(0, 10, 10, "BPSM");
        shrine = Place(kNeutralOwner, 20, 10, "BZMA");
    }

    void TearDown() override {
        Select({});
        gPlayerHeroes[0] = nullptr;
        gFogOfWar = nullptr;
        mSession->SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        PathTestWorld::TearDown();
        // What spells and deaths left behind (effects, bursts) belongs to the scene.
        mScene->DeleteAllSprites();
        gScene = nullptr;
        mScene.reset();
        SetWallFitTest(nullptr);
    }

    Unit* Add(int16_t slot, int16_t owner, int32_t x, int32_t y, const char* code = nullptr) {
        Unit* unit = AddUnit(static_cast<pathtest::TypeSlot>(slot), owner, x, y);
        if (code != nullptr) mSprites.back()->code = MakeFourCharCode(code);
        Show(*mSprites.back(), x, y);
        return unit;
    }

    Building* Place(int16_t owner, int32_t x, int32_t y, const char* code) {
        Building* building = AddBuilding(owner, x, y, 1, 1);
        mSprites.back()->code = MakeFourCharCode(code);
        Show(*mSprites.back(), x, y);
        return building;
    }

    void Show(MapSprite& sprite, int32_t x, int32_t y) {
        sprite.hitBox = SpriteBox{static_cast<int16_t>(x * 32), static_cast<int16_t>(y * 24), 31, 23};
        sprite.seen = 1;
        sprite.visible = 1;
        mScene->InsertInRow(&sprite);
    }

    // The selection in the order given.
    void Select(std::initializer_list<GameObject*> objects) {
        while (GameObject* head = mObjects.GetFirstSelected()) {
            head->SetSelected(false);
            mObjects.RemoveFromSelection(head);
        }
        std::vector<GameObject*> list(objects);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            (*it)->SetSelected(true);
            mObjects.AddToSelection(*it);
        }
    }

    struct Result {
        bool execute;
        PlayerCommand command;
    };
    static Result Mouse(int32_t kind, bool left, ScreenPoint at, int32_t modifiers = 0) {
        Result result{false, {}};
        result.execute = GameScreen::MouseToCommand(kind, left, at.x, at.y, modifiers, result.command);
        return result;
    }
    static Result Press(bool left, ScreenPoint at, int32_t modifiers = 0) { return Mouse(1, left, at, modifiers); }
    static Result Release(bool left, ScreenPoint at, int32_t modifiers = 0) { return Mouse(2, left, at, modifiers); }
    static Result Drag(ScreenPoint at, int32_t modifiers = 0) { return Mouse(3, true, at, modifiers); }
    // A left press and release at one point.
    static Result Click(ScreenPoint at, int32_t modifiers = 0) {
        (void)Press(true, at, modifiers);
        return Release(true, at, modifiers);
    }

    static void Tap(void* context, const GameMessage& message) {
        static_cast<MouseWorld*>(context)->sent.push_back(message);
    }

    std::unique_ptr<Scene> mScene;
    std::unique_ptr<NetSession> mSession;
    std::vector<GameMessage> sent;
    Unit* worker = nullptr;
    Unit* soldier = nullptr;
    Unit* soldier2 = nullptr;
    Unit* transport = nullptr;
    Unit* sheep = nullptr;
    Unit* enemy = nullptr;
    Unit* enemyFlier = nullptr;
    Unit* ally = nullptr;
    Unit* hero = nullptr;
    Building* site = nullptr;
    Building* farm = nullptr;
    Building* tower = nullptr;
    Building* workshop = nullptr;
    Building* barracks = nullptr;
    Building* shrine = nullptr;
};

}  // namespace mousetest
