/*
 * Opens nothing, so callers must be ready for false.
 */
#include "gameui/ConnectionPanel.h"

bool ConnectionPanel::Open() { return false; }
