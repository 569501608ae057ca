#pragma once
// The end of a game session, never carried out under its caller: a banner's release, an event's
// action or a panel asks for it and returns, and the main loop's frame hands it to the session's
// handler. A scheduled end (leaving through the in-game panels) waits ten frames more. The session
// installs the handler; the shell calls TickScheduledGameEnd once per frame.

#include <cstdint>

// Ends the session on the 11th main-loop frame after this call; again while armed restarts it.
void ScheduleGameEnd(uint8_t won);
void ResetGameEndCountdown();
// Once per main-loop frame: counts a scheduled end down, and hands a requested end to the
// session's handler, outside any caller that still uses the world.
void TickScheduledGameEnd();
// Ask for the session to end as won or lost. The world is never freed under the caller (a banner,
// an event action, a panel): the end takes place at the next main-loop frame.
void EndGameWithVictory();
void EndGameWithDefeat();

extern uint8_t gGameEndArmed;
extern int32_t gGameEndCountdown;
extern uint8_t gGameEndWon;
// An end asked for and not yet carried out, and whether it is won.
extern uint8_t gGameEndRequested;
extern uint8_t gGameEndRequestWon;

// The session's end of a game (won, show results, free sprites). TickScheduledGameEnd calls it;
// without one a request stays pending for whoever takes it.
using GameEndHandler = void (*)(uint8_t won, uint8_t showResults, uint8_t freeSprites);
void SetGameEndHandler(GameEndHandler handler);
// An end scheduled or asked for and not yet handed on.
bool IsGameEndPending();
// Takes a pending request: true, with its won flag, once per request.
bool TakeGameEndRequest(uint8_t* won);
