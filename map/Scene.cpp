#include "map/Scene.h"

Scene* gScene = nullptr;

void Scene::ForgetSprite(MapSprite* sprite) { ForgetSpriteSounds(sprite); }

void Scene::MarkAllSpritesSeen() {}
