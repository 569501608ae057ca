/*
 * Sets up the state world objects share, takes them out of play and ends their lifetime. List
 * membership goes through gObjects, and those calls are skipped while it is null, so objects can
 * exist without a manager.
 */
#include "world/GameObject.h"

#include "engine/core/GameState.h"
#include "world/ObjectManager.h"

int32_t gObjectSerial = 0;
GAME_STATE(gObjectSerial);

GameObject::GameObject(int16_t player, MapSprite* sprite, int32_t id)
    : mOwner(player), mSeenOwner(player), mInitialOwner(player), mSprite(sprite) {
    if (id == kTakeSerialId) {
        mId = gObjectSerial++;
    } else {
        mId = id;
    }
}

void GameObject::Destroy(uint32_t flags) {
    if ((flags & kDestroyFree) != 0) {
        delete this;
    } else {
        this->~GameObject();
    }
}

void GameObject::Remove() {
    if (mSelected != 0) {
        if (gObjects != nullptr) gObjects->RemoveFromSelection(this);
        mSelected = 0;
    }
    UnlinkFromPlayerList();
    mOwner = kNeutralOwner;
}

void GameObject::AddNode(const GameObject& other) {
    // The node copies id and owner instead of pointing at the object, so a later change of owner
    // does not show here.
    mNodes = new ObjectNode{other.mId, other.mOwner, mNodes};
}

void GameObject::FreeNodes() {
    while (mNodes != nullptr) {
        // Read before the delete, which ends the node's life.
        ObjectNode* next = mNodes->next;
        delete mNodes;
        mNodes = next;
    }
}

void GameObject::LinkToPlayerList() {
    if (gObjects != nullptr) (void)gObjects->AddToPlayerList(this);
}

void GameObject::UnlinkFromPlayerList() {
    if (gObjects != nullptr) gObjects->RemoveFromPlayerList(this);
}
