#include "rules/ObjectRemoval.h"

#include "map/MapSprite.h"
#include "map/Scene.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

void DestroyGameObjectAndSprite(GameObject* object, MapSprite* sprite) {
    if (sprite) {
        if (gScene) gScene->ForgetSprite(sprite);
        sprite->RemoveFromScene();
    }
    if (object) {
        // Leaving the world hands the object to the neutral side: the panel must hear the owner
        // it had, which is the one its boxes and the selection know it by.
        const int16_t owner = object->GetOwner();
        const int32_t id = object->GetId();
        if (gObjects) gObjects->RemoveReferences(object);
        object->Remove();
        const int16_t kind = object->GetKind();
        if (kind == kObjectKindUnit || kind == kObjectKindBuilding) {
            gInterfaceHooks->ObjectChanged(PanelEvent::Removed, owner, id);
        }
    }
    delete sprite;
    delete object;
}

void DestroyGameObject(GameObject* object) {
    DestroyGameObjectAndSprite(object, object ? object->GetSprite() : nullptr);
}

void DestroySpriteObject(MapSprite* sprite) {
    DestroyGameObjectAndSprite(sprite ? sprite->GetOwner() : nullptr, sprite);
}
