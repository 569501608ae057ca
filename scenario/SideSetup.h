#pragma once
// Side set-up and the production requests that triggers and the interface send to a building.

#include "rules/SideRecord.h"

#include <cstdint>

// Queues the code's production at the side's building: started at once when the building has no
// product, else appended to its queue. Nothing happens when the building does not exist.
void QueueProductionAtBuilding(int16_t side, int32_t buildingId, uint32_t code);

// --- healing bonus (SpellRoutinesA.cpp reads it) ---
// Per player, 1 when the side's hero holds skill 45: healing spells heal 20 more. The side set-up
// sets it; until that exists it stays 0.
extern uint8_t gHealBonus[kSideCount];

// --- the start of play ---
// Sets the side up at the start of play: its hero and starting army. Its least form: the side
// plays with what its scenario placed.
void SetupSidesAtStart(int16_t side);
