#include "net/ObjectCreation.h"

#include "engine/core/GameState.h"
#include "net/BuildingCreationMessage.h"
#include "net/PlayerState.h"
#include "net/UnitCreationMessage.h"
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

bool ValidateObjectId(int32_t id) { return gObjects != nullptr && gObjects->FindById(id) != nullptr; }
