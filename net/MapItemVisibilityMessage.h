#pragma once
// Game message 405, hide or show a map item: 7 bytes {u8 hidden; i32 map item id; i16 unused}.
// The hero's pick-up sends hidden 1 to take a resource bundle off the map on every machine.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kMapItemVisibilityMessage = 405;
inline constexpr int kMapItemVisibilityRecordSize = 7;

struct MapItemVisibilityRecord {
    uint8_t hidden = 0;
    int32_t id = 0;
    int16_t unused = -1;

    void Encode(uint8_t out[kMapItemVisibilityRecordSize]) const;
    static MapItemVisibilityRecord Decode(const uint8_t in[kMapItemVisibilityRecordSize]);
};

// Sends 405 for the map item to every player, urgent, so no other hero takes the same pile.
void SendMapItemVisibility(int32_t id, bool hidden);

// Handler of 405: a negative id is ignored; a hidden byte other than 0 or 1, or an id that names
// something other than a map item, is dropped and counted; a neutral id that names nothing yet is
// held until its pile's 401 arrives.
void ApplyMapItemVisibility(GameMessage* message);
