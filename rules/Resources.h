#pragma once
// The four resources of every side: amounts (in gSides), limits, starting amounts, and every gain
// and payment. Changes are dropped while the game is not running.

#include <cstdint>

#include "rules/ResourceAmounts.h"

// Limits per side; each income collection replaces a side's entry with what its objects grant.
extern ResourceAmounts gResourceLimits[kSideCount];

// Clears the pending income and sets every limit to kBaseResourceLimit; called whenever a game
// session starts, restarts or is loaded.
void ResetResourceLimits();

// Sets the side's amounts from its starting-resource level and counts them as the player's income.
void SetStartingResources(SideRecord& side, int player);

// The player's four limits; null for a player outside 0-6.
[[nodiscard]] ResourceAmounts* GetResourceLimits(int player);

// Adds each nonzero amount, capped at the limit (a negative amount is added unchanged).
void AddResources(int player, const ResourceAmounts& amounts);
// Takes each nonzero amount, never below 0.
void SpendResources(int player, const ResourceAmounts& amounts);
// Takes the amount from resource 0 only, never below 0.
void SpendFirstResource(int player, int16_t amount);
// Takes the amount from resource 2 only, never below 0.
void SpendThirdResource(int player, int16_t amount);
