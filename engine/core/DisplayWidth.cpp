#include "engine/core/DisplayWidth.h"

int32_t gDisplayWidth = 800;
