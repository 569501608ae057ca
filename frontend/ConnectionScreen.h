#pragma once
// The connection screens of a multiplayer game (modem, IPX or TCP/IP; host or join). So far
// their least form: network play is not built yet, so the way in leads back to the main menu.

#include <cstdint>

// failed: the screen opens after a failed attempt to host.
void OpenConnectionScreen(uint8_t failed);
