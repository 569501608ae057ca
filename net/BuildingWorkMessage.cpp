#include "net/BuildingWorkMessage.h"

#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// A site has three pictures, one per third of the work.
constexpr int16_t kSitePictures = 3;

}  // namespace

bool BuildingWorkRecord::IsValid() const {
    if (release > 1 || hitPoints < 0 || spriteFrame < 0 || percent > 100 || totalMs <= 0) return false;
    // A release sent after the end time carries a negative remainder, which its handler ignores.
    return release == 1 || (remainingMs >= 0 && remainingMs <= totalMs);
}

void ApplyBuildingWork(GameMessage* message) {
    const BuildingWorkRecord record = BuildingWorkRecord::Decode(message->payload);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    Building* building = gObjects->FindBuilding(record.buildingId);
    Unit* worker = gObjects->FindUnit(record.workerId);
    // Only a site takes work: a finished building must not open again. The values come from
    // another machine and are kept within what the site can hold.
    if (building == nullptr || worker == nullptr || !building->IsWorkPending() ||
        worker->GetOwner() != building->GetOwner() || record.hitPoints > building->GetMaxHitPoints(1) ||
        record.spriteFrame >= kSitePictures) {
        CountDroppedMessage();
        return;
    }
    const int32_t now = gGameTimeMs;
    if (record.release == 1) {
        // A release names the worker inside; any other would be put out in its place.
        if (building->GetWorker() != nullptr && building->GetWorker() != worker) {
            CountDroppedMessage();
            return;
        }
        building->StopWork(now);
    } else {
        // A second worker racing the first, or one hidden elsewhere, would be lost inside.
        if (building->GetWorker() != nullptr || worker->IsHidden() || worker->GetState() == kObjectStateDead) {
            CountDroppedMessage();
            return;
        }
        building->ResumeWork(worker, now, record.remainingMs, record.totalMs);
        worker->EnterContainer();
    }
    building->SetConstruction(kConstructionUnderWay, record.percent);
    building->Stats().hitPoints = record.hitPoints;
    if (MapSprite* sprite = building->GetSprite()) {
        sprite->frame = record.spriteFrame;
        sprite->Invalidate();
    }
}
