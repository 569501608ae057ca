#include "gameui/PlayerCommand.h"

void ExecutePlayerCommand(const PlayerCommand&) {}
