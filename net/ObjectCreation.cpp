#include "net/ObjectCreation.h"

#include "net/PlayerState.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"

uint8_t gSessionReady = 0;

void FlushPendingCreations() {}

bool IsObjectLocallyControlled(const GameObject* object) {
    return object != nullptr && IsPlayerLocallyControlled(object->GetOwner());
}

bool ValidateObjectId(int32_t id) { return gObjects != nullptr && gObjects->FindById(id) != nullptr; }
