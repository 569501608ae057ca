#include "gameui/SaveLoadPanel.h"

bool SaveLoadPanel::Open(int16_t) { return false; }
