#include "net/WeatherMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"

void SendWeatherState(int16_t code) {
    uint8_t payload[kWeatherStateRecordSize];
    StoreI16(payload, code);
    SendGameMessageToAll(kWeatherStateMessage, payload, kWeatherStateRecordSize, true);
}

void ApplyWeatherState(GameMessage* message) {
    const int16_t code = LoadI16(message->payload);
    if (gWorldEffects == nullptr || code < 0 || code >= kWeatherCodeCount) {
        CountDroppedMessage();
        return;
    }
    gWorldEffects->SetWeatherState(code);
}
