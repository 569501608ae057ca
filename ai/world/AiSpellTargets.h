#pragma once
// The computer players' count of what stands round a caster, and the autocast test the control
// panel's autocast button shares with them. The count weighs each object by its toughness so a
// few strong foes weigh as much as many weak ones.

#include <cstdint>

class GameObject;

// Side filters: every side (the neutral one too), the side and its allies, the side's enemies.
inline constexpr int16_t kCountAllSides = 0;
inline constexpr int16_t kCountFriends = 1;
inline constexpr int16_t kCountEnemies = 2;
// Kind filters.
inline constexpr int16_t kCountUnitsAndBuildings = 0;
inline constexpr int16_t kCountUnits = 1;
inline constexpr int16_t kCountBuildings = 2;
// Hit-point filters.
inline constexpr int16_t kCountAnyHealth = 0;
inline constexpr int16_t kCountDead = 1;
inline constexpr int16_t kCountWounded = 2;
inline constexpr int16_t kCountFullHealth = 3;
inline constexpr int16_t kCountAlive = 4;
// Type filters: none, and the units that carry the marked flag (the flag the hero spell's
// missiles need, ability bit 27). The other type filters are the computer players' spells' own.
inline constexpr int16_t kCountAnyType = 0;
inline constexpr int16_t kCountMarked = 3;

struct SquareCount {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t halfSize = 0;
    int16_t side = 0;
    int16_t sideFilter = kCountAllSides;
    int16_t kindFilter = kCountUnitsAndBuildings;
    int16_t healthFilter = kCountAnyHealth;
    int16_t typeFilter = kCountAnyType;
    // The count returns as soon as it reaches this; 0 or less counts everything.
    int32_t stopAt = 0;
};

// The weighted count of the objects in the square (clamped to the map) that pass the filters:
// each adds 1 + its maximum hit points / 32. Units inside something and resource buildings never
// count. last, when given, receives the last object counted (null when none).
int32_t CountUnitsInSquare(const SquareCount& query, GameObject** last = nullptr);

// Whether a living enemy unit carrying the marked flag stands within 14 cells of the caster (a
// unit or a building) on either axis.
bool AiShouldAutoCast(const GameObject* caster);
