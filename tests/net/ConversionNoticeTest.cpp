// Message 541: a keep starting to convert sounds the alarm only for the player whose building it
// threatens, and only while the keep lies outside that player's view; the minimap flashes when
// the alarm played.

#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "net/ConversionNoticeMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/GameDataTables.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

class AlarmScene : public Scene {
public:
    explicit AlarmScene(int32_t rows) : Scene(rows) {}
    bool PlayAnnouncement(int16_t type) override {
        played.push_back(type);
        return true;
    }
    std::vector<int16_t> played;
};

class FlashLog : public InterfaceHooks {
public:
    void FlashMinimap(int32_t x, int32_t y) override { flashes.emplace_back(x, y); }
    std::vector<std::pair<int32_t, int32_t>> flashes;
};

class ConversionNoticeTest : public nettest::UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        mScene = std::make_unique<AlarmScene>(mHeight);
        gScene = mScene.get();
        SetInterfaceHooks(&mHooks);
        gLocalPlayer = 0;
    }
    void TearDown() override {
        // The buildings and sprites are the fixture's: neither the scene nor the unit clean-up
        // may delete them.
        for (MapSprite* sprite : mInRows) {
            mScene->RemoveFromRow(sprite);
            mObjects.RemoveFromPlayerList(sprite->owner);
        }
        SetInterfaceHooks(nullptr);
        UnitMessageWorld::TearDown();
    }

    AlarmScene& Alarms() { return static_cast<AlarmScene&>(*mScene); }

    // A building of the owner on one cell at (x, y), in the scene's row. Enemies aim at codes
    // whose second letter is A, K, P or R.
    Building* Place(int16_t owner, int32_t x, int32_t y, const char* code) {
        Building* building = AddBuilding(owner, x, y, 1, 1);
        MapSprite* sprite = mSprites.back().get();
        sprite->code = MakeFourCharCode(code);
        gBuildingTypes[building->GetTypeIndex()].code = sprite->code;
        gBuildingTypeCount = kBuildingTypeSlots;
        mScene->InsertInRow(sprite);
        mInRows.push_back(sprite);
        return building;
    }

    static void Notice(const Building& keep) {
        GameMessage message = {};
        message.header.type = kConversionNoticeMessage;
        uint8_t bytes[kConversionNoticeRecordSize];
        EncodeRecord(ConversionNoticeRecord{static_cast<int16_t>(keep.GetId())}, bytes);
        std::memcpy(message.payload, bytes, sizeof bytes);
        ExecuteGameMessage(&message);
    }

    FlashLog mHooks;
    std::vector<MapSprite*> mInRows;
};

TEST_F(ConversionNoticeTest, TheAlarmSoundsOnlyForAThreatenedPlayerWhoseViewMissesTheKeep) {
    Building* keep = Place(1, 5, 3, "BCAS");
    Place(0, 8, 3, "BKEP");
    // The view shows the field's corner, keep and all: nothing plays.
    gMap->PlaceView(0, 0);
    Notice(*keep);
    EXPECT_TRUE(Alarms().played.empty());
    EXPECT_TRUE(mHooks.flashes.empty());

    // Looking elsewhere, the alarm plays and the minimap flashes at the keep.
    gMap->PlaceView(150, 150);
    ASSERT_GT(gMap->ViewCenterX() - gMap->ViewWidthInTiles() / 2, 5);
    Notice(*keep);
    EXPECT_EQ(Alarms().played, (std::vector<int16_t>{0}));
    EXPECT_EQ(mHooks.flashes, (std::vector<std::pair<int32_t, int32_t>>{{5, 3}}));

    // Another player's machine: no building of its own within the radius.
    Alarms().played.clear();
    gLocalPlayer = 2;
    Notice(*keep);
    EXPECT_TRUE(Alarms().played.empty());
    EXPECT_EQ(DroppedMessageCount(), 0);
}

}  // namespace
