#pragma once
// Game messages of a scenario event's weather: 456 the weather starts, 457 it stops. Sent to
// everyone when the event runs; every machine starts or fades the same weather.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kEventWeatherMessage = 456;
inline constexpr uint16_t kEventStopWeatherMessage = 457;
inline constexpr int kEventWeatherRecordSize = 3;
inline constexpr int kEventStopWeatherRecordSize = 1;

struct EventWeatherRecord {
    static constexpr uint16_t kType = kEventWeatherMessage;
    static constexpr bool kUrgent = false;

    uint8_t lightning = 0;   // non-zero a storm
    int16_t strength = 0;    // 0 light, 1 medium, 2 heavy

    using Layout = RecordLayout<EventWeatherRecord, kEventWeatherRecordSize, Field<&EventWeatherRecord::lightning, 0>,
                                Field<&EventWeatherRecord::strength, 1>>;
    void Encode(uint8_t out[kEventWeatherRecordSize]) const { Layout::Encode(*this, out); }
    static EventWeatherRecord Decode(const uint8_t in[kEventWeatherRecordSize]) { return Layout::Decode(in); }
};

struct EventStopWeatherRecord {
    static constexpr uint16_t kType = kEventStopWeatherMessage;
    static constexpr bool kUrgent = false;

    uint8_t marker = 1;   // not read

    using Layout =
        RecordLayout<EventStopWeatherRecord, kEventStopWeatherRecordSize, Field<&EventStopWeatherRecord::marker, 0>>;
};

// Both send to everyone, not urgent; nothing without the world effects.
void SendEventWeather(bool lightning, int16_t strength);
void SendEventStopWeather();
// Handler of 456: a strength outside 0-2, or a game without world effects, drops the message.
void ApplyEventWeather(GameMessage* message);
// Handler of 457: lets the weather fade out; dropped without world effects.
void ApplyEventStopWeather(GameMessage* message);
