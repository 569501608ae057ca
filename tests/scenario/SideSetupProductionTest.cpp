// A triggered production request at a building: started at once when the building is idle,
// queued behind its product with the panel told otherwise, nothing for a missing building.

#include "tests/scenario/SideSetupWorld.h"

#include "world/InterfaceHooks.h"
#include "world/OrderNode.h"

#include <vector>

namespace sidesetuptest {
namespace {

// Each test sends production requests through QueueProductionAtBuilding and judges them by the
// orders left on the building and by the events the panel hook recorded. The fixture swaps the
// global hook for the recorder and makes sure the object table can find its one building by id. A
// product code already set on the building is what makes it busy, so the first test sets one and
// the second leaves the building idle.
struct PanelEventSeen {
    int16_t kind;
    int16_t side;
    int32_t id;
    bool operator==(const PanelEventSeen&) const = default;
};

class RecordingHooks : public InterfaceHooks {
public:
    // The kind is narrowed to int16_t so that a recorded event compares with plain numbers, as in
    // {1, 5, id}.
    void ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) override {
        events.push_back({static_cast<int16_t>(kind), side, objectId});
    }
    std::vector<PanelEventSeen> events;
};

class QueueProductionTest : public SideSetupWorld {
protected:
    void SetUp() override {
        SideSetupWorld::SetUp();
        mSavedHooks = gInterfaceHooks;
        gInterfaceHooks = &mHooks;
        mBuilding = AddBuilding(2, 4, 4, 1, 1);
        // The request names its building by id, so the lookup must find it; registering only after
        // a failed lookup avoids a second entry.
        if (mObjects.FindBuilding(mBuilding->GetId()) == nullptr) mObjects.RegisterObject(mBuilding);
    }
    void TearDown() override {
        mBuilding->Orders().Clear();
        // The recorder is a member of the fixture, so the global pointer must leave it before the
        // fixture is destroyed.
        gInterfaceHooks = mSavedHooks;
        SideSetupWorld::TearDown();
    }
    RecordingHooks mHooks;
    InterfaceHooks* mSavedHooks = nullptr;
    Building* mBuilding = nullptr;
};

constexpr uint32_t kProduct = MakeFourCharCode("AHIX");
constexpr uint32_t kNext = MakeFourCharCode("AHMX");

TEST_F(QueueProductionTest, ABusyBuildingQueuesTheCodeAndTellsThePanel) {
    mBuilding->SetProductCode(kProduct);
    // Any side may ask: the order carries who did.
    QueueProductionAtBuilding(5, mBuilding->GetId(), kNext);
    ASSERT_EQ(mBuilding->Orders().Count(), 1);
    const OrderNode* order = mBuilding->Orders().Tail();
    EXPECT_EQ(order->kind, kOrderProduce);
    EXPECT_EQ(order->targetPlayer, 5);
    EXPECT_EQ(static_cast<uint32_t>(order->targetId), kNext);
    EXPECT_EQ(mBuilding->GetProductCode(), kProduct) << "the running product goes on";
    // The event carries the asking side, 5, the same number the order holds as targetPlayer.
    EXPECT_EQ(mHooks.events, (std::vector<PanelEventSeen>{{1, 5, mBuilding->GetId()}}));
}

TEST_F(QueueProductionTest, AnIdleOrMissingBuildingQueuesNothingAndTellsNoOne) {
    QueueProductionAtBuilding(2, mBuilding->GetId(), kNext);
    EXPECT_TRUE(mBuilding->Orders().IsEmpty()) << "an idle building starts the product itself";
    QueueProductionAtBuilding(2, mBuilding->GetId() + 1, kNext);
    QueueProductionAtBuilding(2, -1, kNext);
    QueueProductionAtBuilding(2, 999999, kNext);
    EXPECT_TRUE(mBuilding->Orders().IsEmpty());
    EXPECT_TRUE(mHooks.events.empty());
}

}  // namespace
}  // namespace sidesetuptest
