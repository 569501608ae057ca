#pragma once
// Side set-up and the production requests that triggers and the interface send to a building.

#include <cstdint>

// Queues the code's production at the side's building; nothing happens when the building does
// not exist. Buildings do not produce yet, so the least form only finds nothing to do.
void QueueProductionAtBuilding(int16_t side, int32_t buildingId, uint32_t code);
