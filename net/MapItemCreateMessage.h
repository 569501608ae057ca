#pragma once
// Game message 401, create a map item: 30 bytes {i32 tile x; i32 tile y; i32 map item id (-1: the
// host gives one); u8 already created; u8 reserved; i16 exchange count; i16 player; u8 unused;
// u8 detailed; i16 item value A; i16 item value B; i16 sprite facing; i16 sprite frame; i16 sprite
// state}. Detailed records make a single item of type A and amount B (a resource bundle);
// others an empty pile that 403 and 407 fill.
//
// Item messages may name a pile this machine has not created yet: they are held here, per id,
// and replayed in type order right after its 401.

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

    void Encode(uint8_t out[kMapItemCreateRecordSize]) const;
    static MapItemCreateRecord Decode(const uint8_t in[kMapItemCreateRecordSize]);
    // Tile on the map, id -1 or of the neutral block, flags 0 or 1, player a side, picture in
    // range; a detailed record's type an item or bundle type and its amount not negative.
    [[nodiscard]] bool IsValid() const;
};

// Sends 401 to every player, urgent.
void SendMapItemCreate(const MapItemCreateRecord& record);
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
