#pragma once
// The sound state every sprite carries: its movement loop request, the events posted on it and
// the voices it holds. The sound code reads and writes it.

#include <cstdint>

struct SpriteSoundState {
    uint8_t loopActive = 0;      // the sprite holds a movement-loop channel
    int16_t loopCode = -1;       // -1 none, 1 the movement loop; other codes give no sound
    uint8_t loopRequested = 0;
    int32_t loopVoice = -1;
    // Pending events, cleared by the player that serves them.
    uint8_t selectPending = 0;
    uint8_t orderPending = 0;
    uint8_t buildReplyPending = 0;
    uint8_t cannotBuildPending = 0;
    uint8_t conversionPending = 0;
    uint8_t readyPending = 0;
    uint8_t fireStartPending = 0;
    uint8_t deathblowPending = 0;
    uint8_t ambiencePending = 0;
    uint8_t fireStopPending = 0;
    uint8_t collapsePending = 0;
    uint8_t spellLoopPending = 0;
    int32_t fireVoice = -1;
    int32_t spellLoopVoice = -1;
    int32_t spellLoopSound = -1;
    int32_t pickUpCounter = 0;
};
