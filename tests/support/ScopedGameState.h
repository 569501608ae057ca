#pragma once
// Puts back every registered global when it goes, so tests may set whatever game state they need
// and run in any order in one process. As a fixture's first member it snapshots before SetUp and
// restores after TearDown and every other member; a world fixture's SetUp starts its world from a
// new game with ResetGameState, as the game's set-up does.

#include "engine/core/GameState.h"

class ScopedGameState {
public:
    ScopedGameState() = default;
    ~ScopedGameState() { mSnapshot.Restore(); }
    ScopedGameState(const ScopedGameState&) = delete;
    ScopedGameState& operator=(const ScopedGameState&) = delete;

private:
    StateSnapshot mSnapshot;
};
