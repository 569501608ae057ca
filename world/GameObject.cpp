#include "world/GameObject.h"

#include "world/ObjectManager.h"

void GameObject::LinkToPlayerList() {
    if (gObjects != nullptr) (void)gObjects->AddToPlayerList(this);
}
