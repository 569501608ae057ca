#pragma once
// The message handler tests' small world: the path test world's map, grid and object manager on a
// 20 x 10 field with a short wall, a scene (a sprite takes its cells when the scene puts it in its
// row), and units made the way every machine makes them, through message 250. The units and
// sprites the handlers create are freed again.

#include "engine/sprites/SpriteSet.h"
#include "map/Scene.h"
#include "rules/GameDataTables.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/PlayerState.h"
#include "net/UnitSpawnMessage.h"
#include "tests/world/PathTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nettest {

inline const std::vector<std::string> kField = {
    "....................",
    "....................",
    "....................",
    "....................",
    "..........#.........",
    "..........#.........",
    "....................",
    "....................",
    "....................",
    "....................",
};

class UnitMessageWorld : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        gUnitTypeCount = pathtest::kFlier2 + 1;
        gLocalPlayer = 0;
        gUnitTypes[pathtest::kWalker1].hitPoints = 12;
        BuildWorld(kField);
        // A sprite takes its cells when the scene puts it in its row.
        mScene = std::make_unique<Scene>(mHeight);
        gScene = mScene.get();
        ResetDroppedMessageCount();
    }
    void TearDown() override {
        FreeUnits();
        // What blows and deaths left behind (effects, bursts, missiles) belongs to the scene.
        mScene->DeleteAllSprites();
        gScene = nullptr;
        mScene.reset();
        ResetDroppedMessageCount();
        PathTestWorld::TearDown();
    }

    // One building type, the tower "BTWR", on a single cell.
    static void DefineOneCellTower() {
        gBuildingTypes[0] = BuildingType{};
        gBuildingTypes[0].code = MakeSpriteCode("BTWR");
        gBuildingTypes[0].footprintWidth = 1;
        gBuildingTypes[0].footprintHeight = 1;
        gBuildingTypeCount = 1;
    }

    // The handler's units and sprites are the test's to free.
    void FreeUnits() {
        for (int p = 0; p < kSideCount; ++p) {
            while (GameObject* object = mObjects.FirstObjectOf(p)) {
                MapSprite* sprite = object->GetSprite();
                // A death may leave an item pile among them.
                if (Unit* unit = ObjectCast<Unit>(object)) unit->ClearFootprint();
                mObjects.RemoveFromPlayerList(object);
                mObjects.UnregisterId(object->GetId());
                object->Destroy(kDestroyFree);
                delete sprite;
            }
        }
    }

    static uint32_t WalkerCode() { return gUnitTypes[pathtest::kWalker1].code; }

    static void Apply(const UnitSpawnRecord& record) {
        GameMessage message = {};
        message.header.type = kUnitSpawnMessage;
        record.Encode(message.payload);
        ExecuteGameMessage(&message);
    }

    int32_t UnitCount() const {
        int32_t count = 0;
        for (int p = 0; p < kSideCount; ++p) {
            for (GameObject* o = mObjects.FirstObjectOf(p); o != nullptr; o = o->GetNextOfPlayer()) ++count;
        }
        return count;
    }

    // A record naming a fresh id of the player.
    UnitSpawnRecord WithId(int16_t player, int32_t x, int32_t y) {
        UnitSpawnRecord record = UnitSpawnRecord::Request(player, WalkerCode(), x, y);
        record.id = mObjects.AllocateId(player);
        return record;
    }

    std::unique_ptr<Scene> mScene;

    // A unit of the walker type made through message 250 with a fresh id, standing at (x, y).
    Unit* Spawn(int16_t player, int32_t x, int32_t y) {
        const UnitSpawnRecord record = WithId(player, x, y);
        Apply(record);
        return static_cast<Unit*>(mObjects.FindById(record.id, player));
    }
};

}  // namespace nettest
