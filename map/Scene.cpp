#include "map/Scene.h"

Scene* gScene = nullptr;

void Scene::ForgetSprite(MapSprite* sprite) { ForgetSpriteSounds(sprite); }

void Scene::MarkAllSpritesSeen() {}

void Scene::StopSoundsAndClear() {
    StopSounds();
    mRowHeads.clear();
}
