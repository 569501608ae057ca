#include "world/PathGrid.h"

PathGrid* gPathGrid = nullptr;
