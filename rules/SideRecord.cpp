#include "rules/SideRecord.h"

SideRecord gSides[kSideCount] = {};
