#pragma once
// What the session lifecycle needs of parts that are built later, in their least form: the
// network session's player marks, the item serials and the sprite set's default palette.
// Each is replaced by its owner's own entry point.

#include <cstddef>
#include <cstdint>

class NetSession;

void CloseAndClearPlayers(NetSession& session);
void MarkPlayerLoaded(int16_t player);
void MarkPlayerSynchronized(int16_t player);
void MarkPlayerFinished(int16_t player);

// The item change serial, the item request serial and the queued map-item count back to 0.
void ClearItemSerials();
void SetDefaultSpritePalette(int32_t palette);
// The eleven item slots of players 0-5 marked empty.
void ClearHeroItemSlots();
// The side's choose-start byte of its scenario record: no side chooses until the record keeps it.
bool SideChoosesStart(int side);
// The set-up screen's game set-up flag (a scenario set up by hand): the EAX choice is its own.
extern uint8_t gLobbySetupFlag;
uint8_t GetLobbySetupFlag();
