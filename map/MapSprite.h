#pragma once
// The base of everything drawn on the map. Only what the rules call so far; the sprite family
// builds on it.

class GameObject;

class MapSprite {
public:
    virtual ~MapSprite() = default;

    // Leaves the active list and its map row, invalidates its screen area, detaches its children.
    virtual void RemoveFromScene() {}

    // The world object the sprite draws; null for sprites that belong to none.
    GameObject* GetOwner() const { return mOwner; }
    void SetOwner(GameObject* owner) { mOwner = owner; }

protected:
    GameObject* mOwner = nullptr;
};
