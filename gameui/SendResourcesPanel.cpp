#include "gameui/SendResourcesPanel.h"

bool SendResourcesPanel::Open() { return false; }
