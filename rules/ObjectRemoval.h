#pragma once
// The common removal of a world object and its sprite: out of the scene, the object manager and
// the world, the control panel told, then both deleted.

class GameObject;
class MapSprite;

// Either may be null; what is given is removed and deleted, the sprite first.
void DestroyGameObjectAndSprite(GameObject* object, MapSprite* sprite);
// With the object's own sprite.
void DestroyGameObject(GameObject* object);
// With the sprite's owner object.
void DestroySpriteObject(MapSprite* sprite);
