#pragma once
// The keyboard commands of the running game: the chat line, the ability and group keys, the
// quick spells, the fixed keys, the recent-event jumps and the bound command keys, with the
// pause, speed and queued-order operations they run.

#include "engine/ui/InterfaceTypes.h"
#include "rules/ResearchState.h"

#include <cstdint>

inline constexpr int32_t kKeyCtrlDigit0 = 300;
inline constexpr int32_t kKeyF1 = 266;
inline constexpr int32_t kKeyShiftTab = 11;
inline constexpr int32_t kKeyCtrlTab = 310;
inline constexpr int32_t kKeyCtrlShiftTab = 311;
inline constexpr int32_t kKeyShiftEnter = -1;
inline constexpr int32_t kKeyCtrlEnter = -2;
inline constexpr int32_t kKeyPad0 = 500;
// A second press of the recent-events key within this time goes to the next older event.
inline constexpr uint32_t kRecentEventStepMs = 2000;

// Per side and spell: the casting bonus the side's research or quests granted.
inline int16_t (&gSideSpellBonus)[kSideCount][kGrantedSpellSlots] = gGrantedSpells;

// The default bindings, then the language's key map file, then the interface state block
// cleared; every game start.
void SetDefaultKeys();
// True when the key was used. modifiers: the key event's (kEventModShift tells Shift+Escape).
bool HandleGameKey(int32_t key, int32_t modifiers = 0);
// A chat line is being typed.
bool IsChatEntryOpen();

// Pauses (speed 0 and the effects silent) or resumes with the saved values; with the flag the
// new speed is shown.
void TogglePause(bool showMessage);
void TogglePauseWithMessage();
// Every selected unit with queued orders keeps only its current one; true when any changed.
bool ClearQueuedOrders();
// Every selected unit with queued orders loses its last one; true when any changed.
bool RemoveLastQueuedOrder();
// Selects the next (or previous) own production building after the selected one, wrapping;
// with the flag only those that train units.
bool CycleBuildings(bool unitProducersOnly);
bool CycleBuildingsBack(bool unitProducersOnly);
// The local player's buildings.
int32_t CountOwnBuildings();
// The living local hero's item exchange (not over an open one), closing the open panel first.
void OpenItemExchange();
// The quest offer of the local player's quest slot in its review mode, when the slot holds one.
void OpenQuest();
