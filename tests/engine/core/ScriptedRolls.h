#pragma once
// Dice that tests script: a seed of the shared generator found by trying them in order.

#include "engine/core/GameClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

// Seeds the shared generator so that its next draws of RollDice(1, sides, 0) give the rolls in
// order; fails the test when no seed does.
inline void ScriptRolls(std::initializer_list<std::pair<int16_t, int32_t>> draws) {
    // An unseeded generator would take the clock at its first roll instead of the seed tried.
    gRandomUnseeded = 0;
    for (int32_t seed = 0; seed < 65536; ++seed) {
        SeedRandom(seed);
        bool all = true;
        for (const auto& [sides, roll] : draws) {
            if (RollDice(1, sides, 0) != roll) {
                all = false;
                break;
            }
        }
        if (all) {
            SeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the scripted rolls";
}
