#pragma once
// Two paid casts of the control panel, the unit abilities and the computer players: each pays its
// price of resource 2 to every player (message 510) and then sends its spell effect.

#include <cstdint>

class GameObject;

inline constexpr int16_t kHeroSpellCastPrice = 200;
inline constexpr int16_t kPaidSpellPrice = 400;
inline constexpr int16_t kPaidSpellComputerPrice = 300;

// 200 of resource 2, then a spell record to the host: missiles from the object at every living
// enemy unit within 15 cells that carries flag bit 27. False, nothing paid or sent, without an
// object this machine runs or when its side holds less than the price.
bool SendHeroSpellCast(GameObject* object);

// 400 of resource 2 (300 for a computer player), then major healing at level 1 cast by the
// unit or building. False, nothing paid or sent, for anything but a unit or building this machine
// runs or when its side holds less than the price.
bool CastPaidSpell(GameObject* object);
