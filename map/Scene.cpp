#include "map/Scene.h"

Scene* gScene = nullptr;

void Scene::ForgetSprite(MapSprite*) {}

bool Scene::PlayAnnouncement(int16_t) { return false; }
