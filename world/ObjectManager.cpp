#include "world/ObjectManager.h"

#include "world/GameObject.h"

ObjectManager* gObjects = nullptr;

int16_t ObjectManager::SumResourceRates(int player, ResourceAmounts& income, ResourceAmounts& limits,
                                        int atLimitFlag, int mode) {
    for (int r = 0; r < kResourceCount; ++r) {
        income.amounts[r] = 0;
        limits.amounts[r] = kBaseResourceLimit;
    }
    return 0;
}

void ObjectManager::RemoveReferences(GameObject*) {}

bool ObjectManager::AddObject(GameObject* object) {
    if (object == nullptr || !IsValidSide(object->GetOwner())) return false;
    object->SetNextOfPlayer(nullptr);
    GameObject*& first = mFirst[object->GetOwner()];
    if (first == nullptr) {
        first = object;
        return true;
    }
    GameObject* last = first;
    while (last->GetNextOfPlayer() != nullptr) last = last->GetNextOfPlayer();
    last->SetNextOfPlayer(object);
    return true;
}

bool ObjectManager::AddToPlayerList(GameObject* object) {
    if (object == nullptr || !IsValidSide(object->GetOwner())) return false;
    for (GameObject* o = mFirst[object->GetOwner()]; o != nullptr; o = o->GetNextOfPlayer()) {
        if (o == object) return true;
    }
    return AddObject(object);
}

void ObjectManager::RemoveObject(GameObject* object) {
    if (object == nullptr || !IsValidSide(object->GetOwner())) return;
    GameObject*& first = mFirst[object->GetOwner()];
    if (first == object) {
        first = object->GetNextOfPlayer();
    } else {
        for (GameObject* o = first; o != nullptr; o = o->GetNextOfPlayer()) {
            if (o->GetNextOfPlayer() == object) {
                o->SetNextOfPlayer(object->GetNextOfPlayer());
                break;
            }
        }
    }
    object->SetNextOfPlayer(nullptr);
}

GameObject* ObjectManager::FirstObjectOf(int player) const {
    return IsValidSide(player) ? mFirst[player] : nullptr;
}

GameObject* ObjectManager::FindById(int32_t id, int32_t owner) const {
    for (int player = 0; player < kSideCount; ++player) {
        if (owner != -1 && owner != player) continue;
        for (GameObject* o = mFirst[player]; o != nullptr; o = o->GetNextOfPlayer()) {
            if (o->GetId() == id) return o;
        }
    }
    return nullptr;
}

FreeCell ObjectManager::FindFreeCell(int32_t x, int32_t y, int32_t, const FreeCell*, int32_t, int32_t,
                                     const FreeCell*, int32_t) {
    return FreeCell{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

void ObjectManager::DeleteAll() {
    for (GameObject*& first : mFirst) {
        GameObject* object = first;
        first = nullptr;
        while (object) {
            GameObject* next = object->GetNextOfPlayer();
            object->SetNextOfPlayer(nullptr);
            delete object;
            object = next;
        }
    }
}
