#include "net/ObjectCreation.h"

#include "engine/core/GameState.h"
#include "net/BuildingCreationMessage.h"
#include "net/NetSession.h"
#include "net/ObjectQueryMessage.h"
#include "net/ObjectStateMessage.h"
#include "net/PlayerState.h"
#include "net/UnitCreationMessage.h"
#include "scenario/GameWorldState.h"
#include "map/Map.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

uint8_t gSessionReady = 0;
GAME_STATE(gSessionReady);

void FlushPendingCreations() {
    FlushPendingBuildingCreations();
    FlushPendingUnitCreations();
    if (gMap != nullptr) gMap->RequestFullRedraw();
}

bool IsObjectLocallyControlled(const GameObject* object) {
    return object != nullptr && IsPlayerLocallyControlled(object->GetOwner());
}

bool ValidateObjectId(int32_t id) {
    if (gObjects == nullptr) return false;
    if (gObjects->FindById(id) != nullptr) return true;
    // Nothing in the table to repair; and the editor's world has no other machine to ask.
    if (id < 0 || id >= kObjectIdCount || !IsInGame()) return false;
    if (IsHostMachine()) {
        SendObjectState(id, -1);
        return false;
    }
    // A removed id stays quiet; one never held here is asked about.
    if (gObjects->IdEntry(id).inUse == 0) SendObjectQuery(id);
    return false;
}
