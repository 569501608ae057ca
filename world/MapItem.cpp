#include "world/MapItem.h"

#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"

#include <cstring>

namespace {

constexpr int kCountAt = 656;
constexpr int kHiddenAt = 658;
constexpr int kSingleAt = 659;
constexpr int kTileXAt = 660;
constexpr int kTileYAt = 664;
constexpr int kOwnerValueAt = 668;

// Bundles of types 14, 15, 16, 17 fill these resources.
constexpr int32_t kBundleResources[kResourceBundleTypeCount] = {0, 1, 3, 2};

}  // namespace

int32_t ResourceOfBundle(int32_t itemType) {
    const int32_t slot = itemType - kFirstResourceBundleType;
    if (slot < 0 || slot >= kResourceBundleTypeCount) return -1;
    return kBundleResources[slot];
}

void MapItemRecord::Encode(uint8_t out[kMapItemRecordSize]) const {
    for (int i = 0; i < kMapItemEntryCount; ++i) entries[i].Encode(out + i * kItemRecordSize);
    StoreI16(out + kCountAt, entryCount);
    out[kHiddenAt] = hidden;
    out[kSingleAt] = singleEntry;
    StoreI32(out + kTileXAt, tileX);
    StoreI32(out + kTileYAt, tileY);
    StoreI32(out + kOwnerValueAt, ownerValue);
}

MapItemRecord MapItemRecord::Decode(const uint8_t in[kMapItemRecordSize]) {
    MapItemRecord record;
    for (int i = 0; i < kMapItemEntryCount; ++i) record.entries[i] = ItemRecord::Decode(in + i * kItemRecordSize);
    record.entryCount = LoadI16(in + kCountAt);
    record.hidden = in[kHiddenAt];
    record.singleEntry = in[kSingleAt];
    record.tileX = LoadI32(in + kTileXAt);
    record.tileY = LoadI32(in + kTileYAt);
    record.ownerValue = LoadI32(in + kOwnerValueAt);
    return record;
}

MapItem::MapItem(const MapItemRecord& record, MapSprite* sprite, int32_t id)
    : GameObject(kMapItemOwner, sprite, id), mRecord(record) {
    mKind = kObjectKindItem;
}

int32_t MapItem::BundleResource() const { return ResourceOfBundle(mRecord.entries[0].type); }

void MapItem::SetPileHidden(bool hidden) {
    mRecord.hidden = hidden ? 1 : 0;
    if (mSprite != nullptr) mSprite->Invalidate();
}
