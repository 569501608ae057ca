/*
 * Defines the table of side records, zeroed at program start.
 */
#include "world/SideRecord.h"

SideRecord gSides[kSideCount] = {};
