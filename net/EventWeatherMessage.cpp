/*
 * Carries a scenario's weather changes to every machine, where the handlers start or stop it
 * through gWorldEffects. The senders change nothing locally themselves.
 */
#include "net/EventWeatherMessage.h"

#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"

void SendEventWeather(bool lightning, int16_t strength) {
    if (gWorldEffects == nullptr) return;
    SendToAll(EventWeatherRecord{static_cast<uint8_t>(lightning ? 1 : 0), strength});
}

void SendEventStopWeather() {
    if (gWorldEffects == nullptr) return;
    SendToAll(EventStopWeatherRecord{});
}

void ApplyEventWeather(GameMessage* message) {
    const EventWeatherRecord record = EventWeatherRecord::Decode(message->payload);
    // Strength is used as a table column below, so it must be 0 to 2 before the lookup.
    if (gWorldEffects == nullptr || record.strength < 0 || record.strength > 2) {
        CountDroppedMessage();
        return;
    }
    WorldEffects& fx = *gWorldEffects;
    // Rows are rain and storm, columns the strength: lightning 1 with strength 2 picks
    // StartHeavyStorm. Any non-zero lightning byte selects the storm row.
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
