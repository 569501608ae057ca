// The base of every world object: ids from the serial, owners, the base bodies of the slots a
// feature or item keeps, removal, and the node list.

#include "tests/world/ObjectWorldFixture.h"
#include "world/GameObject.h"

#include <gtest/gtest.h>

namespace {

using objecttest::ObjectWorldTest;

// Nothing but the base: the class every feature and item overrides only a few slots of.
class PlainObject : public GameObject {
public:
    // The kind is set in the body, once the base constructor has run, so GetKind answers
    // kObjectKindFeature in the tests below.
    PlainObject(int16_t player, int32_t id) : GameObject(player, nullptr, id) { mKind = kObjectKindFeature; }
};

TEST(GameObjectTest, SerialIdsAreTakenOnlyWhenAsked) {
    // A fixed start makes the ids predictable: the first object takes 500, the second 501, and the
    // counter ends at 502 because the explicit 4321 never touches it.
    gObjectSerial = 500;
    PlainObject first(6, kTakeSerialId);
    PlainObject second(6, kTakeSerialId);
    PlainObject explicitId(2, 4321);
    EXPECT_EQ(first.GetId(), 500);
    EXPECT_EQ(second.GetId(), 501);
    EXPECT_EQ(explicitId.GetId(), 4321);
    EXPECT_EQ(gObjectSerial, 502) << "an explicit id leaves the serial alone";

    // The one player number given to the constructor fills all three owner values.
    EXPECT_EQ(explicitId.GetOwner(), 2);
    EXPECT_EQ(explicitId.GetSeenOwner(), 2);
    EXPECT_EQ(explicitId.GetInitialOwner(), 2);
    EXPECT_EQ(explicitId.GetState(), kObjectStateIdle);
    EXPECT_FALSE(explicitId.IsSelected());
    EXPECT_FALSE(explicitId.IsInPlayerList());
    EXPECT_EQ(explicitId.GetWaitTicks(), 0);
    EXPECT_EQ(explicitId.GetNodes(), nullptr);
}

TEST(GameObjectTest, BaseBodiesAnswerNothingAndHoldNoValues) {
    PlainObject object(6, 1);
    // The values start out non-zero, so the zeros checked below prove that the base bodies write
    // their output instead of leaving it alone.
    DefenseRows defense{{7, 7, 7, 7, 7}};
    AttackValues attack{9, 9, 9};
    object.GetDefense(defense, 1);
    object.GetAttackValues(attack, 1);
    for (int16_t row : defense.rows) EXPECT_EQ(row, 0);
    EXPECT_EQ(attack.damage, 0);
    EXPECT_EQ(attack.damageKind, 0);
    EXPECT_EQ(attack.range, 0);
    EXPECT_EQ(object.GetHitPoints(), 0) << "features and items are never living targets";
    EXPECT_EQ(object.GetMaxHitPoints(1), 0);
    EXPECT_FALSE(object.MoveTo(3, 4, 0));
    EXPECT_FALSE(object.Select(true));
    EXPECT_FALSE(object.SelectInRect(0, 0, 1000, 1000));
    EXPECT_FALSE(object.IsTargetable(0));
    // Unlike the refusals above, these base bodies answer true, so a class that overrides none of
    // them reports success.
    EXPECT_TRUE(object.Update(100));
    EXPECT_TRUE(object.Think());
    EXPECT_TRUE(object.ReservedQuery(0));
    EXPECT_TRUE(object.Save(nullptr));
    EXPECT_EQ(object.GetKind(), kObjectKindFeature);

    object.EnterContainer();
    EXPECT_TRUE(object.IsHidden());
    object.LeaveContainer(40, 50);
    EXPECT_FALSE(object.IsHidden());
}

TEST(GameObjectTest, NodesArePushedAtTheHeadAndFreedTogether) {
    PlainObject object(6, 1);
    PlainObject a(3, 30);
    PlainObject b(4, 40);
    // A node carries the id and owner of the object added. With a added before b, the list reads
    // 40, then 30, then null.
    object.AddNode(a);
    object.AddNode(b);
    const ObjectNode* head = object.GetNodes();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->id, 40);
    EXPECT_EQ(head->owner, 4);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->id, 30);
    EXPECT_EQ(head->next->next, nullptr);
    // Freeing must also clear the head, or GetNodes would hand out a pointer to freed nodes.
    object.FreeNodes();
    EXPECT_EQ(object.GetNodes(), nullptr);
}

TEST_F(ObjectWorldTest, RemoveLeavesSelectionAndListAndHandsTheObjectToTheNeutralSide) {
    objecttest::TestUnit* kept = AddUnit(0);
    objecttest::TestUnit* selected = AddUnit(0);
    objecttest::TestUnit* plain = AddUnit(0);
    // Two units are selected and the third is not, so both paths through Remove are covered.
    ASSERT_TRUE(kept->Select(false));
    ASSERT_TRUE(selected->ToggleSelect(false));

    // The qualified name calls the base body directly, whatever TestUnit may override.
    selected->GameObject::Remove();
    EXPECT_FALSE(selected->IsSelected());
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{kept}));
    EXPECT_FALSE(selected->IsInPlayerList());
    EXPECT_EQ(selected->GetOwner(), kNeutralOwner);

    plain->GameObject::Remove();
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{kept})) << "an unselected object leaves the selection alone";
    EXPECT_EQ(plain->GetOwner(), kNeutralOwner);
    // Both removed units have left player 0's list, selected or not; only the untouched one
    // remains.
    EXPECT_EQ(ListOf(0), (std::vector<GameObject*>{kept}));

    // Out of every list, the manager no longer deletes them.
    selected->Destroy(kDestroyFree);
    plain->Destroy(kDestroyFree);
}

}  // namespace
