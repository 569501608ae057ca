#include "net/EventWeatherMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"

void EventWeatherRecord::Encode(uint8_t out[kEventWeatherRecordSize]) const {
    out[0] = lightning;
    StoreI16(out + 1, strength);
}

EventWeatherRecord EventWeatherRecord::Decode(const uint8_t in[kEventWeatherRecordSize]) {
    EventWeatherRecord record;
    record.lightning = in[0];
    record.strength = LoadI16(in + 1);
    return record;
}

void SendEventWeather(bool lightning, int16_t strength) {
    if (gWorldEffects == nullptr) return;
    EventWeatherRecord record;
    record.lightning = lightning ? 1 : 0;
    record.strength = strength;
    uint8_t payload[kEventWeatherRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kEventWeatherMessage, payload, kEventWeatherRecordSize, false);
}

void SendEventStopWeather() {
    if (gWorldEffects == nullptr) return;
    const uint8_t payload[kEventStopWeatherRecordSize] = {1};
    SendGameMessageToAll(kEventStopWeatherMessage, payload, kEventStopWeatherRecordSize, false);
}

void ApplyEventWeather(GameMessage* message) {
    const EventWeatherRecord record = EventWeatherRecord::Decode(message->payload);
    if (gWorldEffects == nullptr || record.strength < 0 || record.strength > 2) {
        CountDroppedMessage();
        return;
    }
    WorldEffects& fx = *gWorldEffects;
    static constexpr void (WorldEffects::*kStarts[2][3])() = {
        {&WorldEffects::StartLightRain, &WorldEffects::StartMediumRain, &WorldEffects::StartHeavyRain},
        {&WorldEffects::StartLightStorm, &WorldEffects::StartMediumStorm, &WorldEffects::StartHeavyStorm},
    };
    (fx.*kStarts[record.lightning != 0 ? 1 : 0][record.strength])();
}

void ApplyEventStopWeather(GameMessage*) {
    if (gWorldEffects == nullptr) {
        CountDroppedMessage();
        return;
    }
    gWorldEffects->StopWeather();
}
