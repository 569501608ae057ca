#pragma once
// The world object manager. Until the object family exists it holds no objects: every side
// produces nothing and is granted only the base limits.

#include <cstdint>

#include "rules/ResourceAmounts.h"

class GameObject;

class ObjectManager {
public:
    virtual ~ObjectManager() = default;

    // Income of one collection period over all of the player's objects and the largest limit any
    // of them grants (at least kBaseResourceLimit); returns the research bonus added.
    virtual int16_t SumResourceRates(int player, ResourceAmounts& income, ResourceAmounts& limits,
                                     int atLimitFlag, int mode);

    // Takes the object out of the id table and out of every object's references to it.
    virtual void RemoveReferences(GameObject* object);
};

// Null outside a game.
extern ObjectManager* gObjects;
