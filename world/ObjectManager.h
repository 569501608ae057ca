#pragma once
// The world object manager. Until the object family exists it keeps only each player's list of
// objects: every side produces nothing and is granted only the base limits.

#include <cstdint>

#include "rules/ResourceAmounts.h"

class GameObject;

// A map cell as the cell searches return it; -1, -1 when none was found.
struct FreeCell {
    int16_t x;
    int16_t y;
};

class ObjectManager {
public:
    virtual ~ObjectManager() = default;

    // Income of one collection period over all of the player's objects and the largest limit any
    // of them grants (at least kBaseResourceLimit); returns the research bonus added.
    virtual int16_t SumResourceRates(int player, ResourceAmounts& income, ResourceAmounts& limits,
                                     int atLimitFlag, int mode);

    // Takes the object out of the id table and out of every object's references to it.
    virtual void RemoveReferences(GameObject* object);

    // Appends the object to its owner's list; an owner outside 0-6 is refused. The caller keeps
    // the object alive until it leaves the list.
    bool AddObject(GameObject* object);
    // AddObject, unless the object is in its owner's list already.
    bool AddToPlayerList(GameObject* object);
    // The scene tick's calls: units waiting for a free cell try again, and the auras of leaders
    // are applied. No unit waits and no aura exists until the units do, so both do nothing yet.
    virtual void WakeWaitingUnits() {}
    virtual void ApplyAuras() {}
    // Unlinks the object from its owner's list.
    void RemoveObject(GameObject* object);
    // Deletes every object of every player: at the end of a session the manager owns what its
    // lists still hold. The caller then deletes the manager.
    void DeleteAll();
    // The first object of the player's list; null for an empty list or a player outside 0-6.
    GameObject* FirstObjectOf(int player) const;
    // The object with that id, or null; owner -1 searches every player.
    GameObject* FindById(int32_t id, int32_t owner) const;

    // The nearest free passable cell around (x, y) for a unit of that movement class and size.
    // Without occupancy knowledge the least form answers the cell itself.
    virtual FreeCell FindFreeCell(int32_t x, int32_t y, int32_t movementClass, const FreeCell* avoid,
                                  int32_t avoidCount, int32_t extraCondition, const FreeCell* preferred,
                                  int32_t size);

private:
    GameObject* mFirst[kSideCount] = {};
};

// Null outside a game.
extern ObjectManager* gObjects;
