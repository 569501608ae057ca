// A building changing hands. Least form until capture is built with the buildings: the building
// stays with its owner.

#include "world/Building.h"

void Building::Capture(int16_t, GameObject*, int32_t) {}
