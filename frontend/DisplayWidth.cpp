/*
 * Defines the display width, which starts at 800.
 */
#include "frontend/DisplayWidth.h"

int32_t gDisplayWidth = 800;
