#include "net/BuildingWorkMessage.h"

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// A site has three pictures, one per third of the work.
constexpr int16_t kSitePictures = 3;

template <typename T>
T* FindOfKind(int32_t id, int16_t kind) {
    GameObject* object = gObjects->FindById(id);
    return object != nullptr && object->GetKind() == kind ? static_cast<T*>(object) : nullptr;
}

}  // namespace

void BuildingWorkRecord::Encode(uint8_t out[kBuildingWorkRecordSize]) const {
    StoreI32(out + 0, buildingId);
    StoreI16(out + 4, hitPoints);
    StoreI16(out + 6, spriteFrame);
    StoreI32(out + 8, remainingMs);
    StoreI32(out + 12, totalMs);
    out[16] = release;
    StoreI32(out + 17, senderClockMs);
    StoreI32(out + 21, workerId);
    out[25] = percent;
}

BuildingWorkRecord BuildingWorkRecord::Decode(const uint8_t in[kBuildingWorkRecordSize]) {
    BuildingWorkRecord record;
    record.buildingId = LoadI32(in + 0);
    record.hitPoints = LoadI16(in + 4);
    record.spriteFrame = LoadI16(in + 6);
    record.remainingMs = LoadI32(in + 8);
    record.totalMs = LoadI32(in + 12);
    record.release = in[16];
    record.senderClockMs = LoadI32(in + 17);
    record.workerId = LoadI32(in + 21);
    record.percent = in[25];
    return record;
}

bool BuildingWorkRecord::IsValid() const {
    if (release > 1 || hitPoints < 0 || spriteFrame < 0 || percent > 100 || totalMs <= 0) return false;
    // A release sent after the end time carries a negative remainder, which its handler ignores.
    return release == 1 || (remainingMs >= 0 && remainingMs <= totalMs);
}

void SendBuildingWork(const BuildingWorkRecord& record) {
    uint8_t payload[kBuildingWorkRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingWorkMessage, payload, kBuildingWorkRecordSize, true);
}

void ApplyRepairStart(GameMessage* message) {
    const BuildingWorkRecord record = BuildingWorkRecord::Decode(message->payload);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    auto* building = FindOfKind<Building>(record.buildingId, kObjectKindBuilding);
    auto* worker = FindOfKind<Unit>(record.workerId, kObjectKindUnit);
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
