#pragma once
// The base of everything drawn on the map. Only what the rules call so far; the sprite family
// builds on it.

#include "map/SpriteSoundState.h"

#include <cstdint>

class GameObject;

// Sprite kinds the rules tell apart.
inline constexpr uint8_t kSpriteKindUnit = 1;
inline constexpr uint8_t kSpriteKindBuilding = 3;

class MapSprite {
public:
    virtual ~MapSprite() = default;

    // Leaves the active list and its map row, invalidates its screen area, detaches its children.
    virtual void RemoveFromScene() {}
    // Plays what is pending in the sprite's sound state; run by the scene's sound step. The base
    // body hands the sprite to the sound code, which serves it by its kind; a missile sprite
    // overrides it with nothing.
    virtual void UpdateSound();

    // The world object the sprite draws; null for sprites that belong to none.
    GameObject* GetOwner() const { return mOwner; }
    void SetOwner(GameObject* owner) { mOwner = owner; }

    // The four-character code of the sprite: the owner's current type code.
    uint32_t GetCode() const { return mCode; }
    void SetCode(uint32_t code) { mCode = code; }
    int16_t GetTileColumn() const { return mTileColumn; }
    int16_t GetTileRow() const { return mTileRow; }
    void SetTile(int16_t column, int16_t row) {
        mTileColumn = column;
        mTileRow = row;
    }
    uint8_t GetSpriteKind() const { return mSpriteKind; }
    void SetSpriteKind(uint8_t kind) { mSpriteKind = kind; }
    bool IsVisible() const { return mVisible != 0; }
    void SetVisible(bool visible) { mVisible = visible ? 1 : 0; }

    // The next sprite of the same scene row; null at the row's end.
    MapSprite* GetNextInRow() const { return mNextInRow; }
    void SetNextInRow(MapSprite* next) { mNextInRow = next; }

    SpriteSoundState& SoundState() { return mSoundState; }
    const SpriteSoundState& SoundState() const { return mSoundState; }

protected:
    GameObject* mOwner = nullptr;
    uint32_t mCode = 0;
    int16_t mTileColumn = 0;
    int16_t mTileRow = 0;
    uint8_t mSpriteKind = 0;
    uint8_t mVisible = 0;
    MapSprite* mNextInRow = nullptr;
    SpriteSoundState mSoundState;
};
