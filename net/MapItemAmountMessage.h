#pragma once
// Game message 407, a map item's amount: sent to every player, urgent. The pile is hidden when
// the amount is at most 0.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kMapItemAmountMessage = 407;
inline constexpr int kMapItemAmountRecordSize = 6;

struct MapItemAmountRecord {
    static constexpr uint16_t kType = kMapItemAmountMessage;
    static constexpr bool kUrgent = true;

    int32_t id = 0;
    int16_t amount = 0;

    using Layout = RecordLayout<MapItemAmountRecord, kMapItemAmountRecordSize, Field<&MapItemAmountRecord::id, 0>,
                                Field<&MapItemAmountRecord::amount, 4>>;
    void Encode(uint8_t out[kMapItemAmountRecordSize]) const { Layout::Encode(*this, out); }
    static MapItemAmountRecord Decode(const uint8_t in[kMapItemAmountRecordSize]) { return Layout::Decode(in); }
};

void SendMapItemAmount(int32_t id, int16_t amount);
// Handler of 407: a negative id is ignored; an amount above the pile's four entries or an id of
// something other than a map item is dropped and counted; a neutral id that names nothing yet is
// held. A negative amount empties the pile.
void ApplyMapItemAmount(GameMessage* message);
