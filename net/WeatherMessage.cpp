/*
 * Sends a weather code to every player and, on receipt, hands it to the world effects once it is
 * known to lie below kWeatherCodeCount.
 */
#include "net/WeatherMessage.h"

#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"

void SendWeatherState(int16_t code) { SendToAll(WeatherStateRecord{code}); }

void ApplyWeatherState(GameMessage* message) {
    const int16_t code = ReadRecord<WeatherStateRecord>(message).code;
    if (gWorldEffects == nullptr || code < 0 || code >= kWeatherCodeCount) {
        CountDroppedMessage();
        return;
    }
    gWorldEffects->SetWeatherState(code);
}
