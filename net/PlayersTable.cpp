#include "net/PlayersTable.h"

uint8_t gGameOptions[kGameOptionBytes] = {};
int32_t gPlayerNetSlot[kPlayerNetSlotCount] = {};
