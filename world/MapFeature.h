#pragma once
// A map feature: a tree, rock or resource site standing on the map. It can be selected to be
// looked at, blocks the path grid where it stands for the life of the grid, and gives the line of
// sight a height; otherwise it does nothing. Its id comes from the running serial and never
// enters the id table.

#include "world/GameObject.h"

#include <cstdint>

class FeatureSprite;
struct FeatureType;

class MapFeature : public GameObject {
public:
    static constexpr int16_t kKind = kObjectKindFeature;

    // Owned by player (6 for every feature the scenario, editor and map generator make).
    MapFeature(int16_t player, FeatureSprite* sprite);

    // Always selected alone: the selection is cleared first. False without an object manager.
    bool Select(bool playVoice) override;
    // Always false.
    bool Deselect() override { return DeselectObject(*this); }
    // Takes the free cells of the footprint (hanging down from the sprite's tile, masked cells
    // left out) as static obstacles, then has the sector map rebuild the footprint's area.
    void OccupyCells(int32_t unused) override;

    // The deselection buildings share: redraws the object and leaves the selection. Always false.
    static bool DeselectObject(GameObject& object);

    // Recomputes the height from the type code's second and third letters.
    void SetSightHeight();
    int16_t GetTypeIndex() const { return mTypeIndex; }
    int16_t GetSightHeight() const { return mSightHeight; }

private:
    const FeatureType& Type() const;

    int16_t mTypeIndex = 0;
    int16_t mSightHeight = 0;
};
