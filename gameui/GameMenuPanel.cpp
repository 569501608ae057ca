#include "gameui/GameMenuPanel.h"

bool GameMenuPanel::Open() { return false; }
