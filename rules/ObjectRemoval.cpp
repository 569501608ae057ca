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
        if (gObjects) gObjects->RemoveReferences(object);
        object->Remove();
        const int16_t kind = object->GetKind();
        if (kind == kObjectKindUnit || kind == kObjectKindBuilding) {
            gInterfaceHooks->ObjectChanged(object->GetOwner(), object->GetId());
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
