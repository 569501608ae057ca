#pragma once
// Effect animations put on the map at an object, a tile or a pixel, optionally only near the
// view, optionally with a sound. The new sprite belongs to the scene and is attached to nothing.

#include <cstdint>

class GameObject;
class TimedAnimationSprite;

TimedAnimationSprite* SpawnEffectAtObject(GameObject* object, uint32_t code, bool atHotSpot, bool oneShot,
                                          int32_t rowOffset, bool onlyInView, const char* sound, bool soundAtCell,
                                          bool alwaysLit);
TimedAnimationSprite* SpawnEffectAtCell(int32_t tileX, int32_t tileY, uint32_t code, bool oneShot, int32_t rowOffset,
                                        bool onlyInView, const char* sound, bool soundAtCell, bool alwaysLit);
TimedAnimationSprite* SpawnEffectAtPoint(int32_t tileX, int32_t tileY, int32_t pixelX, int32_t pixelY, uint32_t code,
                                         bool oneShot, int32_t rowOffset, bool onlyInView, const char* sound,
                                         bool soundAtCell, bool alwaysLit);
