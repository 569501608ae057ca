#include "scenario/SideSetup.h"

void QueueProductionAtBuilding(int16_t, int32_t, uint32_t) {}
