// A building changing hands. The host decides a capture and tells the others in kObjectStateMessage,
// whose handler captures the building there too; a second capture by the same side changes
// nothing, so the host's own copy of the message is harmless.

#include "world/Building.h"

#include "map/MapSprite.h"
#include "net/NetSession.h"
#include "net/ObjectStateMessage.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/GameStatistics.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

void Building::ChangeOwner(int16_t newOwner) {
    if (!IsValidSide(newOwner)) return;
    if (gObjects != nullptr) gObjects->RemoveFromPlayerList(this);
    mOwner = newOwner;
    if (mSprite != nullptr && mSprite->IsVisible()) mSeenOwner = newOwner;
    mStats.side = newOwner;
    if (gObjects != nullptr) {
        (void)gObjects->AddToPlayerList(this);
        gObjects->SetIdPlayer(mId, newOwner);
    }
}

void Building::HandOverTo(int16_t newOwner) {
    CancelAllProduction();
    if (mConverting != 0) ClearConversion();
    SetHeld(false);
    if (IsSelected() && gObjects != nullptr && newOwner != gLocalPlayer) gObjects->RemoveFromSelection(this);
    ChangeOwner(newOwner);
}

void Building::Capture(int16_t, GameObject* captor, int32_t) {
    if (captor == nullptr || mState == kObjectStateDead || mStats.hitPoints <= 0) return;
    const int16_t newOwner = captor->GetOwner();
    if (!IsValidSide(newOwner) || newOwner == mOwner) return;
    const int16_t formerOwner = mOwner;
    HandOverTo(newOwner);
    (void)RecordBuildingStatistic(mStats.typeIndex, kBuildingEventCaptured, newOwner, formerOwner);
    if (mSprite != nullptr) mSprite->Invalidate();
    gInterfaceHooks->ObjectChanged(PanelEvent::Removed, formerOwner, mId);
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, newOwner, mId);
    if (IsHostMachine()) SendObjectState(mId, captor->GetId());
}
