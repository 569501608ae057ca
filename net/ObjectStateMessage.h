#pragma once
// Game message 322, an id's state: the id, its tombstone on the sender (the time of the removal,
// -1 alive or unused, 1 out of range) and the second object's id (the one that killed or captured
// it, -1 none). To every player, urgent. The host sends it when a unit dies or a building changes
// hands, and in answer to ids it does not know; every machine kills or captures the object too.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kObjectStateMessage = 322;
inline constexpr int kObjectStateRecordSize = 10;

struct ObjectStateRecord {
    static constexpr uint16_t kType = kObjectStateMessage;
    static constexpr bool kUrgent = true;

    int32_t id = 0;
    int32_t tombstone = -1;
    int16_t otherId = -1;

    using Layout = RecordLayout<ObjectStateRecord, kObjectStateRecordSize, Field<&ObjectStateRecord::id, 0>,
                                Field<&ObjectStateRecord::tombstone, 4>, Field<&ObjectStateRecord::otherId, 8>>;
    void Encode(uint8_t out[kObjectStateRecordSize]) const { Layout::Encode(*this, out); }
    static ObjectStateRecord Decode(const uint8_t in[kObjectStateRecordSize]) { return Layout::Decode(in); }
};

// Sends 322 for the id with its tombstone here.
void SendObjectState(int32_t id, int32_t otherId);
// Handler of 322. An id outside the table, or a second id that is neither -1 nor inside it, is
// dropped and counted.
void ApplyObjectState(GameMessage* message);
