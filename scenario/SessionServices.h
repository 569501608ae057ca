#pragma once
// What the session lifecycle needs of parts that are built beside it or later, in their least
// form: the executor's deferred queue, the scenario header reader, the event system's switches,
// the network session's player marks, the item serials and the sprite set's default palette.
// Each is replaced by its owner's own entry point.

#include <cstddef>
#include <cstdint>

class EventSystem;
class NetSession;

// While a world is built, game messages other than the exempt types wait; the least form has no
// network to wait for, so messages run at once as before.
void StartDeferringMessages(const uint16_t* exempt, int32_t count);
void StopDeferringMessages();
bool IsDeferringMessages();

// The scenario's 328-byte header, checked: the tag, and a square map of 64, 128, 192 or 256
// tiles. False when the file cannot be read or the header is refused.
[[nodiscard]] bool ReadScenarioHeaderOf(const char* name, uint8_t* header);

EventSystem* MakeEventSystem();
void EnableEventSystem(EventSystem& events);
void DisableEventSystem(EventSystem& events);
void SetEventClockBase(EventSystem& events);
// The event system's step of every 18th game-screen tick.
void EventSystemTick(EventSystem& events);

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
