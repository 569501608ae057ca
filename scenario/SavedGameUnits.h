#pragma once
// The saved-game reader's step for one unit: the "SDSA" sprite chunk, the looping effects riding
// on it ("SDIE"), the unit's record ("SDAA"), its timed effects ("SSPC") and its orders ("SDOQ").
// The rest of the reader (the file, its other chunks, registering the objects once all exist)
// comes with the saved-game loader.

#include <cstdint>
#include <cstdio>

class Unit;

enum class SavedUnitResult : int32_t {
    kBuilt = 0,
    kSkippedDying,   // saved during its death: read and dropped, as it would not come back
    kDamaged,        // short, foreign or out of range: nothing was built
};

// The file stands after an "SDSA" head whose length field is headLength. Every chunk of the unit
// is read and checked before the sprite and the unit are built and placed; on kBuilt *built is
// the new unit (its sprite is its GetSprite()), otherwise null.
[[nodiscard]] SavedUnitResult ReadSavedUnit(FILE* file, uint32_t headLength, Unit** built);

// Frees a unit ReadSavedUnit built, with its sprite and the effects attached to it, while it is
// not yet filed in a scene: what a reader does when a later chunk of the file fails.
void FreeSavedUnit(Unit* unit);
