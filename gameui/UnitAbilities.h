#pragma once
// The unit abilities the ability keys run: the acting unit is found among the selection or the
// own units in the view, pays its mana and casts at once.

#include <cstdint>

class Building;
class Unit;

inline constexpr int16_t kUnitAbilityCount = 21;

// Runs the first ability whose key is the key; false when none is bound to it.
bool IsAbilityKey(int32_t key);
// Ability 0-20; true when a unit cast it. False while the game screen is not active.
bool UseUnitAbility(int16_t ability);
// The first selected unit of the code with at least the mana, else the first such own unit in
// the view (by rows, left to right); null for none.
Unit* FindAbilityUnit(uint32_t code, int16_t mana);
// The first selected own building of the code, else the first own one near the view (or
// anywhere on the map); null for none.
Building* FindOwnBuilding(uint32_t code, bool wholeMap);
// Whether the side has finished the research.
bool HasResearchDone(int16_t side, uint32_t code);
