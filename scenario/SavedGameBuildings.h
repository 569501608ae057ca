#pragma once
// The saved-game reader's step for one building: the "SDSB" sprite chunk with the looping effects
// riding on it ("SDIE") and its fires ("SBFR"), then the building's record ("SDAB"), its quest
// record while a quest is present and its orders ("SDOQ"). The rest of the reader (the file, its
// other chunks, registering the objects once all exist) comes with the saved-game loader.

#include <cstdint>
#include <cstdio>

class Building;

enum class SavedBuildingResult : int32_t {
    kBuilt = 0,
    kDamaged,   // short, foreign or out of range: nothing was built
};

// The file stands after an "SDSB" head whose length field is headLength. Every chunk of the
// building is read and checked before the sprite and the building are built and placed; on
// kBuilt *built is the new building (its sprite is its GetSprite()), otherwise null, and the file
// stands after the building's orders.
[[nodiscard]] SavedBuildingResult ReadSavedBuilding(FILE* file, uint32_t headLength, Building** built);

// Frees a building ReadSavedBuilding built, with its sprite, its fires and the effects attached
// to it: what a reader does when a later chunk of the file fails.
void FreeSavedBuilding(Building* building);
