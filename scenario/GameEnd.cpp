/*
 * Carries an end of the session from whoever asks for it to the installed handler, through flags
 * that outlive the asking call. A scheduled end counts frames and then becomes a request, while a
 * win or defeat is a request at once. A newer request overwrites the won flag of one not yet
 * taken.
 */
#include "scenario/GameEnd.h"

#include "engine/core/GameState.h"

uint8_t gGameEndArmed = 0;
GAME_STATE(gGameEndArmed);
int32_t gGameEndCountdown = 0;
GAME_STATE(gGameEndCountdown);
uint8_t gGameEndWon = 0;
GAME_STATE(gGameEndWon);
uint8_t gGameEndRequested = 0;
GAME_STATE(gGameEndRequested);
uint8_t gGameEndRequestWon = 0;
GAME_STATE(gGameEndRequestWon);

namespace {

// A scheduled end runs once the countdown passes this many frames.
constexpr int32_t kGameEndFrames = 10;

// Installed by the session for the program's life.
GameEndHandler gGameEndHandler = nullptr;

void RequestGameEnd(uint8_t won) {
    gGameEndRequested = 1;
    gGameEndRequestWon = won;
}

}  // namespace

void ScheduleGameEnd(uint8_t won) {
    ResetGameEndCountdown();
    gGameEndArmed = 1;
    gGameEndWon = won;
}

void ResetGameEndCountdown() { gGameEndCountdown = 0; }

void TickScheduledGameEnd() {
    if (gGameEndArmed != 0) {
        ++gGameEndCountdown;
        // The test is strict: ten ticks bring the count to 10, and the eleventh raises the
        // request.
        if (gGameEndCountdown > kGameEndFrames) {
            gGameEndArmed = 0;
            RequestGameEnd(gGameEndWon);
            gGameEndWon = 0;
            gGameEndCountdown = 0;
        }
    }
    if (gGameEndHandler == nullptr) return;
    uint8_t won = 0;
    // The request is cleared before the handler runs, so a new one made inside it waits for the
    // next tick.
    if (TakeGameEndRequest(&won)) gGameEndHandler(won, 1, 0);
}

void EndGameWithVictory() { RequestGameEnd(1); }

void EndGameWithDefeat() { RequestGameEnd(0); }

void SetGameEndHandler(GameEndHandler handler) { gGameEndHandler = handler; }

bool IsGameEndPending() { return gGameEndArmed != 0 || gGameEndRequested != 0; }

bool TakeGameEndRequest(uint8_t* won) {
    if (gGameEndRequested == 0) return false;
    gGameEndRequested = 0;
    if (won != nullptr) *won = gGameEndRequestWon;
    gGameEndRequestWon = 0;
    return true;
}
