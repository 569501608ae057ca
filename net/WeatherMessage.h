#pragma once
// Game message 511, weather state: a code 0-13, to every player, urgent. The host sends it when its
// roll changes the weather; every machine, the host included, applies it, so the code stays the
// same everywhere while each machine draws its own streaks.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kWeatherStateMessage = 511;
inline constexpr int kWeatherStateRecordSize = 2;

struct WeatherStateRecord {
    static constexpr uint16_t kType = kWeatherStateMessage;
    static constexpr bool kUrgent = true;

    int16_t code = 0;

    using Layout = RecordLayout<WeatherStateRecord, kWeatherStateRecordSize, Field<&WeatherStateRecord::code, 0>>;
};

void SendWeatherState(int16_t code);
// Handler of 511: a code outside 0-13, or no world effects to apply it to, is dropped and counted.
void ApplyWeatherState(GameMessage* message);
