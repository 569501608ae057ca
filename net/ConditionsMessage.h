#pragma once
// Game message 518, a unit's conditions as the host decided them: 20 bytes {i16 unit id; i32
// owner; u8 disease ticks, disease penalty, diseased, disease immune; u8 poisoned, poison
// immune; u8 aura countdown; u8 unused; u16 aura flags; i32 the sender's system clock in ms}.
// Every machine but the host takes them, unless it already holds a record as new.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kConditionsMessage = 518;
inline constexpr int kConditionsRecordSize = 20;
// The conditions part (bytes 6-15), as Unit::GetConditions writes it.
inline constexpr int kConditionsPartOffset = 6;
inline constexpr int kConditionsPartSize = 10;

struct ConditionsRecord {
    int16_t id = 0;
    int32_t owner = 0;
    uint8_t conditions[kConditionsPartSize] = {};
    int32_t time = 0;

    void Encode(uint8_t out[kConditionsRecordSize]) const;
    static ConditionsRecord Decode(const uint8_t in[kConditionsRecordSize]);
};

// Sends 518 to every player, urgent.
void SendConditionsRecord(const ConditionsRecord& record);
// Handler of 518: ignored on the host; an owner that is no side, a flag byte other than 0 or 1, or
// an id that names no unit drops the message.
void ApplyUnitStatusRecord(GameMessage* message);
