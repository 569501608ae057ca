#pragma once
// What the advisor has already told the local player: for the local race a fixed list of
// buildings and units, each with whether it was available at the last check, so that the
// technology tree announces only what has just become available. Not saved with the game.

#include "rules/AvailabilityTables.h"

#include <cstdint>

class TechAvailability {
public:
    TechAvailability();

    // Clears every available flag, then for a race 0-8 tracks the race's lists. Does nothing
    // while the game is over; any other race keeps the lists it had.
    void SetRace(int16_t race);
    // Re-test every tracked code for the local player; true when at least one became available
    // since the last check. The first call after ClearPrimed turns its advisor notices on.
    bool UpdateBuildings();
    bool UpdateUnits();
    // Called when a game starts, so that the next updates turn the notices on again.
    void ClearPrimed();

    uint32_t TrackedBuilding(int slot) const;
    uint32_t TrackedUnit(int slot) const;
    bool IsBuildingMarkedAvailable(int slot) const;
    bool IsUnitMarkedAvailable(int slot) const;

private:
    uint32_t mBuildings[kTrackedBuildingSlots];
    uint8_t mBuildingAvailable[kTrackedBuildingSlots] = {};
    uint32_t mUnits[kTrackedUnitSlots];
    uint8_t mUnitAvailable[kTrackedUnitSlots] = {};
    uint8_t mBuildingsPrimed = 0;
    uint8_t mUnitsPrimed = 0;
};

extern TechAvailability gTechAvailability;

// The building that makes a unit or research code; kEndOfTrackedList (-1) for any other code.
uint32_t GetProducerBuildingCode(uint32_t code);
