#pragma once
// Walkers with real unit sprites on the path tests' small maps, run frame by frame as the scene's
// tick runs them: 25 ms of game and system time, the waiting list counted down twice, every
// walker's sprite animated. Used by the walking and replay tests.

#include "engine/sprites/SpriteSet.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/PlayerState.h"
#include "net/UnitStepMessage.h"
#include "rules/Alliances.h"
#include "tests/world/PathTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace walktest {

using pathtest::kWalker1;

inline constexpr int16_t kLocalOwner = 0;
inline constexpr int16_t kRemoteOwner = 1;

// The facing a step toward a neighbouring cell must show: 0 north, clockwise to 7 north-west.
inline int32_t ExpectedFacing(uint32_t from, uint32_t to) {
    static constexpr int32_t kByDelta[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}};
    const int32_t dx = std::clamp(CellX(to) - CellX(from), -1, 1);
    const int32_t dy = std::clamp(CellY(to) - CellY(from), -1, 1);
    return kByDelta[dy + 1][dx + 1];
}

class UnitWalkWorld : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        gLocalPlayer = kLocalOwner;
        gAlliances[0][0] = 1;
        gAlliances[1][1] = 1;
        gSprites = &mSpriteSet;
        gUnitTypeCount = pathtest::kFlier2 + 1;
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        UnitType& type = gUnitTypes[kWalker1];
        type.walkFactor[0] = 4;
        type.walkFactor[1] = 4;
        type.otherWalkFactor[0] = 4;
        type.otherWalkFactor[1] = 4;
        type.armor = 10;   // the speed word
        for (uint8_t& w : type.walkSteps) w = 1;
        SetFrames(kUnitActionStand, 1);
        SetFrames(kUnitActionWalk, 4);
        SetGameTime(10000);
        ResetDroppedMessageCount();
    }

    void TearDown() override {
        ShutDownWorld();
        mUnitSprites.clear();
        // What blows and deaths left behind (effects, bursts, missiles) belongs to the scene.
        mScene->DeleteAllSprites();
        gScene = nullptr;
        mScene.reset();
        gSprites = nullptr;
        PathTestWorld::TearDown();
    }

    void SetFrames(int32_t action, uint8_t frames) {
        AniRecord* record = mSpriteSet.GetMutableRecord(mSpriteSet.GetCategoryIndex(kSpriteCategoryUnits, kWalker1));
        ASSERT_NE(record, nullptr);
        record->actions[action].present = 1;
        record->actions[action].frameCount = frames;
    }

    // A walker with a unit sprite of its own, standing on (x, y) and found through the id table.
    Unit* AddWalker(int16_t owner, int32_t x, int32_t y, int32_t facing = 4) {
        Unit* unit = AddUnit(kWalker1, owner, x, y);
        unit->Stats().armor = 10;
        auto sprite = std::make_unique<UnitSprite>(gUnitTypes[kWalker1].code, 0, facing, 0, -1);
        unit->ClearFootprint();
        unit->SetSprite(sprite.get());
        sprite->PlaceAtTile(x, y, unit);
        mUnitSprites.push_back(std::move(sprite));
        EXPECT_TRUE(mObjects.AddToPlayerList(unit));
        return unit;
    }

    static uint32_t CellOf(const Unit* unit) {
        return PackCell(unit->GetSprite()->GetTileColumn(), unit->GetSprite()->GetTileRow());
    }

    // One frame: 25 ms of game and system time, the waiting list counted down twice as the
    // scene's tick does, and every walker's sprite animated.
    void Frame() {
        mClock.Advance(25);
        SetGameTime(gGameTimeMs + 25);
        mObjects.WakeWaitingUnits();
        mObjects.WakeWaitingUnits();
        for (const auto& sprite : mUnitSprites) {
            if (sprite->playing != 0) (void)sprite->Animate(gGameTimeMs);
        }
    }

    struct Trace {
        std::vector<uint32_t> cells;     // every cell entered, in order
        std::vector<int32_t> facings;    // the sprite's facing once each step is under way
        int32_t waitingFrames = 0;
    };

    // Runs frames until the unit has no order and stands, or the limit; records what it did from
    // the cell it stood on when the order was given (the first step starts with the order).
    Trace RunUntilIdle(Unit* unit, uint32_t from, int32_t limit, const std::function<void(int32_t)>& perFrame = {}) {
        Trace trace;
        uint32_t cell = from;
        if (CellOf(unit) != cell) {
            cell = CellOf(unit);
            trace.cells.push_back(cell);
            trace.facings.push_back(unit->GetSprite()->facing);
        }
        for (int32_t frame = 0; frame < limit; ++frame) {
            if (unit->Orders().IsEmpty() && unit->GetSprite()->playing == 0) break;
            if (perFrame) perFrame(frame);
            Frame();
            if (unit->IsWaiting()) ++trace.waitingFrames;
            if (CellOf(unit) != cell) {
                cell = CellOf(unit);
                trace.cells.push_back(cell);
            }
            if (!trace.cells.empty() && trace.facings.size() < trace.cells.size() &&
                unit->GetSprite()->action == kUnitActionWalk) {
                trace.facings.push_back(unit->GetSprite()->facing);
            }
        }
        return trace;
    }

    // kUnitStepMessage as another machine's copy arrives here.
    static void DeliverStep(const Unit* unit, int32_t x, int32_t y, int32_t speed) {
        GameMessage message = {};
        message.header.type = kUnitStepMessage;
        MakeUnitStepRecord(unit->GetOwner(), speed, unit->GetId(), x, y).Encode(message.payload);
        ExecuteGameMessage(&message);
    }

    SpriteSet mSpriteSet{64, 1 << 20};
    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<UnitSprite>> mUnitSprites;
};

inline const std::vector<std::string> kOpen(12, std::string(16, '.'));

}  // namespace walktest
