#pragma once
// A map item: one item or a pile of up to four lying on a ground cell, owned by the neutral
// player. It carries the 672-byte map-item record that scenario files, saved games and the item
// messages exchange; the ground cell under it points at it (PathCell::itemPile), set by whoever
// lays the item down (LayMapItem). It can be selected to be looked at and, as a single item,
// blocks its cell; otherwise only the item kMapItemCreateMessage to kMapItemAmountMessage change it.

#include "heroes/data/ItemRecord.h"
#include "world/GameObject.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kMapItemEntryCount = 4;
inline constexpr int kMapItemRecordSize = 672;
// Map items belong to the neutral side.
inline constexpr int16_t kMapItemOwner = 6;

#pragma pack(push, 1)
struct MapItemRecord {
    ItemRecord entries[kMapItemEntryCount];
    int16_t entryCount;   // the pile's amount
    uint8_t hidden;       // 1 while the pile is taken or empty
    uint8_t singleEntry;  // 1 for an item made from its first entry alone
    int32_t tileX;
    int32_t tileY;
    int32_t ownerValue;

    void Encode(uint8_t out[kMapItemRecordSize]) const;
    static MapItemRecord Decode(const uint8_t in[kMapItemRecordSize]);
};
#pragma pack(pop)

static_assert(sizeof(MapItemRecord) == kMapItemRecordSize);
static_assert(offsetof(MapItemRecord, entryCount) == 656);
static_assert(offsetof(MapItemRecord, hidden) == 658);
static_assert(offsetof(MapItemRecord, singleEntry) == 659);
static_assert(offsetof(MapItemRecord, tileX) == 660);
static_assert(offsetof(MapItemRecord, tileY) == 664);
static_assert(offsetof(MapItemRecord, ownerValue) == 668);

// Item types 14-17 are resource bundles; a bundle's first entry holds the amount.
inline constexpr int32_t kFirstResourceBundleType = 14;
inline constexpr int32_t kResourceBundleTypeCount = 4;
// The resource (0-3) a bundle of the item type fills, -1 for an item that is no bundle.
int32_t ResourceOfBundle(int32_t itemType);

class MapItem : public GameObject {
public:
    static constexpr int16_t kKind = kObjectKindItem;

    // id: an id of the neutral block, or kTakeSerialId for the editor and saved-game reader.
    MapItem(const MapItemRecord& record, MapSprite* sprite, int32_t id);

    const MapItemRecord& Record() const { return mRecord; }
    MapItemRecord& Record() { return mRecord; }
    // Something lies here to be taken: shown and not empty.
    bool IsAvailable() const { return mRecord.hidden == 0 && mRecord.entryCount > 0; }
    // The first entry's type when it is a resource bundle, else -1.
    int32_t BundleResource() const;
    // kMapItemVisibilityMessage's effect: hides or shows the pile and redraws it.
    void SetPileHidden(bool hidden);
    // The pile's amount (kItemRecordMessage, message 404, kMapItemAmountMessage): negative amounts
    // count as 0; the pile is hidden at 0 and shown otherwise. amount is at most kMapItemEntryCount.
    void SetAmount(int16_t amount);
    // Slot 0-3 of the pile takes the record; slots outside are ignored.
    void SetEntry(int32_t slot, const ItemRecord& item);
    // kMapItemOwnerMessage: 1 while a hero's exchange has claimed the pile.
    void SetOwnerValue(int32_t value);

    // Selected alone, as a feature is.
    bool Select(bool playVoice) override;
    bool Deselect() override;
    // A single item blocks its cell for the life of the grid; a pile blocks nothing in play and
    // blocks its cell in the editor except while items are being placed.
    void OccupyCells(int32_t unused) override;
    // Lets go of the ground cell that points at the item or names it as its occupant (the static
    // block stays), then the base part.
    void Remove() override;

private:
    MapItemRecord mRecord;
};

// --- laying piles (MapItemPiles.cpp) ---
inline constexpr uint32_t kMapItemSpriteCode = 0x50414D49;  // "IMAP" as stored
// How a new pile's sprite starts; an item message that carries no picture gives these.
struct MapItemPicture {
    int32_t action = 0;
    int32_t facing = 4;
    int32_t frame = 1;
};
// An empty pile at a tile: every entry marked empty, no amount, hidden.
MapItemRecord EmptyMapItemRecord(int32_t tileX, int32_t tileY);
// Builds the "IMAP" sprite and the item with the id (a neutral id, or kTakeSerialId) at the
// record's tile, files the sprite, registers the id and points the ground cell at the item when
// the cell holds no pile yet. Null, with nothing built, for a tile off the map.
MapItem* LayMapItem(const MapItemRecord& record, const MapItemPicture& picture, int32_t id);
// A tile a pile may lie on: inside the map and the path grid, where they exist.
[[nodiscard]] bool IsPileTile(int32_t tileX, int32_t tileY);
// The pile at a ground cell, null when none or off the grid.
MapItem* MapItemAt(int32_t tileX, int32_t tileY);
// The cell for a new pile: (x, y) itself when it holds no pile, else the nearest cell around it,
// ring by ring and row by row, that holds no pile and is free to stand on. False when none lies
// within kPileSearchRadius.
inline constexpr int32_t kPileSearchRadius = 8;
[[nodiscard]] bool FindCellForNewPile(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
