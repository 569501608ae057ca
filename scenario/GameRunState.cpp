#include "scenario/GameRunState.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"

int16_t gGameRunState = kGameRunPaused;
GAME_STATE(gGameRunState);

void SetGameRunState(int16_t state) {
    gGameRunState = state;
    // Every change of the run state gives back one hide of the software cursor.
    if (state >= kGameRunPaused && state <= kGameRunRunning && gGraphics != nullptr) gGraphics->ShowCursor();
}
