// The hero's side of quests: taking a quest into the owner's slot and the held quest's timer.

#include "world/Unit.h"

#include "engine/core/GameClock.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/QuestSlot.h"

namespace {

constexpr int16_t kQuestLostAnnouncement = 21;
constexpr int16_t kSiteOwner = 6;

}  // namespace

void Unit::TakeQuest(const QuestRecord& quest, Building* site) {
    QuestSlot* slot = QuestSlotOf(mOwner);
    if (slot == nullptr || slot->used != 0) return;
    slot->used = 1;
    slot->deadline = gGameTimeMs + quest.timeLimit * 1000;
    slot->progress = 0;
    slot->giverId = site != nullptr ? site->GetId() : kNoObjectId;
    slot->giverOwner = site != nullptr ? site->GetOwner() : kSiteOwner;
    slot->quest = quest;
    gInterfaceHooks->ObjectChanged(PanelEvent::HeroBox, mOwner, mId);
}

bool Unit::UpdateHeldQuest(int32_t now) {
    QuestSlot* slot = QuestSlotOf(mOwner);
    if (slot == nullptr || slot->used == 0) return false;
    const bool late = slot->deadline < now;
    const bool giverGone = gObjects == nullptr || gObjects->FindById(slot->giverId, kSiteOwner) == nullptr;
    if (!late && !giverGone) return false;
    slot->used = 0;
    // The loss is told to the player who held the quest.
    if (mOwner == gLocalPlayer && gScene != nullptr) (void)gScene->PlayAnnouncement(kQuestLostAnnouncement);
    return true;
}
