#pragma once
// Game message 511, weather state: 2 bytes {i16 code 0-13}. The host sends it when its roll
// changes the weather; every machine, the host included, applies it, so the code stays the same
// everywhere while each machine draws its own streaks.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kWeatherStateMessage = 511;
inline constexpr int kWeatherStateRecordSize = 2;

// Sends 511 to every player, urgent.
void SendWeatherState(int16_t code);
// Handler of 511: a code outside 0-13, or no world effects to apply it to, is dropped and counted.
void ApplyWeatherState(GameMessage* message);
