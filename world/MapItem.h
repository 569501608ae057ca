#pragma once
// A map item: one item or a pile of up to four lying on a ground cell, owned by the neutral
// player. It carries the 672-byte map-item record that scenario files, saved games and the item
// messages exchange; the ground cell under it points at it (PathCell::itemPile), set by whoever
// lays the item down. This is the part the hero's pick-up reads and message 405 writes; the
// item messages, the cells it blocks and its selection come with the map items themselves.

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
    // id: an id of the neutral block, or kTakeSerialId for the editor and saved-game reader.
    MapItem(const MapItemRecord& record, MapSprite* sprite, int32_t id);

    const MapItemRecord& Record() const { return mRecord; }
    MapItemRecord& Record() { return mRecord; }
    // Something lies here to be taken: shown and not empty.
    bool IsAvailable() const { return mRecord.hidden == 0 && mRecord.entryCount > 0; }
    // The first entry's type when it is a resource bundle, else -1.
    int32_t BundleResource() const;
    // Message 405's effect: hides or shows the pile and redraws it.
    void SetPileHidden(bool hidden);

private:
    MapItemRecord mRecord;
};
