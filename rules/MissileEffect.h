#pragma once
// Which missile sprite an attack shows, by the attacker's code and the attack's damage kind.

#include "rules/AttackValues.h"

#include <cstdint>

uint32_t GetMissileEffectCode(const AttackValues& attack, uint32_t attackerCode, int16_t side);
