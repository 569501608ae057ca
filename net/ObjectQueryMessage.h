#pragma once
// Game message 320, a question about an id: a machine that meets an id it has never held asks
// everyone, and the host answers. An object registered less than kCreationInFlightMs of game time
// ago gets no answer (its creation message is still on its way); an older live one gets its full
// state (254 for a unit, 275 for a building); anything else gets the id's state (322).

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kObjectQueryMessage = 320;
inline constexpr int kObjectQueryRecordSize = 5;
inline constexpr uint32_t kCreationInFlightMs = 2000;

struct ObjectQueryRecord {
    static constexpr uint16_t kType = kObjectQueryMessage;
    static constexpr bool kUrgent = true;
    static constexpr uint8_t kMarker = 1;

    int32_t id = 0;
    uint8_t marker = kMarker;

    using Layout = RecordLayout<ObjectQueryRecord, kObjectQueryRecordSize, Field<&ObjectQueryRecord::id, 0>,
                                Field<&ObjectQueryRecord::marker, 4>>;
};

// Sends 320 for the id to everyone.
void SendObjectQuery(int32_t id);
// Handler of 320: the host answers; other machines ignore it. An id outside the table or a marker
// other than 1 is dropped and counted.
void AnswerObjectQuery(GameMessage* message);
// Whether this machine takes the host's full state of the object (254, 275) stamped at stamp:
// never on the host, whose table the states come from; only from the host (anything else is
// dropped and counted); not for an id it holds; and not for one it removed after the host stamped
// the state, which is stale.
bool TakesHostState(const GameMessage* message, int32_t id, int32_t stamp);
