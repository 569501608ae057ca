#pragma once
// The scene of the current game world: its rows of sprites and the shared sound state. Only what
// the rules call so far.

#include <cstdint>

class MapSprite;

class Scene {
public:
    virtual ~Scene() = default;

    // Drops every reference the scene keeps to a sprite that goes away.
    virtual void ForgetSprite(MapSprite* sprite);
    // Plays the announcement of that type; true when it was played.
    virtual bool PlayAnnouncement(int16_t type);
};

// Null when no game world exists.
extern Scene* gScene;
