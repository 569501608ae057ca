#pragma once
// Game message 401, create a map item: sent to every player, urgent. An id of -1 asks the host to
// give one. Detailed records make a single item of type A and amount B (a resource bundle) with
// the sprite picture given; others an empty pile that 403 and 407 fill.
//
// Item messages may name a pile this machine has not created yet: they are held here, per id,
// and replayed in type order right after its 401.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kMapItemCreateMessage = 401;
inline constexpr int kMapItemCreateRecordSize = 30;
// Creations held while the world objects do not exist yet.
inline constexpr int kMaxHeldMapItemCreations = 50;
// Item messages held for piles not created yet; a peer cannot grow the list past this.
inline constexpr int kMaxHeldItemMessages = 256;
inline constexpr int kMaxHeldItemPayload = 184;

struct MapItemCreateRecord {
    static constexpr uint16_t kType = kMapItemCreateMessage;
    static constexpr bool kUrgent = true;

    int32_t tileX = 0;
    int32_t tileY = 0;
    int32_t id = -1;
    uint8_t alreadyCreated = 0;
    uint8_t reserved = 0;
    int16_t exchangeCount = 0;
    int16_t player = 0;
    uint8_t unused = 0;
    uint8_t detailed = 0;
    int16_t valueA = 0;
    int16_t valueB = 0;
    int16_t facing = 4;
    int16_t frame = 1;
    int16_t state = 0;

    using Layout = RecordLayout<MapItemCreateRecord, kMapItemCreateRecordSize, Field<&MapItemCreateRecord::tileX, 0>,
                                Field<&MapItemCreateRecord::tileY, 4>, Field<&MapItemCreateRecord::id, 8>,
                                Field<&MapItemCreateRecord::alreadyCreated, 12>,
                                Field<&MapItemCreateRecord::reserved, 13>,
                                Field<&MapItemCreateRecord::exchangeCount, 14>,
                                Field<&MapItemCreateRecord::player, 16>, Field<&MapItemCreateRecord::unused, 18>,
                                Field<&MapItemCreateRecord::detailed, 19>, Field<&MapItemCreateRecord::valueA, 20>,
                                Field<&MapItemCreateRecord::valueB, 22>, Field<&MapItemCreateRecord::facing, 24>,
                                Field<&MapItemCreateRecord::frame, 26>, Field<&MapItemCreateRecord::state, 28>>;
    void Encode(uint8_t out[kMapItemCreateRecordSize]) const { Layout::Encode(*this, out); }
    static MapItemCreateRecord Decode(const uint8_t in[kMapItemCreateRecordSize]) { return Layout::Decode(in); }
    // Tile on the map, id -1 or of the neutral block, flags 0 or 1, player a side, picture in
    // range; a detailed record's type an item or bundle type and its amount not negative.
    [[nodiscard]] bool IsValid() const;
};

// Handler of 401.
void ApplyMapItemCreate(GameMessage* message);
// The record's effect once the world objects exist (see the header comment); true when a pile
// was built here.
bool CreateMapItem(const MapItemCreateRecord& record);
// Replays the creations held while the world objects did not exist.
void FlushHeldMapItemCreations();

// Holds an item message (400-407) for a pile that does not exist yet. False, with nothing held,
// when the list is full or the id is no neutral id.
bool HoldItemMessage(uint16_t type, int32_t id, const uint8_t* payload, int32_t length);
int32_t HeldItemMessageCount();
int32_t HeldMapItemCreationCount();
// Piles created through 401 since the last reset.
int32_t MapItemCreationCount();
// Forgets everything held and the counts, for a new world.
void ResetMapItemMessages();

// A client's request for a pile to lay items in: the records wait here and go out as 403 to the
// pile when the host's 401 for this machine's request arrives.
void RequestPileForItems(int32_t tileX, int32_t tileY, const struct ItemRecord* items, int32_t count);
