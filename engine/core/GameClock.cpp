/*
 * Turns elapsed platform time into game time and draws dice from a 16-bit linear congruential
 * generator. AdvanceGameTime measures from gLastRealTimeMs, which SetGameTime also refreshes, so
 * setting the clock does not carry earlier real time into the next step. RollDice seeds the
 * generator while gRandomUnseeded is set, then takes one NextRandom per die.
 */
#include "engine/core/GameClock.h"

#include "engine/core/GameState.h"
#include "platform/win/PlatformClock.h"

int32_t gGameTimeMs = 1;
GAME_STATE(gGameTimeMs);
uint32_t gLastRealTimeMs = 0;
PROGRAM_STATE(gLastRealTimeMs);
int16_t gGameSpeed = kGameSpeedRealTime;
PROGRAM_STATE(gGameSpeed);
int32_t gRandomSeed = 0;
GAME_STATE(gRandomSeed);
int32_t gRandomUnseeded = 1;
GAME_STATE(gRandomUnseeded);

namespace {

constexpr uint32_t kRandomMultiplier = 25173;
constexpr uint32_t kRandomIncrement = 13849;
constexpr int32_t kDrawRange = 65535;

// Wrapping 32-bit arithmetic, as the system timer itself wraps.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace

int32_t GameTimeStep(int16_t speed, int32_t realMs) {
    switch (speed) {
    case 1: return realMs >> 1;
    // Multiplying before shifting keeps more of the step: 17 ms gives 51 >> 2 = 12.
    case 2: return WrapMul(realMs, 3) >> 2;
    case 3: return realMs;
    case 4: return WrapAdd(realMs, realMs >> 1);
    case 5: return WrapMul(realMs, 2);
    default: return 0;
    }
}

void SetGameTime(int32_t timeMs) {
    gGameTimeMs = timeMs;
    gLastRealTimeMs = PlatformTimeMs();
}

void ResetGameTime() {
    SetGameTime(1);
}

uint32_t AdvanceGameTime() {
    const uint32_t now = PlatformTimeMs();
    // Unsigned subtraction stays right when the platform clock wraps: from 0xFFFFFFFB to 5 is 10
    // ms.
    const int32_t delta = static_cast<int32_t>(now - gLastRealTimeMs);
    gLastRealTimeMs = now;
    gGameTimeMs = WrapAdd(gGameTimeMs, GameTimeStep(gGameSpeed, delta));
    return now;
}

uint16_t NextRandom() {
    const uint32_t next =
        (static_cast<uint32_t>(gRandomSeed) * kRandomMultiplier + kRandomIncrement) & 0xFFFFu;
    gRandomSeed = static_cast<int32_t>(next);
    return static_cast<uint16_t>(next);
}

void SeedRandom(int32_t seed) {
    gRandomSeed = seed;
}

int32_t RollDice(int16_t count, int16_t sides, int32_t bonus) {
    // The flag is game state, so the first roll after ResetGameState seeds again.
    if (gRandomUnseeded) {
        SeedRandom(static_cast<int32_t>(PlatformTimeOfDaySeconds()));
        gRandomUnseeded = 0;
    }
    if (count <= 0) return bonus;
    int32_t sum = 0;
    for (int16_t i = 0; i < count; ++i) {
        // 65535 x 32767 still fits in 32 bits, so the product needs no wider type.
        int32_t roll = static_cast<int32_t>(NextRandom()) * sides / kDrawRange + 1;
        if (roll < 1) roll = 1;
        // With six sides, a draw of 32768 gives 196608 / 65535 + 1 = 4, but 65535 gives 7 and is
        // cut to 6. This limit comes last, so a die of zero sides adds 0.
        if (roll > sides) roll = sides;
        sum = WrapAdd(sum, roll);
    }
    return WrapAdd(sum, bonus);
}
