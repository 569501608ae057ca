#include "net/PlayerNames.h"

char gPlayerNames[kPlayerCount][kPlayerNameSize] = {};
