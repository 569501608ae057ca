#pragma once
// Game message 408, drop map items around a cell. Sent to every player, urgent, by the machine
// that controls a dying unit; only the host acts on it, laying the player's hero's items into the
// pile at the cell or new piles next to it.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kMapItemDropMessage = 408;
inline constexpr int kMapItemDropRecordSize = 10;

struct MapItemDropRecord {
    static constexpr uint16_t kType = kMapItemDropMessage;
    static constexpr bool kUrgent = true;

    int16_t player = 0;
    int32_t tileX = 0;
    int32_t tileY = 0;

    using Layout = RecordLayout<MapItemDropRecord, kMapItemDropRecordSize, Field<&MapItemDropRecord::player, 0>,
                                Field<&MapItemDropRecord::tileX, 2>, Field<&MapItemDropRecord::tileY, 6>>;
    void Encode(uint8_t out[kMapItemDropRecordSize]) const { Layout::Encode(*this, out); }
    static MapItemDropRecord Decode(const uint8_t in[kMapItemDropRecordSize]) { return Layout::Decode(in); }
};

void SendMapItemDrop(int16_t player, int32_t tileX, int32_t tileY);
// The record's player must be a side and its cell on the map and the path grid.
[[nodiscard]] bool IsValidMapItemDrop(const MapItemDropRecord& record);
// Handler of 408: host only; a record that fails the check is dropped and counted. The items the
// player's hero carries fill the pile at the tile while it has room, then new piles (neutral ids)
// on the tile or the nearest cells without a pile, each announced with 401 and filled with 403;
// then 409 empties the player's slots everywhere. A hero carrying nothing lays nothing.
void ApplyMapItemDrop(GameMessage* message);
// The host's part of 408 for a checked record.
void DropSideItems(const MapItemDropRecord& record);
