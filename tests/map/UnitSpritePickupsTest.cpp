// The local hero's pick-up: which pile of the 3 x 3 square it finds, resource bundles taken at
// once (resources, kMapItemVisibilityMessage hiding the pile), other items opening the exchange panel only
// when the map is free for it and the scene has not just shown it.

#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemVisibilityMessage.h"
#include "net/PlayerState.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "tests/world/PathTestWorld.h"
#include "world/InterfaceHooks.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pathtest::kWalker1;

class FakePanel : public MapPopup {
public:
    FakePanel(uint8_t kind, int* deleted) : mKind(kind), mDeleted(deleted) {}
    ~FakePanel() override {
        if (mDeleted != nullptr) ++*mDeleted;
    }
    void Draw(int32_t, int32_t, int32_t, int32_t) override {}
    uint8_t PanelKind() const override { return mKind; }

private:
    uint8_t mKind;
    int* mDeleted;
};

class PanelHooks : public InterfaceHooks {
public:
    MapPopup* CreateItemExchangePanel() override {
        ++created;
        return new FakePanel(kItemExchangePanelKind, &deleted);
    }
    void InvalidatePanel() override { ++refreshed; }
    int created = 0;
    int refreshed = 0;
    int deleted = 0;
};

class UnitSpritePickupsTest : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        ResetPlayerState();
        gLocalPlayer = 0;
        gGameRunState = kGameRunRunning;
        ResetResourceLimits();
        for (int16_t& r : gSides[0].resources) r = 0;
        mScene = std::make_unique<Scene>(64);
        gScene = mScene.get();
        gScene->tickCount = 1000;
        BuildWorld(std::vector<std::string>(12, std::string(12, '.')));
        SetInterfaceHooks(&mHooks);
        ResetDroppedMessageCount();
    }

    void TearDown() override {
        SetInterfaceHooks(nullptr);
        if (gMap != nullptr) gMap->ClosePopup();
        for (auto& item : mItems) gObjects->UnregisterId(item->GetId());
        mItems.clear();
        ShutDownWorld();
        mUnitSprites.clear();
        gScene = nullptr;
        mScene.reset();
        PathTestWorld::TearDown();
    }

    UnitSprite* AddHero(int32_t x, int32_t y) {
        Unit* unit = AddUnit(kWalker1, 0, x, y);
        auto sprite = std::make_unique<UnitSprite>(gUnitTypes[kWalker1].code, 0, 4, 0, -1);
        unit->ClearFootprint();
        unit->SetSprite(sprite.get());
        sprite->PlaceAtTile(x, y, unit);
        mUnitSprites.push_back(std::move(sprite));
        return mUnitSprites.back().get();
    }

    // A pile of one entry of the item type and amount lying at (x, y), with an id of the
    // neutral block.
    MapItem* AddPile(int32_t x, int32_t y, int32_t type, int32_t amount, bool hidden = false) {
        MapItemRecord record{};
        record.entries[0].type = type;
        record.entries[0].amount = amount;
        record.entryCount = 1;
        record.hidden = hidden ? 1 : 0;
        record.tileX = x;
        record.tileY = y;
        auto item = std::make_unique<MapItem>(record, nullptr, gObjects->AllocateId(kMapItemOwner));
        gObjects->RegisterObject(item.get());
        gPathGrid->SetItemPile(x, y, item.get());
        mItems.push_back(std::move(item));
        return mItems.back().get();
    }

    static int32_t Held(int resource) { return gSides[0].resources[resource]; }

    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<UnitSprite>> mUnitSprites;
    std::vector<std::unique_ptr<MapItem>> mItems;
    PanelHooks mHooks;
};

TEST_F(UnitSpritePickupsTest, EachBundleTypeFillsItsResourceAndIsHiddenEverywhere) {
    const struct {
        int32_t type;
        int resource;
    } cases[] = {{14, 0}, {15, 1}, {16, 3}, {17, 2}};
    UnitSprite* hero = AddHero(5, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        for (int16_t& r : gSides[0].resources) r = 0;
        MapItem* pile = AddPile(6, 4, c.type, 120);
        EXPECT_TRUE(hero->CheckItemsNearby());
        for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(Held(r), r == c.resource ? 120 : 0) << r;
        // kMapItemVisibilityMessage ran here as on every machine: the pile is gone for the next look.
        EXPECT_EQ(pile->Record().hidden, 1);
        EXPECT_FALSE(hero->CheckItemsNearby());
        gPathGrid->SetItemPile(6, 4, nullptr);
    }
    EXPECT_EQ(mHooks.created, 0);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(UnitSpritePickupsTest, OnlyTheFirstPileOfARowInsideTheSquareCounts) {
    UnitSprite* hero = AddHero(5, 5);
    // Two tiles away: outside the square.
    AddPile(7, 5, 14, 10);
    AddPile(5, 3, 14, 10);
    EXPECT_FALSE(hero->CheckItemsNearby());
    // A taken pile first in the top row hides the bundle behind it in that row...
    AddPile(4, 4, 14, 0, true);
    AddPile(6, 4, 14, 10);
    EXPECT_FALSE(hero->CheckItemsNearby());
    EXPECT_EQ(Held(0), 0);
    // ...but not the one in the next row.
    AddPile(4, 5, 15, 7);
    EXPECT_TRUE(hero->CheckItemsNearby());
    EXPECT_EQ(Held(1), 7);
    EXPECT_EQ(Held(0), 0);
}

TEST_F(UnitSpritePickupsTest, AnEmptyPileIsNotAvailableAndTheSquareStopsAtTheMapEdge) {
    UnitSprite* hero = AddHero(0, 0);
    MapItem* empty = AddPile(1, 0, 14, 10);
    empty->Record().entryCount = 0;
    EXPECT_FALSE(hero->CheckItemsNearby());
    AddPile(1, 1, 16, 9);
    EXPECT_TRUE(hero->CheckItemsNearby());
    EXPECT_EQ(Held(3), 9);
}

TEST_F(UnitSpritePickupsTest, AnItemOpensTheExchangePanelWhenTheMapIsFreeForIt) {
    UnitSprite* hero = AddHero(5, 5);
    MapItem* sword = AddPile(5, 6, 0, 1);
    EXPECT_TRUE(hero->CheckItemsNearby());
    ASSERT_NE(gMap->Popup(), nullptr);
    EXPECT_EQ(gMap->Popup()->PanelKind(), kItemExchangePanelKind);
    EXPECT_EQ(mHooks.created, 1);
    EXPECT_EQ(mHooks.refreshed, 1);
    EXPECT_EQ(sword->Record().hidden, 0);

    // An open exchange panel is replaced by a new one.
    EXPECT_TRUE(hero->CheckItemsNearby());
    EXPECT_EQ(mHooks.created, 2);
    EXPECT_EQ(mHooks.deleted, 1);

    // Right after the panel was shown the scene's count is low: nothing opens, yet the item was seen.
    gScene->tickCount = 200;
    EXPECT_TRUE(hero->CheckItemsNearby());
    EXPECT_EQ(mHooks.created, 2);

    // Another panel keeps the map.
    gScene->tickCount = 1000;
    gMap->ClosePopup();
    int otherDeleted = 0;
    gMap->AttachPopup(new FakePanel(2, &otherDeleted));
    EXPECT_TRUE(hero->CheckItemsNearby());
    EXPECT_EQ(mHooks.created, 2);
    EXPECT_EQ(gMap->Popup()->PanelKind(), 2);
    EXPECT_EQ(otherDeleted, 0);
    EXPECT_EQ(Held(0) + Held(1) + Held(2) + Held(3), 0);
}

TEST_F(UnitSpritePickupsTest, AttachingASecondPanelKeepsTheFirst) {
    int firstDeleted = 0;
    int secondDeleted = 0;
    auto* first = new FakePanel(2, &firstDeleted);
    gMap->AttachPopup(first);
    gMap->AttachPopup(new FakePanel(4, &secondDeleted));
    EXPECT_EQ(gMap->Popup(), first);
    EXPECT_EQ(firstDeleted, 0);
    EXPECT_EQ(secondDeleted, 1);
    gMap->ClosePopup();
    EXPECT_EQ(gMap->Popup(), nullptr);
    EXPECT_EQ(firstDeleted, 1);
}

}  // namespace
