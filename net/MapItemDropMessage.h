#pragma once
// Game message 408, drop map items around a cell: 10 bytes {i16 player; i32 tile x; i32 tile y}.
// Sent to every player by the machine that controls a dying unit; only the host acts on it, laying
// the player's hero's items into the pile at the cell or new piles next to it.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kMapItemDropMessage = 408;
inline constexpr int kMapItemDropRecordSize = 10;

struct MapItemDropRecord {
    int16_t player = 0;
    int32_t tileX = 0;
    int32_t tileY = 0;

    void Encode(uint8_t out[kMapItemDropRecordSize]) const;
    static MapItemDropRecord Decode(const uint8_t in[kMapItemDropRecordSize]);
};

// Sends 408 to every player, urgent.
void SendMapItemDrop(int16_t player, int32_t tileX, int32_t tileY);
// The record's player must be a side and its cell on the map.
[[nodiscard]] bool IsValidMapItemDrop(const MapItemDropRecord& record);
// Handler of 408: host only; a record that fails the check is dropped and counted. The piles
// themselves (their creation messages 401 and 403, and 409 clearing the hero's slots) come with
// the map's items; until then a valid drop lays nothing.
void ApplyMapItemDrop(GameMessage* message);
