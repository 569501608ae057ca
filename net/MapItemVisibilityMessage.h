#pragma once
// Game message 405, hide or show a map item: sent to every player, urgent. The hero's pick-up
// sends hidden 1 to take a resource bundle off the map on every machine, so no other hero takes
// the same pile.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kMapItemVisibilityMessage = 405;
inline constexpr int kMapItemVisibilityRecordSize = 7;

struct MapItemVisibilityRecord {
    static constexpr uint16_t kType = kMapItemVisibilityMessage;
    static constexpr bool kUrgent = true;

    uint8_t hidden = 0;
    int32_t id = 0;
    int16_t unused = -1;

    using Layout = RecordLayout<MapItemVisibilityRecord, kMapItemVisibilityRecordSize,
                                Field<&MapItemVisibilityRecord::hidden, 0>, Field<&MapItemVisibilityRecord::id, 1>,
                                Field<&MapItemVisibilityRecord::unused, 5>>;
    void Encode(uint8_t out[kMapItemVisibilityRecordSize]) const { Layout::Encode(*this, out); }
    static MapItemVisibilityRecord Decode(const uint8_t in[kMapItemVisibilityRecordSize]) {
        return Layout::Decode(in);
    }
};

void SendMapItemVisibility(int32_t id, bool hidden);

// Handler of 405: a negative id is ignored; a hidden byte other than 0 or 1, or an id that names
// something other than a map item, is dropped and counted; a neutral id that names nothing yet is
// held until its pile's 401 arrives.
void ApplyMapItemVisibility(GameMessage* message);
