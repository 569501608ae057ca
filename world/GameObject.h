#pragma once
// The base of every world object: unit, building, map feature, map item. Only what the rules
// call so far; the object family builds on it.

#include <cstdint>

class MapSprite;

inline constexpr int16_t kObjectKindUnit = 0;
inline constexpr int16_t kObjectKindBuilding = 1;
inline constexpr int16_t kObjectKindFeature = 2;
inline constexpr int16_t kObjectKindItem = 3;

class GameObject {
public:
    virtual ~GameObject() = default;

    virtual int16_t GetKind() const = 0;
    // Takes the object out of the world (counts, map cells, lists) before it is deleted.
    virtual void Remove() {}

    // The sprite that draws the object; null when it has none.
    MapSprite* GetSprite() const { return mSprite; }
    void SetSprite(MapSprite* sprite) { mSprite = sprite; }
    int16_t GetOwner() const { return mOwner; }
    int32_t GetId() const { return mId; }

    // The next object of the same player in the object manager's list; null at its end.
    GameObject* GetNextOfPlayer() const { return mNextOfPlayer; }
    void SetNextOfPlayer(GameObject* next) { mNextOfPlayer = next; }

protected:
    int32_t mId = 0;
    int16_t mOwner = 0;
    MapSprite* mSprite = nullptr;
    GameObject* mNextOfPlayer = nullptr;
};
