#pragma once
// Meanings the whole game model shares, defined once: the control panel's areas, where a new order
// joins a queue, the eight facings, and the tile an object stands on.

#include <cstdint>

class GameObject;

// The control panel's areas, as the interface numbers them.
inline constexpr int16_t kPanelAreaCommands = 0;
inline constexpr int16_t kPanelAreaMinimap = 1;
inline constexpr int16_t kPanelAreaHeroBox = 2;
inline constexpr int16_t kPanelAreaSelection = 3;
inline constexpr int16_t kPanelAreaHover = 4;
inline constexpr int16_t kPanelAreaPinned = 5;

// What a notice to the control panel says of an object, as the panel numbers its events: the
// object is gone (deleted or out of play), its data changed, or a side's hero box changed (the
// hero died, rose, took a level, an item or a quest).
enum class PanelEvent : int16_t {
    Removed = 0,
    Changed = 1,
    HeroBox = 2,
};

// Where a new order goes: instead of the queue, before its head (the unit turns to it now and
// resumes the rest afterwards), or after its tail. An empty queue always takes Replace.
enum class QueuePlacement : int16_t {
    Replace = 0,
    Front = 1,
    Append = 2,
};

// The eight facings, 0 north and clockwise: one cell's step in each.
inline constexpr int kDirectionCount = 8;
inline constexpr int32_t kDirectionX[kDirectionCount] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int32_t kDirectionY[kDirectionCount] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The tile column and row of the object's sprite; 0 for a null object or one without a sprite.
int32_t ObjectTileColumn(const GameObject* object);
int32_t ObjectTileRow(const GameObject* object);
