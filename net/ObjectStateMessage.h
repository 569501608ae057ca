#pragma once
// Game message 322, an id's state: 10 bytes {i32 id; i32 the id's tombstone on the sender (the
// time of the removal, -1 alive or unused, 1 out of range); i16 the second object's id (the one
// that killed or captured it), -1 none}. The host sends it when a unit dies or a building changes
// hands, and in answer to ids it does not know; every machine kills or captures the object too.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kObjectStateMessage = 322;
inline constexpr int kObjectStateRecordSize = 10;

struct ObjectStateRecord {
    int32_t id = 0;
    int32_t tombstone = -1;
    int16_t otherId = -1;

    void Encode(uint8_t out[kObjectStateRecordSize]) const;
    static ObjectStateRecord Decode(const uint8_t in[kObjectStateRecordSize]);
};

// Sends 322 for the id with its tombstone here, to every player, urgent.
void SendObjectState(int32_t id, int32_t otherId);
// Handler of 322. An id outside the table, or a second id that is neither -1 nor inside it, is
// dropped and counted.
void ApplyObjectState(GameMessage* message);
