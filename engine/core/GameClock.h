#pragma once
// The game clock and the shared random numbers. Every machine of a network game draws the same
// sequence from the same seed, so the generator's arithmetic must not change.

#include <array>
#include <cstdint>

// Game time in milliseconds; it advances with real time scaled by gGameSpeed.
extern int32_t gGameTimeMs;
// The platform clock at the last update of the game clock.
extern uint32_t gLastRealTimeMs;
// 0 stopped, 1 half, 2 three quarters, 3 real time, 4 one and a half, 5 double.
extern int16_t gGameSpeed;
// Generator state; only its low 16 bits take part in the next draw.
extern int32_t gRandomSeed;
// Set until the first RollDice seeds the generator from the time of day.
extern int32_t gRandomUnseeded;

inline constexpr int16_t kGameSpeedStopped = 0;
inline constexpr int16_t kGameSpeedRealTime = 3;
inline constexpr int16_t kGameSpeedFastest = 5;

// Percent of real time that each game speed runs at, for the front end's speed choices.
inline constexpr std::array<int, 6> kGameSpeedPercent = {0, 50, 75, 100, 150, 200};

// The game time a real step of realMs adds at the given speed; each step truncates on its own.
int32_t GameTimeStep(int16_t speed, int32_t realMs);

void SetGameTime(int32_t timeMs);
void ResetGameTime();
// Moves the clock on by the real time since the last call; returns the platform clock.
uint32_t AdvanceGameTime();

// The next value 0-65535.
uint16_t NextRandom();
void SeedRandom(int32_t seed);
// The sum of count rolls of a sides-sided die, plus bonus.
int32_t RollDice(int16_t count, int16_t sides, int32_t bonus);
