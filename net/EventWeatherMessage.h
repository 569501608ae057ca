#pragma once
// Game messages of a scenario event's weather. 456, the weather starts: 3 bytes {u8 lightning
// (non-zero a storm); i16 strength 0 light, 1 medium, 2 heavy}. 457, the weather stops: 1 byte
// {u8, not read}. Sent to everyone when the event runs; every machine starts or fades the same
// weather.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kEventWeatherMessage = 456;
inline constexpr uint16_t kEventStopWeatherMessage = 457;
inline constexpr int kEventWeatherRecordSize = 3;
inline constexpr int kEventStopWeatherRecordSize = 1;

struct EventWeatherRecord {
    uint8_t lightning = 0;
    int16_t strength = 0;

    void Encode(uint8_t out[kEventWeatherRecordSize]) const;
    static EventWeatherRecord Decode(const uint8_t in[kEventWeatherRecordSize]);
};

// Both send to everyone, not urgent; nothing without the world effects.
void SendEventWeather(bool lightning, int16_t strength);
void SendEventStopWeather();
// Handler of 456: a strength outside 0-2, or a game without world effects, drops the message.
void ApplyEventWeather(GameMessage* message);
// Handler of 457: lets the weather fade out; dropped without world effects.
void ApplyEventStopWeather(GameMessage* message);
