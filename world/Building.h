#pragma once
// A building on the map. Only what the rules ask of it so far; the building code adds
// production, construction, garrisons and repairs.

#include "rules/BuildingStats.h"
#include "world/GameObject.h"

#include <cstdint>

inline constexpr int kCharacterNameSize = 20;
// Construction states: 0 finished, 1 under construction.
inline constexpr uint8_t kConstructionFinished = 0;
inline constexpr uint8_t kConstructionUnderWay = 1;

class Building : public GameObject {
public:
    Building(int32_t id, int16_t owner, const BuildingStats& stats);

    int16_t GetKind() const override { return kObjectKindBuilding; }

    BuildingStats& Stats() { return mStats; }
    const BuildingStats& Stats() const { return mStats; }

    int16_t GetHitPoints() const override { return mStats.hitPoints; }
    // Whether enemies may choose the building as a target: while it stands with hit points.
    virtual bool IsEnemyTargetable() const { return mState != kObjectStateDead && mStats.hitPoints > 0; }
    // Whether it yields resources; none does until production and resource yield exist.
    virtual bool YieldsResources() const { return false; }

    // Not a BASH building and no work under way.
    virtual bool CanBeRepaired() const;
    // Mode 1 adds the computer-player and garrison bonuses, which the least form does not have.
    virtual int16_t GetArmor(int16_t mode) const { return mStats.armor; }

    void SetWorkUnderWay(bool underWay) { mWorkUnderWay = underWay; }

    // --- path grid footprint (BuildingFootprint.cpp) ---
    // Takes the footprint cells below the sprite's tile where no object stands yet, while the
    // building is registered, and rebuilds the sector map there.
    void OccupyCells(int32_t unused) override;
    // Leaves the cells and rebuilds the sector map there.
    void ClearFootprint();
    // The same cell writes without the sector map, for a search that lifts the building briefly.
    void MarkFootprintCells();
    void ClearFootprintCells();

    // A building with a character shows that character's portrait video when selected.
    bool HasCharacter() const { return mCharacterFlag != 0; }
    // Zero-terminated within kCharacterNameSize characters.
    const char* GetCharacterName() const { return mCharacterName; }
    void SetCharacter(bool flag, const char* name);
    uint8_t GetConstructionState() const { return mConstructionState; }
    int16_t GetCompletion() const { return mCompletion; }
    void SetConstruction(uint8_t state, int16_t completionPercent) {
        mConstructionState = state;
        mCompletion = completionPercent;
    }

private:
    BuildingStats mStats;
    bool mWorkUnderWay = false;
    uint8_t mCharacterFlag = 0;
    char mCharacterName[kCharacterNameSize] = {};
    uint8_t mConstructionState = kConstructionFinished;
    int16_t mCompletion = 100;
};
