#pragma once
// The base of every world object: unit, building, map feature, map item. Only what the rules
// call so far; the object family builds on it.

#include <cstdint>

class MapSprite;

inline constexpr int16_t kObjectKindUnit = 0;
inline constexpr int16_t kObjectKindBuilding = 1;
inline constexpr int16_t kObjectKindFeature = 2;
inline constexpr int16_t kObjectKindItem = 3;
// The object's state once it has died.
inline constexpr int16_t kObjectStateDead = 8;

class GameObject {
public:
    virtual ~GameObject() = default;

    virtual int16_t GetKind() const = 0;
    // Takes the object out of the world (counts, map cells, lists) before it is deleted.
    virtual void Remove() {}

    // The object's state; kObjectStateDead once it has died. The object code gives the others.
    int16_t GetState() const { return mState; }
    void SetState(int16_t state) { mState = state; }
    // Objects that take no damage (features, items) always count as having hit points.
    virtual int16_t GetHitPoints() const { return 1; }
    bool IsSelected() const { return mSelected != 0; }
    void SetSelected(bool selected) { mSelected = selected ? 1 : 0; }
    // Inside a building or a transport: not on the map, never collected by the scene.
    bool IsHidden() const { return mHidden != 0; }
    void SetHidden(bool hidden) { mHidden = hidden ? 1 : 0; }
    // Marks the path cells the object stands on (mode 0: at its sprite's place). The path grid
    // keeps no cells yet, so there is nothing to mark.
    virtual void OccupyCells(int32_t mode) {}
    // Adds the object to its player's list in the object manager, unless it is there already.
    void LinkToPlayerList();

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
    int16_t mState = 0;
    uint8_t mSelected = 0;
    uint8_t mHidden = 0;
    MapSprite* mSprite = nullptr;
    GameObject* mNextOfPlayer = nullptr;
};
