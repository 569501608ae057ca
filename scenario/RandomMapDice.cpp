#include "scenario/RandomMapDice.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "platform/win/PlatformClock.h"

uint16_t gMapRandomState = 0;
GAME_STATE(gMapRandomState);
int32_t gRandomMapSize = 0;
GAME_STATE(gRandomMapSize);
int32_t gRandomMapDensity = 0;
GAME_STATE(gRandomMapDensity);
int32_t gRandomMapOption = 0;
GAME_STATE(gRandomMapOption);
int32_t gRandomMapTemplate = 0;
GAME_STATE(gRandomMapTemplate);
uint8_t gRandomMapProgress = 0;
GAME_STATE(gRandomMapProgress);

namespace {

// Set until the first roll of the run.
bool gFirstMapRoll = true;
PROGRAM_STATE(gFirstMapRoll);

constexpr uint32_t kMultiplier = 25173;
constexpr uint32_t kIncrement = 13849;
constexpr int64_t kDrawRange = 65535;

}  // namespace

void SetMapRandomSeed(uint16_t seed) { gMapRandomState = seed; }

uint16_t NextMapRandom() {
    gMapRandomState = static_cast<uint16_t>((gMapRandomState * kMultiplier + kIncrement) & 0xFFFFu);
    return gMapRandomState;
}

int32_t RollMapDice(int32_t count, int32_t sides, int32_t bonus) {
    if (gFirstMapRoll) {
        gFirstMapRoll = false;
        // The start of a game seeds the shared dice from the game's seed, the same on every
        // machine; reseeding them from the clock here would undo that.
        if (gRandomUnseeded != 0) {
            SeedRandom(static_cast<int32_t>(PlatformTimeOfDaySeconds()));
            gRandomUnseeded = 0;
        }
    }
    if (count <= 0) return bonus;
    int64_t sum = bonus;
    for (int32_t i = 0; i < count; ++i) {
        int64_t die = int64_t{sides} * NextMapRandom() / kDrawRange + 1;
        if (die < 1) die = 1;
        if (die > sides) die = sides;
        sum += die;
    }
    return static_cast<int32_t>(sum);
}
