#include "world/MapItem.h"

#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "scenario/Editor.h"
#include "scenario/GameWorldState.h"
#include "world/MapFeature.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <algorithm>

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
    // The type may come from a peer's record, anywhere in its range.
    if (itemType < kFirstResourceBundleType || itemType >= kFirstResourceBundleType + kResourceBundleTypeCount) {
        return -1;
    }
    return kBundleResources[itemType - kFirstResourceBundleType];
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

void MapItem::SetAmount(int16_t amount) {
    mRecord.entryCount = std::clamp<int16_t>(amount, 0, kMapItemEntryCount);
    mRecord.hidden = mRecord.entryCount < 1 ? 1 : 0;
    if (mSprite != nullptr) mSprite->Invalidate();
}

void MapItem::SetEntry(int32_t slot, const ItemRecord& item) {
    if (slot < 0 || slot >= kMapItemEntryCount) return;
    mRecord.entries[slot] = item;
    if (mSprite != nullptr) mSprite->Invalidate();
}

void MapItem::SetOwnerValue(int32_t value) { mRecord.ownerValue = value; }

bool MapItem::Select(bool) {
    if (gObjects == nullptr) return false;
    gObjects->ClearSelection();
    mSelected = 1;
    gObjects->AddToSelection(this);
    if (mSprite != nullptr) mSprite->Invalidate();
    return true;
}

bool MapItem::Deselect() { return MapFeature::DeselectObject(*this); }

void MapItem::OccupyCells(int32_t) {
    if (mRecord.singleEntry != 1) {
        if (IsInGame() != 0 || Editor::GetMode() == kEditorModeItems) return;
    }
    if (gPathGrid == nullptr) return;
    PathCell* cell = gPathGrid->CellAt(mRecord.tileX, mRecord.tileY, kGroundLayer);
    if (cell == nullptr) return;
    // An item takes its cell from whatever item stood there before, but a unit or building on the
    // cell keeps it: the item laid under it must not leave it holding a cell that names another
    // object (a pile laid for a cell a unit stepped onto meanwhile).
    if (cell->occupant != nullptr && cell->occupant != this && cell->occupant->GetKind() != kObjectKindItem) return;
    cell->flags |= kCellOccupied;
    gPathGrid->SetOccupant(mRecord.tileX, mRecord.tileY, kGroundLayer, this);
    gPathGrid->MarkStaticBlocked(mRecord.tileX, mRecord.tileY);
}

void MapItem::Remove() {
    if (gPathGrid != nullptr) {
        PathCell* cell = gPathGrid->CellAt(mRecord.tileX, mRecord.tileY, kGroundLayer);
        if (cell != nullptr && cell->itemPile == this) cell->itemPile = nullptr;
        // The cell stays a static obstacle, but must not name an object that is gone.
        if (cell != nullptr && cell->occupant == this) {
            gPathGrid->SetOccupant(mRecord.tileX, mRecord.tileY, kGroundLayer, nullptr);
            cell->flags &= static_cast<uint8_t>(~kCellOccupied);
        }
    }
    GameObject::Remove();
}
