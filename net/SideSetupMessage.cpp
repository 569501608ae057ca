#include "net/SideSetupMessage.h"

// First forms until the messages are built: nothing is sent.
void SendSideSetup(const PlayerHeroState&, int16_t) {}
void SendPlayerName(int16_t, const char*, int16_t) {}
void SendPlayerGivesUp(int16_t) {}
