#include "map/FogOfWar.h"

FogOfWar* gFogOfWar = nullptr;
